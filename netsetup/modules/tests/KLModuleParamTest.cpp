// Module parameters: lookups qualified by the owning instance, creation on demand, copying.
#include <testing/netsetup/EngineTestSupport.h>
#include "RecordingModule.h"

#include <gtest/gtest.h>

namespace {

const char* kChain = R"(<Instance name="Probe" module="KLMDProbe"><Instance name="Sock" module="KLMDSock"/></Instance>)";

std::string valueOf(CKLModuleParamCollection* params, const char* name)
{
    CKLModuleParam* param = params->GetAt(name);
    return param ? std::string(static_cast<const char*>(param->ToString(""))) : std::string("<none>");
}

} // namespace

TEST(KLModuleParam, LookupTriesTheNameThenTheInstanceThenTheModule)
{
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, const char*>> stored;
        const char* sockSees;
        const char* probeSees;
    } cases[] = {
        {"plain wins", {{"timeout", "1"}, {"Probe.Sock.timeout", "2"}, {"KLMDSock.timeout", "3"}}, "1", "1"},
        {"instance before module", {{"Probe.Sock.timeout", "2"}, {"KLMDSock.timeout", "3"}}, "2", "<none>"},
        {"module", {{"KLMDSock.timeout", "3"}}, "3", "<none>"},
        {"other instance", {{"Probe.Other.timeout", "4"}}, "<none>", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Framework f(kChain);
        CKLModuleParamCollection given;
        for (const auto& [name, value] : c.stored)
            given.GetParam(name, true)->Set(value, KL_CHARSET_UTF8);
        CKLModuleInstance* root = f.controller.CreateModuleInstance(nullptr, "Probe", &given);
        EXPECT_EQ(valueOf(root->GetFirstSubInstance()->GetParams(), "timeout"), c.sockSees);
        EXPECT_EQ(valueOf(root->GetParams(), "timeout"), c.probeSees);
        root->Destroy();
    }
    // Without an owning instance only the exact name counts.
    CKLModuleParamCollection bare;
    bare.GetParam("Probe.Sock.timeout", true);
    EXPECT_EQ(bare.GetAt("timeout"), nullptr);
}

TEST(KLModuleParam, GetParamCreatesOnlyWhenNothingIsFound)
{
    Framework f(kChain);
    CKLModuleParamCollection given;
    given.GetParam("Probe.Sock.retry", true)->Set(2);
    CKLModuleInstance* root = f.controller.CreateModuleInstance(nullptr, "Probe", &given);
    CKLModuleParamCollection* sock = root->GetFirstSubInstance()->GetParams();
    int before = sock->GetCount();
    EXPECT_EQ(sock->GetParam("timeout", false), nullptr);
    EXPECT_EQ(sock->GetCount(), before);
    CKLModuleParam* made = sock->GetParam("timeout", true);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetName(), "timeout");
    EXPECT_EQ(made->GetValueType(), KL_VT_EMPTY);
    EXPECT_EQ(sock->GetParam("timeout", true), made);
    EXPECT_EQ(sock->GetParam("retry", true)->ToInt(0), 2);
    EXPECT_EQ(sock->GetCount(), before + 1);
    // Adding by name refuses what the qualified lookup finds; an empty name becomes the count.
    EXPECT_TRUE(raises<EKLInvalidParamException>([&] { sock->Add("retry"); }));
    EXPECT_STREQ(sock->Add("")->GetName(), std::to_string(before + 1).c_str());
    root->Destroy();
}

TEST(KLModuleParam, AssignmentCopiesParametersAndSettingsButKeepsOwnerAndReturn)
{
    Framework f(kChain);
    CKLModuleInstance* root = f.controller.CreateModuleInstance(nullptr, "Probe", nullptr);
    CKLModuleParamCollection source;
    source.GetParam("x", true)->Set(1);
    source.SetFunctionName("Fn");
    source.SetCallPacketListName("List");
    source.SetTemplateName("Tpl");
    source.GetReturn().Set(9);
    CKLModuleParamCollection* own = root->GetParams();
    own->GetReturn().Set(4);
    *own = source;
    source.GetAt("x")->Set(2);
    EXPECT_EQ(own->GetAt("x")->ToInt(0), 1);
    EXPECT_STREQ(own->GetFunctionName(), "Fn");
    EXPECT_STREQ(own->GetCallPacketListName(), "List");
    EXPECT_STREQ(own->GetTemplateName(), "Tpl");
    EXPECT_EQ(own->GetTargetInstance(), root);
    EXPECT_EQ(own->GetReturn().ToInt(0), 4);
    root->Destroy();
}
