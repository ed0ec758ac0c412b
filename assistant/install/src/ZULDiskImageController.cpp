#include <install/ZULDiskImageController.h>

#include <install/ZULTaskController.h>

#include <platform/core/RunLoop.h>
#include <platform/core/SystemRoot.h>

ZULDiskImageController::ZULDiskImageController(std::string diskImagePath)
    : m_diskImagePath(std::move(diskImagePath))
    , m_state(std::make_shared<State>())
{
    std::weak_ptr<State> weak = m_state;
    m_observer = platform::NotificationCenter::defaultCenter().addObserver(didMountNotification, {}, platform::RunLoop::main(),
        [weak](const platform::Notification& notification) {
            auto state = weak.lock();
            auto path = notification.userInfo.get(devicePathKey);
            if (!state || !path.isString() || !isUnderMountRoot(path.asString()))
                return;
            std::lock_guard lock(state->mutex);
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
    auto semaphore = std::make_shared<platform::DispatchSemaphore>(0);
    {
        std::lock_guard lock(m_state->mutex);
        m_state->semaphore = semaphore;
    }
    bool started = false;
    ZULTaskController::mountDiskImageWithPath(m_diskImagePath, [&] { started = true; }, [] { });
    if (!started) {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->semaphore.reset();
        }
        if (failure)
            failure();
        return;
    }
    semaphore->wait();
    if (success)
        success(mountVolumePath());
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
