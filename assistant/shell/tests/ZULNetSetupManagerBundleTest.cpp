// The assistant's network-setup client over the built network-setup bundle (in a sandbox copy with the
// fake Wi-Fi helper): it becomes the bundle object's delegate, its requests go through transport and its
// immediate question through getNWInfoImmediate.
#include <torvane/ZULNetSetupManager.h>
#include <torvane/ZULNetworkAvailability.h>

#include <testing/netsetup/WispelHost.h>

#include <platform/core/NotificationCenter.h>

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

// The program releases the bundle when it terminates, before static destruction: what the bundle's
// objects joined (the notification centre) is left as it was, and the client goes on without a bundle.
TEST(ZULNetSetupManagerOverTheBundle, ReleasingTheBundleLeavesTheNotificationCentreAsItWas)
{
    platform::ScopedVirtualClock clock;
    auto& center = platform::NotificationCenter::defaultCenter();
    auto before = center.observerCount();
    auto client = ZULNetSetupManager::initWithBundlePath(wispel_host::sandboxBundlePath());
    ASSERT_TRUE(client->wispel());
    // A USB setup, as the run that crashed at its end made: its controller joins the centre.
    ASSERT_EQ(client->transport(Value::dictionary({ { "ConnectionType", "1" }, { "ReplyDelayTime", "2.0" } })), 0);
    EXPECT_GT(center.observerCount(), before);

    client->releaseBundle();
    EXPECT_FALSE(client->wispel());
    EXPECT_EQ(center.observerCount(), before);
    EXPECT_EQ(client->transport(Value::dictionary({ { "ConnectionType", "10003" } })), -1) << "requests are dropped";
    EXPECT_FALSE(client->getCurrentNWInfo());
    client->releaseBundle();
    platform::RunLoop::current().runUntilIdle();
}

} // namespace
