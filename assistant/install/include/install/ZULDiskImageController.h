// One disk image mounted under the application's mount root: mount, wait until the system reports the
// volume there, hand its path to the caller, eject it again.
//
// The system's word that a volume is mounted is the workspace notification "NSWorkspaceDidMountNotification"
// (user info "NSDevicePath") on the process's notification centre, delivered on the main run loop; so
// mount() is called from a worker thread while the main loop runs. Volumes outside the mount root are
// ignored. A tool that starts but never mounts leaves mount() waiting.
#pragma once

#include <platform/core/Dispatch.h>
#include <platform/core/Error.h>
#include <platform/core/NotificationCenter.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class ZULDiskImageController {
public:
    static constexpr const char* didMountNotification = "NSWorkspaceDidMountNotification";
    static constexpr const char* devicePathKey = "NSDevicePath";

    explicit ZULDiskImageController(std::string diskImagePath);
    ~ZULDiskImageController();
    ZULDiskImageController(const ZULDiskImageController&) = delete;
    ZULDiskImageController& operator=(const ZULDiskImageController&) = delete;

    void mount(const std::function<void(const std::string& volumePath)>& success, const std::function<void()>& failure);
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
    };

private:
    std::string m_diskImagePath;
    std::shared_ptr<State> m_state;
    platform::ObserverToken m_observer;
};
