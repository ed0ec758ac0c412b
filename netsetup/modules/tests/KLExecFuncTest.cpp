// A function's run over its sub-instances: results, the "onTimeout" policy, failures on the
// caller's thread, and the run on the object's own thread with exception callbacks and Stop.
#include <testing/netsetup/EngineTestSupport.h>
#include "RecordingModule.h"

#include <netsetup/core/CKLSemaphore.h>
#include <netsetup/core/CKLThread.h>
#include <netsetup/modules/CKLCallbackInfo.h>
#include <netsetup/modules/CKLExecFunc.h>
#include <netsetup/modules/CKLMDExecFunc.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/modules/IKLFunctionListener.h>

#include <platform/core/Clock.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Sub-instances of module "KLMDTest" act by their method: "value:N" returns N, "sleep:N" sleeps N
// ms on the clock and returns N, "timeout" times out, "fail" fails with an engine exception,
// "foreign" throws something outside the family, "block" waits until it is released (and refuses
// when that was its stop), "blockThenLockTarget" blocks likewise and then takes its target's lock
// as a protocol instance does around a packet, "has:P" returns 1 when its parameters hold P, else 0.
const char* kMapping = R"(
<Instance name="Empty" module="KLMDExecFunc" method="ExecFunction"/>
<Instance name="Wrong" module="KLMDExecFunc" method="execFunction"/>
<Instance name="Run" module="KLMDExecFunc" method="ExecFunction">
  <Instance name="A" module="KLMDTest" method="value:1"/>
  <Instance name="B" module="KLMDTest" method="timeout"/>
  <Instance name="C" module="KLMDTest" method="timeout"/>
  <Instance name="D" module="KLMDTest" method="value:4"/>
</Instance>
<Instance name="FailFirst" module="KLMDExecFunc" method="ExecFunction">
  <Instance name="A" module="KLMDTest" method="fail"/>
  <Instance name="B" module="KLMDTest" method="sleep:1000"/>
</Instance>
<Instance name="Foreign" module="KLMDExecFunc" method="ExecFunction">
  <Instance name="A" module="KLMDTest" method="foreign"/>
  <Instance name="B" module="KLMDTest" method="value:2"/>
</Instance>
<Instance name="Blocking" module="KLMDExecFunc" method="ExecFunction">
  <Instance name="A" module="KLMDTest" method="block"/>
  <Instance name="B" module="KLMDTest" method="value:2"/>
</Instance>
<Instance name="Locking" module="KLMDExecFunc" method="ExecFunction">
  <Instance name="A" module="KLMDTest" method="blockThenLockTarget"/>
</Instance>
<Instance name="LateEnd" module="KLMDExecFunc" method="ExecFunction" onEndMethod="MarkLate">
  <Instance name="A" module="KLMDTest" method="block"/>
  <Instance name="B" module="KLMDTest" method="has:late"/>
</Instance>)";

std::string str(const CKLString& value) { return static_cast<const char*>(value); }

struct Listener : IKLFunctionListener {
    void OnProbe(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo*) override { ADD_FAILURE() << "probe"; }
    void OnDone(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo*) override { ADD_FAILURE() << "done"; }
    void OnException(CKLCMApi*, CKLModuleInstance* instance, CKLTarget*, CKLCallbackInfo* info) override
    {
        instances.push_back(instance);
        exceptions.push_back(str(info->GetException()->GetClassName()));
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<CKLModuleInstance*> instances;
    std::vector<std::string> exceptions;
    std::vector<std::thread::id> threads;
};

// A started framework with the function-execution driver and the acting "KLMDTest" driver.
struct Functions {
    std::vector<std::string> log;
    std::mutex callsLock;
    std::vector<std::string> calls;
    // What each sub-instance's parameters named when it was called.
    struct Received {
        CKLTarget* target;
        IKLFunctionListener* listener;
        std::string packetList;
        bool operator==(const Received&) const = default;
    };
    std::vector<Received> received;
    CKLSemaphore unblock;
    std::atomic<bool> stopped{false};
    CKLCMApi api;
    CKLModuleController& controller = *api.getModuleController();
    std::unique_ptr<CKLXmlDocument> document;

    std::unique_ptr<DefinitionFolder> files;

    // `script`: the source of a definitions script file.
    explicit Functions(const char* script = nullptr)
    {
        unblock.Create(1, 0);
        CKLCMApiConfig config;
        if (script) {
            files = std::make_unique<DefinitionFolder>(std::vector<std::pair<std::string, std::string>>{
                {"functions.scr", script}});
            files->Configure(config);
        }
        api.Initialize(&config, nullptr);
        api.AddModuleStaticLibrary("KLMDExecFunc", new CKLMDExecFunc);
        RecordingModule* module = new RecordingModule(log, "test");
        module->onCall = [this](CKLModuleInstance* instance, CKLModuleParamCollection* params) {
            act(instance, params);
        };
        module->onStop = [this](CKLModuleInstance* instance, CKLModuleParamCollection*) {
            stopped = true;
            unblock.Post();
            // Gives the woken run a head start: it has posted A's refusal before B is stopped.
            if (str(instance->GetName()) == "Blocking.A")
                while (controller.GetQueuedCallbackCount() < 1)
                    std::this_thread::yield();
        };
        api.AddModuleStaticLibrary("KLMDTest", module);
        document = parseXml(std::string("<ModuleMapping>") + kMapping + "</ModuleMapping>");
        controller.AnalyzeModuleMapping(document->GetRootElement());
    }
    ~Functions() { api.Terminate(); }

    void act(CKLModuleInstance* instance, CKLModuleParamCollection* params)
    {
        {
            std::lock_guard<std::mutex> hold(callsLock);
            calls.push_back(str(instance->GetName()));
            CKLModuleParam* list = params->GetParam("packetListName", false);
            received.push_back({params->GetTarget(), params->GetListener(), list ? str(list->ToString("")) : ""});
        }
        std::string method = str(params->GetMethodName());
        std::string argument = method.substr(method.find(':') + 1);
        if (method.rfind("value:", 0) == 0) {
            params->GetReturn().Set(std::stoi(argument));
        } else if (method.rfind("sleep:", 0) == 0) {
            CKLThread::Sleep(std::stoi(argument));
            params->GetReturn().Set(std::stoi(argument));
        } else if (method == "timeout") {
            KL_THROW(EKLTimeoutException, "test", "KLExecFuncTest");
        } else if (method == "fail") {
            KL_THROW(EKLErrorResultException, "test", "KLExecFuncTest", "KLPC", 3);
        } else if (method == "foreign") {
            throw std::runtime_error("outside the family");
        } else if (method == "block") {
            unblock.Wait(60000);
            if (stopped)
                KL_THROW(EKLStopFunctionException, "test", "KLExecFuncTest");
        } else if (method == "blockThenLockTarget") {
            unblock.Wait(60000);
            CKLTargetLock hold(params->GetTarget());
            EXPECT_TRUE(hold.IsHeld());
        } else if (method.rfind("has:", 0) == 0) {
            params->GetReturn().Set(params->GetParam(argument.c_str(), false) ? 1 : 0);
        }
    }
    std::vector<std::string> callsMade()
    {
        std::lock_guard<std::mutex> hold(callsLock);
        return calls;
    }
    // Runs the function without a listener; the return value lands in `result`.
    void run(const char* function, CKLModuleParamCollection& result)
    {
        EXPECT_EQ(controller.ExecFunction(nullptr, function, function, nullptr, nullptr, nullptr, &result, nullptr,
                                          nullptr),
                  nullptr);
    }
    // The class name of the engine exception a run without a listener ends with, or "".
    std::string failure(const char* function, CKLModuleParamCollection& result)
    {
        try {
            run(function, result);
        } catch (EKLException* e) {
            std::string name = str(e->GetClassName());
            e->Destroy();
            return name;
        }
        return "";
    }
    CKLExecFunc& objectOf(CKLModuleInstance* root) { return *dynamic_cast<CKLExecFunc*>(root->GetInstanceIF()); }
};

using Calls = std::vector<std::string>;

} // namespace

TEST(KLExecFunc, RunsTheSubInstancesInTurnAndKeepsTheLastResult)
{
    Functions f;
    f.controller.SetConst("onTimeout", "false", nullptr, "Run");
    CKLTarget* target = f.api.CreateTarget();
    CKLModuleParamCollection result;
    EXPECT_EQ(f.controller.ExecFunction(target, "Run", "Status", nullptr, nullptr, nullptr, &result, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(f.callsMade(), (Calls{"Run.A", "Run.B", "Run.C", "Run.D"}));
    EXPECT_EQ(result.GetReturn().ToInt(0), 4);
    // Every sub-instance got the function's parameters: its target and the packet list named.
    EXPECT_EQ(f.received, std::vector<Functions::Received>(4, {target, nullptr, "Status"}));
    target->Destroy(false);
    // Each sub-instance ran the method of its own mapping record.
    Calls methods;
    std::copy_if(f.log.begin(), f.log.end(), std::back_inserter(methods),
                 [](const std::string& entry) { return entry.rfind("call ", 0) == 0; });
    EXPECT_EQ(methods, (Calls{"call value:1", "call timeout", "call timeout", "call value:4"}));
}

TEST(KLExecFunc, OnTimeoutDecidesWhetherATimeOutEndsTheRun)
{
    struct Const {
        const char* module;
        const char* instance;
        const char* value;
    };
    struct Case {
        const char* name;
        std::vector<Const> constants;
        Calls calls;
        bool timesOut;
    } cases[] = {
        {"no constant anywhere", {}, {"Run.A", "Run.B"}, true},
        {"function false", {{nullptr, "Run", "false"}}, {"Run.A", "Run.B", "Run.C", "Run.D"}, false},
        {"function false, one sub true", {{nullptr, "Run", "false"}, {nullptr, "Run.C", "true"}},
         {"Run.A", "Run.B", "Run.C"}, true},
        {"a sub without its own value follows the function after one that had it",
         {{nullptr, "Run", "true"}, {nullptr, "Run.B", "false"}}, {"Run.A", "Run.B", "Run.C"}, true},
        {"the function's module scope", {{"KLMDExecFunc", nullptr, "false"}}, {"Run.A", "Run.B", "Run.C", "Run.D"},
         false},
        {"common scope", {{nullptr, nullptr, "0"}}, {"Run.A", "Run.B", "Run.C", "Run.D"}, false},
        {"the subs' module scope", {{"KLMDTest", nullptr, "FALSE"}}, {"Run.A", "Run.B", "Run.C", "Run.D"}, false},
        {"the subs' module scope over the function's flag", {{nullptr, "Run", "false"}, {"KLMDTest", nullptr, "1"}},
         {"Run.A", "Run.B"}, true},
        {"a text that is no Boolean keeps the default", {{nullptr, "Run", "maybe"}}, {"Run.A", "Run.B"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Functions f;
        for (const Const& k : c.constants)
            f.controller.SetConst("onTimeout", k.value, k.module, k.instance);
        CKLModuleParamCollection result;
        EXPECT_EQ(f.failure("Run", result), c.timesOut ? "EKLTimeoutException" : "");
        EXPECT_EQ(f.callsMade(), c.calls);
        if (!c.timesOut) {
            EXPECT_EQ(result.GetReturn().ToInt(0), 4);
        }
    }
}

TEST(KLExecFunc, OnTheCallersThreadTheFirstFailureEndsTheRun)
{
    Functions f;
    CKLModuleParamCollection result;
    EXPECT_EQ(f.failure("FailFirst", result), "EKLErrorResultException");
    EXPECT_EQ(f.callsMade(), (Calls{"FailFirst.A"}));
    // Something thrown outside the engine's family becomes the unexpected exception (the instance's
    // own translation already makes it one).
    EXPECT_EQ(f.failure("Foreign", result), "EKLUnexpectedException");
    EXPECT_EQ(f.callsMade(), (Calls{"FailFirst.A", "Foreign.A"}));
}

TEST(KLExecFunc, MethodNameAndArgumentsAreChecked)
{
    Functions f;
    CKLModuleParamCollection result;
    try {
        f.run("Wrong", result);
        ADD_FAILURE() << "ran";
    } catch (EKLUnsupportedException* e) {
        EXPECT_EQ(str(e->GetMethodName()), "execFunction");
        e->Destroy();
    }

    CKLExecFunc object;
    CKLModuleParamCollection params;
    params.SetMethodName("ExecFunction");
    EXPECT_TRUE(raises<EKLNullObjectException>([&] { object.CallMethod(nullptr, &params); }));
    EXPECT_TRUE(raises<EKLNullObjectException>([&] { object.Stop(nullptr, &params); }));
    // An object that never ran stops at once.
    CKLModuleInstance* root = f.controller.CreateModuleInstance(nullptr, "Empty", nullptr);
    object.Stop(root, root->GetParams());
    root->Destroy();

    struct Driver : CKLMDExecFunc {
        using CKLMDExecFunc::onDelete;
    } driver;
    driver.onDelete(nullptr);
}

TEST(KLExecFunc, AFunctionWithoutSubInstancesLeavesItsReturnValue)
{
    Functions f;
    CKLModuleInstance* root = f.controller.CreateModuleInstance(nullptr, "Empty", nullptr);
    root->GetParams()->GetReturn().Set(9);
    root->CallMethod();
    EXPECT_EQ(root->GetParams()->GetReturn().ToInt(0), 9);
    root->Destroy();
}

TEST(KLExecFunc, WithAListenerFailuresArePostedAndTheRunGoesOn)
{
    platform::ScopedVirtualClock time;
    Functions f;
    Listener listener;
    CKLModuleParamCollection result;
    CKLModuleInstance* root = f.controller.ExecFunction(nullptr, "FailFirst", "FailFirst", &listener, nullptr,
                                                        nullptr, &result, nullptr, nullptr);
    ASSERT_NE(root, nullptr);
    // B sleeps on the clock: A's failure is queued by now, and delivered here.
    time->awaitWaiters(1);
    EXPECT_TRUE(f.api.DispatchCallback(0));
    EXPECT_EQ(listener.exceptions, (Calls{"EKLErrorResultException"}));
    EXPECT_EQ(listener.instances, (std::vector<CKLModuleInstance*>{root}));
    EXPECT_EQ(listener.threads, (std::vector<std::thread::id>{std::this_thread::get_id()}));

    time->advance(std::chrono::milliseconds(999));
    EXPECT_EQ(f.callsMade(), (Calls{"FailFirst.A", "FailFirst.B"}));
    EXPECT_EQ(f.received[1].listener, &listener);
    time->advance(std::chrono::milliseconds(1));
    f.objectOf(root).End();
    EXPECT_EQ(root->GetParams()->GetReturn().ToInt(0), 1000);
    EXPECT_FALSE(f.api.DispatchCallback(0));
    root->Destroy();
}

TEST(KLExecFunc, WithAListenerWhatEndsTheRunIsPosted)
{
    // On the thread nobody catches what ends the run: a time-out that ends it reaches the listener
    // as an exception callback, as every other failure does.
    struct Case {
        const char* function;
        Calls calls;
        const char* exception;
    } cases[] = {
        {"Run", {"Run.A", "Run.B"}, "EKLTimeoutException"},
        // The sub-instance's own translation makes it the unexpected exception, which goes on.
        {"Foreign", {"Foreign.A", "Foreign.B"}, "EKLUnexpectedException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        Functions f;
        Listener listener;
        CKLModuleInstance* root = f.controller.ExecFunction(nullptr, c.function, c.function, &listener, nullptr,
                                                            nullptr, nullptr, nullptr, nullptr);
        f.objectOf(root).End();
        EXPECT_EQ(f.callsMade(), c.calls);
        while (f.api.DispatchCallback(0)) {
        }
        EXPECT_EQ(listener.exceptions, (Calls{c.exception}));
        EXPECT_EQ(listener.instances, (std::vector<CKLModuleInstance*>{root}));
        root->Destroy();
    }
}

TEST(KLExecFunc, ARunCanStartAgainOnceTheLastHasEnded)
{
    Functions f;
    f.controller.SetConst("onTimeout", "false", nullptr, "Run");
    Listener listener;
    CKLModuleInstance* root =
        f.controller.ExecFunction(nullptr, "Run", "Run", &listener, nullptr, nullptr, nullptr, nullptr, nullptr);
    f.objectOf(root).End();
    // The refusal of a second start lasts only as long as the run.
    f.objectOf(root).CallMethod(root, root->GetParams());
    f.objectOf(root).End();
    EXPECT_EQ(f.callsMade().size(), 8u);
    EXPECT_EQ(root->GetParams()->GetReturn().ToInt(0), 4);
    EXPECT_EQ(f.controller.GetQueuedCallbackCount(), 0);
    root->Destroy();
}

TEST(KLExecFunc, StopWaitsForTheRunAndNoLaterSubInstanceStartsOnceOneBeforeItWasStopped)
{
    platform::ScopedVirtualClock time;
    Functions f;
    Listener listener;
    CKLModuleInstance* root = f.controller.ExecFunction(nullptr, "Blocking", "Blocking", &listener, nullptr, nullptr,
                                                        nullptr, nullptr, nullptr);
    time->awaitWaiters(1);
    // A second start while the run is active is refused, with a listener or without: the run
    // keeps its own instance.
    CKLModuleInstance* other = f.controller.CreateModuleInstance(nullptr, "Empty", nullptr);
    EXPECT_TRUE(raises<EKLInvalidCallException>([&] { f.objectOf(root).CallMethod(other, other->GetParams()); }));
    other->GetParams()->SetListener(&listener);
    EXPECT_TRUE(raises<EKLInvalidCallException>([&] { f.objectOf(root).CallMethod(other, other->GetParams()); }));

    root->Stop();
    // The stopped A and the refusing B were both posted before Stop returned.
    EXPECT_EQ(f.controller.GetQueuedCallbackCount(), 2);
    EXPECT_EQ(f.callsMade(), (Calls{"Blocking.A"}));
    while (f.api.DispatchCallback(0)) {
    }
    EXPECT_EQ(listener.exceptions, (Calls{"EKLStopFunctionException", "EKLStopFunctionException"}));
    EXPECT_EQ(listener.instances, (std::vector<CKLModuleInstance*>{root, root}));
    other->Destroy();
    root->Destroy();
}

TEST(KLExecFunc, OnTheThreadTheSubInstancesGetTheParametersAsTheRunStarted)
{
    Functions f("void MarkLate() { SetParameter(\"late\", 1); }\n");
    Listener listener;
    CKLModuleInstance* root = f.controller.ExecFunction(nullptr, "LateEnd", "LateEnd", &listener, nullptr, nullptr,
                                                        nullptr, nullptr, nullptr);
    // The function's end script has run on this thread while A still waits.
    ASSERT_NE(root->GetParams()->GetParam("late", false), nullptr);
    f.unblock.Post();
    f.objectOf(root).End();
    EXPECT_EQ(f.callsMade(), (Calls{"LateEnd.A", "LateEnd.B"}));
    EXPECT_EQ(root->GetParams()->GetReturn().ToInt(-1), 0);
    EXPECT_FALSE(f.api.DispatchCallback(0));
    root->Destroy();
}

TEST(KLExecFunc, StoppingTheTargetWaitsForARunThatNeedsTheTargetsLockToEnd)
{
    platform::ScopedVirtualClock time;
    Functions f;
    Listener listener;
    CKLTarget* target = f.controller.CreateTarget();
    CKLModuleParamCollection caller;
    caller.GetReturn().Set(-5);
    CKLModuleInstance* root = f.controller.ExecFunction(target, "Locking", "Locking", &listener, nullptr, nullptr,
                                                        &caller, nullptr, nullptr);
    time->awaitWaiters(1);
    // Stopping the instance wakes A, which needs the target's lock before the run can end.
    target->Stop();
    EXPECT_EQ(target->GetModuleInstanceCount(), 0);
    EXPECT_EQ(f.callsMade(), (Calls{"Locking.A"}));
    // The run's result goes by callback; the caller's slot is not written behind its back.
    EXPECT_EQ(caller.GetReturn().ToInt(0), -5);
    root->Destroy();
    target->Destroy(false);
}
