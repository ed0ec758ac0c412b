#include <torvane/ZULAuthorizationManager.h>

#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <torvane/ZULSharedInstance.h>

std::shared_ptr<ZULAuthorizationManager> ZULAuthorizationManager::sharedManager()
{
    return ZULSharedInstance<ZULAuthorizationManager>::get();
}

void ZULAuthorizationManager::setSharedManager(std::shared_ptr<ZULAuthorizationManager> manager)
{
    ZULSharedInstance<ZULAuthorizationManager>::set(std::move(manager));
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

void ZULAuthorizationManager::refuse(const Reply& reply)
{
    if (reply)
        reply(notAvailable());
}

void ZULAuthorizationManager::installHelperTool(Reply reply)
{
    refuse(reply);
}

void ZULAuthorizationManager::preflight(Reply reply)
{
    refuse(reply);
}

void ZULAuthorizationManager::getVersion(VersionReply reply)
{
    if (reply)
        reply(std::nullopt, notAvailable());
}

void ZULAuthorizationManager::authorizationRights(Reply reply)
{
    refuse(reply);
}

void ZULAuthorizationManager::uninstallHelperTool(Reply reply)
{
    refuse(reply);
}
