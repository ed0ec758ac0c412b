// The operating-system version that the system's version checks compare against.
//
// Linux has no such version, so it is a setting: the environment variable SUITE_COMPAT_OS_VERSION, else a
// modern default; a test puts its own in platform::TestHook<CompatibilityOSVersionSetting>. Setting an
// older version keeps every branch written for older systems reachable.
#pragma once

#include <string>

namespace platform {

inline constexpr const char* compatibilityOSVersionVariable = "SUITE_COMPAT_OS_VERSION";
inline constexpr const char* defaultCompatibilityOSVersion = "10.15.7";

struct CompatibilityOSVersionSetting {
    std::string version;
};

// The version text, e.g. "10.15.7".
std::string compatibilityOSVersion();

} // namespace platform
