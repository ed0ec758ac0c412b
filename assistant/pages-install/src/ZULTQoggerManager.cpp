#include <pagesinstall/ZULTQoggerManager.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSharedInstance.h>

#include <beaconry/Beaconry.h>
#include <tessel/QBLog.h>

#include <platform/core/Dispatch.h>

std::shared_ptr<ZULTQoggerManager> ZULTQoggerManager::sharedManager()
{
    return ZULSharedInstance<ZULTQoggerManager>::get();
}

void ZULTQoggerManager::setSharedManager(std::shared_ptr<ZULTQoggerManager> manager)
{
    ZULSharedInstance<ZULTQoggerManager>::set(std::move(manager));
}

void ZULTQoggerManager::confirmInviteTrialWithCompletionHandler(std::function<void()> completion, std::function<void(bool)> success)
{
    auto settings = QBDebugObjectExtension::shared();
    std::optional<std::string> deviceID = settings.isDebugMode() ? settings.tqDeviceID() : std::nullopt;
    if (!deviceID || deviceID->empty()) {
        auto resources = ZULCDResourceManager::sharedManager();
        auto model = resources ? resources->modelManager() : nullptr;
        deviceID = model ? model->deviceID() : std::nullopt;
    }
    if (!deviceID || deviceID->empty()) {
        QBLog::sharedObject()->writeLog("accessInviteTrial failure");
        platform::DispatchQueue::main()->async([completion = std::move(completion)] {
            if (completion)
                completion();
        });
        return;
    }
    // The client lives until one of its handlers has run.
    auto client = std::make_shared<Beaconry>();
    client->accessInviteTrialWithDeviceID(*deviceID,
        [client, completion, success](bool answer) {
            if (success)
                success(answer);
            if (completion)
                completion();
        },
        [client, completion](const std::optional<platform::Error>&) {
            QBLog::sharedObject()->writeLog("accessInviteTrial failure");
            if (completion)
                completion();
        });
}
