// The running system's version as the driver compares it: major × 10000 + minor × 100 + patch level.
//
// The version comes from "/System/Library/CoreServices/SystemVersion.plist" under the system root when
// that file is there; this system has none, so otherwise it is the compatibility version setting (the
// environment variable SUITE_COMPAT_OS_VERSION, else 10.15.7), as for the rest of the suite.
#pragma once

#include <platform/core/CompatibilityVersion.h>

#include <cstdint>

enum EOSVersion : std::int32_t {
    kOSVersion10_3 = 100300,
    kOSVersion10_4 = 100400,
    kOSVersion10_6 = 100600,
    kOSVersion10_7 = 100700,
    kOSVersion10_13 = 101300,
};

class UEnv {
public:
    static constexpr const char* compatibilityVersionVariable = platform::compatibilityOSVersionVariable;
    static constexpr const char* defaultCompatibilityVersion = platform::defaultCompatibilityOSVersion;

    // Cached once read; 0 while unknown (then the next call tries again).
    static std::int32_t GetOSVersion();
    static unsigned char IsAboveOSVersion(std::int32_t version) { return GetOSVersion() >= version; }
    // "10.6.8" gives 100608; 0 for text that is not such a version.
    static std::int32_t GetIntValueBundleVersion(const char* text);
    // The platform string converted to Mac Roman (at most 31 bytes), then parsed as above.
    static std::int32_t GetIntValueBundleVersionCFString(void const* string);
    // Forgets the cached version (tests).
    static void ResetOSVersionCache();
};
