// The built network-setup bundle as the assistant sees it: loaded by path, driven through its entry
// points, answering on the main run loop of the virtual clock.
#include "PrivateNetwork.h"
#include <testing/netsetup/WispelHost.h>

#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <gtest/gtest.h>

#include <thread>

using platform::Value;
using namespace wispel_host;

namespace {

Value request(std::initializer_list<std::pair<const std::string, Value>> entries) { return Value::dictionary(entries); }

// The bundle's workers run on real threads while time moves only when a test moves it. The helpers
// below therefore wait for events by yielding, and advance the clock separately.
class WispelBundleHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host's thread runs the main run loop, as the assistant's does.
        platform::RunLoop::setMain(platform::RunLoop::current());
        script = fakeWiFiScript();
        ASSERT_NE(script, nullptr);
        // The current network is set before the host is made, so the bundle finds it from its
        // first question on; the tests read "home" back.
        script->SetCurrentNetwork(network("home"));
        host = Host::make(m_clock.clock());
        ASSERT_TRUE(host->wispel);
    }
    void TearDown() override
    {
        // The host is still null when SetUp stopped at the missing script. Otherwise the principal
        // object goes first, while the clock and the host it answers to still exist.
        if (host)
            host->wispel.reset();
    }
    // Waits (bounded, for the event itself) until the fake helper has been asked for `count` scans.
    void awaitScans(std::size_t count)
    {
        // The bound counts yields, not seconds, because the virtual clock stands still here.
        for (int spin = 0; spin < 2'000'000; ++spin) {
            std::size_t scans = 0;
            Value log = script->Log();
            // The log is counted from its start, so `count` is the total of scans since the script
            // began, not the number since the last call.
            for (std::size_t i = 0; i < log.size(); ++i)
                scans += log.at(i).get("Call").toString() == "GetSSIDList";
            if (scans >= count)
                return;
            std::this_thread::yield();
        }
        // FAIL returns from this helper only, and the calling test goes on with its next line.
        FAIL() << "the list worker never scanned " << count << " times";
    }

    // Moves the clock on 10 ms at a time until `count` replies came; false when they do not.
    bool awaitReplies(std::size_t count, double seconds)
    {
        // The limit is in seconds of the virtual clock, so 10 means about a thousand steps. Each
        // step first runs what the workers handed to the run loop, then moves the clock so that
        // delayed replies fall due.
        for (double waited = 0; waited < seconds && host->replies.size() < count; waited += 0.01) {
            platform::RunLoop::current().pumpOnce(platform::RunLoop::WaitMode::PollForEvents);
            host->advance(0.01);
            std::this_thread::yield();
        }
        return host->replies.size() >= count;
    }

    // Once the worker waits for its next cycle, what it handed over is taken and delivered.
    void settle()
    {
        // The order matters: once the worker sleeps on the clock, its result is already on the run
        // loop; running the loop takes it, and the last hundredth of a second lets the delayed
        // reply out. That hundredth also counts towards the worker's next cycle.
        m_clock->awaitWaiters(1);
        platform::RunLoop::current().runUntilIdle();
        host->advance(0.01);
    }

    // Declared before the host so that it is destroyed after it, since the host runs on this
    // clock.
    platform::ScopedVirtualClock m_clock;
    KLSFFakeScript* script = nullptr;
    std::shared_ptr<Host> host;
};

TEST_F(WispelBundleHost, InitializeIsAnsweredAHundredthOfASecondAfterTransport)
{
    ASSERT_EQ(host->wispel->transport(request({ { "ConnectionType", "10000" } })), 0);
    host->advance(0.005);
    EXPECT_TRUE(host->replies.empty());
    host->advance(0.005);
    // A key is ConnectionType/TaskID/TaskState/TaskResult, so this is the answer to type 10000
    // from task 1 in state 1 with result 0.
    ASSERT_EQ(host->keys(), std::vector<std::string>({ "10000/1/1/0" }));
    EXPECT_NEAR(host->replies[0].at, 0.01, 1e-9);
}

TEST_F(WispelBundleHost, NetworkInformationComesHalfASecondLaterThenAtTheIntervalUntilStopped)
{
    ASSERT_EQ(host->wispel->transport(request({ { "ConnectionType", "10003" }, { "NWInfoIntervalSec", "30" } })), 0);
    host->advance(0.5);
    EXPECT_TRUE(host->replies.empty());
    // The half second of the task and the hundredth of the reply add up to 0.51 s, so nothing may
    // come at 0.5 s. The next reply follows 30 s after this one, at 30.51 s.
    host->advance(0.01);
    ASSERT_EQ(host->keys(), std::vector<std::string>({ "10003/200/2/0" }));
    Value info = host->replies[0].message.get("KLSF");
    EXPECT_TRUE(info.get("IsPCSupport5GHz").isBoolean());
    EXPECT_EQ(info.get("GetWirelessSSIDInfo").get("SSID").toString(), "home");
    // The page learns which network the computer is on, but its password must not travel with the
    // reply.
    EXPECT_FALSE(info.get("GetWirelessSSIDInfo").contains("Password"));
    EXPECT_TRUE(info.contains("GetVersion"));
    EXPECT_TRUE(info.contains("GetNICAvailability"));
    host->advance(30);
    EXPECT_EQ(host->replies.size(), 2u);
    EXPECT_NEAR(host->replies[1].at, 30.51, 1e-6);

    Value stop = request({ { "ConnectionType", "10003" }, { "TaskID", "200" }, { "TaskState", "1" }, { "RefconForApp", 42 } });
    host->wispel->messageFromApp(stop);
    // The second stop must add nothing. Had polling gone on, the 100 s that follow would have
    // brought three more replies, at 60.51, 90.51 and 120.51 s.
    host->wispel->messageFromApp(stop);
    host->advance(100);
    ASSERT_EQ(host->keys().size(), 3u);
    EXPECT_EQ(host->keys()[2], "10003/200/1/0");
    EXPECT_EQ(host->replies[2].message.get("RefconForApp").toInteger(), 42);
}

TEST_F(WispelBundleHost, ImmediateNetworkInformation)
{
    Value info = host->wispel->getNWInfoImmediate(request({ { "ConnectionType", "10003" } }));
    ASSERT_TRUE(info.isDictionary());
    EXPECT_EQ(info.get("GetWirelessSSIDInfo").get("SSID").toString(), "home");
    EXPECT_EQ(host->wispel->GetWirelessSSIDInfo(false).get("SSID").toString(), "home");
    EXPECT_TRUE(host->wispel->GetKeychainPassword("").isNull());
}

TEST_F(WispelBundleHost, HostileRequestsAreRefusedWithoutReplyOrCrash)
{
    // The rows go from values that are no dictionary, through a type that is missing, not text, a
    // megabyte long or unknown, to types used elsewhere in these tests whose other options cannot
    // be read.
    const Value cases[] = {
        Value(),
        Value("10000"),
        request({}),
        request({ { "ConnectionType", Value::dictionary() } }),
        request({ { "ConnectionType", std::string(1 << 20, '1') } }),
        request({ { "ConnectionType", "-1" } }),
        request({ { "ConnectionType", "10009" } }),
        request({ { "ConnectionType", "3" }, { "ReplyDelayTime", "nan" }, { "UI", "zz" } }),
        request({ { "ConnectionType", "10002" }, { "UI", "-1" } }),
        request({ { "ConnectionType", "10004" }, { "ReplyDelayTime", "1e308" } }),
    };
    for (const auto& given : cases) {
        SCOPED_TRACE(given.describe().substr(0, 200));
        EXPECT_EQ(host->wispel->transport(given), -1);
        host->wispel->messageFromApp(given);
    }
    // The minute gives a task started by mistake time to show itself: the first answers of types
    // 10000 and 10003 come after 0.01 s and 0.51 s.
    host->advance(60);
    EXPECT_TRUE(host->replies.empty());
}

TEST_F(WispelBundleHost, SSIDListAgesNetworksOutAndEndsWithTheReference)
{
    Value both = Value::array({ Value::dictionary({ { "SSID", "home" }, { "Is5GHz", false } }),
        Value::dictionary({ { "SSID", "home" }, { "Is5GHz", true } }), Value::dictionary({ { "SSID", "cafe" }, { "Is5GHz", false } }) });
    Value later = Value::array({ Value::dictionary({ { "SSID", "home" }, { "Is5GHz", false } }),
        Value::dictionary({ { "SSID", "home" }, { "Is5GHz", true } }) });
    // The first scan sees three networks; the test counts on the second list, without "cafe", for
    // the ten scans after it.
    script->SetScanLists(Value::array({ both, later }));
    ASSERT_EQ(host->wispel->transport(request({ { "ConnectionType", "10008" }, { "Repeat", "1" } })), 0);
    // Every start request is refused while the worker runs.
    EXPECT_EQ(host->wispel->transport(request({ { "ConnectionType", "10000" } })), -1);
    awaitScans(1);
    settle();
    ASSERT_EQ(host->keys(), std::vector<std::string>({ "10008/206/2/0" }));
    EXPECT_EQ(host->replies[0].message.get("SSIDList").size(), 3u);

    // Seen again and again, nothing is sent; "cafe" goes in the first cycle more than 30 s after its scan:
    // the cycles here come 3.01 s apart, so the tenth, at 30.1 s.
    for (std::size_t cycle = 1; cycle <= 10; ++cycle) {
        host->advance(3);
        // The new scan is awaited before settling, so that the sleep settle() waits for is the one
        // after this scan and not the one before it.
        awaitScans(cycle + 1);
        settle();
        SCOPED_TRACE(cycle);
        EXPECT_EQ(host->replies.size(), cycle < 10 ? 1u : 2u);
    }
    ASSERT_EQ(host->replies.size(), 2u);
    Value list = host->replies[1].message.get("SSIDList");
    ASSERT_EQ(list.size(), 2u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list.at(i).get("SSID").toString(), "home");
        // The time stamp used for ageing belongs to the merged list and must not reach the page.
        EXPECT_FALSE(list.at(i).contains("kWispelPrivate_SSIDList_TimeStamp"));
    }

    host->wispel->messageFromApp(
        request({ { "ConnectionType", "10008" }, { "TaskID", "206" }, { "TaskState", "1" }, { "RefconForApp", 5 } }));
    // The worker ends its cycle and hands the end over.
    for (int spin = 0; spin < 2'000'000 && host->replies.size() < 3; ++spin) {
        // The worker notices the stop on its own thread, so the loop keeps both the run loop and
        // the clock moving until the end reply arrives.
        platform::RunLoop::current().pumpOnce(platform::RunLoop::WaitMode::PollForEvents);
        host->advance(0.01);
        std::this_thread::yield();
    }
    ASSERT_EQ(host->keys().size(), 3u);
    EXPECT_EQ(host->keys()[2], "10008/206/1/0");
    EXPECT_EQ(host->replies[2].message.get("RefconForApp").toInteger(), 5);
    // With the end delivered, the bundle takes start requests again.
    EXPECT_EQ(host->wispel->transport(request({ { "ConnectionType", "10000" } })), 0);
}

TEST_F(WispelBundleHost, SSIDListCancelEndsSilently)
{
    script->SetScanLists(Value::array({ Value::array({ Value::dictionary({ { "SSID", "home" }, { "Is5GHz", false } }) }) }));
    ASSERT_EQ(host->wispel->transport(request({ { "ConnectionType", "10008" }, { "Repeat", "1" } })), 0);
    awaitScans(1);
    // TaskState 6 cancels where 1 stops: no end reply follows, and the next start is accepted at
    // once, before the clock moves.
    host->wispel->messageFromApp(request({ { "ConnectionType", "10008" }, { "TaskID", "206" }, { "TaskState", "6" } }));
    EXPECT_EQ(host->wispel->transport(request({ { "ConnectionType", "10000" } })), 0);
    host->advance(10);
    // Only the end reply is ruled out here, because the scan made before the cancel may already
    // have been handed over as a list.
    for (const auto& key : host->keys())
        EXPECT_NE(key, "10008/206/1/0");
    EXPECT_EQ(host->keys().back(), "10000/1/1/0");
}

TEST_F(WispelBundleHost, OneShotSSIDListIsOneFinalReply)
{
    script->SetScanLists(Value::array({ Value::array({ Value::dictionary({ { "SSID", "home" }, { "Is5GHz", false } }) }) }));
    ASSERT_EQ(host->wispel->transport(request({ { "ConnectionType", "10008" } })), 0);
    for (int spin = 0; spin < 2'000'000 && host->replies.empty(); ++spin) {
        host->advance(0.01);
        std::this_thread::yield();
    }
    // Without "Repeat" the list comes in the final reply, TaskID 100, and not as the running
    // task's 206.
    ASSERT_EQ(host->keys(), std::vector<std::string>({ "10008/100/2/0" }));
    EXPECT_EQ(host->replies[0].message.get("SSIDList").size(), 1u);
}

TEST_F(WispelBundleHost, ScannerSettingsTaskRunsTheLauncherOfTheBuiltBundle)
{
    // No scanner program stands under this system root: the task ends with its failure code after
    // the launcher's pause.
    platform::testing::TempFolder systemRoot;
    // Declared after the folder, so the system root is put back before the folder is removed.
    // Until then system paths resolve inside the empty folder, including the one checked at the
    // end.
    platform::ScopedSystemRoot scoped(systemRoot.path());
    ASSERT_EQ(host->wispel->transport(
                  request({ { "ConnectionType", "10004" }, { "ModelName", "Norvo X1" }, { "MACAddress", "00:11:22:33:44:55" } })),
        0);
    ASSERT_TRUE(awaitReplies(2, 10));
    EXPECT_EQ(host->keys(), std::vector<std::string>({ "10004/205/2/0", "10004/100/2/-3000" }));
    // The gap is measured between the two replies on the virtual clock, so the launcher's pause
    // costs no real waiting.
    EXPECT_GE(host->replies[1].at - host->replies[0].at, 3.1);
    EXPECT_FALSE(std::filesystem::exists(platform::SystemRoot::resolve("/private/tmp/norvotempTG.plist")));
}

TEST_F(WispelBundleHost, WiredSetupRunsThroughThePagesOfTheBuiltBundle)
{
    // In the program's own network the search finds no printer and the setup ends at its time-out.
    if (!g_privateNetwork)
        GTEST_SKIP() << "no network namespace of its own";
    ASSERT_EQ(host->wispel->transport(request({ { "ConnectionType", "3" }, { "ProductType", "0" } })), 0);
    // The limit lies well above the 60 s time-out, so a run that ends late still shows its code.
    ASSERT_TRUE(awaitReplies(1, 300));
    EXPECT_EQ(host->keys(), std::vector<std::string>({ "3/100/2/-3001" }));
    EXPECT_GE(host->replies[0].at, 60.0);
}

} // namespace
