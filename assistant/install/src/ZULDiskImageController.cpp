#include <install/ZULDiskImageController.h>

#include <install/ZULTaskController.h>

#include <tessel/QBLog.h>

#include <platform/ui/Workspace.h>

#include <platform/core/RunLoop.h>
#include <platform/core/SystemRoot.h>

ZULDiskImageController::ZULDiskImageController(std::string diskImagePath)
    : m_diskImagePath(std::move(diskImagePath))
    , m_state(std::make_shared<State>())
{
    std::weak_ptr<State> weak = m_state;
    m_observer = platform::NotificationCenter::defaultCenter().addObserver(platform::ui::Workspace::didMountNotification, {}, platform::RunLoop::main(),
        [weak](const platform::Notification& notification) {
            auto state = weak.lock();
            auto path = notification.userInfo.get(devicePathKey);
            if (!state || !path.isString() || !isUnderMountRoot(path.asString()))
                return;
            std::lock_guard lock(state->mutex);
            if (!state->semaphore || !state->mountVolumePath.empty())
                return;
            state->mountVolumePath = path.asString();
            if (state->semaphore)
                state->semaphore->signal();
        });
}

ZULDiskImageController::~ZULDiskImageController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(m_observer);
}

bool ZULDiskImageController::isUnderMountRoot(const std::string& devicePath)
{
    if (devicePath.find(ZULTaskController::mountRoot) != std::string::npos)
        return true;
    auto root = platform::SystemRoot::resolve(ZULTaskController::mountRoot).string() + "/";
    return devicePath.compare(0, root.size(), root) == 0;
}

std::string ZULDiskImageController::mountVolumePath() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->mountVolumePath;
}

void ZULDiskImageController::mount(const std::function<void(const std::string&)>& success, const std::function<void()>& failure)
{
    auto fail = [&](platform::Error error) {
        QBLog::sharedObject()->writeLog("%@ is not mounted: %@", m_diskImagePath, error.describe());
        {
            std::lock_guard lock(m_state->mutex);
            m_state->semaphore.reset();
            m_state->error = std::move(error);
        }
        if (failure)
            failure();
    };
    // Without a way to hear of the mount, waiting for it would never end.
    if (auto watching = platform::ui::Workspace::shared().watchVolumeMounts(); !watching)
        return fail(watching.error());
    auto semaphore = std::make_shared<platform::DispatchSemaphore>(0);
    {
        std::lock_guard lock(m_state->mutex);
        m_state->semaphore = semaphore;
        m_state->mountVolumePath.clear();
        m_state->error.reset();
        if (m_state->cancelled)
            return fail(platform::Error(errorDomain, cancelledCode, "the mount was cancelled"));
    }
    bool started = false;
    ZULTaskController::mountDiskImageWithPath(m_diskImagePath, [&] { started = true; }, [] { });
    if (!started)
        return fail(platform::Error(errorDomain, notStartedCode, "the disk-image tool did not start"));
    bool signalled = semaphore->waitFor(mountTimeout);
    bool cancelled;
    std::string volume;
    {
        std::lock_guard lock(m_state->mutex);
        cancelled = m_state->cancelled;
        volume = m_state->mountVolumePath;
    }
    if (!signalled || volume.empty())
        return fail(cancelled ? platform::Error(errorDomain, cancelledCode, "the mount was cancelled")
                              : platform::Error(errorDomain, timedOutCode, "no volume appeared in time"));
    if (success)
        success(volume);
}

void ZULDiskImageController::cancel()
{
    std::lock_guard lock(m_state->mutex);
    m_state->cancelled = true;
    if (m_state->semaphore)
        m_state->semaphore->signal();
}

std::optional<platform::Error> ZULDiskImageController::mountError() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->error;
}

void ZULDiskImageController::unmount(const std::function<void(std::optional<platform::Error>)>& completion)
{
    ZULTaskController::unmountDiskImageAtPath(mountVolumePath(),
        [&] {
            if (completion)
                completion(std::nullopt);
        },
        [&](const platform::Error& error) {
            if (completion)
                completion(error);
        });
}
