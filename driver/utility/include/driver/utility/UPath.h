// The driver's installed folders, found by a numeric path identifier. Every path must exist.
//
// The names of the sibling products' items (rows 22, 1000, 1002, 3000 and 3001 of the table) are settings
// of the installation: the environment variables SUITE_DRIVER_SIBLING_<id> override the defaults.
#pragma once

#include <driver/utility/DriverTypes.h>
#include <driver/utility/DriverStatus.h>

#include <cstdint>

class CCFString;
class CCFURL;

class UPath {
public:
    using EPathID = std::int32_t;

    // "NORVO" in this build; -108 for a null argument.
    static DriverStatus GetVendorFolderName(CCFString* name);
    // "Dropline2" in this build; -108 for a null argument.
    static DriverStatus GetInkjetFolderName(CCFString* name);
    // The path of the identifier; -50 when it does not exist or the identifier is unknown.
    static DriverStatus GetPath(EPathID id, const CCFString* vendorFolder, CCFURL* url);
    // The named item inside the identifier's path, which must exist.
    static DriverStatus GetPathWithSubFile(EPathID parent, const CCFString* vendorFolder, const DictionaryKey& name, CCFURL* url);
};
