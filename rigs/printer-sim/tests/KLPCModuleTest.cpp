// The simulated printer's configuration-protocol answers.
#include "KLPCModule.h"

#include <netsetup/protocols/CKLPC.h>
#include <netsetup/protocols/CKLPCPacket.h>
#include <platform/core/Json.h>
#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace printersim;

namespace {

PacketResponder responderFor(const std::string& json)
{
    auto value = platform::Json::parse(json);
    EXPECT_TRUE(value);
    auto fixture = PrinterFixture::fromValue(value.value());
    EXPECT_TRUE(fixture);
    return PacketResponder(std::move(fixture.value()));
}

std::string request(char type, unsigned char function, const std::string& data = {})
{
    std::string packet = "NORVO";
    packet += type;
    packet += std::string("\x00\x00\x00", 3);
    packet += static_cast<char>(function);
    packet += std::string("\x00\x00", 2);
    packet += static_cast<char>(data.size() >> 8);
    packet += static_cast<char>(data.size() & 0xFF);
    return packet + data;
}

} // namespace

TEST(KLPCModule, AnswersReadsWritesAndUnknownFunctions)
{
    auto responder = responderFor(R"({"klpc": {"functions": {"000010": {"hex": "0102"}, "000021": "ab"},
                                                "results": {"000030": 61441}, "writes": {"000121": "000021"}}})");
    KLPCModule module(responder);
    auto read = module.answer(request('Q', 0x10));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, std::string("NORVOq\x00\x00\x00\x10\x00\x00\x00\x02\x01\x02", 16));

    auto unknown = module.answer(request('Q', 0x99));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->substr(10, 4), std::string("\xFF\x00\x00\x00", 4));
    EXPECT_EQ(module.answer(request('Q', 0x30))->substr(10, 2), std::string("\xF0\x01", 2));

    auto set = request('S', 0x21, "new");
    set[8] = 0x01;
    ASSERT_TRUE(module.answer(set));
    EXPECT_EQ(module.answer(request('Q', 0x21))->substr(14), "new");
}

TEST(KLPCModule, IgnoresWhatIsNoRequest)
{
    auto responder = responderFor(R"({"klpc": {}})");
    KLPCModule module(responder);
    std::string truncated = request('Q', 0x10, "abcd");
    truncated.resize(16);
    std::string wrongId = request('Q', 0x10);
    wrongId[0] = 'X';
    for (const std::string& bad : {std::string("NORVO"), truncated, wrongId, request('q', 0x10)})
        EXPECT_FALSE(module.answer(bad));
}

TEST(KLPCModule, RebootLeavesTheNextRequestsUnanswered)
{
    auto responder = responderFor(R"({"klpc": {"functions": {"000010": {"hex": "01"}},
                                                "reboot": {"function": "000140", "silentRequests": 2}}})");
    KLPCModule module(responder);
    auto reboot = request('S', 0x40);
    reboot[8] = 0x01;
    auto answered = module.answer(reboot);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->substr(10, 4), std::string("\x00\x00\x00\x00", 4));
    EXPECT_FALSE(module.answer(request('Q', 0x10)));
    EXPECT_FALSE(module.answer(request('Q', 0x10)));
    auto back = module.answer(request('Q', 0x10));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->substr(14), "\x01");
}

TEST(KLPCModule, EnciphersAndDeciphersAsItsSettingsSay)
{
    auto responder = responderFor(R"({"klpc": {"functions": {"000021": {"hex": "0003616263"}},
                                                "writes": {"000121": "000021"},
                                                "encryption": {"mode": 1, "type": 1, "mac": "00:26:AB:01:02:03"}}})");
    KLPCModule module(responder);
    // What the engine sends for a device of these settings: the data part enciphered.
    CKLPC settings;
    settings.SetMACAddress("00:26:AB:01:02:03");
    settings.SetEncryptionMode(1);
    settings.SetEncryptionType(1);
    auto through = [&](const std::string& packet, bool encipher) {
        CKLPCPacket copy(static_cast<int>(packet.size()) + 2);
        copy.Write(0, reinterpret_cast<const unsigned char*>(packet.data()), static_cast<int>(packet.size()));
        if (encipher)
            copy.Encrypts(&settings, nullptr);
        else
            copy.Dencrypts(&settings, nullptr);
        return std::string(reinterpret_cast<const char*>(copy.GetBuffer(0, copy.GetDataLength())),
                           static_cast<std::size_t>(copy.GetDataLength()));
    };
    auto set = request('S', 0x21, std::string("\x00\x05Lab 3", 7));
    set[8] = 0x01;
    auto enciphered = through(set, true);
    ASSERT_NE(enciphered.substr(14, 7), set.substr(14, 7));
    ASSERT_TRUE(module.answer(enciphered));

    auto read = module.answer(request('Q', 0x21));
    ASSERT_TRUE(read);
    EXPECT_NE(read->substr(14, 7), std::string("\x00\x05Lab 3", 7));
    EXPECT_EQ(through(*read, false).substr(14, 7), std::string("\x00\x05Lab 3", 7));
}

TEST(KLPCModule, JoinsTheMulticastGroupItIsGivenOrRefusesToStart)
{
    struct Case {
        const char* fixture;
        const char* group;
        const char* interfaceAddress;
        bool starts;
    } cases[] = {
        {R"({"klpc": {"multicast": {"group": "239.255.86.11", "interface": "127.0.0.1"}}})", nullptr, nullptr, true},
        {R"({"klpc": {"multicast": {"group": "10.0.0.1", "interface": "127.0.0.1"}}})", nullptr, nullptr, false},
        {R"({"klpc": {"multicast": {"group": "239.255.86.11", "interface": "no address"}}})", nullptr, nullptr, false},
        {R"({"klpc": {"multicast": {"group": "not a group"}}})", nullptr, nullptr, false},
        // The command line's group stands in for the fixture's.
        {R"({"klpc": {"multicast": {"group": "10.0.0.1"}}})", "239.255.86.11", "127.0.0.1", true},
        {R"({"klpc": {}})", "127.0.0.1", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        auto responder = responderFor(c.fixture);
        KLPCModule module(responder);
        if (c.group)
            module.setMulticast(c.group, c.interfaceAddress);
        EXPECT_EQ(module.start(platform::RunLoop::current(), 0), c.starts);
    }
}

namespace {

// A request of device type 00 for a 16-bit function number.
std::string requestOf(char type, unsigned function, const std::string& data = {})
{
    std::string packet = request(type, static_cast<unsigned char>(function & 0xFF), data);
    packet[8] = static_cast<char>(function >> 8);
    return packet;
}

std::string dataOf(const std::optional<std::string>& reply) { return reply ? reply->substr(14) : "<none>"; }
std::string resultOf(const std::optional<std::string>& reply) { return reply ? reply->substr(10, 2) : "<none>"; }

} // namespace

TEST(KLPCModule, ASleepingPrinterWakesSomeStateReadsAfterTheWakeUpCommand)
{
    auto responder = responderFor(
        R"({"klpc": {"powerSaving": {"support": 1, "wakeupTime": 3000, "asleep": true, "wakeReads": 2}}})");
    KLPCModule module(responder);
    const std::string asleep("\x00\x01\x01\x00\x00\x0B\xB8", 7);
    const std::string awake("\x00\x01\x00\x00\x00\x0B\xB8", 7);
    EXPECT_EQ(dataOf(module.answer(requestOf('Q', 0x0110))), asleep);
    // Only the wake-up command is taken.
    EXPECT_EQ(dataOf(module.answer(requestOf('S', 0x0111, "\x02"))), "\x01");
    EXPECT_EQ(dataOf(module.answer(requestOf('Q', 0x0110))), asleep);
    EXPECT_EQ(dataOf(module.answer(requestOf('S', 0x0111, "\x01"))), std::string("\x00", 1));
    EXPECT_EQ(dataOf(module.answer(requestOf('Q', 0x0110))), asleep);
    EXPECT_EQ(dataOf(module.answer(requestOf('Q', 0x0110))), asleep);
    EXPECT_EQ(dataOf(module.answer(requestOf('Q', 0x0110))), awake);
    EXPECT_EQ(dataOf(module.answer(requestOf('Q', 0x0110))), awake);
}

TEST(KLPCModule, AWirelessScanRunsSomeListReadsAfterItIsStarted)
{
    auto responder = responderFor(R"({"klpc": {"ssidScan": {"scanReads": 2, "signalLevel": 70, "ssid": "Office"}}})");
    KLPCModule module(responder);
    const std::string scanning("\xFF\x00\x00", 3);
    EXPECT_EQ(dataOf(module.answer(requestOf('Q', 0x0056))), scanning);
    EXPECT_EQ(dataOf(module.answer(requestOf('S', 0x005A, "\x00"))), "\x02");
    EXPECT_EQ(dataOf(module.answer(requestOf('S', 0x005A, "\x01"))), std::string("\x00", 1));
    EXPECT_EQ(dataOf(module.answer(requestOf('Q', 0x0056))), scanning);
    EXPECT_EQ(dataOf(module.answer(requestOf('Q', 0x0056))), scanning);
    EXPECT_EQ(dataOf(module.answer(requestOf('Q', 0x0056))), std::string("\x46\x00\x06", 3) + "Office");
}

TEST(KLPCModule, AnEnforcedLockTakesSettingsOnlyWhileItIsHeld)
{
    auto responder = responderFor(R"({"klpc": {"functions": {"000100": {"hex": "0002"}, "000021": "old"},
                                                "writes": {"000121": "000021"}, "lock": {"enforce": true}}})");
    KLPCModule module(responder);
    const std::string refused("\xFF\x01", 2);
    const std::string taken("\x00\x00", 2);
    // Without an unlock nothing is taken.
    EXPECT_EQ(resultOf(module.answer(requestOf('S', 0x0121, "new"))), refused);
    EXPECT_EQ(dataOf(module.answer(requestOf('Q', 0x0021))), "old");
    // An unlock of 60 s takes the setting and the closing lock; after it nothing more.
    EXPECT_EQ(resultOf(module.answer(requestOf('I', 0x0100, std::string("\x01\x00\x3C", 3) + "pw"))), taken);
    EXPECT_EQ(resultOf(module.answer(requestOf('S', 0x0121, "new"))), taken);
    EXPECT_EQ(resultOf(module.answer(requestOf('S', 0x0100, std::string("\x02\x00\x3C", 3)))), taken);
    EXPECT_EQ(resultOf(module.answer(requestOf('S', 0x0121, "later"))), refused);
    EXPECT_EQ(dataOf(module.answer(requestOf('Q', 0x0021))), "new");
    // An unlock whose time-out has run out (0 s: at once) holds nothing.
    EXPECT_EQ(resultOf(module.answer(requestOf('I', 0x0100, std::string("\x01\x00\x00", 3) + "pw"))), taken);
    EXPECT_EQ(resultOf(module.answer(requestOf('S', 0x0121, "late"))), refused);
    EXPECT_EQ(resultOf(module.answer(requestOf('S', 0x0100, std::string("\x02\x00\x00", 3)))), refused);
    EXPECT_EQ(dataOf(module.answer(requestOf('Q', 0x0021))), "new");
}

TEST(KLPCModule, ARestartOnANewAddressEndsOnTheOldOneAndAnswersOnTheNew)
{
    auto responder = responderFor(R"({"klpc": {"functions": {"000010": {"hex": "0102"}},
        "reboot": {"function": "000140", "silentRequests": 2, "newAddress": "127.0.0.2"}}})");
    KLPCModule module(responder);
    platform::RunLoop& loop = platform::RunLoop::current();
    ASSERT_TRUE(module.start(loop, 0));
    int client = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(client, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    // Sends to the printer's port at `address`; with `handled` the loop takes the datagram in
    // first. The answer, if any, is there once the loop's pass is over.
    auto exchange = [&](const char* address, const std::string& packet, bool handled) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(module.port());
        ::inet_pton(AF_INET, address, &to.sin_addr);
        ::sendto(client, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        loop.pumpOnce(handled ? platform::RunLoop::WaitMode::WaitForEvents : platform::RunLoop::WaitMode::PollForEvents);
        char buffer[256];
        ssize_t got = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)).substr(14) : std::string("<none>");
    };
    EXPECT_EQ(exchange("127.0.0.1", requestOf('Q', 0x0010), true), "\x01\x02");
    EXPECT_EQ(exchange("127.0.0.1", requestOf('S', 0x0140), true), "");
    EXPECT_EQ(exchange("127.0.0.1", requestOf('Q', 0x0010), true), "<none>");
    EXPECT_EQ(exchange("127.0.0.1", requestOf('Q', 0x0010), true), "<none>");
    for (int pass = 0; module.bindAddress() != "127.0.0.2" && pass < 100; ++pass)
        loop.pumpOnce(platform::RunLoop::WaitMode::PollForEvents);
    ASSERT_EQ(module.bindAddress(), "127.0.0.2");
    EXPECT_EQ(exchange("127.0.0.1", requestOf('Q', 0x0010), false), "<none>");
    EXPECT_EQ(exchange("127.0.0.2", requestOf('Q', 0x0010), true), "\x01\x02");
    ::close(client);
}

namespace {

// A request of device type 07 (the printer in setup mode).
std::string setupRequest(char type, unsigned function, const std::string& data = {})
{
    std::string packet = requestOf(type, function, data);
    packet[6] = 0x07;
    return packet;
}

std::string wirelessSettings(const std::string& ssid, unsigned security, const std::string& key)
{
    std::string padded = ssid;
    padded.resize(32, '\0');
    return std::string("\x01\x0B", 2) + padded + static_cast<char>(security) + static_cast<char>(key.size() >> 8) +
           static_cast<char>(key.size() & 0xFF) + key;
}

const char* const kCablelessPrinter = R"({"klpc": {"cableless": {"mac": "00:26:AB:0C:AB:1E", "model": "NV",
    "hardwareType": 26, "setupType": 1, "capability": 3, "probeResult": 12288, "joinSilentRequests": 2,
    "simpleAP": {"ssid": "AP", "supportClients": 5, "clients": 1, "securityMode": 4, "password": "printer-key"}}}})";

} // namespace

TEST(KLPCModule, APrinterInSetupModeAnswersItsProbeAndItsSimpleAccessPoint)
{
    auto responder = responderFor(kCablelessPrinter);
    KLPCModule module(responder);
    auto probe = module.answer(setupRequest('Q', 0x0000));
    EXPECT_EQ(resultOf(probe), std::string("\x30\x00", 2)) << "busy, and still telling what it is";
    EXPECT_EQ(dataOf(probe), std::string("\x00\x26\xAB\x0C\xAB\x1E\x00\x02NV\x00\x00\x00\x1A\x00\x01\x00\x03", 18));
    EXPECT_EQ(dataOf(module.answer(setupRequest('Q', 0x0030))),
              std::string("\x00\x02" "AP\x00\x00\x00\x05\x00\x00\x00\x01\x00\x00\x00\x04\x00\x0B", 18) + "printer-key");

    auto plain = responderFor(R"({"klpc": {"cableless": {}}})");
    KLPCModule withoutAccessPoint(plain);
    EXPECT_EQ(resultOf(withoutAccessPoint.answer(setupRequest('Q', 0x0030))), std::string("\xFF\x00", 2));
    auto none = responderFor(R"({"klpc": {}})");
    KLPCModule notInSetupMode(none);
    EXPECT_EQ(resultOf(notInSetupMode.answer(setupRequest('Q', 0x0000))), std::string("\xFF\x00", 2));
}

TEST(KLPCModule, APrinterInSetupModeTakesTheHomeNetworkOnlyUnderItsLockAndThenLeaves)
{
    auto responder = responderFor(kCablelessPrinter);
    KLPCModule module(responder);
    const std::string refused("\xFF\x01", 2), badData("\xFF\x02", 2), ok("\x00\x00", 2);
    const std::string unlock("\xF0\x00\x3C", 3), commit("\x01\x00\x3C", 3);
    struct Step {
        const char* what;
        char type;
        unsigned function;
        std::string data;
        std::string result;
    } steps[] = {
        {"settings before the lock", 'S', 0x0010, wirelessSettings("HomeNet", 4, "home-secret"), refused},
        {"a lock before the unlock", 'S', 0x0100, commit, refused},
        {"an unlock of another mode", 'I', 0x0100, std::string("\x50\x00\x3C", 3), badData},
        {"the unlock", 'I', 0x0100, unlock, ok},
        {"a name of no byte", 'S', 0x0010, wirelessSettings("", 4, "home-secret"), badData},
        {"a key longer than its count", 'S', 0x0010, wirelessSettings("HomeNet", 4, "home-secret") + "x", badData},
        {"the home network", 'S', 0x0010, wirelessSettings("HomeNet", 4, "home-secret"), ok},
        {"storage sharing of no known value", 'S', 0x0020, std::string("\x02\x00", 2), badData},
        {"storage sharing", 'S', 0x0020, std::string("\x01\x00", 2), ok},
        {"the closing lock", 'S', 0x0100, commit, ok},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(resultOf(module.answer(setupRequest(step.type, step.function, step.data))), step.result) << step.what;
        if (step.result == ok && step.function == 0x0100 && step.type == 'S')
            break;
        EXPECT_FALSE(module.cableless().taken()) << step.what;
    }
    ASSERT_TRUE(module.cableless().taken());
    const auto& taken = *module.cableless().taken();
    EXPECT_EQ(taken.ssid, "HomeNet");
    EXPECT_EQ(taken.staMode, 1u);
    EXPECT_EQ(taken.channel, 11u);
    EXPECT_EQ(taken.securityMode, 4u);
    EXPECT_EQ(taken.key, "home-secret");
    EXPECT_EQ(taken.enableShared, std::optional<unsigned>(1));
    // Gone to join it: the next two requests go unanswered, then it is back.
    EXPECT_FALSE(module.answer(setupRequest('Q', 0x0000)));
    EXPECT_FALSE(module.answer(setupRequest('Q', 0x0000)));
    EXPECT_TRUE(module.answer(setupRequest('Q', 0x0000)));
}

TEST(KLPCModule, StationModeThreeOrFiveOpensTheSimpleAccessPointOfAPrinterThatHasOne)
{
    const std::string unlock("\xF0\x00\x3C", 3), commit("\x01\x00\x3C", 3);
    struct Case {
        const char* fixture;
        char mode;
        std::string result; // of the settings
        const char* taken;  // the name taken at the closing lock; null: nothing
    } cases[] = {
        { kCablelessPrinter, 3, std::string("\x00\x00", 2), "AP" },
        { kCablelessPrinter, 5, std::string("\x00\x00", 2), "AP" },
        { R"({"klpc": {"cableless": {"capability": 1}}})", 3, std::string("\xFF\x02", 2), nullptr },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.fixture) + " mode " + std::to_string(row.mode));
        auto responder = responderFor(row.fixture);
        KLPCModule module(responder);
        ASSERT_EQ(resultOf(module.answer(setupRequest('I', 0x0100, unlock))), std::string("\x00\x00", 2));
        // The record of a simple access-point setup names no network.
        std::string settings = wirelessSettings("", 0, "");
        settings[0] = row.mode;
        EXPECT_EQ(resultOf(module.answer(setupRequest('S', 0x0010, settings))), row.result);
        module.answer(setupRequest('S', 0x0100, commit));
        if (!row.taken) {
            EXPECT_FALSE(module.cableless().taken());
            continue;
        }
        ASSERT_TRUE(module.cableless().taken());
        EXPECT_EQ(module.cableless().taken()->ssid, row.taken);
        EXPECT_TRUE(module.cableless().taken()->ownAccessPoint());
    }
}
