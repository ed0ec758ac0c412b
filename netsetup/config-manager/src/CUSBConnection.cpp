// The D4 USB connection.
#include <netsetup/config-manager/CUSBConnection.h>

#include <netsetup/config-manager/CIOHandlerNS.h>
#include <usb-plugin/DEVARUdInterface.h>

CUSBConnection::CUSBConnection(const CKLString& identifier, const CKLString& modelName,
                               platform::Ref<platform::Object> address, std::shared_ptr<CIOHandlerNS> handler)
    : m_identifier(identifier), m_modelName(modelName), m_address(std::move(address)), m_handler(std::move(handler))
{
}

CUSBConnection::~CUSBConnection() = default;

_KLECM_RESULT CUSBConnection::Open()
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return KLECM_RESULT_UNEXPECTED_ERROR;
    if (m_channel)
        return KLECM_RESULT_INTERNAL_ERROR;
    int32_t opened = m_handler->open(m_address.get());
    if (opened != 0)
        return opened == 1 ? KLECM_RESULT_TIMEOUT : KLECM_RESULT_COMMUNICATION_ERROR;
    int32_t channel = m_handler->openChannel(&m_channel, DEVARUD_CONTROL_SERVICE);
    if (channel == 0)
        return KLECM_RESULT_SUCCESS;
    m_channel = nullptr;
    m_handler->close();
    return channel == 1 ? KLECM_RESULT_TIMEOUT : KLECM_RESULT_COMMUNICATION_ERROR;
}

_KLECM_RESULT CUSBConnection::Close()
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return KLECM_RESULT_UNEXPECTED_ERROR;
    if (!m_channel)
        return KLECM_RESULT_INTERNAL_ERROR;
    int32_t closed = m_handler->closeChannel(m_channel);
    m_channel = nullptr;
    m_handler->close();
    return closed == 0 ? KLECM_RESULT_SUCCESS : KLECM_RESULT_COMMUNICATION_ERROR;
}

_KLECM_RESULT CUSBConnection::Write(const unsigned char* bytes, int size, int& written, bool endOfMessage)
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return KLECM_RESULT_UNEXPECTED_ERROR;
    if (!m_channel)
        return KLECM_RESULT_INTERNAL_ERROR;
    written = 0;
    if (size < 0)
        return KLECM_RESULT_INVALID_PARAMETER;
    uint32_t actual = 0;
    if (m_handler->write(m_channel, bytes, static_cast<uint32_t>(size), endOfMessage ? 1 : 0, &actual) != 0)
        return KLECM_RESULT_COMMUNICATION_ERROR;
    // The plug-in's count is not trusted past what was asked.
    written = actual > static_cast<uint32_t>(size) ? size : static_cast<int>(actual);
    return KLECM_RESULT_SUCCESS;
}

_KLECM_RESULT CUSBConnection::Read(unsigned char* buffer, int size, int& read, bool& endOfMessage)
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return KLECM_RESULT_UNEXPECTED_ERROR;
    if (!m_channel)
        return KLECM_RESULT_INTERNAL_ERROR;
    read = 0;
    endOfMessage = false;
    if (size < 0)
        return KLECM_RESULT_INVALID_PARAMETER;
    uint32_t actual = 0;
    unsigned char control = 0;
    if (m_handler->read(m_channel, buffer, static_cast<uint32_t>(size), &control, &actual) != 0)
        return KLECM_RESULT_COMMUNICATION_ERROR;
    read = actual > static_cast<uint32_t>(size) ? size : static_cast<int>(actual);
    endOfMessage = control != 0;
    return KLECM_RESULT_SUCCESS;
}
