#include <reachwell/ISInterface.h>

#include <platform/core/Clock.h>
#include <platform/core/NotificationCenter.h>

#include <algorithm>

namespace {

void appendBigEndian32(QBData& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

std::uint32_t bigEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

} // namespace

QBData ISInterface::packetHeader(std::uint8_t type, std::uint8_t subtype, std::uint32_t length)
{
    QBData header = { 'I', 'S', type, subtype, 0, static_cast<std::uint8_t>(headerLength) };
    appendBigEndian32(header, length);
    header.push_back(0);
    header.push_back(0);
    return header;
}

int ISInterface::openWithAddress(const std::string& address)
{
    return openWithAddress(address, port);
}

int ISInterface::openWithAddress(const std::string& address, std::uint16_t tcpPort)
{
    return NWInterface::openWithAddress(address, tcpPort);
}

int ISInterface::openWithSocket(int socket)
{
    m_jobStarted = false;
    if (NWInterface::openWithSocket(socket) != 0)
        return errorCode;
    std::uint8_t header[headerLength];
    if (NWInterface::read(header, headerLength) != 0 || header[0] != 'I' || header[1] != 'S' || header[2] != PacketGreeting) {
        closeStreams();
        return errorCode;
    }
    m_serverInfo = header[4];
    std::uint32_t length = bigEndian32(header + 6);
    QBData rest(std::min<std::size_t>(length, maximumPacketData + 1));
    if (length > maximumPacketData || (length && NWInterface::read(rest.data(), rest.size()) != 0)) {
        closeStreams();
        return errorCode;
    }
    if (startJob() != 0) {
        closeStreams();
        return errorCode;
    }
    return 0;
}

QBData ISInterface::userInfoData() const
{
    if (!(m_serverInfo & serverInfoUserInfo))
        return {};
    QBData data = { 1, 0xA0, 4 };
    appendBigEndian32(data, static_cast<std::uint32_t>(timeout().count()));
    return data;
}

int ISInterface::sendRaw(const QBData& packet)
{
    return NWInterface::write(packet.data(), packet.size()) == 0 ? 0 : errorCode;
}

int ISInterface::sendISPacket(std::uint8_t type, std::uint8_t subtype, const QBData& data)
{
    if (data.size() > maximumPacketData)
        return errorCode;
    QBData packet = packetHeader(type, subtype, static_cast<std::uint32_t>(data.size()));
    packet.insert(packet.end(), data.begin(), data.end());
    return sendRaw(packet);
}

int ISInterface::sendISPacket(std::uint8_t type, std::uint8_t subtype, const QBData& data, std::uint32_t requestLength)
{
    if (data.size() > maximumPacketData)
        return errorCode;
    QBData packet = packetHeader(type, subtype, static_cast<std::uint32_t>(data.size() + 8));
    appendBigEndian32(packet, static_cast<std::uint32_t>(data.size()));
    appendBigEndian32(packet, requestLength);
    packet.insert(packet.end(), data.begin(), data.end());
    return sendRaw(packet);
}

int ISInterface::receiveISPacket(std::uint8_t* type, QBData* data)
{
    return receiveISPacket(type, data, platform::Clock::current().deadlineAfter(timeout()));
}

int ISInterface::receiveISPacket(std::uint8_t* type, QBData* data, std::chrono::steady_clock::time_point deadline)
{
    std::uint8_t header[headerLength];
    if (readUntil(header, headerLength, deadline) != 0 || header[0] != 'I' || header[1] != 'S')
        return errorCode;
    std::uint32_t length = bigEndian32(header + 6);
    if (length > maximumPacketData)
        return errorCode;
    QBData body(length);
    if (length && readUntil(body.data(), length, deadline) != 0)
        return errorCode;
    if (header[2] == PacketAsyncEvent && !body.empty())
        didReceiveAsyncEvent(body[0]);
    if (type)
        *type = header[2];
    if (data)
        *data = std::move(body);
    return 0;
}

void ISInterface::didReceiveAsyncEvent(std::uint8_t event)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    if (event == 2 || event == 0x80 || event == 0xA0) {
        m_jobStarted = false;
        closeStreams();
        center.post(didDisconnectNotification, identity());
    } else if (event == 3) {
        center.post(didCancelScanningNotification, identity());
    }
}

int ISInterface::startJob()
{
    std::uint8_t type = 0;
    if (sendISPacket(PacketJobControl, JobStart, userInfoData()) != 0 || receiveISPacket(&type, nullptr) != 0
        || type != PacketJobControlReply)
        return errorCode;
    m_jobStarted = true;
    return 0;
}

int ISInterface::endJob()
{
    m_jobStarted = false;
    std::uint8_t type = 0;
    if (sendISPacket(PacketJobControl, JobEnd, {}) != 0 || receiveISPacket(&type, nullptr) != 0 || type != PacketJobControlReply)
        return errorCode;
    return 0;
}

void ISInterface::close()
{
    if (m_jobStarted && isOutputOpen())
        endJob();
    m_jobStarted = false;
    closeStreams();
}

int ISInterface::write(const std::uint8_t* bytes, std::size_t length)
{
    return sendISPacket(PacketData, 0, QBData(bytes, bytes + length), 0);
}

int ISInterface::read(std::uint8_t* buffer, std::size_t length)
{
    if (length > maximumPacketData)
        return errorCode;
    auto deadline = platform::Clock::current().deadlineAfter(timeout());
    if (sendISPacket(PacketData, 0, {}, static_cast<std::uint32_t>(length)) != 0)
        return errorCode;
    QBData gathered;
    while (gathered.size() < length) {
        std::uint8_t type = 0;
        QBData data;
        if (receiveISPacket(&type, &data, deadline) != 0)
            return errorCode;
        if (type == PacketDataReply)
            gathered.insert(gathered.end(), data.begin(), data.end());
    }
    std::copy_n(gathered.begin(), length, buffer);
    return 0;
}
