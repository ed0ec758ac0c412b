// The own-framing USB connection.
#include <netsetup/config-manager/CUSBConnectionNonD4.h>

#include <netsetup/config-manager/CIOHandlerNS.h>

#include <cstring>

namespace {

const unsigned char kSwitchCommand[27] = {0x00, 0x00, 0x00, 0x1B, 0x01, '@', 'E', 'J', 'L', ' ', '1', '2', '8', '4',
                                          '.',  '4',  0x0A, '@',  'E',  'J', 'L', 0x09, 0x09, 0x09, 0x09, 0x09, 0x0A};
const char kStatusReply[] = "@BDC ST\r\n";
const char kStatus2Reply[] = "@BDC ST2\r\n";
constexpr int kPiece = 256;

} // namespace

CUSBConnectionNonD4::CUSBConnectionNonD4(const CKLString& identifier, const CKLString& modelName,
                                         platform::Ref<platform::Object> address,
                                         std::shared_ptr<CIOHandlerNS> handler, int dummyDataSize)
    : CUSBConnection(identifier, modelName, std::move(address), std::move(handler)), m_dummyDataSize(dummyDataSize)
{
}

_KLECM_RESULT CUSBConnectionNonD4::OpenLM()
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return KLECM_RESULT_UNEXPECTED_ERROR;
    if (m_linkOpen)
        return KLECM_RESULT_INTERNAL_ERROR;
    int32_t opened = m_handler->openLM(m_address.get());
    if (opened == 0) {
        m_linkOpen = true;
        return KLECM_RESULT_SUCCESS;
    }
    return opened == 1 ? KLECM_RESULT_TIMEOUT : KLECM_RESULT_COMMUNICATION_ERROR;
}

_KLECM_RESULT CUSBConnectionNonD4::CloseLM()
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return KLECM_RESULT_UNEXPECTED_ERROR;
    if (!m_linkOpen)
        return KLECM_RESULT_INTERNAL_ERROR;
    m_handler->closeLM();
    m_linkOpen = false;
    return KLECM_RESULT_SUCCESS;
}

_KLECM_RESULT CUSBConnectionNonD4::WriteLM(const unsigned char* data, int size, int timeout)
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return KLECM_RESULT_UNEXPECTED_ERROR;
    if (!m_linkOpen)
        return KLECM_RESULT_INTERNAL_ERROR;
    return m_handler->writeLM(data, size, timeout) == 0 ? KLECM_RESULT_SUCCESS : KLECM_RESULT_COMMUNICATION_ERROR;
}

_KLECM_RESULT CUSBConnectionNonD4::ReadLM(unsigned char* buffer, int size, int& read, int timeout)
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return KLECM_RESULT_UNEXPECTED_ERROR;
    if (!m_linkOpen)
        return KLECM_RESULT_INTERNAL_ERROR;
    read = 0;
    uint32_t actual = 0;
    if (m_handler->readLM(buffer, static_cast<uint32_t>(size), &actual, timeout) != 0)
        return KLECM_RESULT_COMMUNICATION_ERROR;
    read = actual > static_cast<uint32_t>(size) ? size : static_cast<int>(actual);
    return KLECM_RESULT_SUCCESS;
}

_KLECM_RESULT CUSBConnectionNonD4::Open()
{
    _KLECM_RESULT result = OpenLM();
    if (result == KLECM_RESULT_SUCCESS)
        m_state = 1;
    return result;
}

_KLECM_RESULT CUSBConnectionNonD4::Close()
{
    _KLECM_RESULT result = CloseLM();
    if (result == KLECM_RESULT_SUCCESS)
        m_state = 0;
    return result;
}

_KLECM_RESULT CUSBConnectionNonD4::WriteNorvoNotD4Command()
{
    return WriteLM(kSwitchCommand, sizeof kSwitchCommand, kTimeout);
}

_KLECM_RESULT CUSBConnectionNonD4::WriteDummyData()
{
    if (m_dummyDataSize <= 0)
        return KLECM_RESULT_UNEXPECTED_ERROR;
    unsigned char dummy[kPiece];
    std::memset(dummy, 0x11, sizeof dummy);
    for (int remaining = m_dummyDataSize; remaining > 0;) {
        int piece = remaining < kPiece ? remaining : kPiece;
        _KLECM_RESULT result = WriteLM(dummy, piece, kTimeout);
        if (result != KLECM_RESULT_SUCCESS)
            return result;
        remaining -= piece;
    }
    return KLECM_RESULT_SUCCESS;
}

_KLECM_RESULT CUSBConnectionNonD4::WriteData(const unsigned char* data, int size, int& written, bool last)
{
    written = 0;
    if (size > 0x7FFFFFFF - 14)
        return KLECM_RESULT_INVALID_PARAMETER;
    uint32_t length = static_cast<uint32_t>(size) + 14;
    unsigned char piece[kPiece];
    const unsigned char header[14] = {'K', 'L', 'D', '4', m_packetID, static_cast<unsigned char>(last ? 1 : 0),
                                      static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
                                      static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length),
                                      0x00, 0x00, 0x08, 0x00};
    std::memcpy(piece, header, sizeof header);
    int first = size < kPiece - 14 ? size : kPiece - 14;
    std::memcpy(piece + 14, data, static_cast<size_t>(first));
    _KLECM_RESULT result = WriteLM(piece, 14 + first, kTimeout);
    for (int sent = first; result == KLECM_RESULT_SUCCESS && sent < size;) {
        int count = size - sent < kPiece ? size - sent : kPiece;
        result = WriteLM(data + sent, count, kTimeout);
        sent += count;
    }
    if (result != KLECM_RESULT_SUCCESS)
        return result;
    written = size;
    return KLECM_RESULT_SUCCESS;
}

_KLECM_RESULT CUSBConnectionNonD4::Write(const unsigned char* bytes, int size, int& written, bool endOfMessage)
{
    written = 0;
    if (!bytes || size < 1)
        return KLECM_RESULT_INVALID_PARAMETER;
    if (m_state != 1 && m_state != 2)
        return KLECM_RESULT_ERROR_RESULT;
    if (m_state == 1) {
        _KLECM_RESULT result = WriteNorvoNotD4Command();
        if (result == KLECM_RESULT_SUCCESS)
            result = WriteDummyData();
        if (result != KLECM_RESULT_SUCCESS)
            return result;
        m_state = 2;
    }
    _KLECM_RESULT result = WriteData(bytes, size, written, endOfMessage);
    if (result != KLECM_RESULT_SUCCESS)
        return result;
    if (written == size && endOfMessage) {
        m_state = 3;
        m_received = m_position = m_packetLength = m_packetConsumed = 0;
        m_end = false;
    }
    return KLECM_RESULT_SUCCESS;
}

_KLECM_RESULT CUSBConnectionNonD4::refill()
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (m_cancel)
            return KLECM_RESULT_STOPPED;
        int got = 0;
        _KLECM_RESULT result = ReadLM(m_buffer, kBlock, got, kTimeout);
        if (result != KLECM_RESULT_SUCCESS)
            return result;
        int p = 0;
        if (got >= 10) {
            while (got - p >= 10) {
                if (std::memcmp(m_buffer + p, kStatusReply, 9) == 0) {
                    p += 9;
                    while (p < got && m_buffer[p] != 0xFF)
                        ++p;
                    // The reply's end must lie in this block.
                    if (p >= got)
                        return KLECM_RESULT_COMMUNICATION_ERROR;
                    ++p;
                } else if (std::memcmp(m_buffer + p, kStatus2Reply, 10) == 0) {
                    if (got - p < 12)
                        return KLECM_RESULT_COMMUNICATION_ERROR;
                    int count = m_buffer[p + 10] | (m_buffer[p + 11] << 8);
                    if (count > got - p - 12)
                        return KLECM_RESULT_COMMUNICATION_ERROR;
                    p += 12 + count;
                } else {
                    break;
                }
            }
        }
        if (got > p) {
            m_received = got;
            m_position = p;
            return KLECM_RESULT_SUCCESS;
        }
    }
    return KLECM_RESULT_COMMUNICATION_ERROR;
}

_KLECM_RESULT CUSBConnectionNonD4::readHeader()
{
    unsigned char header[10];
    int have = 0;
    while (have < 10) {
        if (m_position == m_received) {
            _KLECM_RESULT result = refill();
            if (result != KLECM_RESULT_SUCCESS)
                return result;
        }
        int take = m_received - m_position < 10 - have ? m_received - m_position : 10 - have;
        std::memcpy(header + have, m_buffer + m_position, static_cast<size_t>(take));
        have += take;
        m_position += take;
    }
    if (std::memcmp(header, "KLD4", 4) != 0 || header[4] != m_packetID)
        return KLECM_RESULT_COMMUNICATION_ERROR;
    uint32_t length = (uint32_t(header[6]) << 24) | (uint32_t(header[7]) << 16) | (uint32_t(header[8]) << 8) | header[9];
    if (length < 10 || (length & 0x80000000u))
        return KLECM_RESULT_COMMUNICATION_ERROR;
    m_end = (header[5] & 1) != 0;
    m_packetLength = static_cast<int>(length);
    m_packetConsumed = 10;
    return KLECM_RESULT_SUCCESS;
}

_KLECM_RESULT CUSBConnectionNonD4::Read(unsigned char* buffer, int size, int& read, bool& endOfMessage)
{
    read = 0;
    if (!buffer || size < 1)
        return KLECM_RESULT_INVALID_PARAMETER;
    if (m_state != 3)
        return KLECM_RESULT_ERROR_RESULT;
    endOfMessage = false;
    if (m_packetConsumed == m_packetLength) {
        _KLECM_RESULT result = readHeader();
        if (result != KLECM_RESULT_SUCCESS)
            return result;
    }
    // An empty packet that ends the message delivers nothing but the end.
    if (m_packetConsumed < m_packetLength) {
        if (m_position == m_received) {
            _KLECM_RESULT result = refill();
            if (result != KLECM_RESULT_SUCCESS)
                return result;
        }
        int count = m_packetLength - m_packetConsumed;
        if (m_received - m_position < count)
            count = m_received - m_position;
        if (size < count)
            count = size;
        std::memcpy(buffer, m_buffer + m_position, static_cast<size_t>(count));
        read = count;
        m_position += count;
        m_packetConsumed += count;
    }
    if (m_end && m_packetConsumed == m_packetLength) {
        m_state = 1;
        endOfMessage = true;
    }
    return KLECM_RESULT_SUCCESS;
}
