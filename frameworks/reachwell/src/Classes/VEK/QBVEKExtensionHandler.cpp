#include <reachwell/QBVEKExtensionHandler.h>

std::shared_ptr<QBVEKExtensionHandler> QBVEKExtensionHandler::initWithPath(const std::filesystem::path& frameworkCopy)
{
    return std::make_shared<QBVEKExtensionHandler>(frameworkCopy);
}

QBVEKExtensionHandler::QBVEKExtensionHandler(const std::filesystem::path& frameworkCopy)
    : m_extension(static_cast<VEKExtensionTable**>(loadInterface(frameworkCopy, VEK_EXTENSION_INTERFACE_ID)))
{
}

QBVEKExtensionHandler::~QBVEKExtensionHandler()
{
    close();
    if (m_extension)
        (*m_extension)->release(m_extension);
}

int QBVEKExtensionHandler::open(const std::string& address)
{
    if (!m_extension)
        return -1;
    close();
    m_address = address;
    m_session = {};
    m_session.target.address = m_address.c_str();
    m_isOpened = (*m_extension)->control(m_extension, VEK_EXTENSION_OPEN, &m_session) == 0 && m_session.session != 0;
    return m_isOpened ? 0 : -1;
}

int QBVEKExtensionHandler::close()
{
    if (!m_extension || !m_isOpened)
        return -1;
    (*m_extension)->control(m_extension, VEK_EXTENSION_CLOSE, &m_session);
    m_session.session = 0;
    m_isOpened = false;
    return 0;
}

int QBVEKExtensionHandler::send(int kind, const std::string& oidStr, int hrDeviceIndex, int tryCount, int interval,
    const platform::Value& inInfo, bool checkErrorStatus, bool checkRequestIDAndOID, platform::Value* pack)
{
    if (!m_extension || !m_isOpened)
        return -1;
    VEKSessionRecord record = m_session;
    record.target.requestKind = kind;
    record.oid = oidStr.c_str();
    record.hrDeviceIndex = hrDeviceIndex;
    record.tryCount = tryCount;
    record.interval = interval;
    record.requestData = inInfo.object();
    record.checkErrorStatus = checkErrorStatus ? 1 : 0;
    record.checkRequestIDAndOID = checkRequestIDAndOID ? 1 : 0;
    record.replyPacket = nullptr;
    int result = (*m_extension)->control(m_extension, VEK_EXTENSION_SEND, &record) == 0 ? 0 : -1;
    auto reply = platform::Value::adopt(static_cast<platform::Object*>(record.replyPacket));
    if (pack)
        *pack = reply;
    return result;
}
