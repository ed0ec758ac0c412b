// The simulated printer's configuration protocol.
#include "KLPCModule.h"

#include <netsetup/protocols/CKLPC.h>
#include <netsetup/protocols/CKLPCPacket.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace printersim {

namespace {

// Requests and replies share these 14 bytes: 0 to 4 "NORVO", 5 the type letter, 6 the device type,
// 7 the device number, 8 and 9 the function, 10 and 11 the result word of a reply, 12 and 13 the
// data length, high byte first.
constexpr std::size_t kHeader = 14;
// A request's data part never exceeds what the engine's 512-byte send buffer holds, plus padding.
constexpr std::size_t kMaxRequest = 1024;

// Gives nullopt for an odd number of characters or one that is no hexadecimal digit; no characters
// at all decode to an empty string, which still counts as a value.
std::optional<std::string> decodeHex(const std::string& text)
{
    if (text.size() % 2)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        // Both characters are checked first because std::stoi alone would take "+5" as a number
        // and throw on "zz".
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) || !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
            return std::nullopt;
        bytes.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string encodeHex(const std::string& bytes)
{
    std::string text;
    char pair[3];
    for (char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(byte));
        text += pair;
    }
    return text;
}

// The settings that carry a Wi-Fi key or pass phrase: their writes are announced without the data.
bool carriesSecret(const std::string& key) { return key == "000165" || key == "000166" || key == "00016C"; }

// Byte 7, the device number, is left out, so one fixture entry serves a function for every device
// number. Device type 00 with function 01 10 gives "000110". The packet must hold at least ten
// bytes; answer() checks for a whole header before calling.
std::string keyOf(const std::string& packet)
{
    char key[7];
    std::snprintf(key, sizeof key, "%02X%02X%02X", static_cast<unsigned char>(packet[6]),
                  static_cast<unsigned char>(packet[8]), static_cast<unsigned char>(packet[9]));
    return key;
}

} // namespace

// Every function key is brought to upper case here, as keyOf() writes upper-case digits and the
// tables are searched by exact text: a fixture key "00005a" would otherwise never match.
KLPCModule::KLPCModule(PacketResponder& responder, std::string bindAddress)
    : m_bindAddress(std::move(bindAddress)), m_cableless(responder.fixture().klpc.get("cableless"))
{
    const auto& klpc = responder.fixture().klpc;
    auto functions = klpc.get("functions");
    for (const auto& key : functions.keys()) {
        auto entry = functions.get(key);
        // A string is the reply data as it stands, anything else is looked up for its "hex" text.
        // Hex that does not decode leaves the function out of the table.
        if (entry.isString())
            m_data[upper(key)] = entry.asString();
        else if (auto bytes = decodeHex(entry.get("hex").toString()))
            m_data[upper(key)] = *bytes;
    }
    auto results = klpc.get("results");
    for (const auto& key : results.keys())
        m_results[upper(key)] = static_cast<std::uint16_t>(results.get(key).toInteger());
    auto writes = klpc.get("writes");
    for (const auto& key : writes.keys())
        m_writes[upper(key)] = upper(writes.get(key).toString());
    auto reboot = klpc.get("reboot");
    m_rebootFunction = upper(reboot.get("function").toString());
    // A negative count becomes 0, which means no silence at all after the reboot function.
    m_silentAfterReboot = static_cast<int>(std::max<long long>(0, reboot.get("silentRequests").toInteger()));
    m_newAddress = reboot.get("newAddress").toString();
    m_addressFunction = upper(klpc.get("addressSetting").get("function").toString());
    auto encryption = klpc.get("encryption");
    // The presence of the dictionary switches the cipher on, whatever mode and type it holds; the
    // same goes for "powerSaving" and "ssidScan" below.
    m_enciphered = encryption.isDictionary();
    m_encryptionMode = static_cast<unsigned char>(encryption.get("mode").toInteger());
    m_encryptionType = static_cast<unsigned char>(encryption.get("type").toInteger());
    m_mac = encryption.get("mac").toString();
    auto multicast = klpc.get("multicast");
    m_multicastGroup = multicast.get("group").toString();
    m_multicastInterface = multicast.get("interface").toString();
    auto power = klpc.get("powerSaving");
    m_powerSaving = power.isDictionary();
    m_powerSupport = static_cast<std::uint16_t>(power.get("support").toInteger());
    m_wakeupTime = static_cast<std::uint32_t>(std::max<long long>(0, power.get("wakeupTime").toInteger()));
    m_asleep = power.get("asleep").toBoolean();
    m_wakeReads = static_cast<int>(std::max<long long>(0, power.get("wakeReads").toInteger()));
    auto scan = klpc.get("ssidScan");
    m_ssidScan = scan.isDictionary();
    m_scanReads = static_cast<int>(std::max<long long>(0, scan.get("scanReads").toInteger()));
    // Stops at 254 because a first byte of 255 in the scan answer means that the scan is still
    // running.
    m_signalLevel = static_cast<unsigned char>(std::clamp<long long>(scan.get("signalLevel").toInteger(), 0, 254));
    // A Wi-Fi network name has at most 32 bytes.
    m_ssid = scan.get("ssid").toString().substr(0, 32);
    m_enforceLock = klpc.get("lock").get("enforce").toBoolean();
}

// True means that `result` and `reply` are final; false passes the request on to the write and
// read tables of answer(), possibly after the lock state has changed. The power and scan commands
// are handled before the lock check, so they work without a lock.
bool KLPCModule::answerState(const std::string& key, unsigned char type, const std::string& data,
                             std::uint16_t& result, std::string& reply)
{
    auto byte = [](unsigned value) { return std::string(1, static_cast<char>(value & 0xFF)); };
    if (m_powerSaving && key == "000110" && type == 'Q') {
        // The counter is -1 while no wake-up is pending. With "wakeReads" 2 the reads find 2, 1
        // and 0: the first two still say asleep, the third says awake and leaves the counter at -1
        // again.
        if (m_asleep && m_wakeReadsLeft >= 0 && m_wakeReadsLeft-- == 0)
            m_asleep = false;
        // Seven bytes, high byte first in each number: two for the commands taken, one for the
        // state, four for the time. A wake-up time of 3000 ms goes out as 00 00 0B B8.
        reply = byte(m_powerSupport >> 8) + byte(m_powerSupport) + byte(m_asleep ? 1 : 0) + byte(m_wakeupTime >> 24) +
                byte(m_wakeupTime >> 16) + byte(m_wakeupTime >> 8) + byte(m_wakeupTime);
        return true;
    }
    if (m_powerSaving && key == "000111" && type == 'S') {
        bool wake = !data.empty() && data[0] == 1;
        // A repeated wake-up command does not restart a count that is already running, so a client
        // that keeps sending it cannot hold the printer asleep.
        if (wake && m_asleep && m_wakeReadsLeft < 0)
            m_wakeReadsLeft = m_wakeReads;
        reply = byte(wake ? 0 : 1);
        return true;
    }
    if (m_ssidScan && key == "00005A" && type == 'S') {
        bool start = !data.empty() && data[0] == 1;
        if (start) {
            m_scanned = true;
            // A new scan request starts the count again, even when an earlier scan has finished.
            m_scanReadsLeft = m_scanReads;
        }
        reply = byte(start ? 0 : 2);
        return true;
    }
    if (m_ssidScan && key == "000056" && type == 'Q') {
        if (!m_scanned || m_scanReadsLeft > 0) {
            if (m_scanReadsLeft > 0)
                --m_scanReadsLeft;
            reply = byte(255) + byte(0) + byte(0);
        } else {
            // The level, the name's length in two bytes, then the name: "Office" at level 70
            // begins 46 00 06.
            reply = byte(m_signalLevel) + byte(m_ssid.size() >> 8) + byte(m_ssid.size()) + m_ssid;
        }
        return true;
    }
    if (m_enforceLock && (type == 'S' || type == 'I')) {
        auto now = std::chrono::steady_clock::now();
        // Taken before the branches below change m_locked. The closing lock clears that flag
        // itself and would otherwise be refused as sent outside a lock.
        bool held = m_locked && now < m_lockEnds;
        if (key == "000100" && type == 'I') {
            // Lock mode, then the lock time-out in seconds, then the password.
            unsigned seconds = data.size() >= 3 ? (static_cast<unsigned char>(data[1]) << 8) | static_cast<unsigned char>(data[2]) : 0;
            m_locked = true;
            // Data shorter than three bytes gives a time-out of 0 seconds, so such a lock has
            // ended by the next request. Opening again while a lock is held replaces its end time.
            m_lockEnds = now + std::chrono::seconds(seconds);
            // Only the lock state is kept here; the reply to the opening lock comes from the
            // fixture's tables.
            return false;
        }
        if (key == "000100")
            m_locked = false;
        // Reads of type 'Q' do not come this far, so they are answered with or without a lock.
        if (!held) {
            result = 0xFF01;
            return true;
        }
    }
    return false;
}

// Only stores the values. The group is joined inside start(), so this has to be called before it.
void KLPCModule::setMulticast(std::string group, std::string interfaceAddress)
{
    m_multicastGroup = std::move(group);
    m_multicastInterface = std::move(interfaceAddress);
}

// Runs on every start(), since a new socket has no memberships: after a move to a new address the
// group is joined again. No group configured counts as success.
bool KLPCModule::joinMulticastGroup() const
{
    if (m_multicastGroup.empty())
        return true;
    // Zeroed, so the interface index stays 0 and the kernel picks the interface by the address set
    // below.
    ip_mreqn request {};
    if (::inet_pton(AF_INET, m_multicastGroup.c_str(), &request.imr_multiaddr) != 1
        || !IN_MULTICAST(ntohl(request.imr_multiaddr.s_addr))) {
        std::fprintf(stderr, "printer-sim: klpc: %s is no multicast group\n", m_multicastGroup.c_str());
        return false;
    }
    request.imr_address.s_addr = htonl(INADDR_ANY);
    if (!m_multicastInterface.empty() && ::inet_pton(AF_INET, m_multicastInterface.c_str(), &request.imr_address) != 1) {
        std::fprintf(stderr, "printer-sim: klpc: bad multicast interface %s\n", m_multicastInterface.c_str());
        return false;
    }
    if (::setsockopt(m_udp, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) != 0) {
        std::fprintf(stderr, "printer-sim: klpc: cannot join %s: %s\n", m_multicastGroup.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// Built afresh for each packet because the device number in byte 7 has a say in the cipher. The
// packet goes into `copy`, so the engine works on that and the caller's string stays as it was.
void KLPCModule::engineView(const std::string& packet, CKLPC& settings, CKLPCPacket& copy) const
{
    settings.SetMACAddress(m_mac.c_str());
    settings.SetEncryptionMode(m_encryptionMode);
    settings.SetEncryptionType(m_encryptionType);
    settings.SetDeviceNumber(static_cast<unsigned char>(packet[7]));
    copy.Write(0, reinterpret_cast<const unsigned char*>(packet.data()), static_cast<int>(packet.size()));
}

// Read as a signed char, device numbers 0x00 to 0x7F and also 0xFF (-1) are in the clear when the
// fixture has no "encryption"; 0x80 to 0xFE go on to the engine's rules. A packet without a whole
// header counts as clear, which keeps the index 7 valid.
int KLPCModule::cipherModeOf(const std::string& packet) const
{
    if (packet.size() < kHeader)
        return 0;
    // Device numbers from 0x80 on are enciphered whatever the printer's own settings say (the
    // cableless setup's settings travel so over the open setup network).
    if (!m_enciphered && static_cast<signed char>(packet[7]) >= -1)
        return 0;
    CKLPC settings;
    CKLPCPacket copy(static_cast<int>(packet.size()) + 2);
    engineView(packet, settings, copy);
    return copy.CheckEncrypt(&settings, nullptr);
}

// A packet in the clear comes back unchanged. Otherwise the result takes its length from the copy
// after the call, as ciphering may change it: mode 1 adds a byte to data of odd length.
std::string KLPCModule::cipher(const std::string& packet, bool encipher) const
{
    if (cipherModeOf(packet) == 0)
        return packet;
    CKLPC settings;
    CKLPCPacket copy(static_cast<int>(packet.size()) + 2);
    engineView(packet, settings, copy);
    if (encipher)
        copy.Encrypts(&settings, nullptr);
    else
        copy.Dencrypts(&settings, nullptr);
    return std::string(reinterpret_cast<const char*>(copy.GetBuffer(0, copy.GetDataLength())),
                       static_cast<std::size_t>(copy.GetDataLength()));
}

// The notifiers go first so that the loop never watches a closed descriptor. Calls still posted
// find m_alive gone and do nothing.
KLPCModule::~KLPCModule()
{
    m_udpNotifier.cancel();
    m_listenNotifier.cancel();
    if (m_udp >= 0)
        ::close(m_udp);
    if (m_listener >= 0)
        ::close(m_listener);
}

// Takes a request through fixed stages: decipher and check, silence after a restart, cableless
// setup, built-in states and lock, writes, the reboot function, then the read table. The first
// stage that claims it decides the answer. Only a packet that is no request, or one met by
// silence, gives nullopt.
std::optional<std::string> KLPCModule::answer(const std::string& received)
{
    const std::string request = cipher(received, false);
    if (request.size() < kHeader || request.compare(0, 5, "NORVO") != 0)
        return std::nullopt;
    unsigned char type = static_cast<unsigned char>(request[5]);
    // Requests carry a capital letter and replies the small one, so a reply that comes back to
    // this socket is not answered in turn.
    if (type < 'A' || type > 'Z')
        return std::nullopt;
    std::size_t length = (static_cast<unsigned char>(request[12]) << 8) | static_cast<unsigned char>(request[13]);
    // Bytes beyond the announced length are accepted and cut off later by the substr calls, which
    // is how cipher padding is dropped.
    if (kHeader + length > request.size())
        return std::nullopt;
    std::string key = keyOf(request);
    // Comes before any handling, so a request lost in the silence changes no setting and no lock.
    // With "silentRequests" 3 the third one is dropped too and posts the move to the new address.
    if (m_silentLeft > 0) {
        if (--m_silentLeft == 0 && !m_newAddress.empty() && m_newAddress != m_bindAddress && m_loop)
            m_loop->post([this, alive = std::weak_ptr<int>(m_alive)] {
                if (alive.lock())
                    moveToNewAddress();
            });
        return std::nullopt;
    }
    // Set after the silence check above, so the reboot request itself is still answered and the
    // count begins with the next one.
    if (!m_rebootFunction.empty() && key == m_rebootFunction)
        m_silentLeft = m_silentAfterReboot;
    // The closing lock applies the settings: a fixed address written under it is taken once this
    // answer is out.
    if (key == "000100" && type == 'S' && !m_takenAddress.empty() && m_loop) {
        // The address is captured by value because m_takenAddress is cleared right below, before
        // the posted call runs.
        m_loop->post([alive = std::weak_ptr<int>(m_alive), address = m_takenAddress] {
            if (alive.lock()) {
                std::printf("printer-sim address %s\n", address.c_str());
                std::fflush(stdout);
            }
        });
        m_takenAddress.clear();
    }
    std::uint16_t result = 0;
    std::string data;
    bool joins = false;
    if (m_cableless.answer(key, type, request.substr(kHeader, length), result, data, joins)) {
        // Joining the home network takes the printer off its setup network for a while.
        if (joins) {
            // As with the reboot, this request still gets its answer and the silence starts with
            // the next.
            m_silentLeft = m_cableless.joinSilentRequests();
            const auto& taken = *m_cableless.taken();
            if (taken.ownAccessPoint())
                std::printf("printer-sim opens its access point ssid=%s mode=%u\n", taken.ssid.c_str(), taken.staMode);
            else
                std::printf("printer-sim joins ssid=%s mode=%u security=%u key=%s\n", taken.ssid.c_str(), taken.staMode,
                            taken.securityMode, taken.key.empty() ? "(none)" : "(given)");
            std::fflush(stdout);
        }
    } else if (answerState(key, type, request.substr(kHeader, length), result, data)) {
    } else if (auto write = m_writes.find(key); write != m_writes.end() && (type == 'S' || type == 'I')) {
        // Replaces the reply data of the read function that "writes" names, so a later read
        // returns what was set. The reply to the write itself carries no data.
        m_data[write->second] = request.substr(kHeader, length);
        std::printf("printer-sim klpc-write %s=%s\n", key.c_str(),
                    carriesSecret(key) ? "(given)" : encodeHex(m_data[write->second]).c_str());
        std::fflush(stdout);
        // Kept until the closing lock. A later write without a fixed address yields an empty
        // string and so withdraws the earlier one.
        if (key == m_addressFunction)
            m_takenAddress = fixedAddressOf(request.substr(kHeader, length));
    } else if (key == m_rebootFunction) {
    } else if (auto found = m_data.find(key); found != m_data.end()) {
        data = found->second;
    } else {
        result = 0xFF00;
    }
    // A forced result changes only the result word: data already found is still sent, and a write
    // has still been stored.
    if (auto forced = m_results.find(key); forced != m_results.end())
        result = forced->second;
    if (data.size() > 0xFFFF)
        data.resize(0xFFFF);
    // The first ten bytes go back as received, device number included, so the final cipher() call
    // judges the reply by the same device number as the request.
    std::string reply = request.substr(0, 10);
    // Small and capital ASCII letters are 32 apart: 'Q' is answered as 'q'.
    reply[5] = static_cast<char>(type + 32);
    // High byte first: a fixture result of 61441 is 0xF001 and goes out as F0 01.
    reply.push_back(static_cast<char>(result >> 8));
    reply.push_back(static_cast<char>(result & 0xFF));
    reply.push_back(static_cast<char>(data.size() >> 8));
    reply.push_back(static_cast<char>(data.size() & 0xFF));
    return cipher(reply + data, true);
}

std::string KLPCModule::fixedAddressOf(const std::string& settings)
{
    // The address settings: address on (1 byte), kind (4 bytes, bit 0x8000 a fixed address), the
    // address, the mask and the gateway.
    if (settings.size() < 13)
        return {};
    auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(settings[at])); };
    std::uint32_t kind = (byte(1) << 24) | (byte(2) << 16) | (byte(3) << 8) | byte(4);
    if (!(kind & 0x8000))
        return {};
    std::uint32_t mask = (byte(9) << 24) | (byte(10) << 16) | (byte(11) << 8) | byte(12);
    int prefix = 0;
    while (prefix < 32 && (mask & (0x80000000u >> prefix)))
        ++prefix;
    return std::to_string(byte(5)) + "." + std::to_string(byte(6)) + "." + std::to_string(byte(7)) + "." +
           std::to_string(byte(8)) + "/" + std::to_string(prefix);
}

bool KLPCModule::start(platform::RunLoop& loop, std::uint16_t port)
{
    // Without a loop answer() still works but posts nothing: no address line is printed and no
    // move takes place.
    m_loop = &loop;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    if (m_bindAddress.empty())
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    else if (::inet_pton(AF_INET, m_bindAddress.c_str(), &address.sin_addr) != 1) {
        std::fprintf(stderr, "printer-sim: klpc: bad bind address %s\n", m_bindAddress.c_str());
        return false;
    }
    // UDP first, any free port when asked for 0; TCP then takes the same number. Another process may
    // hold that number for TCP, so a free choice is tried again with a new number.
    const int attempts = port == 0 ? 16 : 1;
    for (int attempt = 0;; ++attempt) {
        m_udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_udp < 0 || m_listener < 0)
            return false;
        // Lets the listener bind while old connections on the port are still in TIME_WAIT, as
        // after a restart; it has to be set before bind.
        int one = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        address.sin_port = htons(port);
        socklen_t size = sizeof address;
        // The order matters: getsockname writes the port chosen by the kernel into `address`, and
        // the TCP bind then asks for that same number.
        if (::bind(m_udp, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::getsockname(m_udp, reinterpret_cast<sockaddr*>(&address), &size) == 0
            && ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::listen(m_listener, 16) == 0)
            break;
        // Saved before the close calls, which may overwrite errno.
        const int error = errno;
        ::close(m_udp);
        ::close(m_listener);
        m_udp = m_listener = -1;
        // Only a port in use is worth another try, and only with a free choice; a port asked for
        // by number gets a single attempt.
        if (error != EADDRINUSE || attempt + 1 >= attempts) {
            std::fprintf(stderr, "printer-sim: klpc: cannot listen: %s\n", std::strerror(error));
            return false;
        }
    }
    m_port = ntohs(address.sin_port);
    if (!joinMulticastGroup())
        return false;
    m_udpNotifier = loop.addNotifier(m_udp, platform::RunLoop::Readable, [this](auto) { receiveDatagram(); });
    m_listenNotifier = loop.addNotifier(m_listener, platform::RunLoop::Readable, [this](auto) { m_clients.accept(*m_loop, m_listener); });
    return true;
}

// Keeps the port, so start() makes one attempt there. With m_bindAddress now equal to
// m_newAddress, later reboots stay on this address. Connections already accepted are not touched
// here.
void KLPCModule::moveToNewAddress()
{
    m_udpNotifier.cancel();
    m_listenNotifier.cancel();
    ::close(m_udp);
    ::close(m_listener);
    m_udp = m_listener = -1;
    m_bindAddress = m_newAddress;
    if (!start(*m_loop, m_port))
        std::fprintf(stderr, "printer-sim: klpc: cannot come back on %s\n", m_newAddress.c_str());
}

void KLPCModule::receiveDatagram()
{
    // A longer datagram is cut to this size; if its header announces more than what is left,
    // answer() ignores it.
    char buffer[kMaxRequest];
    sockaddr_in from {};
    socklen_t size = sizeof from;
    ssize_t got = ::recvfrom(m_udp, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
    if (got <= 0)
        return;
    if (auto reply = answer(std::string(buffer, static_cast<std::size_t>(got))))
        ::sendto(m_udp, reply->data(), reply->size(), 0, reinterpret_cast<sockaddr*>(&from), size);
}

// A true return keeps the connection, either because the buffer is used up or because the rest of
// a request has yet to arrive. Several requests received together are answered in order.
bool KLPCModule::consume(TcpClients<>::Client& client)
{
    while (client.input.size() >= kHeader) {
        std::size_t length = (static_cast<unsigned char>(client.input[12]) << 8) | static_cast<unsigned char>(client.input[13]);
        // Judged from the header alone, before waiting for data. A stream that has lost its place
        // cannot be realigned, so the connection ends; the most data one request may carry is 1010
        // bytes.
        if (client.input.compare(0, 5, "NORVO") != 0 || kHeader + length > kMaxRequest)
            return false;
        // A mode-0 enciphered request of odd length carries one byte more than it announces.
        std::size_t whole = kHeader + length;
        // The data may not be here yet, so the mode is asked for with zeros in its place. An
        // announced length of 5 then takes 20 bytes from the stream, not 19; the odd byte left
        // behind would spoil the next header.
        if (length % 2 == 1 && cipherModeOf(client.input.substr(0, kHeader) + std::string(length, '\0')) == 1)
            ++whole;
        if (client.input.size() < whole)
            return true;
        std::string request = client.input.substr(0, whole);
        client.input.erase(0, whole);
        auto reply = answer(request);
        // A request met by silence has no reply, yet the connection stays open.
        if (reply && !sendAll(client.fd, *reply))
            return false;
    }
    return true;
}

} // namespace printersim
