// Class-wide path operations: existence, splitting and joining, deletion, and the bundle's own
// executable and resource folders.
#pragma once

#include <netsetup/core/CKLString.h>

enum _KLFU_EXIST_MODE : int32_t {
    KLFU_EXIST_FILE = 0,
    KLFU_EXIST_FOLDER = 1,
    KLFU_EXIST_ANY = 2,
};

class CKLFileUtility {
public:
    static bool IsExist(const char* path, _KLFU_EXIST_MODE mode);
    static void SplitFilePath(const char* path, CKLString& folder, CKLString& fileName);
    // False when the file cannot be removed; the C library's error number goes to `error`.
    static bool DeleteFile(const char* path, int* error);
    static CKLString GetDefaultResourcePath();
    // The folder of the binary that holds this library (for the bundle, its "Contents/MacOS").
    static CKLString GetAppPath();
    static CKLString MakeFilePath(const char* folder, const char* fileName);
};
