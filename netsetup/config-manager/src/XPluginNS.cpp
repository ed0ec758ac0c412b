// The plug-in loader.
#include <netsetup/config-manager/XPluginNS.h>

#include <platform/core/UUID.h>
#include <usb-plugin/DEVARUdInterface.h>

// Loads a plug-in bundle and hands out one interface of it. The constructor creates an instance
// through the bundle's first factory for the given type and stops quietly at the first step that
// fails. getInterface then queries that instance and releases it, so an object yields an interface
// at most once and later calls return null.
XPluginNS::XPluginNS(const char* path, const char* typeID)
{
    if (!path || !*path || !typeID)
        return;
    auto type = platform::UUID::parse(typeID);
    if (!type)
        return;
    platform::Ref<platform::Bundle> bundle = platform::Bundle::withPath(path);
    if (!bundle)
        return;
    // Stored before the factories are looked up, so the bundle stays referenced even when a later
    // step returns early.
    m_plugin = bundle;
    auto factories = bundle->plugInFactories(*type);
    if (factories.empty())
        return;
    auto instance = bundle->createPlugInInstance(factories.front(), *type);
    if (instance)
        m_iunknown = instance.value();
}

XPluginNS::~XPluginNS() { releaseUnknown(); }

void XPluginNS::releaseUnknown()
{
    if (!m_iunknown)
        return;
    // The instance points to a pointer to its function table, hence the double indirection.
    auto* table = *static_cast<const DEVARUdIUnknownTable**>(m_iunknown);
    if (table && table->Release)
        table->Release(m_iunknown);
    // Cleared so that the destructor does not release again what getInterface has already
    // released.
    m_iunknown = nullptr;
}

void* XPluginNS::getInterface(const char* interfaceID)
{
    if (!m_plugin || !m_iunknown || !interfaceID)
        return nullptr;
    auto* table = *static_cast<const DEVARUdIUnknownTable**>(m_iunknown);
    auto id = platform::UUID::parse(interfaceID);
    void* result = nullptr;
    // A nonzero return means failure; the result is then reset in case the call wrote to it. An
    // identifier that does not parse skips the query and leaves null.
    if (table && table->QueryInterface && id && table->QueryInterface(m_iunknown, id->bytes().data(), &result) != 0)
        result = nullptr;
    // Released whether or not the query succeeded.
    releaseUnknown();
    return result;
}
