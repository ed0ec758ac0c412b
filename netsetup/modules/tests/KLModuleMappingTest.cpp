// Reading the module mapping into instance records and constants.
#include "EngineTestSupport.h"
#include "RecordingModule.h"

#include <netsetup/modules/CKLModInstanceInfo.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/EKLDefineFormatException.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CountingModule : public RecordingModule {
public:
    CountingModule(std::vector<std::string>& log, const char* tag, int packets) : RecordingModule(log, tag), packets(packets) {}
    int GetPacketCount(const char*) const override { return packets; }
    int packets;
};

struct Mapping {
    std::vector<std::string> log;
    CKLModuleController controller;
    std::unique_ptr<CKLXmlDocument> document;

    explicit Mapping(const std::string& body)
    {
        controller.AddModuleStaticLibrary("KLMDProbe", new CountingModule(log, "probe", 1));
        controller.AddModuleStaticLibrary("KLMDSock", new CountingModule(log, "sock", 2));
        document = parseXml("<ModuleMapping>" + body + "</ModuleMapping>");
        controller.AnalyzeModuleMapping(document->GetRootElement());
    }
    std::string constant(const char* name, const char* module, const char* instance)
    {
        CKLString value;
        return controller.GetConst(name, module, instance, value) ? std::string(static_cast<const char*>(value))
                                                                  : std::string("<none>");
    }
};

} // namespace

TEST(KLModuleMapping, NestedInstancesAreKeyedByFullNameWithMethodDefaults)
{
    Mapping m(R"(<Instance name="Probe" module="KLMDProbe" onStartMethod="Begin"><Instance name="Sock" module="KLMDSock"/>)"
              R"(<Instance name="Sock2" module="KLMDSock" method="Send" methodRecv="Recv"/>)"
              R"(<Instance name="Gone" module="Missing"><Instance name="Inner" module="KLMDSock"/></Instance></Instance>)"
              R"(<Other><Instance name="Hidden" module="KLMDSock"/></Other>)");
    const CKLModInstanceInfo& root = m.controller.GetModInstanceInfoRoot();
    ASSERT_EQ(root.GetCount(), 1);
    CKLModInstanceInfo* probe = m.controller.GetModInstanceInfo("Probe");
    CKLModInstanceInfo* sock = m.controller.GetModInstanceInfo("Probe.Sock");
    ASSERT_TRUE(probe && sock);
    EXPECT_EQ(root.GetAt(0), probe);
    EXPECT_EQ(std::string(probe->GetOnStartMethod()), "Begin");
    EXPECT_EQ(std::string(sock->GetLocalName()), "Sock");
    EXPECT_EQ(std::string(sock->GetMethod()), "Probe.Sock");
    EXPECT_EQ(std::string(sock->GetMethodRecv()), "Probe.Sock");
    EXPECT_EQ(sock->GetModule(), m.controller.GetModule("KLMDSock"));
    CKLModInstanceInfo* sock2 = m.controller.GetModInstanceInfo("Probe.Sock2");
    ASSERT_NE(sock2, nullptr);
    EXPECT_EQ(std::string(sock2->GetMethod()), "Send");
    EXPECT_EQ(std::string(sock2->GetMethodRecv()), "Recv");
    EXPECT_EQ(m.controller.GetModInstanceInfo("Probe.Gone"), nullptr);
    EXPECT_EQ(m.controller.GetModInstanceInfo("Probe.Gone.Inner"), nullptr);
    EXPECT_EQ(m.controller.GetModInstanceInfo("Hidden"), nullptr);
    EXPECT_EQ(probe->GetPacketCount("Probe"), 1 + 2 + 2);

    m.controller.Terminate();
    EXPECT_EQ(m.controller.GetModInstanceInfoRoot().GetCount(), 0);
    EXPECT_EQ(m.controller.GetModInstanceInfo("Probe.Sock"), nullptr);
}

TEST(KLModuleMapping, ConstantsLandInTheScopeOfTheirElement)
{
    Mapping m(R"(<Const name="Early" value="%Retry%"/><Const name="Retry" value="3"/><Const name="Late" value="%Retry%"/>)"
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
        {"Retry", "Missing", nullptr, "<none>"},
        {"X", nullptr, "InModule", "<none>"},
        {"Retry", nullptr, "Probe.Sock", "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.constant(c.name, c.module, c.instance), c.value) << c.name << " " << (c.module ? c.module : "")
                                                                      << " " << (c.instance ? c.instance : "");
    EXPECT_EQ(m.controller.GetModInstanceInfo("InModule"), nullptr);
    EXPECT_TRUE(m.controller.GetModule("KLMDSock")->IsInit());
    m.controller.Terminate();
}

TEST(KLModuleMapping, SiblingsOfOneNameAndInstancesWithoutModuleAreRefused)
{
    EXPECT_TRUE(raises<EKLInvalidParamException>([] {
        Mapping m(R"(<Instance name="P" module="KLMDProbe"/><Instance name="P" module="KLMDProbe"/>)");
    }));
    auto document = parseXml(R"(<Instance name="P"/>)");
    CKLModInstanceInfo info("P");
    EXPECT_TRUE(raises<EKLDefineFormatException>([&] { info.Initialize(document->GetRootElement()); }));
}

TEST(KLModuleMapping, AFunctionsChainIsBuiltFromItsRecordsForATarget)
{
    Mapping m(R"(<Instance name="Probe" module="KLMDProbe"><Instance name="Sock" module="KLMDSock"/>)"
              R"(<Instance name="Sock2" module="KLMDSock"/></Instance>)");
    m.controller.Initialize();
    CKLTarget* target = m.controller.CreateTarget();
    EXPECT_TRUE(raises<EKLNotExistException>([&] { m.controller.CreateModuleInstance(target, "Probe.Sock"); }));
    EXPECT_EQ(target->GetModuleInstanceCount(), 0);

    auto chain = m.controller.CreateModuleInstance(target, "Probe");
    EXPECT_EQ(chain->GetInfo(), m.controller.GetModInstanceInfo("Probe"));
    EXPECT_EQ(chain->GetTarget(), target);
    ASSERT_EQ(chain->GetSubInstances().size(), 2u);
    EXPECT_EQ(std::string(chain->GetSubInstances()[1]->GetName()), "Probe.Sock2");
    EXPECT_EQ(chain->GetFirstSubInstance()->GetModule(), m.controller.GetModule("KLMDSock"));
    EXPECT_EQ(chain->GetFirstSubInstance()->GetTarget(), nullptr);
    EXPECT_EQ(target->GetModuleInstanceCount(), 1);

    target->Destroy(true);
    EXPECT_TRUE(chain->GetSubInstances()[1]->IsStop());
    chain.reset();
    m.controller.Terminate();
}
