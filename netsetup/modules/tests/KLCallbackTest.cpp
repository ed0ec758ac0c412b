// The callback queue: records of every kind, their delivery on the dispatching thread, removal
// by instance, target or user value, and the custom taker.
#include <testing/netsetup/EngineTestSupport.h>
#include "RecordingModule.h"

#include <netsetup/modules/CKLCallbackInfo.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/modules/IKLCustomCallbackIF.h>
#include <netsetup/modules/IKLFunctionListener.h>
#include <netsetup/modules/IKLProgressListener.h>

#include <platform/core/Clock.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

const char* kChain = R"(<Instance name="Probe" module="KLMDProbe"><Instance name="Sock" module="KLMDSock"/></Instance>)";

// Writes one line per delivery: the operation, the instance's and the record's names.
struct Listener : IKLFunctionListener, IKLProgressListener {
    std::vector<std::string> seen;
    void note(const char* what, CKLModuleInstance* instance, CKLCallbackInfo* info)
    {
        std::string line = what;
        line += instance ? " " + std::string(static_cast<const char*>(instance->GetName())) : " -";
        line += " " + std::string(static_cast<const char*>(info->GetInstanceName()));
        if (info->GetProgressEvent().GetLength() > 0)
            line += " " + std::string(static_cast<const char*>(info->GetProgressEvent())) + "=" +
                    std::to_string(info->GetProgressValue());
        if (info->GetException())
            line += " " + std::string(static_cast<const char*>(info->GetException()->GetClassName()));
        seen.push_back(line);
    }
    void OnProbe(CKLCMApi*, CKLModuleInstance* i, CKLTarget*, CKLCallbackInfo* r) override
    {
        note(r->IsMarge() ? "probe-merged" : "probe", i, r);
    }
    void OnDone(CKLCMApi*, CKLModuleInstance* i, CKLTarget*, CKLCallbackInfo* r) override { note("done", i, r); }
    void OnStop(CKLCMApi*, CKLModuleInstance* i, CKLTarget*, CKLCallbackInfo* r) override { note("stop", i, r); }
    void OnTimeout(CKLCMApi*, CKLModuleInstance* i, CKLTarget*, CKLCallbackInfo* r) override { note("timeout", i, r); }
    void OnException(CKLCMApi*, CKLModuleInstance* i, CKLTarget*, CKLCallbackInfo* r) override { note("exception", i, r); }
    void OnProgress(CKLCMApi*, CKLModuleInstance* i, CKLTarget*, CKLCallbackInfo* r) override { note("progress", i, r); }
};

struct Queue {
    Framework f{kChain};
    Listener listener;
    CKLModuleInstance* root = f.controller.ExecFunction(nullptr, "Probe", "Probe", &listener, &listener, nullptr,
                                                        nullptr, nullptr, nullptr);
    CKLModuleInstance* sub = root->GetFirstSubInstance();
    CKLModuleParamCollection* params = root->GetParams();
    ~Queue()
    {
        if (root)
            root->Destroy();
    }
    int drain()
    {
        int delivered = 0;
        while (f.api.DispatchCallback(0))
            ++delivered;
        return delivered;
    }
};

} // namespace

TEST(KLCallback, EachKindReachesItsOperationInPostingOrder)
{
    Queue q;
    q.f.controller.PostCallbackProbe(q.root, q.params, nullptr, true);
    q.f.controller.PostCallbackDone(q.sub, q.params, nullptr);
    q.f.controller.PostCallbackStop(q.root, q.params, nullptr);
    q.f.controller.PostCallbackTimeout(q.root, q.params, nullptr);
    q.f.controller.PostCallbackProgress(q.root, q.params, nullptr, "EVENT_DONE_ONE_PACKET", 3);
    q.f.controller.PostCallbackException(q.root, q.params, nullptr, new EKLTimeoutException("test", "test", 1));
    EXPECT_EQ(q.drain(), 6);
    EXPECT_EQ(q.listener.seen, (std::vector<std::string>{
                                   "probe-merged Probe Probe",
                                   // A sub-instance's record points at the chain's root but names the sub-instance.
                                   "done Probe Probe.Sock",
                                   "stop Probe Probe",
                                   "timeout Probe Probe",
                                   "progress Probe Probe EVENT_DONE_ONE_PACKET=3",
                                   "exception Probe Probe EKLTimeoutException",
                               }));
    EXPECT_FALSE(q.f.api.DispatchCallback(0));
}

TEST(KLCallback, RecordsWithoutAReceiverAreTakenAndDropped)
{
    Queue q;
    CKLModuleParamCollection quiet;
    quiet.SetModuleController(&q.f.controller);
    q.f.controller.PostCallbackProgress(q.root, &quiet, nullptr, "EVENT", 1);
    q.f.controller.PostCallbackDone(q.root, &quiet, nullptr);
    q.f.api.PostCallbackUser(q.root, nullptr, nullptr, 0, nullptr, new EKLTimeoutException("test", "test", 1));
    auto* odd = new CKLCallbackInfo();
    odd->SetCallbackType(static_cast<KL_CALLBACK_TYPE>(9));
    odd->SetListener(&q.listener);
    q.f.api.PostCallbackUser(odd);
    auto* done = new CKLCallbackInfo();
    done->SetCallbackType(KL_CALLBACK_DONE);
    done->SetListener(&q.listener);
    done->SetInstance(q.root);
    q.f.api.PostCallbackUser(done);
    EXPECT_EQ(q.drain(), 5);
    EXPECT_EQ(q.listener.seen, (std::vector<std::string>{"done Probe Probe"}));
}

TEST(KLCallback, RemovalMatchesAnyNamedPointerAndMarksItUntilUnlocked)
{
    Queue q;
    CKLTarget* t = q.f.controller.CreateTarget();
    CKLTarget* other = q.f.controller.CreateTarget();
    int user = 0;
    q.f.controller.PostCallbackDone(q.root, q.params, nullptr);
    q.f.controller.PostCallbackDone(nullptr, nullptr, t);
    q.f.controller.PostCallbackDone(nullptr, nullptr, other);
    q.f.api.PostCallbackUser(nullptr, nullptr, nullptr, 0, &user, nullptr);
    q.f.controller.RemoveCallbackInfo(nullptr, nullptr, nullptr);
    EXPECT_EQ(q.f.controller.GetQueuedCallbackCount(), 4);
    q.f.controller.RemoveCallbackInfo(q.root, t, nullptr);
    EXPECT_EQ(q.f.controller.GetQueuedCallbackCount(), 2);

    // While marked, posts naming the target are dropped with what they carry.
    q.f.controller.PostCallbackDone(nullptr, nullptr, t);
    q.f.controller.PostCallbackException(nullptr, nullptr, t, new EKLTimeoutException("test", "test", 1));
    auto* record = new CKLCallbackInfo();
    record->SetTarget(t);
    record->SetException(new EKLTimeoutException("test", "test", 2));
    q.f.api.PostCallbackUser(record);
    EXPECT_EQ(q.f.controller.GetQueuedCallbackCount(), 2);
    q.f.controller.UnlockCallbackInfo(nullptr, t, nullptr);
    q.f.controller.PostCallbackDone(nullptr, nullptr, t);
    EXPECT_EQ(q.f.controller.GetQueuedCallbackCount(), 3);
    q.f.controller.UnlockCallbackInfo(q.root, nullptr, nullptr);

    q.f.api.RemoveUserCallbackInfo(&user);
    q.f.api.PostCallbackUser(nullptr, nullptr, nullptr, 0, &user, new EKLTimeoutException("test", "test", 3));
    EXPECT_EQ(q.f.controller.GetQueuedCallbackCount(), 2);
    q.f.controller.UnlockCallbackInfo(nullptr, nullptr, &user);
    q.f.api.PostCallbackUser(nullptr, nullptr, nullptr, 0, &user, nullptr);
    EXPECT_EQ(q.f.controller.GetQueuedCallbackCount(), 3);
    q.drain();
    t->Destroy(true);
    other->Destroy(true);
}

TEST(KLCallback, DispatchWithAWaitReturnsAsSoonAsARecordIsQueued)
{
    platform::ScopedVirtualClock time;
    Queue q;
    bool delivered = false;
    std::thread dispatcher([&] { delivered = q.f.api.DispatchCallback(100); });
    time->awaitWaiters(1);
    time->advance(std::chrono::milliseconds(40));
    q.f.controller.PostCallbackDone(q.root, q.params, nullptr);
    dispatcher.join();
    EXPECT_TRUE(delivered);
    EXPECT_EQ(q.listener.seen.size(), 1u);
}

TEST(KLCallback, AListenerThatThrowsDoesNotGetTheRecordAgain)
{
    struct Throwing : Listener {
        void OnDone(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo*) override { throw 3; }
    } listener;
    Queue q;
    q.params->SetListener(&listener);
    q.f.controller.PostCallbackDone(q.root, q.params, nullptr);
    EXPECT_TRUE(raises<EKLUnexpectedException>([&] { q.f.api.DispatchCallback(0); }));
    EXPECT_FALSE(q.f.api.DispatchCallback(0));
}

namespace {

// Keeps what it is handed and notes every removal.
struct Taker : IKLCustomCallbackIF {
    std::vector<std::unique_ptr<CKLCallbackInfo>> taken;
    int removals = 0;
    void OnCallback(CKLCallbackInfo* info) override { taken.emplace_back(info); }
    void OnRemoveCallbackInfo(CKLModuleInstance*, CKLTarget*, void*) override { ++removals; }
};

} // namespace

TEST(KLCallback, ACustomTakerGetsEveryRecordAndEveryRemoval)
{
    Taker taker;
    CKLCMApi api;
    api.Initialize(nullptr, &taker);
    Listener listener;
    int user = 0;
    api.PostCallbackUser(nullptr, nullptr, nullptr, 0, &user, nullptr);
    CKLModuleParamCollection params;
    params.SetListener(&listener);
    params.SetModuleController(api.getModuleController());
    api.getModuleController()->PostCallbackDone(nullptr, &params, nullptr);
    EXPECT_TRUE(api.DispatchCallback(0));
    EXPECT_TRUE(api.DispatchCallback(0));
    EXPECT_FALSE(api.DispatchCallback(0));
    ASSERT_EQ(taker.taken.size(), 2u);
    EXPECT_EQ(taker.taken[0]->GetCallbackParam(), &user);
    EXPECT_TRUE(listener.seen.empty());
    api.RemoveUserCallbackInfo(&user);
    EXPECT_EQ(taker.removals, 1);
    api.Terminate();
}

TEST(KLCallback, TerminateDropsQueuedRecordsUndelivered)
{
    auto q = std::make_unique<Queue>();
    q->f.controller.PostCallbackException(q->root, q->params, nullptr, new EKLTimeoutException("test", "test", 1));
    q->f.controller.PostCallbackDone(q->root, q->params, nullptr);
    q->f.api.Terminate();
    EXPECT_EQ(q->f.controller.GetQueuedCallbackCount(), 0);
    EXPECT_FALSE(q->f.api.DispatchCallback(0));
    EXPECT_TRUE(q->listener.seen.empty());
}
