// The product Wi-Fi helper, loaded as the engine loads it, against a mocked network service: a computer
// on its home network "HomeNet" (WPA2, pass phrase kept), with an open 5 GHz network and a printer's
// setup network in range.
#include <testing/NetworkManagerMock.h>
#include <testing/TestNetwork.h>

#include <netsetup/front/KLAirPortHelper.h>
#include <netsetup/wifi/KLSFBundleHelper.h>

#include <platform/core/Bundle.h>
#include <platform/core/Clock.h>
#include <platform/system/NetworkManagerClient.h>

#include <testing/TempFolder.h>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using platform::Value;

namespace {

// A network-setup bundle whose PlugIns folder holds the product helper, found by its identifier.
void layOutEngineBundle()
{
    static const platform::testing::TempFolder folder;
    static const bool laidOut = [] {
        folder.write("Wispel.bundle/Contents/Info.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
            "<key>CFBundleIdentifier</key><string>com.norvo.linkmere.Wispel</string>"
            "<key>CFBundleName</key><string>Wispel</string></dict></plist>");
        std::filesystem::path plugIns = folder.path() / "Wispel.bundle" / "Contents" / "PlugIns";
        std::filesystem::create_directories(plugIns);
        std::filesystem::create_directory_symlink(KLSF_PRODUCT_BUNDLE_PATH, plugIns / "KLSF.bundle");
        platform::Bundle::addSearchFolder(folder.path());
        return true;
    }();
    (void)laidOut;
}

std::string nameOf(const Value& property)
{
    Value raw = property.get("apsESSID");
    return raw.isData() ? std::string(raw.asData().begin(), raw.asData().end()) : std::string();
}

class RecordingDelegate final : public KLSFAirPortDelegate {
public:
    void CablelessSetupStarted(const Value& ipAddress, const Value& subnetMask) override
    {
        std::lock_guard lock(m_mutex);
        m_announced.push_back(ipAddress.toString() + "/" + subnetMask.toString());
        m_onOwnThread = std::this_thread::get_id() != m_testThread;
    }
    std::vector<std::string> announced()
    {
        std::lock_guard lock(m_mutex);
        return m_announced;
    }
    bool onOwnThread()
    {
        std::lock_guard lock(m_mutex);
        return m_onOwnThread;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_announced;
    bool m_onOwnThread = false;
    std::thread::id m_testThread = std::this_thread::get_id();
};

class NetworkManagerAirPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto mock = NetworkManagerMock::start();
        ASSERT_TRUE(mock) << mock.error();
        m_mock = std::move(mock.value());
        ::setenv(platform::NetworkManagerClient::busVariable, m_mock->address().c_str(), 1);
        m_device = m_mock->addWiFiDevice("wlan0", "wlan0", 100);
        m_home = m_mock->addAccessPoint(m_device, "home", "HomeNet", "02:11:22:33:44:01", 2, 2437, 80, NetworkManagerMock::psk);
        m_mock->addAccessPoint(m_device, "cafe", "Cafe5G", "02:11:22:33:44:02", 2, 5180, 60, 0);
        m_setup = m_mock->addAccessPoint(m_device, "setup", "NORVO-SETUP-26AB", "02:11:22:33:44:03", 2, 2412, 40, 0);
        m_homeConnection = m_mock->addWiFiConnection(m_device, "home", "HomeNet", "home-secret");
        m_mock->addActiveConnection(m_device, m_homeConnection, m_home, "home");
        m_mock->setAddress(m_device, "192.168.1.20", 24);
        layOutEngineBundle();
        m_airPort = KLSFBundleHelper::SharedAirPort();
        ASSERT_NE(m_airPort, nullptr);
        // The options of an earlier test stay with the helper, as they would in one engine run.
        m_airPort->SetOption(Value::dictionary({ { "WACMode", Value("Cableless") }, { "TotalTimeoutSec", Value("300") },
            { "SearchTimeoutSec", Value("120") }, { "SkipChangeWirelessLANConnection", Value("NO") } }));
    }
    void TearDown() override
    {
        KLSFBundleHelper::CleanupSharedAirPort();
        KLSFBundleHelper::CleanupSharedSimpleAPAirPortSetup();
        m_mock.reset();
        ::unsetenv(platform::NetworkManagerClient::busVariable);
    }

    std::string currentName() { return nameOf(m_airPort->GetCurrentWirelessProperty()); }
    // The move of `wifi` onto the printer's setup network: the computer is there, and its address there
    // was announced once, on a thread of the helper's own.
    void expectMovedOntoTheSetupNetwork(KLSFAirPort* wifi)
    {
        RecordingDelegate delegate;
        wifi->SetDelegate(&delegate);
        bool moved = wifi->RunCablelessSetupWithHWType(Value("26"));
        wifi->SetDelegate(nullptr);
        ASSERT_TRUE(moved);
        EXPECT_TRUE(wifi->IsCablelessSetupNow());
        EXPECT_TRUE(wifi->IsIBSSCreatedForCablelessSetup());
        EXPECT_EQ(currentName(), "NORVO-SETUP-26AB");
        EXPECT_EQ(delegate.announced(), std::vector<std::string> { "192.168.1.20/255.255.255.0" });
        EXPECT_TRUE(delegate.onOwnThread());
    }
    // The computer is back on its home network, and nothing the setup made is left.
    void expectRestored()
    {
        EXPECT_EQ(currentName(), "HomeNet");
        EXPECT_FALSE(m_airPort->IsCablelessSetupNow());
        EXPECT_FALSE(m_airPort->IsIBSSCreatedForCablelessSetup());
        EXPECT_EQ(m_mock->savedConnections(), std::vector<sdbus::ObjectPath> { sdbus::ObjectPath(m_homeConnection) });
    }

    std::unique_ptr<NetworkManagerMock> m_mock;
    std::string m_device, m_home, m_setup, m_homeConnection;
    KLSFAirPort* m_airPort = nullptr;
};

TEST_F(NetworkManagerAirPort, ReportsTheWiFiTheCurrentNetworkItsPassPhraseAndAddress)
{
    Value nics = m_airPort->GetNICAvailability();
    EXPECT_EQ(nics.get("ReturnCode").toInteger(-1), 0);
    EXPECT_TRUE(nics.get("HasEnableNIC").toBoolean());
    EXPECT_TRUE(nics.get("HasEnableWirelessNIC").toBoolean());
    EXPECT_FALSE(nics.get("HasEnableWiredNIC").toBoolean());
    EXPECT_TRUE(m_airPort->GetWirelessLANStatus().get("IsWirelessOn").toBoolean());
    EXPECT_TRUE(m_airPort->IsSupported());
    EXPECT_FALSE(m_airPort->IsRequireAdminForAirPortControl());

    Value current = m_airPort->GetCurrentWirelessProperty();
    EXPECT_EQ(nameOf(current), "HomeNet");
    EXPECT_EQ(current.get("apsBSSID").toString(), "02:11:22:33:44:01");
    EXPECT_EQ(current.get("apsSecurityMode").toInteger(-1), KLSFSecurityWPA2Personal);
    EXPECT_FALSE(current.get("apsIsIBSS").toBoolean(true));
    EXPECT_FALSE(m_airPort->CheckChannelTo5GHzBandWithWirelessProperty(current));
    // With the pass phrase the computer keeps for it, which a cableless setup hands to the printer.
    EXPECT_EQ(current.get("apsPassword").toString(), "home-secret");

    Value info = m_airPort->GetWirelessSSIDInfo(true);
    EXPECT_EQ(info.get("SSID").toString(), "HomeNet");
    EXPECT_FALSE(info.get("Is5GHz").toBoolean(true));
    EXPECT_EQ(info.get("Password").toString(), "home-secret");
    EXPECT_FALSE(m_airPort->GetWirelessSSIDInfo(false).contains("Password"));
    Value raw = Value::data(Value::Bytes { 'H', 'o', 'm', 'e', 'N', 'e', 't' });
    EXPECT_EQ(m_airPort->GetKeychainPasswordWithESSID(raw).get("apsPassword").toString(), "home-secret");
    EXPECT_TRUE(m_airPort->HasKeychainPasswordWithESSID(raw));
    EXPECT_FALSE(m_airPort->HasKeychainPasswordWithESSID(Value("Cafe5G")));
    EXPECT_EQ(m_airPort->GetWirelessLANKeychainPassword().toString(), "home-secret");
    // Asked without a name, the kept pass phrase is the current network's; an empty name names none.
    EXPECT_EQ(m_airPort->GetKeychainPassword(Value()).toString(), "home-secret");
    EXPECT_EQ(m_airPort->GetKeychainPassword(Value("")).toString(), "");
    EXPECT_EQ(m_airPort->GetKeychainPassword(Value("HomeNet")).toString(), "home-secret");

    Value address = m_airPort->GetCurrentIPAddressInfo(true);
    EXPECT_EQ(address.get("IPAddress").toString(), "192.168.1.20");
    EXPECT_EQ(address.get("SubnetMask").toString(), "255.255.255.0");

    Value capability = m_airPort->GetCablelessSetupCapabilityWithHWType(Value("26"), false);
    EXPECT_EQ(capability.get("ReturnCode").toInteger(-1), 0);
    EXPECT_TRUE(capability.get("CanCablelessSetup").toBoolean());
    EXPECT_EQ(capability.get("ESSIDName").toString(), "HomeNet");
    Value error;
    EXPECT_TRUE(m_airPort->CheckBeforeCablelessSetupWithHWType(Value("26"), &error));

    // The engine's own view of the network, through its current-SSID helper.
    KLAirPortHelper helper;
    Value ssid = helper.GetCurrentSSIDDictionary(true);
    EXPECT_EQ(ssid.get("SSIDName").toString(), "HomeNet");
    EXPECT_EQ(ssid.get("SecurityMode").toInteger(-1), 4);
    EXPECT_EQ(ssid.get("SSIDPassword").toString(), "home-secret");
}

TEST_F(NetworkManagerAirPort, ListsTheNetworksInRangeStrongestFirst)
{
    Value list = m_airPort->GetSSIDList(Value());
    ASSERT_EQ(list.size(), 3u) << list;
    struct Expected {
        const char* ssid;
        bool fiveGHz;
        int channel;
        bool security, password;
    } expected[] = { { "HomeNet", false, 6, true, true }, { "Cafe5G", true, 36, false, false },
        { "NORVO-SETUP-26AB", false, 1, false, false } };
    for (std::size_t i = 0; i < list.size(); ++i) {
        Value entry = list.at(i);
        EXPECT_EQ(entry.get("SSID").toString(), expected[i].ssid);
        EXPECT_EQ(entry.get("Is5GHz").toBoolean(), expected[i].fiveGHz) << expected[i].ssid;
        EXPECT_EQ(entry.get("Channel").toInteger(), expected[i].channel) << expected[i].ssid;
        EXPECT_EQ(entry.get("HasSecurity").toBoolean(), expected[i].security) << expected[i].ssid;
        EXPECT_EQ(entry.get("HasPassword").toBoolean(), expected[i].password) << expected[i].ssid;
        EXPECT_FALSE(entry.get("IsAdhoc").toBoolean(true));
        EXPECT_FALSE(entry.get("MACAddress").toString().empty());
    }
    EXPECT_EQ(list.at(0).get("RSSI").toInteger(), -60);
}

TEST_F(NetworkManagerAirPort, JoinsTheSetupNetworkAndRestoresTheSavedOneInBothModes)
{
    for (const char* mode : { "Cableless", "WAC2" }) {
        SCOPED_TRACE(mode);
        EXPECT_TRUE(m_airPort->SetOption(Value::dictionary({ { "WACMode", Value(mode) }, { "TotalTimeoutSec", Value("300") },
            { "SearchTimeoutSec", Value("120") } })));
        EXPECT_EQ(m_airPort->CheckExistWAC2Network(Value("26")).get("ReturnCode").toInteger(-1), 0);
        ASSERT_NO_FATAL_FAILURE(expectMovedOntoTheSetupNetwork(m_airPort));
        EXPECT_EQ(nameOf(m_airPort->GetCablelessSetupWirelessProperty()), "NORVO-SETUP-26AB");
        EXPECT_EQ(m_mock->savedConnections().size(), 2u);

        EXPECT_TRUE(m_airPort->EndCablelessSetup());
        EXPECT_TRUE(m_airPort->CheckAfterCablelessSetup());
        expectRestored();
        EXPECT_EQ(m_airPort->ErrorLevel(), 0);
    }
}

TEST_F(NetworkManagerAirPort, TheSimpleAccessPointIsJoinedByNameAndPassPhrase)
{
    m_mock->addAccessPoint(m_device, "printer", "NORVO-AP-0001", "02:11:22:33:44:04", 2, 2462, 70, NetworkManagerMock::psk);
    KLSFAirPort* simpleAP = KLSFBundleHelper::SharedSimpleAPAirPortSetup();
    ASSERT_NE(simpleAP, nullptr);
    Value capability = simpleAP->GetCablelessSetupCapabilityWithHWType(Value("26"), false);
    EXPECT_TRUE(capability.get("CanSimpleAPSetup").toBoolean());
    EXPECT_TRUE(capability.get("CanAutoSetup").toBoolean());
    // A model of the "WAC2" road on a computer without 5 GHz asks to skip a move it cannot make;
    // the printer's access point here is on 2.4 GHz and is joined all the same.
    for (const char* skip : { "NO", "YES" }) {
        SCOPED_TRACE(skip);
        EXPECT_TRUE(simpleAP->SetOption(Value::dictionary({ { "SkipChangeWirelessLANConnection", Value(skip) } })));
        // First onto the setup network, where the printer tells the access point it opens.
        ASSERT_NO_FATAL_FAILURE(expectMovedOntoTheSetupNetwork(simpleAP));
        EXPECT_FALSE(simpleAP->SetAirPortCablelessSetupWithProperty(Value::dictionary({ { "ESSIDName", Value("NORVO-AP-0001") } })));
        ASSERT_TRUE(simpleAP->SetAirPortCablelessSetupWithProperty(
            Value::dictionary({ { "ESSIDName", Value("NORVO-AP-0001") }, { "ESSIDPassword", Value("printer-key") } })));
        EXPECT_EQ(currentName(), "NORVO-AP-0001");
        // The setup network's connection went with the move: one connection of the setup's at a time.
        EXPECT_EQ(m_mock->savedConnections().size(), 2u);
        EXPECT_TRUE(simpleAP->AbortAirPortCablelessSetup());
        expectRestored();
        EXPECT_FALSE(simpleAP->IsSkipedConnectionWiFiDirect5GHz());
    }
}

// Every way a move ends without success puts the saved connection back.
struct FailedMove {
    const char* name;
    enum { NoSetupNetwork, NoAddress, Stopped } kind;
    std::chrono::seconds advance;
};

void PrintTo(const FailedMove& move, std::ostream* out) { *out << move.name; }

class NetworkManagerAirPortFailure : public NetworkManagerAirPort, public ::testing::WithParamInterface<FailedMove> {
};

TEST_P(NetworkManagerAirPortFailure, RestoresTheSavedConnection)
{
    const FailedMove& move = GetParam();
    if (move.kind == FailedMove::NoSetupNetwork)
        m_mock->removeAccessPoint(m_device, m_setup);
    else
        m_mock->setAddress(m_device, "", 0);
    platform::ScopedVirtualClock clock;
    bool result = true;
    std::thread runner([&] { result = m_airPort->RunCablelessSetupWithHWType(Value("26")); });
    clock->awaitWaiters(1);
    if (move.kind == FailedMove::Stopped)
        EXPECT_TRUE(m_airPort->AbortAirPortCablelessSetup());
    else
        clock->advance(move.advance);
    runner.join();
    EXPECT_FALSE(result);
    expectRestored();
    EXPECT_EQ(m_airPort->ErrorLevel(), 2);
    EXPECT_TRUE(m_airPort->CheckAfterCablelessSetup());
}

INSTANTIATE_TEST_SUITE_P(Moves, NetworkManagerAirPortFailure,
    ::testing::Values(FailedMove { "NoSetupNetworkInRange", FailedMove::NoSetupNetwork, std::chrono::seconds(121) },
        FailedMove { "NoAddressOnTheSetupNetwork", FailedMove::NoAddress, std::chrono::seconds(301) },
        FailedMove { "StoppedWhileWaitingForTheAddress", FailedMove::Stopped, std::chrono::seconds(0) }),
    [](const ::testing::TestParamInfo<FailedMove>& info) { return std::string(info.param.name); });

// What stands in the way of a move, each with the error key the engine reads.
struct Obstacle {
    const char* name;
    enum { AnotherDeviceOnline, WirelessOff, AdHocNetwork, NoStoredKey, SecretsRefused, OnNoNetwork } kind;
    const char* key;
    bool value;
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) { *out << obstacle.name; }

class NetworkManagerAirPortObstacle : public NetworkManagerAirPort, public ::testing::WithParamInterface<Obstacle> {
};

TEST_P(NetworkManagerAirPortObstacle, RefusesTheMoveWithItsErrorKey)
{
    const Obstacle& obstacle = GetParam();
    switch (obstacle.kind) {
    case Obstacle::AnotherDeviceOnline:
        m_mock->addEthernetDevice("eth0", "eth0", 100);
        break;
    case Obstacle::WirelessOff:
        m_mock->setProperty("/org/freedesktop/NetworkManager", "org.freedesktop.NetworkManager", "WirelessEnabled",
            sdbus::Variant(false));
        break;
    case Obstacle::AdHocNetwork:
        m_mock->setProperty(m_home, "org.freedesktop.NetworkManager.AccessPoint", "Mode", sdbus::Variant(std::uint32_t(1)));
        break;
    case Obstacle::NoStoredKey:
        m_mock->keepNoSecret(m_homeConnection);
        break;
    case Obstacle::SecretsRefused:
        m_mock->refuseSecrets(m_homeConnection);
        break;
    case Obstacle::OnNoNetwork:
        m_mock->disconnect(m_device);
        break;
    }
    Value error;
    EXPECT_FALSE(m_airPort->CheckBeforeCablelessSetupWithHWType(Value("26"), &error));
    ASSERT_TRUE(error.contains(obstacle.key)) << error;
    EXPECT_EQ(error.get(obstacle.key).toBoolean(!obstacle.value), obstacle.value);
    if (obstacle.kind == Obstacle::AdHocNetwork) {
        EXPECT_TRUE(m_airPort->CheckIBSSAndWPAWithWirelessProperty(m_airPort->GetCurrentWirelessProperty()));
    }
    if (obstacle.kind == Obstacle::NoStoredKey) {
        EXPECT_FALSE(m_airPort->GetWirelessSSIDInfo(true).contains("Password"));
        EXPECT_EQ(m_airPort->GetWirelessLANKeychainPassword().toString("x"), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, NetworkManagerAirPortObstacle,
    ::testing::Values(Obstacle { "AnotherDeviceOnline", Obstacle::AnotherDeviceOnline, "HasEnableMultiNIC", true },
        Obstacle { "WirelessOff", Obstacle::WirelessOff, "IsNetworkEnabled", false },
        Obstacle { "AdHocNetwork", Obstacle::AdHocNetwork, "IsExistIBSS", true },
        Obstacle { "NoStoredKey", Obstacle::NoStoredKey, "HasKeychainPassword", false },
        Obstacle { "SecretsRefused", Obstacle::SecretsRefused, "IsPasswordRequestError", true },
        Obstacle { "OnNoNetwork", Obstacle::OnNoNetwork, "IsIllegalWirelessProperty", true }),
    [](const ::testing::TestParamInfo<Obstacle>& info) { return std::string(info.param.name); });

TEST(NetworkManagerAirPortWithoutService, AnswersAsAComputerWithoutWiFiAndMovesNothing)
{
    // A bus on which the network service never appears.
    auto bus = platform::testing::PrivateBus::start(platform::testing::PrivateBus::Policy::Services);
    ASSERT_TRUE(bus) << bus.error();
    ::setenv(platform::NetworkManagerClient::busVariable, bus.value()->address().c_str(), 1);
    layOutEngineBundle();
    KLSFAirPort* airPort = KLSFBundleHelper::SharedAirPort();
    ASSERT_NE(airPort, nullptr);
    EXPECT_FALSE(airPort->IsSupported());
    // The wired side is what the kernel has up: in the program's own network, nothing but the
    // loopback until the test network's LAN is there.
    if (testnet::inOwnNetwork()) {
        for (bool lan : {false, true}) {
            SCOPED_TRACE(lan ? "on the LAN" : "on no network");
            std::unique_ptr<testnet::TestNetwork> network;
            if (lan) {
                auto made = testnet::TestNetwork::make();
                ASSERT_TRUE(made) << made.error().describe();
                network = std::move(made.value());
            }
            Value interfaces = airPort->GetNICAvailability();
            EXPECT_EQ(interfaces.get("ReturnCode").toInteger(-1), 0);
            EXPECT_EQ(interfaces.get("HasEnableWiredNIC").toBoolean(!lan), lan);
            EXPECT_EQ(interfaces.get("HasEnableNIC").toBoolean(!lan), lan);
            EXPECT_FALSE(interfaces.get("HasEnableWirelessNIC").toBoolean(true));
            EXPECT_FALSE(interfaces.get("HasEnableWiFiDirect").toBoolean(true));
        }
    }
    Value status = airPort->GetWirelessLANStatus();
    EXPECT_EQ(status.get("ReturnCode").toInteger(-1), 0);
    EXPECT_FALSE(status.get("IsWirelessOn").toBoolean(true));
    Value capability = airPort->GetCablelessSetupCapabilityWithHWType(Value("26"), false);
    EXPECT_EQ(capability.get("ReturnCode").toInteger(-1), 0);
    EXPECT_FALSE(capability.get("CanCablelessSetup").toBoolean(true));
    EXPECT_TRUE(airPort->GetCurrentWirelessProperty().isNull());
    EXPECT_EQ(airPort->GetSSIDList(Value()).size(), 0u);
    EXPECT_TRUE(airPort->GetCurrentIPAddressInfo(true).isNull());
    Value error;
    EXPECT_FALSE(airPort->CheckBeforeCablelessSetupWithHWType(Value("26"), &error));
    EXPECT_FALSE(error.get("IsNetworkEnabled").toBoolean(true));
    EXPECT_FALSE(airPort->RunCablelessSetupWithHWType(Value("26")));
    EXPECT_FALSE(airPort->IsCablelessSetupNow());
    EXPECT_EQ(airPort->ErrorLevel(), 2);
    EXPECT_TRUE(airPort->EndCablelessSetup());
    KLSFBundleHelper::CleanupSharedAirPort();
    ::unsetenv(platform::NetworkManagerClient::busVariable);
}

TEST_F(NetworkManagerAirPort, CleanupOfASetupLeftOpenPutsTheComputerBack)
{
    ASSERT_TRUE(m_airPort->RunCablelessSetupWithHWType(Value("26")));
    EXPECT_EQ(currentName(), "NORVO-SETUP-26AB");
    KLSFBundleHelper::CleanupSharedAirPort();
    m_airPort = KLSFBundleHelper::SharedAirPort();
    ASSERT_NE(m_airPort, nullptr);
    expectRestored();
}

} // namespace
