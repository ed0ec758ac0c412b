#include <reachwell/QBVEKDiscoveryHandler.h>

std::shared_ptr<QBVEKDiscoveryHandler> QBVEKDiscoveryHandler::initWithPath(const std::filesystem::path& frameworkCopy)
{
    return std::make_shared<QBVEKDiscoveryHandler>(frameworkCopy);
}

QBVEKDiscoveryHandler::QBVEKDiscoveryHandler(const std::filesystem::path& frameworkCopy)
    : m_discovery(static_cast<VEKDiscoveryTable**>(loadInterface(frameworkCopy, VEK_DISCOVERY_INTERFACE_ID)))
{
}

QBVEKDiscoveryHandler::~QBVEKDiscoveryHandler()
{
    close();
    if (m_discovery)
        (*m_discovery)->release(m_discovery);
}

int QBVEKDiscoveryHandler::openKind(int kind, void* record)
{
    if (!m_discovery)
        return -1;
    close();
    m_isOpened = (*m_discovery)->open(m_discovery, kind, record) == 0;
    return m_isOpened ? 0 : -1;
}

int QBVEKDiscoveryHandler::openManualNoConfig(int mask, int interval, VEKResultCallback eventHandler, void* refcon)
{
    VEKConnectedSearchRecord record { mask, interval, eventHandler, refcon, m_pluginPath.c_str(), 1 };
    return openKind(VEK_DISCOVERY_CONNECTED, &record);
}

int QBVEKDiscoveryHandler::openRegister(const platform::Value& request, VEKResultCallback eventHandler, void* refcon)
{
    if (!request.isDictionary())
        return -1;
    VEKRegisteredSearchRecord record { request.object(), eventHandler, refcon, m_pluginPath.c_str(), 2048 };
    return openKind(VEK_DISCOVERY_REGISTERED, &record);
}

int QBVEKDiscoveryHandler::openPrnFinder(VEKResultCallback eventHandler, void* refcon)
{
    VEKPrinterFinderRecord record { 0, eventHandler, refcon, m_pluginPath.c_str(), 0 };
    return openKind(VEK_DISCOVERY_PRINTER_FINDER, &record);
}

int QBVEKDiscoveryHandler::open(int mask, int interval, VEKResultCallback eventHandler, void* refcon,
    VEKFilterCallback filterHandler, void* filterRefcon)
{
    VEKConnectedSearchRecord search { mask, interval, eventHandler, refcon, m_pluginPath.c_str(), 1 };
    VEKFilteredSearchRecord record { &search, filterHandler, filterRefcon, m_pluginPath.c_str(), 0 };
    return openKind(VEK_DISCOVERY_FILTERED, &record);
}

int QBVEKDiscoveryHandler::close()
{
    if (!m_discovery || !m_isOpened)
        return -1;
    (*m_discovery)->close(m_discovery);
    m_isOpened = false;
    return 0;
}

platform::Value QBVEKDiscoveryHandler::getList()
{
    if (!m_discovery || !m_isOpened)
        return {};
    return platform::Value::adopt(static_cast<platform::Object*>((*m_discovery)->getList(m_discovery)));
}
