// The workspace: hands URLs and files to the desktop, starts applications, brings this one to the front,
// and passes on what the desktop tells of volumes and power as notifications of the process's centre.
//
// URLs and files go to the process's opener (platform::Opener: "xdg-open", or what a test installed);
// a test may also put an opener of URLs and application identifiers in platform::TestHook<Opener>, which
// then takes every request. Every request is recorded for tests. Volume mounts
// (didMountNotification, user info "NSDevicePath") and sleep and wake (willSleepNotification,
// didWakeNotification) are posted on the main run loop once their watch has started; a watch whose
// desktop service is absent fails at once with its reason. Main thread only, except where noted.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/URL.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
class DesktopEvents;
}

namespace platform::ui {

class Workspace {
public:
    using Opener = std::function<bool(const std::string& urlOrIdentifier)>;

    static constexpr const char* didMountNotification = "NSWorkspaceDidMountNotification";
    static constexpr const char* willSleepNotification = "NSWorkspaceWillSleepNotification";
    static constexpr const char* didWakeNotification = "NSWorkspaceDidWakeNotification";
    static constexpr const char* didLaunchApplicationNotification = "NSWorkspaceDidLaunchApplicationNotification";
    static constexpr const char* devicePathKey = "NSDevicePath";

    static Workspace& shared();
    ~Workspace();

    // True when the opener took it.
    bool openURL(const URL& url);
    bool openURL(const std::string& url);
    // The application with this bundle identifier: this program's own is brought to the front; any
    // other goes to the opener, which may refuse it.
    bool launchApplication(const std::string& bundleIdentifier);
    // Starts the bundle's program with `arguments` and does not wait for it; posts the launch.
    Expected<void> launchApplicationAtPath(const std::string& bundlePath, const std::vector<std::string>& arguments);
    // Makes this program the active one, its key window in front.
    void activateIgnoringOtherApps();

    // Starts passing on volume mounts (once; any thread). Fails when announcements cannot be heard.
    Expected<void> watchVolumeMounts();
    // Starts passing on sleep and wake (once). Fails when logind is absent.
    Expected<void> watchSleepAndWake();

    const std::vector<std::string>& openedURLs() const { return m_opened; }
    const std::vector<std::string>& launchedApplications() const { return m_launched; }
    void reset();

private:
    std::vector<std::string> m_opened;
    std::vector<std::string> m_launched;
    std::mutex m_watchMutex;
    std::unique_ptr<platform::DesktopEvents> m_volumes;
    std::unique_ptr<platform::DesktopEvents> m_power;
};

} // namespace platform::ui
