// Reading the module mapping into instance records and constants, and the chains built from them.
#include <testing/netsetup/EngineTestSupport.h>
#include "RecordingModule.h"

#include <netsetup/modules/CKLTarget.h>
#include <netsetup/xml-script/EKLDefineFormatException.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(KLModuleMapping, NestedInstancesAreKeyedByFullNameWithMethodDefaults)
{
    Framework m(R"(<Instance name="Probe" module="KLMDProbe" onStartMethod="Begin"><Instance name="Sock" module="KLMDSock"/>)"
                R"(<Instance name="Sock2" module="KLMDSock" method="Send" methodRecv="Recv"/>)"
                R"(<Instance name="Gone" module="Missing"><Instance name="Inner" module="KLMDSock"/></Instance></Instance>)"
                R"(<Other><Instance name="Hidden" module="KLMDSock"/></Other>)");
    const CKLModInstanceInfo& root = m.controller.GetModInstanceInfoRoot();
    ASSERT_EQ(root.GetCount(), 1);
    CKLModInstanceInfo* probe = m.controller.getModInstanceInfo("Probe");
    CKLModInstanceInfo* sock = m.controller.getModInstanceInfo("Probe.Sock");
    ASSERT_TRUE(probe && sock);
    EXPECT_EQ(root.GetAt(0), probe);
    EXPECT_EQ(std::string(probe->GetOnStartMethod()), "Begin");
    EXPECT_EQ(std::string(sock->GetLocalName()), "Sock");
    EXPECT_EQ(std::string(sock->GetMethod()), "Probe.Sock");
    EXPECT_EQ(std::string(sock->GetMethodRecv()), "Probe.Sock");
    EXPECT_EQ(sock->GetModule(), m.sock);
    CKLModInstanceInfo* sock2 = m.controller.getModInstanceInfo("Probe.Sock2");
    ASSERT_NE(sock2, nullptr);
    EXPECT_EQ(std::string(sock2->GetMethod()), "Send");
    EXPECT_EQ(std::string(sock2->GetMethodRecv()), "Recv");
    EXPECT_EQ(m.controller.getModInstanceInfo("Probe.Gone"), nullptr);
    EXPECT_EQ(m.controller.getModInstanceInfo("Probe.Gone.Inner"), nullptr);
    EXPECT_EQ(m.controller.getModInstanceInfo("Hidden"), nullptr);
    EXPECT_EQ(probe->GetPacketCount("Probe"), 1 + 2 + 2);
    EXPECT_EQ(m.controller.GetPacketCount("Probe", "Probe"), 5);
    EXPECT_EQ(m.controller.GetPacketCount("Missing", "Probe"), 0);

    m.api.Terminate();
    EXPECT_EQ(m.controller.GetModInstanceInfoRoot().GetCount(), 0);
    EXPECT_EQ(m.controller.getModInstanceInfo("Probe.Sock"), nullptr);
}

TEST(KLModuleMapping, ConstantsLandInTheScopeOfTheirElement)
{
    Framework m(R"(<Const name="Early" value="%Retry%"/><Const name="Retry" value="3"/><Const name="Late" value="%Retry%"/>)"
                R"(<Const name="One" value="%"/><Const name="Two" value="%%"/><Const name="Open" value="%Retry"/>)"
                R"(<Const value="nameless"/><Const name="Blank"/>)"
                R"(<Module name="KLMDSock"><Const name="Retry" value="4"/><Instance name="InModule" module="KLMDSock"><Const name="X" value="1"/></Instance></Module>)"
                R"(<Module name="Missing"><Const name="Retry" value="9"/></Module>)"
                R"(<Instance name="Probe" module="KLMDProbe"><Instance name="Sock" module="KLMDSock"><Const name="Retry" value="5"/></Instance></Instance>)");
    struct Case {
        const char* name;
        const char* module;
        const char* instance;
        const char* value;
    } cases[] = {
        {"Retry", nullptr, nullptr, "3"},
        {"Early", nullptr, nullptr, "%Retry%"},
        {"Late", nullptr, nullptr, "3"},
        {"One", nullptr, nullptr, "%"},
        {"Two", nullptr, nullptr, "%%"},
        {"Open", nullptr, nullptr, "%Retry"},
        {"Blank", nullptr, nullptr, ""},
        {"Retry", "KLMDSock", nullptr, "4"},
        {"Retry", "Missing", nullptr, "3"},
        {"X", nullptr, "InModule", "<none>"},
        {"Retry", nullptr, "Probe.Sock", "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.constant(c.name, c.module, c.instance), c.value) << c.name << " " << (c.module ? c.module : "")
                                                                      << " " << (c.instance ? c.instance : "");
    EXPECT_EQ(m.controller.getModInstanceInfo("InModule"), nullptr);
    EXPECT_TRUE(m.sock->IsInit());
}

TEST(KLModuleMapping, SiblingsOfOneNameAndInstancesWithoutModuleAreRefused)
{
    EXPECT_TRUE(raises<EKLInvalidParamException>([] {
        Framework m(R"(<Instance name="P" module="KLMDProbe"/><Instance name="P" module="KLMDProbe"/>)");
    }));
    auto document = parseXml(R"(<Instance name="P"/>)");
    CKLModInstanceInfo info("P");
    EXPECT_TRUE(raises<EKLDefineFormatException>([&] { info.Initialize(document->GetRootElement()); }));
}

TEST(KLModuleMapping, AFunctionsChainIsBuiltFromItsRecordsForATarget)
{
    Framework m(R"(<Instance name="Probe" module="KLMDProbe"><Instance name="Sock" module="KLMDSock"/>)"
                R"(<Instance name="Sock2" module="KLMDSock"/></Instance>)");
    CKLTarget* target = m.controller.CreateTarget();
    EXPECT_TRUE(raises<EKLNotExistException>([&] { m.controller.CreateModuleInstance(target, "Probe.Sock", nullptr); }));
    EXPECT_EQ(target->GetModuleInstanceCount(), 0);

    CKLModuleInstance* chain = m.controller.CreateModuleInstance(target, "Probe", nullptr);
    EXPECT_EQ(chain->GetInstanceInfo(), m.controller.getModInstanceInfo("Probe"));
    EXPECT_EQ(chain->getTarget(), target);
    ASSERT_EQ(chain->GetCount(), 2);
    EXPECT_EQ(std::string(chain->GetAt(1)->GetName()), "Probe.Sock2");
    EXPECT_EQ(chain->GetFirstSubInstance()->GetModule(), m.sock);
    EXPECT_EQ(chain->GetFirstSubInstance()->getTarget(), nullptr);
    EXPECT_EQ(chain->GetFirstSubInstance()->GetParams()->GetTarget(), target);
    EXPECT_EQ(chain->GetParams()->GetRootInstance(), chain);
    EXPECT_EQ(std::string(chain->GetParams()->GetMethodName()), "Probe");
    EXPECT_EQ(target->GetModuleInstanceCount(), 1);

    target->Destroy(true);
    EXPECT_TRUE(chain->GetAt(1)->IsStop());
    chain->Destroy();
}

TEST(KLModule, InitialisesOnceUntilTerminatedAndRefusesToReleaseNothing)
{
    std::vector<std::string> log;
    RecordingModule module(log, "m");
    module.Initialize(nullptr);
    module.Initialize(nullptr);
    module.Terminate(nullptr);
    module.Terminate(nullptr);
    module.Initialize(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"m initialize", "m terminate", "m terminate", "m initialize"}));
    EXPECT_TRUE(module.IsInit());
    EXPECT_EQ(module.GetPacketCount("Any"), 0);

    IKLModInstanceIF* object = module.CreateInstance(nullptr, nullptr);
    CKLModuleInstance holder;
    EXPECT_TRUE(raises<EKLNullObjectException>([&] { module.DestroyInstance(nullptr, &holder, nullptr); }));
    EXPECT_TRUE(raises<EKLNullObjectException>([&] { module.DestroyInstance(object, nullptr, nullptr); }));
    module.DestroyInstance(object, &holder, nullptr);
    EXPECT_EQ(log.back(), "m delete instance");
    module.failInitialize = true;
    module.Terminate(nullptr);
    EXPECT_TRUE(raises<EKLOpenException>([&] { module.Initialize(nullptr); }));
    EXPECT_FALSE(module.IsInit());
}
