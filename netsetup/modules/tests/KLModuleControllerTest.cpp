// The module registry, instances and the callback queue.
#include "EngineTestSupport.h"
#include "RecordingModule.h"

#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>

#include <platform/core/Clock.h>

#include <gtest/gtest.h>

#include <thread>


TEST(KLModuleController, FailedInitializeUndoesAndARetryWorks)
{
    std::vector<std::string> log;
    CKLModuleController controller;
    auto* a = new RecordingModule(log, "a");
    auto* b = new RecordingModule(log, "b");
    controller.AddModuleStaticLibrary("A", a);
    controller.AddModuleStaticLibrary("B", b);
    b->failInitialize = true;
    EXPECT_TRUE(raises<EKLOpenException>([&] { controller.Initialize(); }));
    EXPECT_FALSE(controller.IsInitialized());
    EXPECT_FALSE(a->IsInit());
    EXPECT_EQ(log, (std::vector<std::string>{"a initialize", "b initialize", "a terminate"}));

    b->failInitialize = false;
    controller.Initialize();
    EXPECT_TRUE(a->IsInit() && b->IsInit());
    EXPECT_NE(controller.CreateInstance("B", "b.one"), nullptr);
    controller.Terminate();
}

TEST(KLModuleController, DuplicateOrUnknownModulesAreRefused)
{
    std::vector<std::string> log;
    CKLModuleController controller;
    controller.AddModuleStaticLibrary("A", new RecordingModule(log, "a"));
    EXPECT_TRUE(raises<EKLInvalidParamException>([&] { controller.AddModuleStaticLibrary("A", new RecordingModule(log, "again")); }));
    controller.Initialize();
    EXPECT_TRUE(raises<EKLNotExistException>([&] { controller.CreateInstance("Missing", "x"); }));
    controller.Terminate();
}

TEST(KLModuleController, TerminateWaitsForInstancesThatStillUseTheDrivers)
{
    std::vector<std::string> log;
    CKLModuleController controller;
    controller.AddModuleStaticLibrary("A", new RecordingModule(log, "a"));
    controller.Initialize();
    auto instance = controller.CreateInstance("A", "a.root");
    instance->AddSubInstance(controller.CreateInstance("A", "a.root.sub"));
    EXPECT_TRUE(raises<EKLInvalidCallException>([&] { controller.Terminate(); }));
    instance->CallMethod("Probe", nullptr);
    instance.reset();
    controller.Terminate();
    EXPECT_EQ(log.back(), "a terminate");
}

TEST(KLModuleController, QueuedCallbackKeepsItsInstanceAlive)
{
    std::vector<std::string> log;
    CKLModuleController controller;
    controller.AddModuleStaticLibrary("A", new RecordingModule(log, "a"));
    controller.Initialize();
    auto instance = controller.CreateInstance("A", "a.root");
    static std::string seen;
    controller.PostCallbackUser(instance, nullptr,
                                [](int code, void*, CKLCallbackInfo* info) {
                                    seen = std::string(static_cast<const char*>(info->GetInstance()->GetName())) +
                                           " " + std::to_string(code);
                                },
                                7, nullptr, new EKLTimeoutException("test", "test", 1));
    instance.reset();
    EXPECT_TRUE(controller.DispatchCallback(0));
    EXPECT_EQ(seen, "a.root 7");
    EXPECT_EQ(log.back(), "a delete instance");
    EXPECT_FALSE(controller.DispatchCallback(0));
    controller.Terminate();
}

TEST(KLModuleController, TerminateDropsQueuedCallbacksAndTheirInstances)
{
    std::vector<std::string> log;
    CKLModuleController controller;
    controller.AddModuleStaticLibrary("A", new RecordingModule(log, "a"));
    controller.Initialize();
    controller.PostCallbackUser(controller.CreateInstance("A", "a.root"), nullptr, nullptr, 0, nullptr, nullptr);
    controller.Terminate();
    EXPECT_EQ(controller.GetQueuedCallbackCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"a initialize", "a delete instance", "a terminate"}));
}

TEST(KLModuleController, DispatchWaitsOnTheClockAndRunsOnTheDispatchingThread)
{
    platform::ScopedVirtualClock time;
    CKLModuleController controller;
    bool dispatched = true;
    std::thread waiter([&] { dispatched = controller.DispatchCallback(500); });
    time->awaitWaiters(1);
    time->advance(std::chrono::milliseconds(499));
    EXPECT_EQ(controller.GetQueuedCallbackCount(), 0u);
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
    EXPECT_EQ(controller.GetQueuedCallbackCount(), 1u);
}

TEST(KLModuleInstance, StopReachesTheChainAndRefusesFurtherCalls)
{
    std::vector<std::string> log;
    CKLModuleController controller;
    controller.AddModuleStaticLibrary("A", new RecordingModule(log, "a"));
    controller.Initialize();
    auto root = controller.CreateInstance("A", "root");
    root->AddSubInstance(controller.CreateInstance("A", "root.sub"));
    root->Stop();
    EXPECT_TRUE(root->GetFirstSubInstance()->IsStop());
    EXPECT_TRUE(raises<EKLStopFunctionException>([&] { root->CallMethod("Probe", nullptr); }));
    root.reset();
    controller.Terminate();
}
