// Blessing a privileged helper into the system launch domain: the helper program that an application
// bundle carries in Contents/Library/LaunchServices/<label> is copied to
// "/Library/PrivilegedHelperTools/<label>", its launch property list "/Library/LaunchDaemons/<label>.plist"
// ({"Label", "Program", "MachServices"}) is written, and the helper is started. It must print one line
// once it serves; blessJob() returns then. Both paths lie under the system root.
#pragma once

#include <platform/core/Error.h>
#include <platform/system/Authorization.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class ServiceManagement {
public:
    static constexpr std::string_view errorDomain = "platform.service-management";
    enum ErrorCode : std::int64_t {
        NotAuthorized = 1, // the authorization lacks the administrator right
        NoHelper = 2,      // the bundle carries no helper of that label
        InstallFailed = 3, // the program or its launch file could not be written
        StartFailed = 4,   // the helper did not start or ended before it served
    };

    static std::string helperProgramPath(std::string_view label);
    static std::string launchFilePath(std::string_view label);

    static Expected<void> blessJob(const std::string& label, const std::filesystem::path& bundlePath, Authorization& authorization);
};

} // namespace platform
