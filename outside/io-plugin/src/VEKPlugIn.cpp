// The stand-in plug-in's factory and instance: the instance answers the base interface and hands out
// the connection, discovery and extension interfaces.
#include "VEKInterfaces.h"

#include <io-plugin/VEKPlugInInterface.h>
#include <platform/core/Bundle.h>
#include <platform/core/UUID.h>

#include <atomic>
#include <cstring>
#include <new>

namespace {

// The table pointer is the first member, so a host holding the object's address finds the table
// there. The count starts at one, the reference that the factory's caller receives.
struct Instance {
    const VEKBaseTable* table;
    std::atomic<uint32_t> references { 1 };
};

// An ID text that doesn't parse matches nothing.
bool isInterface(const VEKInterfaceID& iid, const char* text)
{
    auto wanted = platform::UUID::parse(text);
    return wanted && std::memcmp(wanted->bytes().data(), iid.bytes, 16) == 0;
}

uint32_t addRef(void* self)
{
    return static_cast<Instance*>(self)->references.fetch_add(1) + 1;
}

int32_t queryInterface(void* self, VEKInterfaceID iid, void** interfaceOut)
{
    if (!interfaceOut)
        return -1;
    *interfaceOut = nullptr;
    if (isInterface(iid, VEK_BASE_INTERFACE_ID)) {
        // The base answer is this same object, so it needs one more reference. The branches below
        // hand out new objects that already carry their own.
        addRef(self);
        *interfaceOut = self;
    } else if (isInterface(iid, VEK_CONNECTION_INTERFACE_ID)) {
        *interfaceOut = vekplugin::createConnectionInterface();
    } else if (isInterface(iid, VEK_DISCOVERY_INTERFACE_ID)) {
        *interfaceOut = vekplugin::createDiscoveryInterface();
    } else if (isInterface(iid, VEK_EXTENSION_INTERFACE_ID)) {
        *interfaceOut = vekplugin::createExtensionInterface();
    }
    // An unknown ID and a failed allocation end alike: a null result and -1.
    return *interfaceOut ? 0 : -1;
}

const VEKBaseTable instanceTable = { nullptr, queryInterface, addRef, vekplugin::releaseObject<Instance> };

} // namespace

// Named in the plug-in's Info.plist under CFPlugInFactories.
extern "C" __attribute__((visibility("default"))) void* VEKPlugInFactory(void*, const SuiteUUIDBytes* typeID)
{
    auto type = platform::UUID::parse(VEK_PLUGIN_TYPE_ID);
    // A null type or any type but the plug-in's own gets no instance.
    if (!typeID || !type || std::memcmp(type->bytes().data(), typeID->bytes, 16) != 0)
        return nullptr;
    auto* instance = new (std::nothrow) Instance();
    // The table must be set before the pointer leaves, since a host makes its calls through it.
    if (instance)
        instance->table = &instanceTable;
    return instance;
}
