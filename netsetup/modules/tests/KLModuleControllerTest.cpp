// Start-up and shut-down of the framework, instance chains and the callback queue.
#include <testing/netsetup/EngineTestSupport.h>
#include "RecordingModule.h"

#include <netsetup/modules/CKLCMApiConfig.h>
#include <netsetup/modules/CKLTarget.h>

#include <platform/core/Clock.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

namespace {

const char* kChain = R"(<Instance name="Probe" module="KLMDProbe"><Instance name="Sock" module="KLMDSock"/></Instance>)";

int countOf(const std::vector<std::string>& log, const std::string& entry)
{
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

} // namespace

TEST(KLModuleController, FailedInitializeLeavesItUninitialisedAndARetryWorks)
{
    DefinitionFolder files{{{"ModuleMapping.xml", "<ModuleMapping><Instance name="}}};
    CKLCMApiConfig config;
    files.Configure(config);
    config.SetModuleLibraries(&registerRecordingSock);
    CKLCMApi api;
    CKLModuleController& controller = *api.getModuleController();
    bool failed = false;
    try {
        api.Initialize(&config, nullptr);
    } catch (EKLException* e) {
        e->Destroy();
        failed = true;
    }
    EXPECT_TRUE(failed);
    EXPECT_FALSE(controller.IsInitialized());

    files.Write("ModuleMapping.xml", R"(<ModuleMapping><Instance name="Device" module="KLMDSock"/></ModuleMapping>)");
    api.Initialize(&config, nullptr);
    EXPECT_TRUE(controller.IsInitialized());
    EXPECT_NE(controller.getModInstanceInfo("Device"), nullptr);
    api.Terminate();
    EXPECT_FALSE(controller.IsInitialized());
    EXPECT_EQ(controller.getModule("KLMDSock"), nullptr);
}

TEST(KLModuleController, DeleteModuleInstanceDropsTheChainsRecordsQueuedAndPostedWhileItGoes)
{
    Framework f(kChain);
    CKLModuleInstance* root = f.controller.CreateModuleInstance(nullptr, "Probe", nullptr);
    ASSERT_NE(root, nullptr);
    CKLModuleInstance* sub = root->GetFirstSubInstance();
    // A module thread still posting while its instance is stopped, as itself and for the chain.
    f.sock->onStop = [&](CKLModuleInstance* instance, CKLModuleParamCollection*) {
        f.controller.PostCallbackDone(instance, root->GetParams(), nullptr);
        f.controller.PostCallbackUser(instance, nullptr, nullptr, 0, nullptr, nullptr);
        // No instance named, but the chain's parameters make the record point at the root.
        f.controller.PostCallbackProgress(nullptr, root->GetParams(), nullptr, "EVENT", 1);
    };
    f.controller.PostCallbackDone(root, root->GetParams(), nullptr);
    f.controller.PostCallbackDone(sub, root->GetParams(), nullptr);
    f.controller.PostCallbackUser(sub, nullptr, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(f.controller.GetQueuedCallbackCount(), 3);
    root->Destroy();
    EXPECT_EQ(f.controller.GetQueuedCallbackCount(), 0);
    EXPECT_EQ(countOf(f.log, "stop Probe.Sock"), 1);
    EXPECT_EQ(countOf(f.log, "sock delete instance"), 1);
    EXPECT_EQ(countOf(f.log, "probe delete instance"), 1);
}

TEST(KLModuleController, TerminateReleasesLiveChainsBeforeTheirDrivers)
{
    auto f = std::make_unique<Framework>(kChain);
    CKLModuleInstance* root = f->controller.CreateModuleInstance(nullptr, "Probe", nullptr);
    f->controller.PostCallbackDone(root, root->GetParams(), nullptr);
    f->api.Terminate();
    std::vector<std::string>& log = f->log;
    auto at = [&](const std::string& entry) { return std::find(log.begin(), log.end(), entry) - log.begin(); };
    EXPECT_LT(at("stop Probe"), at("probe delete instance"));
    EXPECT_LT(at("sock delete instance"), at("sock terminate"));
    EXPECT_LT(at("probe delete instance"), at("probe terminate"));
    EXPECT_EQ(f->controller.GetQueuedCallbackCount(), 0);
    // The handle stays its owner's: it keeps its name, refuses work and can still be destroyed.
    EXPECT_EQ(std::string(root->GetName()), "Probe");
    EXPECT_TRUE(raises<EKLNullObjectException>([&] { root->CallMethod(); }));
    root->Destroy();
    f.reset();
}

TEST(KLModuleController, DispatchWaitsOnTheClockAndRunsOnTheDispatchingThread)
{
    platform::ScopedVirtualClock time;
    CKLModuleController controller;
    bool dispatched = true;
    std::thread waiter([&] { dispatched = controller.DispatchCallback(500); });
    time->awaitWaiters(1);
    time->advance(std::chrono::milliseconds(499));
    EXPECT_EQ(controller.GetQueuedCallbackCount(), 0);
    time->advance(std::chrono::milliseconds(1));
    waiter.join();
    EXPECT_FALSE(dispatched);

    static std::thread::id ranOn;
    std::thread::id dispatcher;
    std::thread second([&] {
        dispatcher = std::this_thread::get_id();
        dispatched = controller.DispatchCallback(-1);
    });
    time->awaitWaiters(1);
    controller.PostCallbackUser(nullptr, nullptr, [](int, void*, CKLCallbackInfo*) { ranOn = std::this_thread::get_id(); },
                                0, nullptr, nullptr);
    second.join();
    EXPECT_TRUE(dispatched);
    EXPECT_EQ(ranOn, dispatcher);
}

TEST(KLModuleController, RemoveCallbackInfoDropsTheMatchingRecords)
{
    CKLModuleController controller;
    int a = 0;
    int b = 0;
    for (void* user : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&a)})
        controller.PostCallbackUser(nullptr, nullptr, nullptr, 0, user, nullptr);
    controller.RemoveCallbackInfo(nullptr, nullptr, &a);
    EXPECT_EQ(controller.GetQueuedCallbackCount(), 1);
    controller.PostCallbackUser(nullptr, nullptr, nullptr, 0, &a, new EKLTimeoutException("test", "test", 1));
    EXPECT_EQ(controller.GetQueuedCallbackCount(), 1);
    controller.UnlockCallbackInfo(nullptr, nullptr, &a);
    controller.PostCallbackUser(nullptr, nullptr, nullptr, 0, &a, nullptr);
    EXPECT_EQ(controller.GetQueuedCallbackCount(), 2);
}

TEST(KLModuleInstance, StopReachesTheChainOnceAndRefusesFurtherCalls)
{
    Framework f(kChain);
    CKLModuleInstance* root = f.controller.CreateModuleInstance(nullptr, "Probe", nullptr);
    root->Stop();
    root->Stop();
    EXPECT_TRUE(root->GetFirstSubInstance()->IsStop());
    EXPECT_EQ(countOf(f.log, "stop Probe"), 1);
    EXPECT_EQ(countOf(f.log, "stop Probe.Sock"), 1);
    EXPECT_TRUE(raises<EKLStopFunctionException>([&] { root->CallMethod(); }));
    EXPECT_TRUE(raises<EKLStopFunctionException>(
        [&] { root->GetFirstSubInstance()->SetLastPacketStatus(KLCM_PACKET_STATUS_OK); }));
    EXPECT_EQ(countOf(f.log, "call Probe"), 0);
    root->Destroy();
}

TEST(KLModuleInstance, DefaultStreamsAndStatusAreUnsupportedByName)
{
    Framework f(kChain);
    CKLModuleInstance* root = f.controller.CreateModuleInstance(nullptr, "Probe", nullptr);
    struct Case {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"GetSendStream", [&] { root->GetSendStream(); }},
        {"GetRecvStream", [&] { root->GetRecvStream(); }},
        {"SetLastPacketStatus", [&] { root->SetLastPacketStatus(KLCM_PACKET_STATUS_OK); }},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name;
        } catch (EKLUnsupportedException* e) {
            EXPECT_STREQ(e->GetMethodName(), c.name);
            EXPECT_STREQ(e->GetFileName(), "KLModInstanceIF");
            e->Destroy();
        }
    }
    root->Destroy();
}

TEST(KLModuleInstance, ReleasingTwiceReleasesOnceAndAMissingStartScriptDoesNotStopTheMethod)
{
    Framework f(R"(<Instance name="Probe" module="KLMDProbe" onStartMethod="NoSuchScript" onEndMethod="NoSuchEither"/>)");
    CKLModuleInstance* root = f.controller.CreateModuleInstance(nullptr, "Probe", nullptr);
    root->CallMethod();
    EXPECT_EQ(countOf(f.log, "call Probe"), 1);
    root->destroyInstance();
    root->destroyInstance();
    EXPECT_EQ(countOf(f.log, "probe delete instance"), 1);
    EXPECT_TRUE(raises<EKLNullObjectException>([&] { root->CallMethod(); }));
    root->Destroy();
    EXPECT_EQ(countOf(f.log, "probe delete instance"), 1);
}

TEST(KLModuleInstance, ASubInstanceThatFailsToStopDoesNotKeepTheChainRunning)
{
    Framework f(kChain);
    CKLModuleInstance* root = f.controller.CreateModuleInstance(nullptr, "Probe", nullptr);
    f.sock->onStop = [](CKLModuleInstance*, CKLModuleParamCollection*) {
        KL_THROW(EKLIOException, "test", "test", "stop", 5);
    };
    EXPECT_TRUE(raises<EKLIOException>([&] { root->Stop(); }));
    EXPECT_TRUE(root->IsStop());
    EXPECT_EQ(countOf(f.log, "stop Probe"), 1);
    root->Destroy();
    EXPECT_EQ(countOf(f.log, "probe delete instance"), 1);
}
