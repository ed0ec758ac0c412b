// The module API and the controller's start-up: the exception translation, the definition
// sources, the driver registry, the creation switches and the options root.
#include <testing/netsetup/EngineTestSupport.h>
#include "RecordingModule.h"

#include <netsetup/core/CKLFileStream.h>
#include <netsetup/modules/CKLCMApiConfig.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLSubnetInfoList.h>
#include <netsetup/modules/IKLFunctionListener.h>
#include <netsetup/xml-script/CKLDefineLoader.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>

namespace {

std::string mappingOf(const char* function)
{
    return std::string(R"(<ModuleMapping><Instance name=")") + function + R"(" module="KLMDSock"/></ModuleMapping>)";
}

// Writes the folder's definitions as a binary container file and answers its path.
std::string writeContainer(const DefinitionFolder& files, const char* name)
{
    CKLCMApiConfig config;
    files.Configure(config);
    CKLDefineLoader loader;
    loader.LoadFiles(config.GetPathInfo(), config.GetFileListName());
    std::string path = files.Path(name);
    CKLFileStream stream;
    stream.SetFilePath(path.c_str());
    stream.Open(KL_OPEN_MODE_WRITE);
    loader.Save(stream);
    stream.Close();
    return path;
}

std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A driver whose initialisation throws whatever the test puts in `thrower`.
class ThrowingModule : public RecordingModule {
public:
    using RecordingModule::RecordingModule;
    std::function<void()> thrower;

protected:
    void onInitialize(CKLModuleParamCollection*) override { thrower(); }
};

struct NoListener : IKLFunctionListener {
    void OnProbe(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo*) override {}
};

} // namespace

TEST(KLCMApi, ForeignExceptionsLeaveAWrappedCallAsEngineExceptions)
{
    struct Case {
        const char* label;
        std::function<void()> thrower;
        const char* className;
        int64_t signedCode;
        uint64_t unsignedCode;
        const char* detail;
    } cases[] = {
        {"int", [] { throw -5; }, "EKLUnexpectedException", -5, 0, ""},
        {"unsigned char", [] { throw static_cast<unsigned char>(200); }, "EKLUnexpectedException", 0, 200, ""},
        {"char", [] { throw static_cast<char>(-1); }, "EKLUnexpectedException", -1, 0, ""},
        {"unsigned short", [] { throw static_cast<unsigned short>(65535); }, "EKLUnexpectedException", 0, 65535, ""},
        {"long", [] { throw -7L; }, "EKLUnexpectedException", -7, 0, ""},
        {"text", [] { throw "broken"; }, "EKLUnexpectedException", 0, 0, "broken"},
        {"standard", [] { throw std::runtime_error("boom"); }, "EKLUnexpectedException", 0, 0, "boom"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "EKLMemoryAllocException", 0, 0, ""},
        {"double", [] { throw 2.5; }, "EKLUnexpectedException", 0, 0, ""},
        {"bool", [] { throw true; }, "EKLUnexpectedException", 0, 0, ""},
    };
    Framework f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* module = new ThrowingModule(f.log, "thrower");
        module->thrower = c.thrower;
        f.api.AddModuleStaticLibrary("Thrower", module);
        EKLException* caught = nullptr;
        try {
            f.controller.getModule("Thrower");
        } catch (EKLException* e) {
            caught = e;
        }
        ASSERT_NE(caught, nullptr);
        EXPECT_STREQ(caught->GetClassName(), c.className);
        EXPECT_STREQ(caught->GetLogId(), "KLCMApi");
        if (auto* unexpected = dynamic_cast<EKLUnexpectedException*>(caught)) {
            EXPECT_EQ(unexpected->GetSignedErrorValue(), c.signedCode);
            EXPECT_EQ(unexpected->GetUnsignedErrorValue(), c.unsignedCode);
            EXPECT_STREQ(unexpected->GetDetailText(), c.detail);
        }
        caught->Destroy();
        EXPECT_FALSE(module->IsInit());
    }

    // An engine exception travels on as the very same object.
    auto* module = new ThrowingModule(f.log, "thrower");
    auto* raised = new EKLInvalidParamException("test", "test", 1);
    module->thrower = [raised] { throw raised; };
    f.api.AddModuleStaticLibrary("Thrower", module);
    try {
        f.controller.getModule("Thrower");
        ADD_FAILURE();
    } catch (EKLException* e) {
        EXPECT_EQ(e, raised);
        e->Destroy();
    }
}

TEST(KLCMApi, VersionAndProbeArguments)
{
    Framework f(R"(<Instance name="Probe" module="KLMDProbe"/><Instance name="Find" module="KLMDProbe"/>)");
    unsigned char major = 9;
    unsigned char minor = 9;
    EXPECT_TRUE(raises<EKLInvalidParamException>([&] { f.api.GetVersion(&major, nullptr); }));
    EXPECT_EQ(major, 9);
    f.api.GetVersion(&major, &minor);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);

    EXPECT_TRUE(raises<EKLInvalidParamException>([&] { f.api.Probe(nullptr, nullptr, nullptr, nullptr, nullptr); }));
    EXPECT_TRUE(f.log.empty() || f.log.back() != "call Probe");
    NoListener listener;
    std::string list;
    f.probe->onCall = [&](CKLModuleInstance*, CKLModuleParamCollection* params) {
        list = static_cast<const char*>(params->GetCallPacketListName());
    };
    CKLModuleInstance* probe = f.api.Probe(&listener, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(std::string(probe->GetName()), "Probe");
    EXPECT_EQ(list, "Probe");
    EXPECT_EQ(probe->GetParams()->GetListener(), &listener);
    probe->Destroy();
    CKLModuleInstance* find = f.api.Probe(&listener, nullptr, "Quick", "Find", nullptr);
    EXPECT_EQ(std::string(find->GetName()), "Find");
    EXPECT_EQ(list, "Quick");
    find->Destroy();
}

TEST(KLModuleController, DefinitionsComeFromExactlyOneSourceInOrder)
{
    DefinitionFolder listed{{{"ModuleMapping.xml", mappingOf("FromList")}}};
    DefinitionFolder packed{{{"ModuleMapping.xml", mappingOf("FromData")}}};
    DefinitionFolder filed{{{"ModuleMapping.xml", mappingOf("FromFile")}}};
    std::vector<unsigned char> data = readBytes(writeContainer(packed, "data.dat"));
    std::string file = writeContainer(filed, "file.dat");
    struct Case {
        const char* label;
        bool withData;
        int dataSize;
        std::string path;
        bool withList;
        const char* function;
    } cases[] = {
        {"data wins", true, static_cast<int>(data.size()), file, true, "FromData"},
        {"empty data, file", true, 0, file, true, "FromFile"},
        {"missing file, list", false, 0, filed.Path("missing.dat"), true, "FromList"},
        {"nothing", false, 0, "", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CKLCMApiConfig config;
        if (c.withList)
            listed.Configure(config);
        if (c.withData)
            config.SetDefineData(data.data(), c.dataSize);
        config.SetDefineFilePath(c.path.c_str());
        config.SetModuleLibraries(&registerRecordingSock);
        CKLCMApi api;
        api.Initialize(&config, nullptr);
        CKLModuleController& controller = *api.getModuleController();
        EXPECT_TRUE(controller.IsInitialized());
        EXPECT_EQ(controller.GetModInstanceInfoRoot().GetCount(), c.function ? 1 : 0);
        if (c.function)
            EXPECT_NE(controller.getModInstanceInfo(c.function), nullptr);
        else
            EXPECT_EQ(controller.GetDocument("ModuleMapping", false), nullptr);
        // A second start-up while started changes nothing.
        CKLCMApiConfig other;
        packed.Configure(other);
        api.Initialize(&other, nullptr);
        EXPECT_EQ(controller.getModInstanceInfo("FromData") != nullptr, c.function && std::string(c.function) == "FromData");
        api.Terminate();
    }
}

TEST(KLModuleController, AFailedStartUpIsRetriedFromScratch)
{
    DefinitionFolder files{{{"ModuleMapping.xml", R"(<ModuleMapping><Instance name="P" module="KLMDSock"/>)"
                                                  R"(<Instance name="P" module="KLMDSock"/></ModuleMapping>)"}}};
    CKLCMApiConfig config;
    files.Configure(config);
    config.SetModuleLibraries(&registerRecordingSock);
    CKLCMApi api;
    EXPECT_TRUE(raises<EKLInvalidParamException>([&] { api.Initialize(&config, nullptr); }));
    EXPECT_FALSE(api.getModuleController()->IsInitialized());
    files.Write("ModuleMapping.xml", R"(<ModuleMapping><Instance name="P" module="KLMDSock"/></ModuleMapping>)");
    api.Initialize(&config, nullptr);
    EXPECT_TRUE(api.getModuleController()->IsInitialized());
    EXPECT_EQ(api.getModuleController()->GetModInstanceInfoRoot().GetCount(), 1);
    api.Terminate();
    // Terminate on a controller that never started is harmless.
    CKLCMApi idle;
    idle.Terminate();
    EXPECT_FALSE(idle.getModuleController()->IsInitialized());
}

TEST(KLModuleController, RegistryReplacesByNameAndInitialisesOnFirstLookup)
{
    Framework f;
    f.api.AddModuleStaticLibrary(nullptr, f.probe);
    f.api.AddModuleStaticLibrary("Nothing", nullptr);
    EXPECT_EQ(f.controller.getModule("Nothing"), nullptr);
    EXPECT_EQ(f.controller.getModule(""), nullptr);
    EXPECT_FALSE(f.probe->IsInit());
    EXPECT_EQ(f.controller.getModule("KLMDProbe"), f.probe);
    EXPECT_EQ(f.controller.getModule("KLMDProbe"), f.probe);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "probe initialize"), 1);
    EXPECT_STREQ(f.probe->GetModuleName(), "KLMDProbe");

    auto* second = new RecordingModule(f.log, "second");
    f.api.AddModuleStaticLibrary("KLMDProbe", second);
    EXPECT_EQ(f.controller.getModule("KLMDProbe"), second);
    EXPECT_EQ(f.log.back(), "second initialize");
    f.probe = second;
}

TEST(KLModuleController, CreationSwitchesRefuseModulesAndInstancesByName)
{
    Framework f(R"(<Instance name="Probe" module="KLMDProbe"><Instance name="Sock" module="KLMDSock"/></Instance>)");
    CKLModInstanceInfo* probe = f.controller.getModInstanceInfo("Probe");
    CKLModInstanceInfo* sock = f.controller.getModInstanceInfo("Probe.Sock");
    struct Case {
        const char* label;
        const char* module;
        const char* instance;
        bool probeMade;
        bool sockMade;
    } cases[] = {
        {"none", nullptr, nullptr, true, true},
        {"socket module", "KLMDSock", nullptr, true, false},
        {"probe module", "KLMDProbe", nullptr, false, true},
        {"local name", nullptr, "Sock", true, false},
        {"full name", nullptr, "Probe.Sock", true, false},
        {"function", nullptr, "Probe", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.module)
            f.api.SetModuleCraeteFlag(c.module, false);
        if (c.instance)
            f.api.SetModuleInstanceCraeteFlag(c.instance, false);
        EXPECT_EQ(f.controller.CheckCreateInstance(probe), c.probeMade);
        EXPECT_EQ(f.controller.CheckCreateInstance(sock), c.sockMade);
        CKLModuleInstance* chain = f.controller.CreateModuleInstance(nullptr, "Probe", nullptr);
        EXPECT_EQ(chain != nullptr, c.probeMade);
        if (chain) {
            EXPECT_EQ(chain->GetCount(), c.sockMade ? 1 : 0);
            chain->Destroy();
        }
        if (c.module)
            f.api.SetModuleCraeteFlag(c.module, true);
        if (c.instance)
            f.api.SetModuleInstanceCraeteFlag(c.instance, true);
    }
    f.api.SetModuleCraeteFlag("NeverDisabled", true);
    EXPECT_TRUE(f.controller.CheckCreateInstance(sock));
}

TEST(KLModuleController, OptionsRootIsMadeOnceAndRetriedAfterAFailedHook)
{
    static bool refuse;
    refuse = true;
    CKLCMApiConfig config;
    config.SetNewDeletePropertyFunc(
        [](CKLCMApi* api, CKLProperty* parent) -> CKLProperty* { return refuse ? nullptr : new CKLProperty(api, parent); },
        [](CKLCMApi*, CKLProperty* property) { delete property; });
    Framework f("", &config);
    EXPECT_TRUE(raises<EKLMemoryAllocException>([&] { f.api.GetOptions(); }));
    refuse = false;
    CKLProperty* options = f.api.GetOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(f.api.GetOptions(), options);
    f.api.LockOptions();
    options->PathToProperty("Initialize.BinDefineFile", true)->Set(CKLString("klres200.dat"));
    f.api.UnlockOptions();
    f.api.Terminate();
    EXPECT_EQ(f.api.GetOptions(), options);
    EXPECT_NE(options->PathToProperty("Initialize.BinDefineFile", false), nullptr);
}

TEST(KLModuleController, SubnetListIsTheControllersOwnAndCopiesByEntry)
{
    Framework f;
    CKLSubnetInfoList* subnets = f.api.GetSubnetInfoList();
    EXPECT_EQ(subnets, f.controller.GetSubnetInfoList());
    EXPECT_EQ(subnets->GetCount(), 0);
    subnets->Add("192.168.1.77", "255.255.255.0");
    CKLSubnetInfoList copy;
    copy = *subnets;
    copy.GetAt(0)->SetSubnetMaskString("255.255.0.0");
    EXPECT_STREQ(subnets->GetAt(0)->GetSubnetBroadcastString(), "192.168.1.255");
    EXPECT_STREQ(copy.GetAt(0)->GetSubnetBroadcastString(), "192.168.255.255");
    f.api.Terminate();
    EXPECT_EQ(subnets->GetCount(), 1);
}
