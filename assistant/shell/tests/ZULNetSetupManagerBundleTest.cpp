// The assistant's network-setup client over the built network-setup bundle (in a sandbox copy with the
// fake Wi-Fi helper): it becomes the bundle object's delegate, its requests go through transport and its
// immediate question through getNWInfoImmediate.
#include <torvane/ZULNetSetupManager.h>
#include <torvane/ZULNetworkAvailability.h>

#include <WispelHost.h>

#include <gtest/gtest.h>

namespace {

using platform::Value;

class NetworkListener : public ZULNetSetupManagerDelegate {
public:
    void networkInfoDidReceived(const ZULNetworkAvailability&) override { ++received; }
    int received = 0;
};

TEST(ZULNetSetupManagerOverTheBundle, ReadsTheNetworkInformationImmediatelyAndByRequest)
{
    platform::ScopedVirtualClock clock;
    KLSFFakeScript* script = wispel_host::fakeWiFiScript();
    ASSERT_NE(script, nullptr);
    script->SetCurrentNetwork(wispel_host::network("home"));

    auto client = ZULNetSetupManager::initWithBundlePath(wispel_host::sandboxBundlePath());
    ASSERT_TRUE(client->wispel());
    auto listener = std::make_shared<NetworkListener>();
    client->setDelegate(listener);

    auto info = client->getCurrentNWInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->get("GetWirelessSSIDInfo").get("SSID").toString(), "home");
    EXPECT_EQ(client->getCurrentSSIDName(), std::optional<std::string>("home"));

    EXPECT_EQ(client->transport(Value::dictionary({ { "ConnectionType", "10000" } })), 0);
    client->requestNetworkInfo();
    clock->advance(std::chrono::milliseconds(510));
    platform::RunLoop::current().runUntilIdle();
    EXPECT_EQ(listener->received, 1);
    client->stopNetworkInfo();
}

} // namespace
