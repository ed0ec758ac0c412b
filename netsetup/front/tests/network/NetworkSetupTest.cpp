// Whole setups of the built network-setup bundle, loaded by path as the assistant loads it, against
// simulated printers on a test network of the program's own; the computer without the Wi-Fi service
// (a private bus where nobody answers for it) or with the mocked one.
#include <testing/netsetup/WispelHost.h>

#include <testing/TestNetwork.h>

#include <testing/NetworkManagerMock.h>
#include <testing/PrivateBus.h>
#include <testing/SimulatedPrinter.h>

#include <platform/core/Json.h>
#include <platform/core/SystemRoot.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

using platform::Value;
using namespace wispel_host;
using namespace std::chrono_literals;

namespace {

const std::string kFixtures = std::string(NETWORK_SETUP_FIXTURES) + "/";

std::string hexOf(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

class NetworkSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testnet::inOwnNetwork())
            GTEST_SKIP() << "network namespaces cannot be made here";
        platform::RunLoop::setMain(platform::RunLoop::current());
        auto made = testnet::TestNetwork::make();
        ASSERT_TRUE(made) << made.error().describe();
        network = std::move(made.value());
        auto bus = platform::testing::PrivateBus::start(platform::testing::PrivateBus::Policy::Services);
        ASSERT_TRUE(bus) << bus.error().describe();
        m_bus = std::move(bus.value());
        ::setenv("SUITE_NETWORKMANAGER_BUS", m_bus->address().c_str(), 1);
    }
    void TearDown() override
    {
        if (host)
            host->wispel.reset();
        host.reset();
        ::unsetenv("SUITE_NETWORKMANAGER_BUS");
        ::unsetenv("DEVARUD_BUS");
        m_wifi.reset();
    }

    // A printer of `fixture`; with `mac` ("0026AB0A0002") the same printer with another MAC address,
    // on `address` ("A.B.C.D/PREFIX", empty: the next free one on the LAN).
    testnet::NetworkPrinter* addPrinter(const std::string& fixture, const std::string& mac = {}, const std::string& address = {})
    {
        testnet::PrinterOptions options;
        options.fixture = kFixtures + fixture;
        options.address = address;
        if (!mac.empty()) {
            auto value = platform::Json::readFile(options.fixture);
            EXPECT_TRUE(value) << value.error().describe();
            if (!value)
                return nullptr;
            Value fixtureValue = value.value().deepCopy();
            std::string colons;
            for (std::size_t at = 0; at < mac.size(); at += 2)
                colons += (at ? ":" : "") + mac.substr(at, 2);
            fixtureValue.set("mac", colons);
            Value identity = fixtureValue.get("klpc").get("functions").get("000010");
            std::string hex = identity.get("hex").toString();
            identity.set("hex", mac + hex.substr(std::min<std::size_t>(12, hex.size())));
            options.fixture = (m_root.path() / (mac + ".json")).string();
            EXPECT_TRUE(platform::Json::writeFile(fixtureValue, options.fixture));
        }
        auto printer = network->addPrinter(options);
        EXPECT_TRUE(printer) << printer.error().describe();
        return printer ? printer.value() : nullptr;
    }
    // The computer's Wi-Fi through the mocked service: on "HomeNet" (a WPA network whose pass phrase
    // it keeps, unless `keepsPassphrase` is false) with the LAN's address.
    void useWiFiService(const std::string& ssid = "HomeNet", bool keepsPassphrase = true)
    {
        auto mock = NetworkManagerMock::start();
        ASSERT_TRUE(mock) << mock.error().describe();
        m_wifi = std::move(mock.value());
        ::setenv("SUITE_NETWORKMANAGER_BUS", m_wifi->address().c_str(), 1);
        std::string device = m_wifi->addWiFiDevice("wlan0", "wlan0", 100);
        m_wifiDevice = device;
        std::string home = m_wifi->addAccessPoint(device, "home", ssid, "02:11:22:33:44:01", 2, 2437, 80, NetworkManagerMock::psk);
        std::string saved = m_wifi->addWiFiConnection(device, "home", ssid, keepsPassphrase ? "home-secret" : "");
        m_wifi->addActiveConnection(device, saved, home, "home");
        m_wifi->setAddress(device, network->computerAddress(), 24);
    }
    // The printer `usb` on the USB stand-in's bus, as the only printer plugged in; until TearDown.
    void plugInOverUSB(const SimulatedPrinter& usb)
    {
        m_root.write("bus.json", "{\"printers\": [{\"name\": \"NV-Sim 500\", \"target\": \"USB1\", \"deviceID\": "
                     "\"MFG:NORVO;CMD:D4,RAW;\", \"printer\": \"" + usb.endpoint("usb") + "\"}]}");
        ::setenv("DEVARUD_BUS", (m_root.path() / "bus.json").c_str(), 1);
    }
    void startHost()
    {
        host = Host::make(m_clock.clock(), WISPEL_BUILT_BUNDLE);
        ASSERT_TRUE(host->wispel);
    }
    // The next reply after the first `seen`, the clock moving while the network is quiet; null when
    // none comes within `limit` on the clock.
    Value next(std::size_t& seen, platform::Clock::Duration limit = 10min)
    {
        if (!network->pumpUntil(m_clock.clock(), [&] { return host->replies.size() > seen; }, limit))
            return {};
        return host->replies[seen++].message;
    }
    // The next question (TaskState 3 or -1) or the final reply, skipping progress.
    Value nextQuestion(std::size_t& seen)
    {
        for (;;) {
            Value message = next(seen);
            if (message.isNull())
                return message;
            std::string state = message.get("TaskState").toString();
            if (state == "3" || state == "-1" || message.get("TaskID").toString() == "100")
                return message;
        }
    }
    static std::string summary(const Value& message)
    {
        return message.get("TaskID").toString() + "/" + message.get("TaskState").toString() + "/" +
            message.get("TaskResult").toString();
    }
    std::vector<std::string> summaries() const
    {
        std::vector<std::string> out;
        for (const auto& reply : host->replies)
            out.push_back(summary(reply.message));
        return out;
    }
    void answer(const char* type, Value message)
    {
        message.set("ConnectionType", type);
        message.set("TaskState", "4");
        host->wispel->messageFromApp(message.freeze());
    }
    // Runs a setup of `request`, answering each question by its TaskID from `answers` (`before` runs
    // first with the question); the final reply, or the first question no answer is given for,
    // or null when neither comes.
    Value runSetup(const Value& request, const std::map<std::string, Value>& answers,
        const std::function<void(const Value&)>& before = {})
    {
        if (host->wispel->transport(request) != 0)
            return Value::dictionary({ { "TaskID", "transport refused" } });
        std::size_t seen = 0;
        for (;;) {
            Value message = nextQuestion(seen);
            if (message.isNull() || message.get("TaskID").toString() == "100")
                return message;
            auto found = answers.find(message.get("TaskID").toString());
            if (message.get("TaskState").toString() != "3" || found == answers.end())
                return message;
            if (before)
                before(message);
            Value reply = found->second.deepCopy();
            reply.set("TaskID", found->first);
            answer(request.get("ConnectionType").toString().c_str(), reply);
        }
    }

    platform::ScopedVirtualClock m_clock;
    platform::testing::TempFolder m_root;
    platform::ScopedSystemRoot m_systemRoot { m_root.path() };
    std::unique_ptr<testnet::TestNetwork> network;
    std::unique_ptr<platform::testing::PrivateBus> m_bus;
    std::unique_ptr<NetworkManagerMock> m_wifi;
    std::string m_wifiDevice;
    std::shared_ptr<Host> host;
};

TEST_F(NetworkSetup, WiredSetupFindsThePrinterByBroadcastAndSetsItsAddress)
{
    // The second printer found no address server and took a link-local address: the setup asks for
    // its address, and the printer moves to the fixed one it is given.
    ASSERT_NE(addPrinter("wired-printer.json"), nullptr);
    auto* lost = addPrinter("wired-printer.json", "0026AB0A0002", "169.254.10.20/16");
    ASSERT_NE(lost, nullptr);
    startHost();
    ASSERT_EQ(host->wispel->transport(Value::dictionary({ { "ConnectionType", "3" }, { "ProductType", "0" } })), 0);
    std::size_t seen = 0;
    Value list = nextQuestion(seen);
    ASSERT_EQ(summary(list), "101/3/0") << ::testing::PrintToString(summaries());
    ASSERT_EQ(list.get("DeviceList").size(), 2u) << list.describe();
    answer("3", Value::dictionary({ { "TaskID", "101" }, { "MACAddress", "0026AB0A0002" } }));
    Value address = nextQuestion(seen);
    ASSERT_EQ(summary(address), "102/3/0") << ::testing::PrintToString(summaries());
    answer("3", Value::dictionary({ { "TaskID", "102" }, { "AutoIP", "false" }, { "IPAddress", "10.77.0.20" },
                    { "SubnetMask", "255.255.255.0" }, { "Gateway", "10.77.0.254" } }));
    Value final = nextQuestion(seen);
    ASSERT_EQ(summary(final), "100/2/0") << ::testing::PrintToString(summaries());
    EXPECT_EQ(lost->address(), "10.77.0.20");
}

const Value kWiredRequest = Value::dictionary({ { "ConnectionType", "3" }, { "ProductType", "0" } });
const Value kFixedAddress = Value::dictionary({ { "AutoIP", "false" }, { "IPAddress", "10.77.0.20" },
    { "SubnetMask", "255.255.255.0" }, { "Gateway", "10.77.0.254" } });

TEST_F(NetworkSetup, APrinterAlreadyOnTheNetworkIsTakenWithoutAQuestion)
{
    auto* printer = addPrinter("wired-printer.json");
    ASSERT_NE(printer, nullptr);
    startHost();
    Value final = runSetup(kWiredRequest, {});
    ASSERT_EQ(summary(final), "100/2/0") << ::testing::PrintToString(summaries());
    EXPECT_EQ(summaries(), (std::vector<std::string> { "205/2/0", "100/2/0" }));
    ASSERT_EQ(final.get("DeviceList").size(), 1u);
    EXPECT_EQ(final.get("DeviceList").at(0).get("MACAddress").toString(), "0026AB0A0001");
    EXPECT_EQ(printer->output().find("printer-sim address"), std::string::npos) << "its address was not touched";
}

TEST_F(NetworkSetup, TheDisplayFilterLeavesOneOfTwoPrintersWhichIsTaken)
{
    ASSERT_NE(addPrinter("wired-printer.json"), nullptr);
    ASSERT_NE(addPrinter("wired-printer.json", "0026AB0A0003"), nullptr);
    startHost();
    Value request = kWiredRequest.deepCopy();
    request.set("mac", "0026AB0A0003");
    Value final = runSetup(request, {});
    ASSERT_EQ(summary(final), "100/2/0") << ::testing::PrintToString(summaries());
    ASSERT_EQ(final.get("DeviceList").size(), 1u);
    EXPECT_EQ(final.get("DeviceList").at(0).get("MACAddress").toString(), "0026AB0A0003");
}

TEST_F(NetworkSetup, APrinterThatGoesSilentMidSetupEndsTheRunWithItsError)
{
    ASSERT_NE(addPrinter("wired-printer.json"), nullptr);
    auto* lost = addPrinter("wired-printer.json", "0026AB0A0002", "169.254.10.20/16");
    ASSERT_NE(lost, nullptr);
    startHost();
    // Its cable is pulled while the person types its address.
    Value final = runSetup(kWiredRequest,
        { { "101", Value::dictionary({ { "MACAddress", "0026AB0A0002" } }) }, { "102", kFixedAddress } },
        [&](const Value& question) {
            if (question.get("TaskID").toString() == "102") {
                ASSERT_TRUE(lost->unplug());
            }
        });
    EXPECT_EQ(summary(final), "100/2/-1") << ::testing::PrintToString(summaries());
    EXPECT_EQ(lost->address(), "169.254.10.20");
}

// A USB setup with the computer on its Wi-Fi gives the printer that network and follows it there; on
// a computer without the Wi-Fi service it sets the printer up as it is.
class USBSetup : public NetworkSetup, public ::testing::WithParamInterface<bool> {
};

TEST_P(USBSetup, TheComputersWiFiIsGivenToThePrinterWhenThereIsOne)
{
    const bool wifi = GetParam();
    if (wifi)
        useWiFiService();
    // The printer on USB (its side on the computer's loopback, where the plug-in reaches it), and
    // on the LAN, where it answers once it has joined the network it was given.
    SimulatedPrinter usb(kFixtures + "usb-printer.json");
    ASSERT_NE(usb.portOf("usb"), 0);
    plugInOverUSB(usb);
    ASSERT_NE(addPrinter("wifi-printer.json", "0026AB0A0B0C"), nullptr);
    startHost();
    Value final = runSetup(Value::dictionary({ { "ConnectionType", "1" }, { "ProductType", "0" } }), {});
    ASSERT_EQ(summary(final), "100/2/0") << ::testing::PrintToString(summaries());
    if (!wifi) {
        EXPECT_EQ(summaries(), (std::vector<std::string> { "205/2/0", "100/2/0" }));
        return;
    }
    // Sent over USB, followed on the LAN.
    EXPECT_EQ(summaries(), (std::vector<std::string> { "101/2/0", "201/2/0", "202/2/0", "205/2/0", "100/2/0" }));
    // The computer's network with its kept pass phrase, which no line names.
    std::string set = usb.nextLine(std::chrono::minutes(1));
    EXPECT_NE(set.find("ijcp:SSIDEdit=HomeNet"), std::string::npos) << set;
    EXPECT_NE(set.find("ijcp:SecurityKey=(given)"), std::string::npos) << set;
    EXPECT_EQ(set.find("home-secret"), std::string::npos) << set;
}

INSTANTIATE_TEST_SUITE_P(Computers, USBSetup, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "OnItsWiFi" : "WithoutTheWiFiService"; });

// The computer joined to the printer's own Wi-Fi Direct network, where the search finds it: the
// printer is given the network of the start options and then a fixed address, and is followed there.
TEST_F(NetworkSetup, APrinterOnItsDirectNetworkIsGivenTheNamedNetworkAndItsAddress)
{
    useWiFiService("DIRECT-5A-NV-Sim 500");
    auto* printer = addPrinter("wifi-printer.json");
    ASSERT_NE(printer, nullptr);
    // Such a setup is only for a model whose device information says it has Wi-Fi.
    m_root.write("device-info.xml", "<DInfo kls_sf=\"0\" kls_dm=\"false\" hw=\"1\" ht=\"30\"/>");
    startHost();
    Value request = Value::dictionary({ { "ConnectionType", "11" }, { "ProductType", "0" }, { "SSID", "HomeNet" },
        { "Password", "home-pass-phrase" }, { "DeviceInfoFilePath", (m_root.path() / "device-info.xml").string() } });
    Value final = runSetup(request, { { "102", kFixedAddress } });
    ASSERT_EQ(summary(final), "100/2/0") << ::testing::PrintToString(summaries());
    EXPECT_EQ(summaries(), (std::vector<std::string> { "101/2/0", "201/2/0", "202/2/0", "102/2/0", "102/3/0", "102/1/0",
                               "203/2/0", "204/2/0", "205/2/0", "100/2/0" }));
    // Infrastructure mode on channel 11 of "HomeNet", the pass-phrase security with its pass phrase,
    // which no line shows, then the fixed address.
    const std::string& output = printer->output();
    EXPECT_NE(output.find("klpc-write 000194=0001000B0007" + hexOf("HomeNet") + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find("klpc-write 000164=04FE00\n"), std::string::npos) << output;
    EXPECT_NE(output.find("klpc-write 00016C=(given)\n"), std::string::npos) << output;
    EXPECT_EQ(output.find(hexOf("home-pass-phrase")), std::string::npos) << output;
    EXPECT_EQ(printer->address(), "10.77.0.20");
}

// An ad hoc network of the start options: the key's length chooses its security, and a key of no
// usable length sets nothing and ends the run.
struct AdHocCase {
    const char* what;
    const char* key;
    const char* security; // the security byte the printer is given; null: nothing is set
    const char* keyWrite; // the write that carries the key, if any
};

class AdHocDirectSetup : public NetworkSetup, public ::testing::WithParamInterface<AdHocCase> {
};

TEST_P(AdHocDirectSetup, TheKeyLengthChoosesTheSecurity)
{
    const AdHocCase& row = GetParam();
    useWiFiService("DIRECT-5A-NV-Sim 500");
    auto* printer = addPrinter("wifi-printer.json");
    ASSERT_NE(printer, nullptr);
    m_root.write("device-info.xml", "<DInfo kls_sf=\"0\" kls_dm=\"false\" hw=\"1\" ht=\"30\"/>");
    startHost();
    Value request = Value::dictionary({ { "ConnectionType", "11" }, { "ProductType", "0" }, { "SSID", "Party" },
        { "Password", row.key }, { "IsAdhoc", "1" }, { "DeviceInfoFilePath", (m_root.path() / "device-info.xml").string() } });
    Value final = runSetup(request, { { "102", kFixedAddress } });
    const std::string& output = printer->output();
    if (!row.security) {
        EXPECT_EQ(summary(final), "100/2/-1") << ::testing::PrintToString(summaries());
        EXPECT_EQ(output.find("klpc-write"), std::string::npos) << output;
        return;
    }
    ASSERT_EQ(summary(final), "100/2/0") << ::testing::PrintToString(summaries());
    // Ad hoc mode on channel 11.
    EXPECT_NE(output.find("klpc-write 000194=0000000B0005" + hexOf("Party") + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find(std::string("klpc-write 000164=04") + row.security + "00\n"), std::string::npos) << output;
    for (const char* write : { "000166", "00016C" }) {
        bool expected = row.keyWrite && std::string(row.keyWrite) == write;
        EXPECT_EQ(output.find(std::string("klpc-write ") + write + "=(given)") != std::string::npos, expected) << write << output;
    }
    if (*row.key) {
        EXPECT_EQ(output.find(hexOf(row.key)), std::string::npos) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, AdHocDirectSetup,
    ::testing::Values(AdHocCase { "NoKey", "", "00", nullptr }, AdHocCase { "FiveCharacters", "abcde", "01", "000166" },
        AdHocCase { "TenDigits", "0123456789", "01", "000166" }, AdHocCase { "ThirteenCharacters", "abcdefghijklm", "02", "000166" },
        AdHocCase { "TwentySixDigits", "0123456789abcdef0123456789", "02", "000166" },
        AdHocCase { "EightCharactersFitNoKey", "abcdefgh", nullptr, nullptr }),
    [](const ::testing::TestParamInfo<AdHocCase>& info) { return std::string(info.param.what); });

// The printer's Wi-Fi settings by the road each kind of setup takes: given from the computer's network
// or from the start options, or not given at all. The computer is on "HomeNet" through the mocked
// service unless a row says it has no Wi-Fi service.
struct SettingsRoad {
    const char* what;
    Value request;
    const char* fixture; // the printer on the LAN
    bool overUSB; // the same printer on USB too
    bool wifiService;
    const char* final; // the final reply's summary
    const char* joined; // the network the printer is given (over USB, the one road that gives one here); null: none
    bool simpleAccessPoint = false; // the printer's setup network and the access point it opens are in range
    bool homePassphraseKept = true; // the computer keeps the pass phrase of the network it is on
    const char* otherKeptNetwork = nullptr; // another network in range, whose pass phrase the computer keeps
};

void PrintTo(const SettingsRoad& row, std::ostream* out) { *out << row.what; }

class WiFiSettingsRoad : public NetworkSetup, public ::testing::WithParamInterface<SettingsRoad> {
};

TEST_P(WiFiSettingsRoad, GivesThePrinterTheNetworkItsRoadChooses)
{
    const SettingsRoad& row = GetParam();
    if (row.wifiService)
        useWiFiService("HomeNet", row.homePassphraseKept);
    if (row.otherKeptNetwork) {
        m_wifi->addAccessPoint(m_wifiDevice, "office", row.otherKeptNetwork, "02:11:22:33:44:02", 2, 2412, 50,
            NetworkManagerMock::psk);
        m_wifi->addWiFiConnection(m_wifiDevice, "office", row.otherKeptNetwork, "office-secret");
    }
    if (row.simpleAccessPoint) {
        m_wifi->addAccessPoint(m_wifiDevice, "setup", "NORVO-SETUP-0A01", "02:11:22:33:44:03", 2, 2412, 40, 0);
        m_wifi->addAccessPoint(m_wifiDevice, "printer", "NORVO-AP-0A01", "02:11:22:33:44:04", 2, 2462, 60, NetworkManagerMock::psk);
    }
    std::unique_ptr<SimulatedPrinter> usb;
    if (row.overUSB) {
        usb = std::make_unique<SimulatedPrinter>(kFixtures + "usb-printer.json");
        ASSERT_NE(usb->portOf("usb"), 0);
        plugInOverUSB(*usb);
    }
    auto* printer = addPrinter(row.fixture, row.overUSB ? "0026AB0A0B0C" : "");
    ASSERT_NE(printer, nullptr);
    startHost();
    Value final = runSetup(row.request, {});
    EXPECT_EQ(summary(final), row.final) << ::testing::PrintToString(summaries()) << printer->output();
    // What the printer announced on either road; the run has ended, so nothing more is on its way.
    std::string given = printer->output();
    for (std::string line; usb && !(line = usb->nextLine(std::chrono::milliseconds(10))).empty();)
        given += line + "\n";
    // The printer opened its access point, and the connections the computer made for the printer's
    // networks are gone again: only its own is left.
    if (row.simpleAccessPoint) {
        EXPECT_NE(given.find("printer-sim opens its access point ssid=NORVO-AP-0A01 mode=3\n"), std::string::npos) << given;
        EXPECT_EQ(m_wifi->savedConnections().size(), 1u);
    }
    if (!row.joined) {
        EXPECT_EQ(given.find("ijcp:SSIDEdit="), std::string::npos) << given;
        EXPECT_EQ(given.find("klpc-write 000194="), std::string::npos) << given;
        return;
    }
    EXPECT_NE(given.find(std::string("ijcp:SSIDEdit=") + row.joined), std::string::npos) << given;
    EXPECT_EQ(given.find("home-secret"), std::string::npos) << given;
    EXPECT_EQ(given.find("office-secret"), std::string::npos) << given;
}

Value setupRequest(const char* type, std::initializer_list<std::pair<const std::string, Value>> more = {})
{
    Value request = Value::dictionary({ { "ConnectionType", type }, { "ProductType", "0" } });
    for (const auto& [key, value] : more)
        request.set(key, value);
    return request;
}

INSTANTIATE_TEST_SUITE_P(Roads, WiFiSettingsRoad,
    ::testing::Values(
        SettingsRoad { "USBWithTheNamedNetworkAndTheKeptPassPhrase",
            setupRequest("1", { { "SSID", "HomeNet" }, { "UsbKeychainPassword", "1" } }), "wifi-printer.json", true, true,
            "100/2/0", "HomeNet" },
        SettingsRoad { "USBWithANamedNetworkWhosePassPhraseIsNotKept",
            setupRequest("1", { { "SSID", "HomeNet" }, { "UsbKeychainPassword", "1" } }), "wifi-printer.json", true, false,
            "100/2/-1", nullptr },
        // The pass phrase asked for is the named network's, not the one of the network the computer is on.
        SettingsRoad { "USBWithTheKeptPassPhraseOfANamedNetworkThatIsNotTheCurrentOne",
            setupRequest("1", { { "SSID", "OfficeNet" }, { "UsbKeychainPassword", "1" } }), "wifi-printer.json", true, true,
            "100/2/0", "OfficeNet", false, false, "OfficeNet" },
        SettingsRoad { "USBWithANamedNetworkThatIsNotTheCurrentOneAndWhosePassPhraseIsNotKept",
            setupRequest("1", { { "SSID", "OfficeNet" }, { "UsbKeychainPassword", "1" } }), "wifi-printer.json", true, true,
            "100/2/-1", nullptr },
        SettingsRoad { "WirelessLAN", setupRequest("2"), "wifi-printer.json", false, true, "100/2/0", nullptr },
        SettingsRoad { "WirelessLANWithTheNetworkCheck", setupRequest("2", { { "InfraCheck", "1" } }), "wifi-printer.json",
            false, true, "100/2/0", nullptr },
        SettingsRoad { "WirelessLANOfAPrinterOnItsCable", setupRequest("2"), "wired-printer.json", false, true, "100/2/0",
            nullptr },
        SettingsRoad { "WiFiFromAWiredConnection", setupRequest("2"), "wifi-printer.json", false, false, "100/2/0",
            nullptr },
        // The network check needs the computer's current Wi-Fi network, which a wired computer has not.
        SettingsRoad { "WiFiFromAWiredConnectionWithTheNetworkCheck", setupRequest("2", { { "InfraCheck", "1" } }),
            "wifi-printer.json", false, false, "100/2/-2100", nullptr },
        SettingsRoad { "NetworkSetupWithSearch", setupRequest("4"), "wifi-printer.json", false, true, "100/2/0", nullptr },
        // The computer joins the printer's setup network, then the access point the printer opens there.
        SettingsRoad { "SimpleAccessPoint",
            setupRequest("9", { { "HardwareType", "30" }, { "CablelessTimeout1", "5" }, { "CablelessTimeout2", "60" } }),
            "cableless-printer.json", false, true, "100/2/0", nullptr, true },
        // The same for a model of the other timing road, on a computer without 5 GHz: the run first asks
        // the Wi-Fi helper to skip a move onto a network the computer cannot use.
        SettingsRoad { "SimpleAccessPointOfAWACModel",
            setupRequest("9", { { "HardwareType", "30" }, { "CablelessTimeout1", "5" }, { "CablelessTimeout2", "60" },
                { "DeviceInfoFilePath", kFixtures + "wac-device-info.xml" } }),
            "cableless-printer.json", false, true, "100/2/0", nullptr, true }),
    [](const ::testing::TestParamInfo<SettingsRoad>& info) { return std::string(info.param.what); });

// A cableless setup: the computer leaves its Wi-Fi for the printer's setup network, where the printer
// is found and given the computer's network with its kept pass phrase, and goes back; the printer is
// found again on the LAN.
TEST_F(NetworkSetup, ACablelessSetupGivesThePrinterTheComputersNetworkAndPutsTheComputerBack)
{
    useWiFiService();
    m_wifi->addAccessPoint(m_wifiDevice, "setup", "NORVO-SETUP-0A01", "02:11:22:33:44:03", 2, 2412, 40, 0);
    auto* printer = addPrinter("cableless-printer.json");
    ASSERT_NE(printer, nullptr);
    startHost();
    Value request = Value::dictionary({ { "ConnectionType", "8" }, { "ProductType", "0" }, { "HardwareType", "30" },
        { "CablelessTimeout1", "5" }, { "CablelessTimeout2", "60" } });
    Value final = runSetup(request, {});
    ASSERT_EQ(summary(final), "100/2/0") << ::testing::PrintToString(summaries()) << final.describe() << printer->output();
    EXPECT_EQ(summaries(), (std::vector<std::string> { "201/2/0", "101/2/0", "202/2/0", "205/2/0", "100/2/0" }));
    ASSERT_EQ(final.get("DeviceList").size(), 1u);
    EXPECT_EQ(final.get("DeviceList").at(0).get("MACAddress").toString(), "0026AB0A0001");
    EXPECT_NE(printer->output().find("printer-sim joins ssid=HomeNet mode=1 security="), std::string::npos) << printer->output();
    EXPECT_NE(printer->output().find(" key=(given)\n"), std::string::npos) << printer->output();
    // The connection made for the setup network is gone again: only the computer's own is left.
    EXPECT_EQ(m_wifi->savedConnections().size(), 1u);
}

TEST_F(NetworkSetup, WithoutTheWiFiServiceTheComputerHasNoWiFiAndItsWiredSide)
{
    startHost();
    Value info = host->wispel->getNWInfoImmediate(Value::dictionary({ { "ConnectionType", "10003" } }));
    ASSERT_TRUE(info.isDictionary()) << info.describe();
    Value interfaces = info.get("GetNICAvailability");
    EXPECT_EQ(interfaces.get("ReturnCode").toInteger(-1), 0) << info.describe();
    EXPECT_TRUE(interfaces.get("HasEnableWiredNIC").toBoolean(false));
    EXPECT_FALSE(interfaces.get("HasEnableWirelessNIC").toBoolean(true));
    EXPECT_FALSE(info.get("GetWirelessLANStatus").get("IsWirelessOn").toBoolean(true));
    // A list of the networks in range is empty, and ends as every list does.
    ASSERT_EQ(host->wispel->transport(Value::dictionary({ { "ConnectionType", "10008" } })), 0);
    std::size_t seen = 0;
    Value list = next(seen);
    ASSERT_EQ(summary(list), "100/2/0") << ::testing::PrintToString(summaries());
    EXPECT_EQ(list.get("SSIDList").size(), 0u);
}

} // namespace
