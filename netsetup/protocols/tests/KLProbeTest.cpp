// The probe module over configuration-protocol paths on the scripted stream, on the virtual clock:
// its sends and waits, merged and posted answers, its condition and its threads.
#include "KLPCTestSupport.h"

#include <netsetup/modules/CKLCallbackInfo.h>
#include <netsetup/modules/CKLMargeConditionList.h>
#include <netsetup/modules/CKLTargetList.h>
#include <netsetup/modules/IKLFunctionListener.h>
#include <netsetup/protocols/CKLProbe.h>

#include <future>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const char* kDefinitions = R"(<KLPC>
  <PacketList name="Probe"><Function deviceType="00" function="0010" packetType="Q"/></PacketList>
  <PacketFormat deviceType="00" function="0010">
    <RecvDataFormat><Field name="MACAddress" type="MACAddress" propertyPath="MAC"/></RecvDataFormat></PacketFormat>
</KLPC>)";

std::string mapping(const std::string& probeConsts, const std::string& pathConsts = "")
{
    return R"(<Instance name="Probe" module="KLMDProbe" method="Probe">)" + probeConsts +
           R"(<Instance name="A" module="KLMDKLPC" method="Send" methodRecv="Recv">)" + pathConsts +
           R"(<Instance name="Stream" module="TestStream"/></Instance>
             <Instance name="B" module="KLMDKLPC" method="Send" methodRecv="Recv">)" + pathConsts +
           R"(<Instance name="Stream" module="OtherStream"/></Instance></Instance>)";
}

struct Listener : IKLFunctionListener {
    void OnProbe(CKLCMApi*, CKLModuleInstance*, CKLTarget* target, CKLCallbackInfo* info) override
    {
        // A later answer may merge into this target meanwhile; merges hold the target's lock.
        CKLTargetLock hold(target);
        CKLProperty* mac = target->GetRootProperty()->PathToProperty("MAC", false);
        devices.push_back(mac ? static_cast<const char*>(mac->ToString("")) : "-");
        merged.push_back(info->IsMarge());
        paths.push_back(static_cast<const char*>(info->GetInstanceName()));
    }
    std::vector<std::string> devices;
    std::vector<bool> merged;
    std::vector<std::string> paths;
};

Bytes answer(unsigned char last) { return reply('q', 0x10, 0, {0x00, 0x26, 0xAB, 0x01, 0x02, last}); }

} // namespace

TEST(KLProbe, SendsOncePlusTheRetryCountAndNeverWaitsPastTheNextSend)
{
    platform::ScopedVirtualClock clock;
    ProtocolFramework framework(kDefinitions,
                                mapping(R"(<Const name="Probe_RetryCount" value="2"/><Const name="Probe_RetryInterval" value="3000"/>)") +
                                    R"(<Const name="Probe_Interval" value="2000"/>)");
    framework.script.waitOnClock = true;
    framework.other.waitOnClock = true;
    Listener listener;
    auto start = clock->now();
    CKLModuleInstance* probe = framework.api.Probe(&listener, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(probe, nullptr);
    driveUntil(clock, [&] { return clock->now() - start >= 7000ms; }, 50ms, 2);
    // The waits while both threads kept time; the clock moves more freely while the probe goes.
    std::vector<int> timeouts;
    {
        std::lock_guard<std::mutex> hold(framework.script.lock);
        timeouts = framework.script.timeouts;
    }
    destroyDriving(clock, probe);
    {
        // The threads have ended with the probe.
        ASSERT_EQ(framework.script.writtenAt.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            auto at = framework.script.writtenAt[static_cast<size_t>(i)] - start;
            EXPECT_GE(at, std::chrono::milliseconds(3000 * i));
            EXPECT_LE(at, std::chrono::milliseconds(3000 * i + 250));
        }
        // Between the sends no wait reaches past the next send, nor past the interval; after the
        // last send every wait is the interval.
        for (int timeout : timeouts)
            EXPECT_LE(timeout, 2000);
        EXPECT_EQ(timeouts.back(), 2000);
    }
    EXPECT_EQ(framework.other.written.size(), 3u);
}

TEST(KLProbe, AnswersMergeIntoTheListAndArePostedPerPath)
{
    platform::ScopedVirtualClock clock;
    ProtocolFramework framework(kDefinitions, mapping(""));
    framework.api.GetMargeConditionList()->Add()->SetPropertyPath("MAC");
    framework.script.replies = {answer(3), answer(3)};
    framework.other.replies = {answer(4)};
    framework.script.waitOnClock = true;
    framework.other.waitOnClock = true;
    CKLTargetList* list = framework.api.CreateTargetList();
    Listener listener;
    CKLModuleInstance* probe = framework.api.Probe(&listener, list, nullptr, nullptr, nullptr);
    ASSERT_NE(probe, nullptr);
    driveUntil(clock, [&] {
        framework.dispatchAll();
        return listener.devices.size() >= 3;
    }, 50ms);
    destroyDriving(clock, probe);
    EXPECT_EQ(list->GetCount(), 2);
    std::vector<std::string> ofA;
    std::vector<bool> mergedA;
    for (size_t i = 0; i < listener.devices.size(); ++i) {
        if (listener.paths[i] == "Probe.A") {
            ofA.push_back(listener.devices[i]);
            mergedA.push_back(listener.merged[i]);
        } else {
            EXPECT_EQ(listener.paths[i], "Probe.B");
            EXPECT_EQ(listener.devices[i], "0026AB010204");
        }
    }
    EXPECT_EQ(ofA, (std::vector<std::string>{"0026AB010203", "0026AB010203"}));
    EXPECT_EQ(mergedA, (std::vector<bool>{false, true}));
    list->Destroy();
}

TEST(KLProbe, AMissingConditionScriptDiscardsEveryAnswer)
{
    platform::ScopedVirtualClock clock;
    ProtocolFramework framework(kDefinitions, mapping("", R"(<Const name="condition" value="NoSuchScript"/>)"));
    framework.script.replies = {answer(3)};
    framework.script.waitOnClock = true;
    framework.other.waitOnClock = true;
    CKLTargetList* list = framework.api.CreateTargetList();
    Listener listener;
    CKLModuleInstance* probe = framework.api.Probe(&listener, list, nullptr, nullptr, nullptr);
    auto start = clock->now();
    driveUntil(clock, [&] { return clock->now() - start >= 500ms; }, 50ms, 2);
    destroyDriving(clock, probe);
    framework.dispatchAll();
    EXPECT_TRUE(listener.devices.empty());
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_TRUE(framework.script.replies.empty());
    list->Destroy();
}

TEST(KLProbe, OneThreadPerPathStoppedTogetherAndOnlyTheExactMethod)
{
    platform::ScopedVirtualClock clock;
    ProtocolFramework framework(kDefinitions, mapping(""));
    framework.script.waitOnClock = true;
    framework.other.waitOnClock = true;
    Chain chain(framework, "Probe");
    auto* probe = dynamic_cast<CKLProbe*>(chain->GetInstanceIF());
    ASSERT_NE(probe, nullptr);
    chain->GetParams()->SetMethodName("probe");
    EXPECT_TRUE(raises<EKLUnsupportedException>([&] { chain->CallMethod(); }));
    EXPECT_EQ(probe->GetThreadCount(), 0);
    chain->GetParams()->SetMethodName("Probe");
    chain->GetParams()->GetParam("packetListName", true)->Set(CKLString("Probe"));
    chain->CallMethod();
    EXPECT_EQ(probe->GetThreadCount(), 2);
    // The framework stops the paths first, so each thread ends at its next request to its path.
    auto stopping = std::async(std::launch::async, [&] { chain->Stop(); });
    driveUntil(clock, [&] { return stopping.wait_for(0s) == std::future_status::ready; }, 50ms);
    EXPECT_EQ(probe->GetThreadCount(), 0);
    probe->Stop(chain.get(), chain->GetParams());
    EXPECT_EQ(probe->GetThreadCount(), 0);
}
