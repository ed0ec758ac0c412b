// The configuration protocol ("NORVO" header) over UDP and TCP on one port, answering from the
// fixture's "klpc" object:
//
//   "klpc": { "functions": { "000010": { "hex": "<reply data>" } | "<text>", ... },
//             "results":   { "000099": 61441, ... },      a result word other than 0
//             "writes":    { "000110": "000010", ... },   a set request whose data becomes the
//                                                          reply data of the named read function
//             "reboot":    { "function": "000140", "silentRequests": 3, "newAddress": "10.77.0.3" },
//             "encryption": { "mode": 1, "type": 1, "mac": "00:26:AB:01:02:03" },
//             "multicast": { "group": "239.255.86.11", "interface": "10.77.0.2" },
//             "powerSaving": { "support": 1, "wakeupTime": 3000, "asleep": true, "wakeReads": 2 },
//             "ssidScan": { "scanReads": 2, "signalLevel": 70, "ssid": "Office" },
//             "lock": { "enforce": true }, "cableless": { ... },
//             "addressSetting": { "function": "000112" } }
//   keyed by the device type and function bytes as six hexadecimal digits.
//
// "powerSaving": 00 0110 tells the commands taken ("support"), the state (1 asleep, 0 awake) and
// the wake-up time in ms; a wake-up command (00 0111 with 1) is answered 0 and the printer is
// awake after "wakeReads" more state reads (any other command is answered 1). "ssidScan": a scan
// request (00 005A with 1) is answered 0 and the list (00 0056) says 255, scanning, for the next
// "scanReads" reads, then the level and the network's name; before any scan it says 255 too.
// "lock": settings are taken only under the configuration lock: an unlock (00 0100 "I") holds
// it for its lock time-out in seconds, the closing lock (00 0100 "S") ends it, and any setting
// request outside a lock held, the closing lock included, is answered with the result word
// 0xFF01 and changes nothing.
//
// "cableless": the printer waiting to be set up on its own setup network, see CablelessSetup.h.
// A request for a function the fixture lacks is answered with the result word 0xFF00 and no
// data. The reboot function is answered, then the printer is "restarting": it leaves the next
// "silentRequests" requests unanswered and then answers again, so a test follows the reboot by
// the requests it sends, not by time. With "encryption" the printer enciphers and deciphers the
// data part of every packet as the protocol's rules say for its mode, type and MAC address (the
// engine's own cipher, so both ends use the same keys); a client must then know those settings,
// as the engine does once it has read them. Without it every packet is in the clear, except those
// whose device number is 0x80 or more, which the protocol enciphers whatever the settings. With
// "newAddress" the printer comes back from its restart on that address (same port): once its
// silent requests are over it listens there and no longer on the old one.
// With "multicast" the UDP socket also joins that group on the interface of the given local
// address (any interface when it is absent), so that requests sent to the group reach it; the
// socket must then be bound to 0.0.0.0, as only a wildcard socket receives group traffic.
// "addressSetting" names a write (one of "writes") that carries address settings (address on,
// a 4-byte kind whose bit 0x8000 means a fixed address, address, mask, gateway): when it gives a
// fixed address, the closing lock (00 0100 "S") that follows applies it: once that is answered the
// printer says so on standard output, "printer-sim address A.B.C.D/PREFIX", and a test network
// that runs it moves it there (it has no right to move itself).
#pragma once

#include "CablelessSetup.h"
#include "PacketResponder.h"
#include "SimModule.h"
#include "TcpClients.h"

#include <platform/core/RunLoop.h>

#include <chrono>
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
    // Where it listens: empty for 127.0.0.1; after a restart on a new address, that one.
    const std::string& bindAddress() const { return m_bindAddress; }
    // Joins `group` at start on the interface of `interfaceAddress` (empty: any), in place of the
    // fixture's "multicast" entry.
    void setMulticast(std::string group, std::string interfaceAddress);

    // The reply to one request packet; nullopt for what is no request. Exposed for tests.
    std::optional<std::string> answer(const std::string& request);
    // The printer in setup mode ("cableless", see CablelessSetup.h).
    const CablelessSetup& cableless() const { return m_cableless; }

private:
    // "A.B.C.D/PREFIX" of address settings that give a fixed address; empty otherwise.
    static std::string fixedAddressOf(const std::string& settings);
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
    std::string m_newAddress;
    // The set function whose fixed address the printer takes ("addressSetting"), and the address
    // written there, taken at the closing lock.
    std::string m_addressFunction;
    std::string m_takenAddress;
    // Listens anew on the restart's new address; on the loop, after the request that ended the
    // silence, so no socket closes under its own notifier.
    void moveToNewAddress();
    // What a posted call holds to know the module is still there.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::string m_bindAddress;
    std::string m_multicastGroup;
    std::string m_multicastInterface;
    bool joinMulticastGroup() const;
    // The printer's own answers of the power management, the wireless scan and the lock; false
    // when the request is none of theirs.
    bool answerState(const std::string& key, unsigned char type, const std::string& data, std::uint16_t& result,
                     std::string& reply);

    bool m_powerSaving = false;
    std::uint16_t m_powerSupport = 0;
    std::uint32_t m_wakeupTime = 0;
    bool m_asleep = false;
    int m_wakeReads = 0;
    int m_wakeReadsLeft = -1;
    bool m_ssidScan = false;
    int m_scanReads = 0;
    int m_scanReadsLeft = -1;
    bool m_scanned = false;
    unsigned char m_signalLevel = 0;
    std::string m_ssid;
    bool m_enforceLock = false;
    CablelessSetup m_cableless;
    bool m_locked = false;
    std::chrono::steady_clock::time_point m_lockEnds;
    platform::RunLoop* m_loop = nullptr;
    int m_udp = -1;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    platform::NotifierHandle m_udpNotifier;
    platform::NotifierHandle m_listenNotifier;
    TcpClients<> m_clients{[this](auto& client) { return consume(client); }};
};

} // namespace printersim
