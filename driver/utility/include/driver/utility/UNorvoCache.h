// The driver's folders under the system cache folder: /Library/Caches/Norvo/IJPrinter/...
//
// The folders are made for the filter's own user only (mode 0700). A folder on the way that is a
// symbolic link, or not a folder, is refused with -50: the cache lies in a folder other users can write
// to, and a link planted there must not steer the driver's files elsewhere.
#pragma once

#include <driver/utility/DriverTypes.h>
#include <driver/utility/DriverStatus.h>

class CCFString;
class CCFURL;

class UNorvoCache {
public:
    static DriverStatus GetSubFolder(const CCFURL& parent, const DictionaryKey& name, CCFURL* folder, unsigned char create);
    static DriverStatus GetNorvo(CCFURL* folder, unsigned char create);
    static DriverStatus GetIJPrinter(CCFURL* folder, unsigned char create);
    static DriverStatus GetPrintCache(CCFURL* folder, unsigned char create);
    // TamskLog must exist already; it is never created.
    static DriverStatus GetTamskLog(CCFURL* folder);
    static DriverStatus GetTamskLogPath(CCFString* path);
    // NVpdftopdfDebug must exist already; it is never created.
    static DriverStatus GetNVpdftopdfDebug(CCFURL* folder);
    static DriverStatus GetNVpdftopdfDebugPath(CCFString* path);
};
