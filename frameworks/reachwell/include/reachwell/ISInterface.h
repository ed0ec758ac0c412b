// The scanner transport on TCP port 1865: every exchange wrapped in 12-byte "IS" packets.
//
// Opening reads the scanner's greeting (type 0x80; its byte 4 holds the server-info flags) and starts a
// job; closing ends the job and closes the connection. write() sends one data packet; read() asks for
// the wanted number of bytes and gathers data packets until they are in. Asynchronous events (type 0x90)
// may come between: events 2, 0x80 and 0xA0 close the connection and post ISNotificationDidDisconnect,
// event 3 posts ISNotificationDidCancelScanning (object: identity()). A packet that does not begin with
// "IS" or announces more than `maximumPacketData` bytes fails with -925.
#pragma once

#include <reachwell/NWInterface.h>

#include <cstdint>
#include <string>

class ISInterface : public NWInterface {
public:
    static constexpr std::uint16_t port = 1865;
    static constexpr std::size_t headerLength = 12;
    static constexpr std::size_t maximumPacketData = 1 << 20;
    static constexpr const char* didDisconnectNotification = "ISNotificationDidDisconnect";
    static constexpr const char* didCancelScanningNotification = "ISNotificationDidCancelScanning";

    enum PacketType : std::uint8_t {
        PacketData = 0x20,
        PacketJobControl = 0x21,
        PacketGreeting = 0x80,
        PacketAsyncEvent = 0x90,
        PacketDataReply = 0xA0,
        PacketJobControlReply = 0xA1,
    };
    enum JobControl : std::uint8_t { JobStart = 0, JobEnd = 1 };
    static constexpr std::uint8_t serverInfoUserInfo = 0x10;

    // Port 1865 of the address, greeting and start of the job: 0, or -925.
    int openWithAddress(const std::string& address);
    int openWithAddress(const std::string& address, std::uint16_t port) override;
    int openWithSocket(int socket) override;
    // Ends the job, then closes the connection.
    void close() override;

    int read(std::uint8_t* buffer, std::size_t length) override;
    int write(const std::uint8_t* bytes, std::size_t length) override;

    int startJob();
    int endJob();
    int sendISPacket(std::uint8_t type, std::uint8_t subtype, const QBData& data);
    // A data packet: the data length and the wanted reply length (32-bit big-endian each), then the data.
    int sendISPacket(std::uint8_t type, std::uint8_t subtype, const QBData& data, std::uint32_t requestLength);
    // One packet: its type (header byte 2) and data.
    int receiveISPacket(std::uint8_t* type, QBData* data);
    // Empty unless server-info flag 0x10 is set: then 01 A0 04 and the time-out in seconds, 32-bit big-endian.
    QBData userInfoData() const;
    void didReceiveAsyncEvent(std::uint8_t event);

    std::uint8_t serverInfo() const { return m_serverInfo; }
    static QBData packetHeader(std::uint8_t type, std::uint8_t subtype, std::uint32_t length);

private:
    int receiveISPacket(std::uint8_t* type, QBData* data, std::chrono::steady_clock::time_point deadline);
    int sendRaw(const QBData& packet);

    std::uint8_t m_serverInfo = 0;
    bool m_jobStarted = false;
};
