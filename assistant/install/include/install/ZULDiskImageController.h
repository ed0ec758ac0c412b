// One disk image mounted under the application's mount root: mount, wait until the system reports the
// volume there, hand its path to the caller, eject it again.
//
// The system's word that a volume is mounted is the workspace notification "NSWorkspaceDidMountNotification"
// (user info "NSDevicePath") on the process's notification centre, delivered on the main run loop; so
// mount() is called from a worker thread while the main loop runs. Volumes outside the mount root are
// ignored. The wait is bounded on the clock (mountTimeout) and ends early on cancel(); either ends in
// the failure block. Where no mount can be heard at all, mount() fails at once.
#pragma once

#include <platform/core/Dispatch.h>
#include <platform/core/Error.h>
#include <platform/core/NotificationCenter.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class ZULDiskImageController {
public:
    static constexpr const char* didMountNotification = "NSWorkspaceDidMountNotification";
    static constexpr const char* devicePathKey = "NSDevicePath";
    static constexpr const char* errorDomain = "com.norvo.Torvane.diskimage";
    static constexpr int notStartedCode = 1;
    static constexpr int timedOutCode = 2;
    static constexpr int cancelledCode = 3;

    explicit ZULDiskImageController(std::string diskImagePath);
    ~ZULDiskImageController();
    ZULDiskImageController(const ZULDiskImageController&) = delete;
    ZULDiskImageController& operator=(const ZULDiskImageController&) = delete;

    static constexpr std::chrono::seconds mountTimeout { 120 };

    void mount(const std::function<void(const std::string& volumePath)>& success, const std::function<void()>& failure);
    // Ends a mount that waits (any thread).
    void cancel();
    // Why the last mount failed, if it did.
    std::optional<platform::Error> mountError() const;
    // Ejects the mounted volume; the block gets none on success.
    void unmount(const std::function<void(std::optional<platform::Error>)>& completion);

    std::string mountVolumePath() const;
    const std::string& diskImagePath() const { return m_diskImagePath; }

    // Whether a device path lies under the mount root (its system or its host form).
    static bool isUnderMountRoot(const std::string& devicePath);

    // Shared with the observer, which may still run on the main loop while the controller goes.
    struct State {
        std::mutex mutex;
        std::string mountVolumePath;
        std::shared_ptr<platform::DispatchSemaphore> semaphore;
        bool cancelled = false;
        std::optional<platform::Error> error;
    };

private:
    std::string m_diskImagePath;
    std::shared_ptr<State> m_state;
    platform::ObserverToken m_observer;
};
