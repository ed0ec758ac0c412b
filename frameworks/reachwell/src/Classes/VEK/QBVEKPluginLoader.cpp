/*
 * Opens a plug-in bundle, creates an instance from its first factory for a given type, and hands
 * out that instance's interfaces by ID. The instance is a COM-style object called through its
 * function table, and it is held from construction until the destructor releases it.
 */
#include <reachwell/QBVEKPluginLoader.h>

#include <io-plugin/VEKPlugInInterface.h>
#include <platform/core/Bundle.h>
#include <platform/core/UUID.h>

#include <cstring>

namespace {

// The object's first field points to its function table, so the instance pointer is read as a
// pointer to that pointer.
VEKBaseTable* table(void* instance)
{
    return *static_cast<VEKBaseTable**>(instance);
}

} // namespace

std::shared_ptr<QBVEKPluginLoader> QBVEKPluginLoader::initWithFilePath(const std::filesystem::path& path, std::string_view typeID)
{
    if (path.empty() || typeID.empty())
        return nullptr;
    // A non-null loader may still hold no plug-in: if the constructor gives up early,
    // interfaceWithInterfaceID returns null for every ID.
    return std::make_shared<QBVEKPluginLoader>(path, typeID);
}

QBVEKPluginLoader::QBVEKPluginLoader(const std::filesystem::path& path, std::string_view typeID)
{
    auto type = platform::UUID::parse(typeID);
    auto bundle = platform::Bundle::withPath(path);
    if (!type || !bundle)
        return;
    auto factories = bundle->plugInFactories(*type);
    if (factories.empty())
        return;
    auto instance = bundle->createPlugInInstance(factories.front(), *type);
    if (instance)
        m_instance = instance.value();
}

QBVEKPluginLoader::~QBVEKPluginLoader()
{
    // The bundle's code stays loaded for the process (the platform never unloads it).
    if (m_instance)
        table(m_instance)->release(m_instance);
}

void* QBVEKPluginLoader::interfaceWithInterfaceID(std::string_view interfaceID) const
{
    auto wanted = platform::UUID::parse(interfaceID);
    if (!m_instance || !wanted)
        return nullptr;
    const bool isBase = interfaceID == VEK_BASE_INTERFACE_ID;
    // Taken only for the length of the query; the matching release below uses the same condition,
    // so the two stay paired.
    if (!isBase)
        table(m_instance)->addRef(m_instance);
    VEKInterfaceID iid;
    std::memcpy(iid.bytes, wanted->bytes().data(), sizeof iid.bytes);
    void* interface = nullptr;
    if (table(m_instance)->queryInterface(m_instance, iid, &interface) != 0)
        interface = nullptr;
    if (!isBase)
        table(m_instance)->release(m_instance);
    return interface;
}
