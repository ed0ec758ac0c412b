// The network service's client against python3-dbusmock's NetworkManager template on a private bus.
#include <platform/system/NetworkManagerClient.h>

#include <testing/NetworkManagerMock.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

class NetworkManagerClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto mock = NetworkManagerMock::start();
        ASSERT_TRUE(mock) << mock.error();
        m_mock = std::move(mock.value());
        m_device = m_mock->addWiFiDevice("wlan0", "wlan0", 100);
        m_home = m_mock->addAccessPoint(m_device, "home", "HomeNet", "02:11:22:33:44:01", 2, 5180, 80, NetworkManagerMock::psk);
        m_open = m_mock->addAccessPoint(m_device, "open", "Open", "02:11:22:33:44:02", 1, 2412, 30, 0);
        m_connection = m_mock->addWiFiConnection(m_device, "home", "HomeNet", "home-secret");
        m_active = m_mock->addActiveConnection(m_device, m_connection, m_home, "home");
        m_mock->setAddress(m_device, "192.168.7.9", 20);
        auto client = NetworkManagerClient::connect(m_mock->address());
        ASSERT_TRUE(client) << client.error();
        m_client = std::move(client.value());
    }

    std::unique_ptr<NetworkManagerMock> m_mock;
    std::unique_ptr<NetworkManagerClient> m_client;
    std::string m_device, m_home, m_open, m_connection, m_active;
};

TEST_F(NetworkManagerClientTest, ReadsTheDevicesNetworksConnectionsSecretsAndAddress)
{
    EXPECT_TRUE(m_client->isRunning());
    auto state = m_client->managerState();
    ASSERT_TRUE(state) << state.error();
    EXPECT_TRUE(state->networkingEnabled && state->wirelessEnabled && state->wirelessHardwareEnabled);

    auto devices = m_client->devices();
    ASSERT_TRUE(devices) << devices.error();
    ASSERT_EQ(devices->size(), 1u);
    const auto& device = devices->front();
    EXPECT_EQ(device.path, m_device);
    EXPECT_EQ(device.interface, "wlan0");
    EXPECT_EQ(device.type, NetworkManagerClient::deviceTypeWiFi);
    EXPECT_EQ(device.state, NetworkManagerClient::deviceStateActivated);
    EXPECT_TRUE(device.managed);
    EXPECT_EQ(device.activeConnection, m_active);

    auto points = m_client->accessPoints(m_device);
    ASSERT_TRUE(points) << points.error();
    ASSERT_EQ(points->size(), 2u);
    const auto& home = points->front();
    EXPECT_EQ(std::string(home.ssid.begin(), home.ssid.end()), "HomeNet");
    EXPECT_EQ(home.bssid, "02:11:22:33:44:01");
    EXPECT_EQ(home.frequency, 5180u);
    EXPECT_EQ(home.mode, 2u);
    EXPECT_EQ(home.flags, 1u);
    EXPECT_EQ(home.rsnFlags, NetworkManagerMock::psk);
    EXPECT_EQ(home.strength, 80);
    EXPECT_EQ(points->back().mode, 1u);
    EXPECT_EQ(points->back().flags, 0u);

    auto active = m_client->activeConnection(m_active);
    ASSERT_TRUE(active) << active.error();
    EXPECT_EQ(active->connection, m_connection);
    EXPECT_EQ(active->specificObject, m_home);
    EXPECT_EQ(active->state, NetworkManagerClient::activeStateActivated);

    auto connections = m_client->connections();
    ASSERT_TRUE(connections) << connections.error();
    ASSERT_EQ(connections->size(), 1u);
    EXPECT_EQ(connections->front().id, "HomeNet");
    EXPECT_EQ(std::string(connections->front().ssid.begin(), connections->front().ssid.end()), "HomeNet");
    EXPECT_EQ(connections->front().keyManagement, "wpa-psk");
    auto secrets = m_client->secrets(m_connection, "802-11-wireless-security");
    ASSERT_TRUE(secrets) << secrets.error();
    EXPECT_EQ((*secrets)["psk"], "home-secret");

    auto addresses = m_client->ipv4Addresses(device.ip4Config);
    ASSERT_TRUE(addresses) << addresses.error();
    ASSERT_EQ(addresses->size(), 1u);
    EXPECT_EQ(addresses->front().address, "192.168.7.9");
    EXPECT_EQ(ipv4MaskText(addresses->front().prefix), "255.255.240.0");
}

TEST_F(NetworkManagerClientTest, JoinsRemovesAndActivatesConnections)
{
    auto joined = m_client->addAndActivateWiFi(m_device, m_open, { 'O', 'p', 'e', 'n' }, {}, "setup Open");
    ASSERT_TRUE(joined) << joined.error();
    EXPECT_EQ(m_mock->savedConnections().size(), 2u);
    auto device = m_client->devices().value().front();
    EXPECT_EQ(device.activeConnection, joined->activeConnection);
    EXPECT_EQ(m_client->activeConnection(joined->activeConnection).value().specificObject, m_open);

    ASSERT_TRUE(m_client->deleteConnection(joined->connection));
    EXPECT_EQ(m_mock->savedConnections(), std::vector<sdbus::ObjectPath> { sdbus::ObjectPath(m_connection) });
    auto back = m_client->activate(m_connection, m_device);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(m_client->activeConnection(*back).value().connection, m_connection);

    // What is not there is an error of its own, never a crash or an empty answer taken for one.
    auto missing = m_client->accessPoint("/org/freedesktop/NetworkManager/AccessPoint/none");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code(), NetworkManagerClient::CallFailed);
    EXPECT_FALSE(m_client->deleteConnection("/org/freedesktop/NetworkManager/Settings/none"));
}

TEST_F(NetworkManagerClientTest, AnswersOfAnotherTypeCountAsAbsent)
{
    m_mock->setProperty(m_device, NetworkManagerMock::deviceInterface, "Interface", sdbus::Variant(std::int32_t(7)));
    m_mock->setProperty(m_device, NetworkManagerMock::deviceInterface, "State", sdbus::Variant(std::string("up")));
    m_mock->setProperty(m_home, "org.freedesktop.NetworkManager.AccessPoint", "Ssid", sdbus::Variant(std::string("HomeNet")));
    auto devices = m_client->devices();
    ASSERT_TRUE(devices) << devices.error();
    EXPECT_EQ(devices->front().interface, "");
    EXPECT_EQ(devices->front().state, 0u);
    EXPECT_EQ(devices->front().activeConnection, m_active);
    auto home = m_client->accessPoint(m_home);
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->ssid.empty());
    EXPECT_EQ(home->frequency, 5180u);
}

TEST(NetworkManagerClient, AnUnreachableBusIsRefusedAtOnce)
{
    auto client = NetworkManagerClient::connect("unix:path=/nonexistent/network-bus");
    ASSERT_FALSE(client);
    EXPECT_EQ(client.error().code(), NetworkManagerClient::BusUnavailable);
}

TEST(NetworkManagerClient, MaskTexts)
{
    struct Case {
        std::uint32_t prefix;
        const char* mask;
    } cases[] = { { 0, "0.0.0.0" }, { 1, "128.0.0.0" }, { 8, "255.0.0.0" }, { 20, "255.255.240.0" },
        { 24, "255.255.255.0" }, { 32, "255.255.255.255" }, { 40, "255.255.255.255" } };
    for (const auto& each : cases)
        EXPECT_EQ(ipv4MaskText(each.prefix), each.mask) << each.prefix;
}

} // namespace
} // namespace platform
