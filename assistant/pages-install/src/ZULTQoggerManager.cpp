#include <pagesinstall/ZULTQoggerManager.h>

#include <torvane/ZULSharedInstance.h>

#include <platform/core/Dispatch.h>

std::shared_ptr<ZULTQoggerManager> ZULTQoggerManager::sharedManager()
{
    return ZULSharedInstance<ZULTQoggerManager>::get();
}

void ZULTQoggerManager::setSharedManager(std::shared_ptr<ZULTQoggerManager> manager)
{
    ZULSharedInstance<ZULTQoggerManager>::set(std::move(manager));
}

void ZULTQoggerManager::confirmInviteTrialWithCompletionHandler(std::function<void()> completion, std::function<void(bool)>)
{
    platform::DispatchQueue::main()->async([completion = std::move(completion)] {
        if (completion)
            completion();
    });
}
