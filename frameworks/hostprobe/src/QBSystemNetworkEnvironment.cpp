// Whether the computer has a usable network.
#include <hostprobe/QBSystemNetworkEnvironment.h>

#include <hostprobe/QBHostSystem.h>

bool QBSystemNetworkEnvironment::isUsable(const QBNetworkService& service)
{
    return service.type != QBNetworkInterfaceType::Loopback && service.isUp && service.hasLink;
}

// One usable service is enough, so the loop stops at the first. An empty list, or one with nothing
// but loopback entries, gives false.
bool QBSystemNetworkEnvironment::isNetworkAvailable()
{
    for (const auto& service : QBHostSystem::current()->networkServices())
        if (isUsable(service))
            return true;
    return false;
}
