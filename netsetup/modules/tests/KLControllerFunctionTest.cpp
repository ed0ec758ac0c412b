// Running a function of the mapping, and the constants in their three scopes.
#include <testing/netsetup/EngineTestSupport.h>
#include "RecordingModule.h"

#include <netsetup/modules/CKLTarget.h>
#include <netsetup/modules/IKLFunctionListener.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* kChain = R"(<Instance name="Probe" module="KLMDProbe"><Instance name="Sock" module="KLMDSock"/></Instance>)";

struct NoListener : IKLFunctionListener {
    void OnProbe(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo*) override {}
};

} // namespace

TEST(KLControllerFunction, WithoutAListenerTheChainEndsAndTheReturnValueComesBack)
{
    Framework f(kChain);
    CKLModuleParamCollection* seen = nullptr;
    std::string packetList;
    std::string templateName = "<none>";
    f.probe->onCall = [&](CKLModuleInstance*, CKLModuleParamCollection* params) {
        seen = params;
        packetList = static_cast<const char*>(params->GetParam("packetListName", false)->ToString(""));
        if (CKLModuleParam* tpl = params->GetParam("templateName", false))
            templateName = static_cast<const char*>(tpl->ToString(""));
        params->GetReturn().Set(7);
    };
    CKLModuleParamCollection caller;
    EXPECT_EQ(f.controller.ExecFunction(nullptr, "Probe", "Quick", nullptr, nullptr, nullptr, &caller, nullptr, ""),
              nullptr);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(packetList, "Quick");
    EXPECT_EQ(templateName, "");
    EXPECT_EQ(caller.GetReturn().ToInt(0), 7);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "probe delete instance"), 1);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "sock delete instance"), 1);

    // No template name: no parameter for it.
    templateName = "<none>";
    f.controller.ExecFunction(nullptr, "Probe", "Quick", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(templateName, "<none>");
}

TEST(KLControllerFunction, WithAListenerTheCallerOwnsTheRunningChain)
{
    Framework f(kChain);
    NoListener listener;
    CKLTarget* target = f.controller.CreateTarget();
    CKLModuleInstance* root = target->ExecFunction("Probe", nullptr, &listener, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetParams()->GetCallPacketListName(), "Probe");
    EXPECT_EQ(root->GetParams()->GetListener(), &listener);
    EXPECT_EQ(target->GetModuleInstanceCount(), 1);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "probe delete instance"), 0);
    root->Destroy();
    EXPECT_EQ(target->GetModuleInstanceCount(), 0);
    target->Destroy(true);
}

TEST(KLControllerFunction, AFailingOrUnknownFunctionLeavesNoChainBehind)
{
    Framework f(kChain);
    CKLTarget* target = f.controller.CreateTarget();
    size_t before = f.log.size();
    EXPECT_TRUE(raises<EKLNotExistException>(
        [&] { f.controller.ExecFunction(target, "Nope", "Nope", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }));
    EXPECT_EQ(f.log.size(), before);
    f.probe->onCall = [](CKLModuleInstance*, CKLModuleParamCollection*) {
        KL_THROW(EKLTimeoutException, "test", "test");
    };
    NoListener listener;
    EXPECT_TRUE(raises<EKLTimeoutException>(
        [&] { f.controller.ExecFunction(target, "Probe", "Probe", &listener, nullptr, nullptr, nullptr, nullptr, nullptr); }));
    EXPECT_EQ(target->GetModuleInstanceCount(), 0);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "probe delete instance"), 1);

    // A teardown that fails as well: its failure is the one that reaches the caller.
    f.sock->onDestroy = [](CKLModuleInstance*, CKLModuleParamCollection*) {
        KL_THROW(EKLIOException, "test", "test", "teardown", 9);
    };
    EXPECT_TRUE(raises<EKLIOException>(
        [&] { f.controller.ExecFunction(target, "Probe", "Probe", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }));
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "sock delete instance"), 2);
    EXPECT_EQ(target->GetModuleInstanceCount(), 0);
    target->Destroy(true);
}

TEST(KLConstants, ScopesAreSearchedInstanceModuleCommonAndRunTimeHidesDefinitions)
{
    Framework f(
        R"(<Const name="retry" value="c"/><Module name="KLMDSock"><Const name="retry" value="m"/></Module>)"
        R"(<Instance name="A" module="KLMDSock"/><Instance name="B" module="KLMDSock"><Const name="retry" value="i"/></Instance>)");
    EXPECT_EQ(f.constant("retry", "KLMDSock", "B"), "i");
    EXPECT_EQ(f.constant("retry", "KLMDSock", "A"), "m");
    EXPECT_EQ(f.constant("retry", nullptr, "A"), "m");
    EXPECT_EQ(f.constant("retry", "Other", nullptr), "c");
    EXPECT_EQ(f.constant("missing", "KLMDSock", "A"), "<none>");

    // Both names given: the instance scope only.
    f.api.SetConst("retry", "run", "KLMDSock", "A");
    EXPECT_EQ(f.constant("retry", nullptr, "A"), "run");
    EXPECT_EQ(f.constant("retry", "KLMDSock", nullptr), "m");
    f.api.SetConst("retry", "", "KLMDSock", nullptr);
    EXPECT_EQ(f.constant("retry", "KLMDSock", nullptr), "");
    f.api.SetConst("retry", nullptr, "KLMDSock", nullptr);
    EXPECT_EQ(f.constant("retry", "KLMDSock", nullptr), "m");
    EXPECT_STREQ(f.api.GetConst("retry", nullptr, nullptr), "c");
    EXPECT_STREQ(f.api.GetConst("missing", nullptr, nullptr), "");

    CKLString value("kept");
    EXPECT_TRUE(raises<EKLInvalidParamException>([&] { f.controller.GetConst("", value, nullptr, nullptr); }));
    EXPECT_TRUE(raises<EKLInvalidParamException>([&] { f.api.SetConst(nullptr, "x", nullptr, nullptr); }));
    EXPECT_STREQ(value, "kept");
    // Run-time constants end with Terminate.
    f.api.SetConst("late", "1", nullptr, nullptr);
    f.api.Terminate();
    EXPECT_EQ(f.constant("late", nullptr, nullptr), "<none>");
}
