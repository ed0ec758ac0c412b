// The configuration protocol ("NORVO" header) over UDP and TCP on one port, answering from the
// fixture's "klpc" object:
//
//   "klpc": { "functions": { "000010": { "hex": "<reply data>" } | "<text>", ... },
//             "results":   { "000099": 61441, ... },      a result word other than 0
//             "writes":    { "000110": "000010", ... },   a set request whose data becomes the
//                                                          reply data of the named read function
//             "reboot":    { "function": "000140", "silentRequests": 3 },
//             "encryption": { "mode": 1, "type": 1, "mac": "00:26:AB:01:02:03" },
//             "multicast": { "group": "239.255.86.11", "interface": "10.77.0.2" } }
//   keyed by the device type and function bytes as six hexadecimal digits.
//
// A request for a function the fixture lacks is answered with the result word 0xFF00 and no
// data. The reboot function is answered, then the printer is "restarting": it leaves the next
// "silentRequests" requests unanswered and then answers again, so a test follows the reboot by
// the requests it sends, not by time. With "encryption" the printer enciphers and deciphers the
// data part of every packet as the protocol's rules say for its mode, type and MAC address (the
// engine's own cipher, so both ends use the same keys); a client must then know those settings,
// as the engine does once it has read them. Without it every packet is in the clear.
// With "multicast" the UDP socket also joins that group on the interface of the given local
// address (any interface when it is absent), so that requests sent to the group reach it; the
// socket must then be bound to 0.0.0.0, as only a wildcard socket receives group traffic.
#pragma once

#include "PacketResponder.h"
#include "SimModule.h"
#include "TcpClients.h"

#include <platform/core/RunLoop.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

class CKLPC;
class CKLPCPacket;

namespace printersim {

class KLPCModule final : public SimModule {
public:
    // `bindAddress` empty: 127.0.0.1.
    KLPCModule(PacketResponder& responder, std::string bindAddress = {});
    ~KLPCModule() override;

    std::string name() const override { return "klpc"; }
    bool start(platform::RunLoop& loop, std::uint16_t port) override;
    std::uint16_t port() const override { return m_port; }
    // Joins `group` at start on the interface of `interfaceAddress` (empty: any), in place of the
    // fixture's "multicast" entry.
    void setMulticast(std::string group, std::string interfaceAddress);

    // The reply to one request packet; nullopt for what is no request. Exposed for tests.
    std::optional<std::string> answer(const std::string& request);

private:
    void receiveDatagram();
    // Answers every whole request in the connection's buffer; false ends the connection.
    bool consume(TcpClients<>::Client& client);

    std::map<std::string, std::string> m_data;
    std::map<std::string, std::uint16_t> m_results;
    std::map<std::string, std::string> m_writes;
    // The cipher mode the protocol's rules give a packet of these settings (0: in the clear), and
    // the packet with its data part enciphered or deciphered.
    int cipherModeOf(const std::string& packet) const;
    // The engine's instance settings for this printer and one packet, and a copy of the packet.
    void engineView(const std::string& packet, CKLPC& settings, CKLPCPacket& copy) const;
    std::string cipher(const std::string& packet, bool encipher) const;

    bool m_enciphered = false;
    unsigned char m_encryptionMode = 0;
    unsigned char m_encryptionType = 0;
    std::string m_mac;
    std::string m_rebootFunction;
    int m_silentAfterReboot = 0;
    int m_silentLeft = 0;
    std::string m_bindAddress;
    std::string m_multicastGroup;
    std::string m_multicastInterface;
    bool joinMulticastGroup() const;
    platform::RunLoop* m_loop = nullptr;
    int m_udp = -1;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    platform::NotifierHandle m_udpNotifier;
    platform::NotifierHandle m_listenNotifier;
    TcpClients<> m_clients{[this](auto& client) { return consume(client); }};
};

} // namespace printersim
