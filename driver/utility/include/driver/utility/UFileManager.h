// File operations on paths and file URLs. Paths are the system's paths; they are resolved under the
// system root where a file is touched.
#pragma once

#include <driver/utility/DriverTypes.h>
#include <driver/utility/DriverStatus.h>

#include <cstdint>
#include <sys/stat.h>

class CCFString;
class CCFURL;

class UFileManager {
public:
    static DriverStatus GetState(const char* path, struct stat* state);
    static DriverStatus GetState(const CCFURL& url, struct stat* state);
    static unsigned char IsExist(const CCFURL& url);
    static unsigned char IsExist(const CCFURL& folder, const DictionaryKey& name);
    // -50 when the item does not exist.
    static DriverStatus GetSubFile(const CCFURL& folder, const DictionaryKey& name, CCFURL* item, unsigned char isFolder);
    static DriverStatus GetSubFile(CCFURL* folderThenItem, const DictionaryKey& name, unsigned char isFolder);
    // With `mustExist`, -50 when nothing is there.
    static DriverStatus PathToURL(const char* path, CCFURL* url, unsigned char mustExist);
    static DriverStatus SetPermission(const CCFURL& url, std::int16_t mode);
    // Removes a file or an empty folder.
    static DriverStatus DeleteFile(const CCFURL& url);
    // Mode 0755 whatever the process mask; -50 when it exists or cannot be made.
    static DriverStatus CreateFolder(const CCFURL& folder, const DictionaryKey& name, CCFURL* created);
    // Creates an empty file exclusively with mode 0644; -50 when it exists or cannot be made.
    static DriverStatus CreateFile(const CCFURL& folder, const DictionaryKey& name, CCFURL* created);
    // As CreateFolder with a mode of the caller's choice (the mask is cleared for the call).
    static DriverStatus CreateFolderWithMode(const CCFURL& folder, const DictionaryKey& name, CCFURL* created, mode_t mode);
};
