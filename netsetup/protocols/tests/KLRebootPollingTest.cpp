// The reboot-polling module over configuration-protocol paths on the scripted streams, on the
// virtual clock: the time-out list, synchronous and asynchronous polls, the overall limit and stop.
#include "KLPCTestSupport.h"

#include <netsetup/modules/CKLCallbackInfo.h>
#include <netsetup/modules/IKLFunctionListener.h>
#include <netsetup/protocols/CKLRebootPolling.h>

#include <gtest/gtest.h>

#include <future>

namespace {

using namespace std::chrono_literals;

const char* kDefinitions = R"(<KLPC>
  <PacketList name="Poll"><Function deviceType="00" function="0010" packetType="Q"/></PacketList>
  <PacketFormat deviceType="00" function="0010">
    <RecvDataFormat><Field name="v" type="Byte" propertyPath="V"/></RecvDataFormat></PacketFormat>
</KLPC>)";

const char* kMapping = R"(<Instance name="Poll" module="KLMDRebootPolling" method="RebootPolling">
    <Instance name="Wired" module="KLMDKLPC" method="Send" methodRecv="Recv"><Instance name="Stream" module="TestStream"/></Instance>
    <Instance name="Wireless" module="KLMDKLPC" method="Send" methodRecv="Recv"><Instance name="Stream" module="OtherStream"/></Instance>
  </Instance>)";

struct Listener : IKLFunctionListener {
    void OnProbe(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo*) override {}
    void OnDone(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo* info) override
    {
        done.push_back(static_cast<const char*>(info->GetInstanceName()));
    }
    std::vector<std::string> done;
};

struct KLRebootPollingTest : ::testing::Test {
    KLRebootPollingTest()
    {
        framework.script.clock = &clock.clock();
        framework.other.clock = &clock.clock();
    }
    CKLModuleParamCollection params(const char* timeoutList, int maxTimeout)
    {
        CKLModuleParamCollection p;
        p.GetParam("timeoutList", true)->Set(CKLString(timeoutList));
        p.GetParam("maxTimeout", true)->Set(maxTimeout);
        return p;
    }
    // Polls without a listener; the name of the path that answered, or the exception's class.
    std::string poll(CKLModuleParamCollection& p)
    {
        try {
            framework.target->ExecFunction("Poll", "Poll", nullptr, nullptr, nullptr, &p, nullptr, nullptr);
            return static_cast<const char*>(p.GetReturn().ToString(""));
        } catch (EKLException* e) {
            std::string name = static_cast<const char*>(e->GetClassName());
            e->Destroy();
            return name;
        }
    }
    platform::ScopedVirtualClock clock;
    ProtocolFramework framework{kDefinitions, kMapping};
};

} // namespace

TEST_F(KLRebootPollingTest, TimeoutListChoosesByTheTimeSpent)
{
    Chain chain(framework, "Poll");
    auto* polling = dynamic_cast<CKLRebootPolling*>(chain->GetInstanceIF());
    ASSERT_NE(polling, nullptr);
    struct Case {
        const char* list;
        int maxTimeout;
        int total;
        int cycle;
    } cases[] = {
        {nullptr, 300000, 999999, 10},
        {"5000,100|bad||20000,x|-1,1000|", 300000, 0, 100},
        {"5000,100|bad||20000,x|-1,1000|", 300000, 5000, 0},
        {"5000,100|bad||20000,x|-1,1000|", 300000, 20000, 1000},
        {"5000,100", 300000, 6000, 10000},
        {"5000,100", 4000, 6000, 4000},
        {"-1,500000", 300000, 0, 300000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list ? c.list : "default");
        CKLModuleParamCollection p;
        if (c.list)
            p.GetParam("timeoutList", true)->Set(CKLString(c.list));
        p.GetParam("maxTimeout", true)->Set(c.maxTimeout);
        polling->getParams(chain.get(), &p);
        EXPECT_EQ(polling->GetCycleTimeout(c.total), c.cycle);
    }
    // The parameter wins over the constant; one that is not a number keeps the constant's value.
    framework.api.SetConst("maxTimeout", "1234", nullptr, "Poll");
    CKLModuleParamCollection p;
    p.SetModuleController(&framework.controller);
    polling->getParams(chain.get(), &p);
    EXPECT_EQ(polling->GetMaxTimeout(), 1234);
    p.GetParam("maxTimeout", true)->Set(CKLString("soon"));
    polling->getParams(chain.get(), &p);
    EXPECT_EQ(polling->GetMaxTimeout(), 1234);
    p.GetParam("maxTimeout", true)->Set(99);
    polling->getParams(chain.get(), &p);
    EXPECT_EQ(polling->GetMaxTimeout(), 99);
}

TEST_F(KLRebootPollingTest, SynchronousPollReturnsThePathThatAnswered)
{
    // The wired path stays silent; the wireless one sends strangers' packets for a while, then answers.
    framework.script.lap = 50ms;
    framework.other.lap = 50ms;
    for (int i = 0; i < 5; ++i)
        framework.other.replies.push_back(reply('z', 0x10, 0, {}));
    framework.other.replies.push_back(reply('q', 0x10, 0, {9}));
    framework.other.holdRepliesUntilWriteOf = &framework.script;
    auto p = params("-1,40", 300000);
    EXPECT_EQ(poll(p), "Poll.Wireless");
    EXPECT_EQ(framework.at("V")->ToByte(0), 9);
    EXPECT_GE(framework.script.written.size(), 1u);
}

TEST_F(KLRebootPollingTest, NoAnswerWithinTheLimitTimesOut)
{
    framework.script.lap = 50ms;
    framework.other.lap = 50ms;
    auto p = params("-1,40", 1000);
    auto before = clock->now();
    // The reads move the clock; the caller's own wait may begin a little later than the threads.
    auto polling = std::async(std::launch::async, [&] { return poll(p); });
    driveUntil(clock, [&] { return polling.wait_for(0s) == std::future_status::ready; }, 10ms);
    EXPECT_EQ(polling.get(), "EKLTimeoutException");
    EXPECT_GE(clock->now() - before, 1000ms);
    EXPECT_LT(clock->now() - before, 3000ms);
}

TEST_F(KLRebootPollingTest, AsynchronousPollReportsDoneThroughTheQueue)
{
    framework.script.waitOnClock = true;
    framework.other.replies.push_back(reply('q', 0x10, 0, {4}));
    Listener listener;
    auto p = params("-1,100", 300000);
    CKLModuleInstance* root =
        framework.target->ExecFunction("Poll", "Poll", &listener, nullptr, nullptr, &p, nullptr, nullptr);
    ASSERT_NE(root, nullptr);
    driveUntil(clock, [&] {
        framework.dispatchAll();
        return !listener.done.empty();
    }, 50ms);
    destroyDriving(clock, root);
    EXPECT_EQ(listener.done, std::vector<std::string>{"Poll.Wireless"});
}

TEST_F(KLRebootPollingTest, StopEndsASynchronousPoll)
{
    framework.script.waitOnClock = true;
    framework.other.waitOnClock = true;
    CKLModuleParamCollection p = params("-1,100", 300000);
    p.GetParam("packetListName", true)->Set(CKLString("Poll"));
    Chain chain(framework, "Poll", &p);
    chain->GetParams()->SetMethodName("RebootPolling");
    auto polling = std::async(std::launch::async, [&] {
        return raises<EKLStopFunctionException>([&] { chain->CallMethod(); });
    });
    // Both poll threads have sent and wait for their replies.
    auto sent = [](StreamScript& script) {
        std::lock_guard<std::mutex> hold(script.lock);
        return !script.written.empty();
    };
    while (!sent(framework.script) || !sent(framework.other))
        std::this_thread::yield();
    // The stop is taken before the clock moves: moved first, the poll could reach its own limit before
    // a late-scheduled stop.
    chain->Stop();
    driveUntil(clock, [&] { return polling.wait_for(0s) == std::future_status::ready; }, 50ms);
    EXPECT_TRUE(polling.get());
}

TEST_F(KLRebootPollingTest, OnlyTheExactMethodRuns)
{
    Chain chain(framework, "Poll");
    chain->GetParams()->SetMethodName("rebootpolling");
    EXPECT_TRUE(raises<EKLUnsupportedException>([&] { chain->CallMethod(); }));
    // A stop before any poll does nothing.
    chain->Stop();
}

TEST(KLRebootPolling, APathWaitingForAnotherLetsThatOnesAnswerStandForBoth)
{
    platform::ScopedVirtualClock clock;
    // "Wireless" waits for "Wired": when both answer, only the wired path is reported.
    ProtocolFramework framework(kDefinitions, R"(<Instance name="Poll" module="KLMDRebootPolling" method="RebootPolling">
        <Instance name="Wired" module="KLMDKLPC" method="Send" methodRecv="Recv"><Instance name="Stream" module="TestStream"/></Instance>
        <Instance name="Wireless" module="KLMDKLPC" method="Send" methodRecv="Recv">
          <Const name="waitInstance" value="Wired"/><Instance name="Stream" module="OtherStream"/></Instance>
      </Instance>)");
    framework.script.replies = {reply('q', 0x10, 0, {1})};
    framework.other.replies = {reply('q', 0x10, 0, {2})};
    Listener listener;
    CKLModuleParamCollection p;
    p.GetParam("timeoutList", true)->Set(CKLString("-1,100"));
    CKLModuleInstance* root =
        framework.target->ExecFunction("Poll", "Poll", &listener, nullptr, nullptr, &p, nullptr, nullptr);
    ASSERT_NE(root, nullptr);
    // Time moves only while both paths wait on the clock: a wired path still busy on a loaded machine
    // must not let the wireless path's wait for it run out.
    driveUntil(clock, [&] {
        framework.dispatchAll();
        std::lock_guard<std::mutex> hold(framework.other.lock);
        return !listener.done.empty() && framework.other.replies.empty();
    }, 50ms, 2);
    destroyDriving(clock, root);
    framework.dispatchAll();
    EXPECT_EQ(listener.done, std::vector<std::string>{"Poll.Wired"});
}
