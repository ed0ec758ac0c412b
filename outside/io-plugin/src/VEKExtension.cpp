// The extension (SNMP) interface of the stand-in plug-in. Sessions open and close; sending is not
// simulated yet, so every send answers -1.
#include "VEKInterfaces.h"
#include "VEKWireClient.h"

#include <io-plugin/VEKPlugInInterface.h>

#include <atomic>
#include <new>

namespace vekplugin {

namespace {

struct Extension {
    const VEKExtensionTable* table;
    std::atomic<uint32_t> references { 1 };
    uint64_t nextSession = 1;
};

int32_t control(void* object, int32_t operation, VEKSessionRecord* session)
{
    auto* extension = static_cast<Extension*>(object);
    if (!session)
        return -1;
    switch (operation) {
    case VEK_EXTENSION_OPEN:
        if (!session->target.address || !parseEndpoint(std::string(session->target.address) + ":161"))
            return -1;
        session->session = extension->nextSession++;
        return 0;
    case VEK_EXTENSION_CLOSE:
        session->session = 0;
        return 0;
    default:
        return -1;
    }
}

const VEKExtensionTable extensionTable = { nullptr, releaseObject<Extension>, control };

} // namespace

void* createExtensionInterface()
{
    auto* extension = new (std::nothrow) Extension();
    if (extension)
        extension->table = &extensionTable;
    return extension;
}

} // namespace vekplugin
