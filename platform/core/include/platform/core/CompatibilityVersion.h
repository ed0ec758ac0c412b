// The operating-system version that the system's version checks compare against.
//
// Linux has no such version, so it is a setting: the value given to setCompatibilityOSVersion() (tests),
// else the environment variable SUITE_COMPAT_OS_VERSION, else a modern default. Setting an older
// version keeps every branch written for older systems reachable.
#pragma once

#include <optional>
#include <string>

namespace platform {

inline constexpr const char* compatibilityOSVersionVariable = "SUITE_COMPAT_OS_VERSION";
inline constexpr const char* defaultCompatibilityOSVersion = "10.15.7";

// The version text, e.g. "10.15.7".
std::string compatibilityOSVersion();
// Overrides the environment for this process; nullopt returns to it.
void setCompatibilityOSVersion(std::optional<std::string> version);

} // namespace platform
