#include <torvane/ZULNetSetupManager.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULAppManager.h>
#include <torvane/ZULArgumentsManager.h>
#include <torvane/ZULNetworkAvailability.h>

#include <torvane/ZULSharedInstance.h>

std::shared_ptr<ZULNetSetupManager> ZULNetSetupManager::sharedManager()
{
    return ZULSharedInstance<ZULNetSetupManager>::get([] {
        auto client = std::make_shared<ZULNetSetupManager>();
        client->loadBundle();
        return client;
    });
}

void ZULNetSetupManager::setSharedManager(std::shared_ptr<ZULNetSetupManager> manager)
{
    ZULSharedInstance<ZULNetSetupManager>::set(std::move(manager));
}

std::string ZULNetSetupManager::wispelBundlePath()
{
    auto settings = QBDebugObjectExtension::shared();
    if (settings.isDebugMode()) {
        if (auto path = settings.wispelPath()) {
            std::error_code error;
            if (std::filesystem::exists(*path, error))
                return *path;
        }
    }
    auto main = platform::Bundle::main();
    if (!main)
        return {};
    return (main->contentsPath() / "PlugIns" / "Wispel.bundle").string();
}

void ZULNetSetupManager::loadBundle()
{
    auto path = wispelBundlePath();
    if (path.empty())
        return;
    auto bundle = platform::Bundle::withPath(path);
    if (!bundle)
        return;
    if (auto principal = bundle->createPrincipalObject("CWispel"))
        m_principal = *principal;
}

std::optional<std::string> ZULNetSetupManager::getCurrentSSIDPassword()
{
    auto info = getCurrentNWInfo();
    if (!info)
        return std::nullopt;
    auto password = info->get(ZULNetworkAvailability::wirelessInfoKey).get("Password");
    if (!password.isString())
        return std::nullopt;
    return password.asString();
}

void ZULNetSetupManager::startConnectionWithDictionary(platform::Value request)
{
    if (ZULAppManager::sharedManager()->isHalvernMode() && request.isDictionary() && request.contains("SSID")) {
        request = request.deepCopy();
        auto password = ZULArgumentsManager::sharedManager()->getArgumentsValueWithKey("-pwd");
        if (password && !password->empty())
            request.set("Password", *password);
        else
            request.set("UsbKeychainPassword", "YES");
    }
    transport(request);
}

void ZULNetSetupManager::connectionDidFinishWithResult(std::int64_t taskResult)
{
    auto application = ZULAppManager::sharedManager();
    if (application->isHalvernMode())
        application->writeReturnCodeToHalvernFile(taskResult);
}
