#include <reachwell/QBVEKConnectionHandler.h>

#include <reachwell/QBVEKPluginLoader.h>

namespace {

void ignoreError(void*, int32_t)
{
}

constexpr const char* controlChannelName = "NORVO-CTRL";

} // namespace

std::shared_ptr<QBVEKConnectionHandler> QBVEKConnectionHandler::initWithAdress(const QBData& address,
    const std::filesystem::path& frameworkCopy, const std::string& attribute)
{
    if (address.empty() || frameworkCopy.empty())
        return nullptr;
    std::shared_ptr<QBVEKConnectionHandler> handler(new QBVEKConnectionHandler(address, false));
    handler->initializeConnection(frameworkCopy, attribute);
    return handler;
}

std::shared_ptr<QBVEKConnectionHandler> QBVEKConnectionHandler::initForUSBCBT(const QBData& address,
    const std::filesystem::path& frameworkCopy, const std::string& attribute)
{
    if (address.empty() || frameworkCopy.empty())
        return nullptr;
    std::shared_ptr<QBVEKConnectionHandler> handler(new QBVEKConnectionHandler(address, true));
    handler->m_attribute = attribute;
    handler->initializeChannel(frameworkCopy);
    return handler;
}

QBVEKConnectionHandler::QBVEKConnectionHandler(const QBData& address, bool usbChannel)
    : m_deviceAddress(address)
    , m_addressValue(platform::Value::data(address).freeze())
    , m_usbChannel(usbChannel)
{
}

void QBVEKConnectionHandler::initializeConnection(const std::filesystem::path& frameworkCopy, const std::string& attribute)
{
    m_connection = static_cast<VEKConnectionTable**>(loadInterface(frameworkCopy, VEK_CONNECTION_INTERFACE_ID));
    if (!m_connection)
        return;
    m_attribute = attribute;
    VEKConnectionInitRecord record { m_addressValue.object(), 0, 0, ignoreError, this, m_attribute.c_str() };
    m_isInitialized = (*m_connection)->initialize(m_connection, VEK_CONNECTION_VERSION, &record) == 0;
}

void QBVEKConnectionHandler::initializeChannel(const std::filesystem::path& frameworkCopy)
{
    m_channelInterface = static_cast<VEKUSBChannelTable**>(loadInterface(frameworkCopy, VEK_USB_CHANNEL_INTERFACE_ID));
    if (m_channelInterface)
        m_isInitializedCBT = (*m_channelInterface)->initialize(m_channelInterface) == 0;
}

QBVEKConnectionHandler::~QBVEKConnectionHandler()
{
    close();
    if (m_connection) {
        if (m_isInitialized)
            (*m_connection)->terminate(m_connection);
        (*m_connection)->release(m_connection);
    }
    if (m_channelInterface) {
        if (m_isInitializedCBT)
            (*m_channelInterface)->terminate(m_channelInterface);
        (*m_channelInterface)->release(m_channelInterface);
    }
}

int QBVEKConnectionHandler::open()
{
    if (m_usbChannel) {
        if (!m_isInitializedCBT)
            return -1;
        if (m_isOpenedCBT)
            return 0;
        if ((*m_channelInterface)->openDevice(m_channelInterface, m_addressValue.object(), -1) != 0)
            return -1;
        if ((*m_channelInterface)->openChannel(m_channelInterface, &m_norvoCTRLInstance, controlChannelName, -1) != 0) {
            (*m_channelInterface)->closeDevice(m_channelInterface);
            m_norvoCTRLInstance = nullptr;
            return -1;
        }
        m_isOpenedCBT = true;
        return 0;
    }
    if (!m_isInitialized)
        return -1;
    if (!m_isOpened)
        m_isOpened = (*m_connection)->open(m_connection) == 0;
    return m_isOpened ? 0 : -1;
}

int QBVEKConnectionHandler::close()
{
    if (m_usbChannel) {
        if (!m_isOpenedCBT)
            return -1;
        (*m_channelInterface)->closeChannel(m_channelInterface, m_norvoCTRLInstance);
        (*m_channelInterface)->closeDevice(m_channelInterface);
        m_norvoCTRLInstance = nullptr;
        m_isOpenedCBT = false;
        return 0;
    }
    if (!m_isInitialized || !m_isOpened)
        return -1;
    (*m_connection)->close(m_connection);
    m_isOpened = false;
    return 0;
}

int QBVEKConnectionHandler::status(std::uint8_t* buffer256)
{
    if (m_usbChannel || !m_isInitialized || !m_isOpened || !buffer256)
        return -1;
    return (*m_connection)->status(m_connection, buffer256) == 0 ? 0 : -1;
}

int QBVEKConnectionHandler::control(VEKControlRecord& record)
{
    if (m_usbChannel) {
        if (!m_isOpenedCBT)
            return -1;
        std::uint64_t size = record.commandSize;
        if ((*m_channelInterface)->write(m_channelInterface, m_norvoCTRLInstance, record.command, &size, 1, -1) != 0)
            return -1;
        int32_t flag = 0;
        if ((*m_channelInterface)->read(m_channelInterface, m_norvoCTRLInstance, record.reply, &record.replySize, &flag, -1) != 0)
            return -1;
        return 0;
    }
    if (!m_isInitialized || !m_isOpened)
        return -1;
    return (*m_connection)->control(m_connection, &record) == 0 ? 0 : -1;
}

int QBVEKConnectionHandler::IOCTL(int code, void* parameter)
{
    if (m_usbChannel || !m_isInitialized || !m_isOpened)
        return -1;
    return (*m_connection)->ioctl(m_connection, code, parameter) == 0 ? 0 : -1;
}

int QBVEKConnectionHandler::getInfo(VEKInfoRecord& info)
{
    info = {};
    if (m_usbChannel) {
        // The channel knows no transport; it reports itself as a USB D4 connection and still fails.
        info.words[0] = info.words[1] = info.words[2] = 1;
        return -1;
    }
    if (!m_isInitialized || !m_isOpened)
        return -1;
    return (*m_connection)->getInfo(m_connection, &info) == 0 ? 0 : -1;
}
