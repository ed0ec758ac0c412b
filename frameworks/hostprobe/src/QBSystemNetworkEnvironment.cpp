// Whether the computer has a usable network.
#include <hostprobe/QBSystemNetworkEnvironment.h>

#include <hostprobe/QBHostSystem.h>

bool QBSystemNetworkEnvironment::isNetworkAvailable()
{
    for (const auto& service : QBHostSystem::current()->networkServices())
        if (service.type != QBNetworkInterfaceType::Loopback && service.isUp && service.hasLink)
            return true;
    return false;
}
