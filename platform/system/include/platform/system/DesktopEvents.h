// What the desktop tells about volumes and power, as the workspace passes it on.
//
// Volume mounts come from two places: a tool that attaches a disk image announces the folder it made as
// the distributed notification volumeDidMountAnnouncement (user info devicePathKey); and where udisks2
// runs on the system bus, each file system it mounts. Sleep and wake come from logind's PrepareForSleep.
// Each watch delivers on the run loop it was started on and lasts as long as the returned object; a
// watch whose service is absent fails at once with a clear error rather than waiting for it. Only the
// current owner of the service's bus name is heard: the bus routes no one else's signals to the watch.
#pragma once

#include <platform/core/Error.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class RunLoop;

class DesktopEvents {
public:
    static constexpr const char* volumeDidMountAnnouncement = "SuiteVolumeDidMountNotification";
    static constexpr const char* devicePathKey = "NSDevicePath";
    // The bus where udisks2 and logind are looked for: "system" (the default), "session" or an address.
    static constexpr const char* desktopBusVariable = "SUITE_DESKTOP_BUS";
    static constexpr std::string_view errorDomain = "platform.desktop-events";
    enum ErrorCode : std::int64_t {
        BusUnavailable = 1,
        ServiceAbsent = 2,
    };

    using VolumeHandler = std::function<void(const std::string& mountPoint)>;
    // true: the system is about to sleep; false: it woke.
    using PowerHandler = std::function<void(bool sleeping)>;

    virtual ~DesktopEvents() = default;

    // Announcements on the distributed notification centre, and udisks2's mounts where it runs.
    static Expected<std::unique_ptr<DesktopEvents>> watchVolumes(RunLoop& loop, VolumeHandler handler);
    // logind's sleep and wake; ServiceAbsent when logind is not on the bus.
    static Expected<std::unique_ptr<DesktopEvents>> watchPower(RunLoop& loop, PowerHandler handler);
};

} // namespace platform
