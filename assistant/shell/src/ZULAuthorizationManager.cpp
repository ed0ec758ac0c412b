#include <torvane/ZULAuthorizationManager.h>

#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <mutex>

namespace {

std::mutex sharedMutex;
std::shared_ptr<ZULAuthorizationManager> sharedAuthorization;

} // namespace

std::shared_ptr<ZULAuthorizationManager> ZULAuthorizationManager::sharedManager()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedAuthorization)
        sharedAuthorization = std::make_shared<ZULAuthorizationManager>();
    return sharedAuthorization;
}

void ZULAuthorizationManager::setSharedManager(std::shared_ptr<ZULAuthorizationManager> manager)
{
    std::lock_guard lock(sharedMutex);
    sharedAuthorization = std::move(manager);
}

platform::Error ZULAuthorizationManager::notAvailable()
{
    return platform::Error(errorDomain, -1, "the privileged helper is not part of this build");
}

bool ZULAuthorizationManager::isHelperToolExist()
{
    auto launch = platform::PropertyList::readFile(platform::SystemRoot::resolve(helperLaunchFile));
    if (!launch || !launch->isDictionary())
        return false;
    auto program = launch->get("Program");
    if (!program.isString() || program.asString().empty())
        return false;
    std::error_code error;
    return std::filesystem::exists(platform::SystemRoot::resolve(program.asString()), error);
}

void ZULAuthorizationManager::installHelperTool(Reply reply)
{
    if (reply)
        reply(notAvailable());
}

void ZULAuthorizationManager::preflight(Reply reply)
{
    if (reply)
        reply(notAvailable());
}

void ZULAuthorizationManager::getVersion(VersionReply reply)
{
    if (reply)
        reply(std::nullopt, notAvailable());
}

void ZULAuthorizationManager::authorizationRights(Reply reply)
{
    if (reply)
        reply(notAvailable());
}

void ZULAuthorizationManager::uninstallHelperTool(Reply reply)
{
    if (reply)
        reply(notAvailable());
}
