// The plug-in as the print dialog loads and drives it: the bundle's principal object, the three system
// messages, the pane system's members and its end, and the wrapper of the dialog's callback object.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2CalderinBundle.h>
#include <calderin/CDRXV2CalderinResBundle.h>
#include <calderin/CDRXV2CocoaPDEPlugInCallbackHost.h>
#include <calderin/CDRXV2MachineBundle.h>
#include <calderin/CDRXV2PDEInterface.h>
#include <calderin/CDRXV2UIManager.h>
#include <calderin/KelvoStop.h>

#include <platform/core/Bundle.h>

#include <cstdlib>

using namespace calderin_test;

namespace {

constexpr std::string_view paneType = platform::print::printDialogExtensionPaneType;

// What the print dialog does with a plug-in: load its bundle and make its principal object.
struct LoadedPlugIn {
    platform::Ref<platform::Bundle> bundle;
    platform::Ref<platform::Object> principal;
    platform::print::PDEPlugIn* plugIn = nullptr;
};

LoadedPlugIn loadPlugIn()
{
    LoadedPlugIn loaded;
    auto bundle = platform::Bundle::open(std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin");
    EXPECT_TRUE(bundle.hasValue()) << (bundle ? "" : bundle.error().describe());
    if (!bundle)
        return loaded;
    loaded.bundle = *bundle;
    auto principal = loaded.bundle->createPrincipalObject();
    EXPECT_TRUE(principal.hasValue()) << (principal ? "" : principal.error().describe());
    if (!principal)
        return loaded;
    loaded.principal = *principal;
    loaded.plugIn = dynamic_cast<platform::print::PDEPlugIn*>(loaded.principal.get());
    return loaded;
}

class PlugInEntry : public ::testing::Test {
protected:
    DriverSandbox sandbox;
    ScopedModelData model { standardModelData() };

    void SetUp() override { sandbox.writePlugInBundle(); }
};

TEST_F(PlugInEntry, TheDialogLoadsTheBundleAndGetsOnePanePerPaneListEntry)
{
    auto loaded = loadPlugIn();
    ASSERT_NE(loaded.plugIn, nullptr) << "the principal class is the print dialog's plug-in";
    ASSERT_TRUE(loaded.plugIn->initWithBundle(loaded.bundle));
    auto* entry = dynamic_cast<CDRXV2PDEInterface*>(loaded.plugIn);
    ASSERT_NE(entry, nullptr);
    auto* system = entry->getCocoaPDESystem();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getNSUIManager(), nullptr) << "message 5000 creates the system only";

    auto panes = loaded.plugIn->PDEPanelsForType(paneType, platform::makeRef<FakeCallback>());
    ASSERT_TRUE(panes.isArray());
    ASSERT_EQ(panes.size(), 2u);
    std::vector<std::string> names;
    for (const auto& pane : panes.asArray()) {
        auto* panel = dynamic_cast<platform::print::PDEPanel*>(pane.object());
        ASSERT_NE(panel, nullptr);
        names.push_back(panel->panelName());
    }
    EXPECT_EQ(names, (std::vector<std::string> { "Print Settings", "Colour" }));
    const auto& calls = callsOf(system->getPDEDataManager());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.end()),
        (std::vector<std::string> {
            "onInitialize", "setPrintSession", "onInitializeData", "setPaperSizeInfo", "syncDataFromPrintSession" }))
        << "loading pushes the paper information";
    EXPECT_EQ(modelDataOf(system->getPDEDataManager()).get("OpenedPlugInVersion"), platform::Value::integer(10000))
        << "the driver data manager is told the loaded bundle's version 1.0.0, though the settings model opens it "
           "before the system's own bundle wrapper exists";

    // The dialog lets the panes go: the last one ends the system, and the entry sees that.
    panes = {};
    EXPECT_EQ(entry->getCocoaPDESystem(), nullptr);
    EXPECT_TRUE(loaded.plugIn->PDEPanelsForType(paneType, platform::makeRef<FakeCallback>()).isArray())
        << "a panes request without a system succeeds with no panes";
    EXPECT_EQ(loaded.plugIn->PDEPanelsForType(paneType, platform::makeRef<FakeCallback>()).size(), 0u);
}

TEST_F(PlugInEntry, APaneTypeThatDiffersOnlyInCaseIsRefused)
{
    auto entry = platform::makeRef<CDRXV2PDEInterface>();
    ASSERT_TRUE(entry->initWithBundle(nullptr));
    std::string lower(paneType);
    for (auto& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(entry->PDEPanelsForType(lower, platform::makeRef<FakeCallback>()).isNull());
    EXPECT_EQ(entry->getCocoaPDESystem()->getNSUIManager(), nullptr) << "nothing was done for the wrong type";
}

TEST_F(PlugInEntry, TheSystemCarriesThePrintDialogHostTypeAndCUPS)
{
    PaneSystem system;
    EXPECT_EQ(system->getSystemType(), 0xC00u);
    EXPECT_TRUE(system->hasSystemType(0x400));
    EXPECT_FALSE(system->hasSystemType(0x1));
    EXPECT_TRUE(system->isCUPS());
    EXPECT_FALSE(system->isTioga());
}

TEST_F(PlugInEntry, AnEmptyPaneListGivesAnEmptyArray)
{
    auto data = standardModelData();
    data.get("MachineAttributes").set("NVIJPaneInfo", platform::Value::array());
    ScopedModelData empty(data);
    auto entry = platform::makeRef<CDRXV2PDEInterface>();
    ASSERT_TRUE(entry->initWithBundle(nullptr));
    auto panes = entry->PDEPanelsForType(paneType, platform::makeRef<FakeCallback>());
    ASSERT_TRUE(panes.isArray());
    EXPECT_EQ(panes.size(), 0u);
}

// Tells whether a system seen once is still alive.
struct SystemWatch {
    explicit SystemWatch(CDRXV2System* watched)
        : system(watched)
        , serial(watched ? watched->getSystemSerial() : 0)
    {
    }
    bool alive() const { return CDRXV2System::liveSystem(system, serial) != nullptr; }
    CDRXV2System* system;
    std::uint64_t serial;
};

TEST_F(PlugInEntry, AnEntryLetGoBeforeAnyPaneEndsItsSystem)
{
    std::optional<SystemWatch> watch;
    {
        auto entry = platform::makeRef<CDRXV2PDEInterface>();
        ASSERT_TRUE(entry->initWithBundle(nullptr));
        watch.emplace(entry->getCocoaPDESystem());
    }
    EXPECT_FALSE(watch->alive());
}

TEST_F(PlugInEntry, PanesOutliveTheEntryAndTheLastOneEndsTheSystem)
{
    platform::Value panes;
    std::optional<SystemWatch> watch;
    {
        auto entry = platform::makeRef<CDRXV2PDEInterface>();
        ASSERT_TRUE(entry->initWithBundle(nullptr));
        watch.emplace(entry->getCocoaPDESystem());
        panes = entry->PDEPanelsForType(paneType, platform::makeRef<FakeCallback>());
    }
    ASSERT_TRUE(watch->alive());
    panes.removeAt(0);
    EXPECT_TRUE(watch->alive()) << "one pane is still alive";
    panes.removeAt(0);
    EXPECT_FALSE(watch->alive());
}

TEST_F(PlugInEntry, AFailingPaneCreationFailsTheRequestAndEndsTheSystemWithThePanesMadeSoFar)
{
    auto data = standardModelData();
    data.get("MachineAttributes").get("NVIJPaneInfo").append(paneEntry("NVIJ_Pane_PS_PrintSetting", "PS", "PS.nib"));
    ScopedModelData withUnknown(data);
    auto entry = platform::makeRef<CDRXV2PDEInterface>();
    ASSERT_TRUE(entry->initWithBundle(nullptr));
    EXPECT_TRUE(entry->PDEPanelsForType(paneType, platform::makeRef<FakeCallback>()).isNull());
    EXPECT_EQ(entry->getCocoaPDESystem(), nullptr);
}

TEST_F(PlugInEntry, InitializeTurnsTheKelvoWorkModeOffUnlessTheApplicationIsSandboxed)
{
    const auto file = sandbox.host(std::string(kelvoPreferencePath));
    writeFile(file,
        *platform::PropertyList::write(
            platform::Value::dictionary({ { "WorkMode", true } }), platform::PropertyListFormat::Xml));
    ScopedOSVersion version("10.8.5");
    ASSERT_EQ(::setenv("APP_SANDBOX_CONTAINER_ID", "com.example.sandboxed", 1), 0);
    {
        auto entry = platform::makeRef<CDRXV2PDEInterface>();
        ASSERT_TRUE(entry->initWithBundle(nullptr));
    }
    ::unsetenv("APP_SANDBOX_CONTAINER_ID");
    EXPECT_EQ(platform::PropertyList::readFile(file).valueOr({}).get("WorkMode"), platform::Value(true));

    auto entry = platform::makeRef<CDRXV2PDEInterface>();
    ASSERT_TRUE(entry->initWithBundle(nullptr));
    EXPECT_EQ(platform::PropertyList::readFile(file).valueOr({}).get("WorkMode"), platform::Value(false));
}

TEST(SystemMessages, BlocksHaveTheirFixedSizes)
{
    EXPECT_EQ(sizeof(SNSCocoaPDEInitializeData), 72u);
    EXPECT_EQ(sizeof(SNSCocoaPDEPanelsForTypeData), 40u);
    EXPECT_EQ(sizeof(SNSCocoaPDETerminateData), 16u);
}

TEST(SystemMessages, TerminateWithoutSystemSucceedsAndAnUnknownCodeFails)
{
    SNSCocoaPDETerminateData terminate { 16, kDRXSystemMessageBlockVersion, nullptr };
    EXPECT_EQ(CDRXV2SystemInterface::sendMessageToSystemC(kDRXSystemMessageCocoaPDETerminate, &terminate, nullptr), 0);
    EXPECT_EQ(terminate.mSystemP, nullptr);

    SNSCocoaPDEInitializeData block {};
    block.mSize = sizeof block;
    block.mVersion = kDRXSystemMessageBlockVersion;
    EXPECT_EQ(CDRXV2SystemInterface::sendMessageToSystemC(5003, &block, nullptr), -50);
    EXPECT_EQ(block.mSystemP, nullptr) << "nothing was created";
}

TEST(SystemMessages, EveryInitializeMakesANewSystem)
{
    SNSCocoaPDEInitializeData first {};
    first.mSize = sizeof first;
    ASSERT_EQ(CDRXV2SystemInterface::sendMessageToSystemC(kDRXSystemMessageCocoaPDEInitialize, &first, nullptr), 0);
    SNSCocoaPDEInitializeData second = first;
    ASSERT_EQ(CDRXV2SystemInterface::sendMessageToSystemC(kDRXSystemMessageCocoaPDEInitialize, &second, nullptr), 0);
    EXPECT_NE(first.mSystemP, second.mSystemP);
    for (auto* system : { first.mSystemP, second.mSystemP }) {
        SNSCocoaPDETerminateData terminate { 16, kDRXSystemMessageBlockVersion, system };
        EXPECT_EQ(
            CDRXV2SystemInterface::sendMessageToSystemC(kDRXSystemMessageCocoaPDETerminate, &terminate, nullptr), 0);
        EXPECT_EQ(terminate.mSystemP, nullptr);
    }
}

TEST_F(PlugInEntry, SyncDirectionsOtherThanZeroAndOneFailAndSyncNothing)
{
    PaneSystem system;
    auto* model = system->getPDEDataManager();
    const auto before = callsOf(model).size();
    EXPECT_EQ(system->doPDEDataSync(2), -50);
    EXPECT_EQ(callsOf(model).size(), before);
    EXPECT_EQ(system->doPDEDataSync(0), 0);
    EXPECT_EQ(callsOf(model).back(), "syncDataToPrintSession");
    EXPECT_EQ(system->pDEPanelObjectSaveOrRestoreValues(1), 0);
    EXPECT_EQ(callsOf(model).back(), "syncDataFromPrintSession");
    EXPECT_EQ(callsOf(model)[callsOf(model).size() - 3], "setPrintSession") << "the session is attached again first";
}

TEST_F(PlugInEntry, OptionalBundlesThatAreNotInstalledAreLeftOutAndThePanesAreStillMade)
{
    PaneSystem system;
    ASSERT_EQ(system.status(), 0);
    EXPECT_EQ(system->getCalderinResBundle(), nullptr) << "the model names no resource bundle";
    EXPECT_EQ(system->getMachineBundle(), nullptr) << "the machine bundle is not installed";
    ASSERT_NE(system->getCalderinBundle(), nullptr);
    EXPECT_EQ(system.panels().size(), 2u);
}

TEST_F(PlugInEntry, AMissingPlugInBundleFailsThePanesRequestAndMembersAreNotMadeAgain)
{
    std::filesystem::remove_all(sandbox.host(sandbox.pdeFolder() + "/Calderin.plugin"));
    PaneSystem system;
    EXPECT_EQ(system.status(), -50);
    auto* model = system->getPDEDataManager();
    ASSERT_NE(model, nullptr) << "members made before the failure stay";
    EXPECT_EQ(system->getNSUIManager(), nullptr);
    sandbox.writePlugInBundle();
    EXPECT_EQ(system->initializeSystem(), 0);
    EXPECT_EQ(system->getPDEDataManager(), model);
    EXPECT_NE(system->getNSUIManager(), nullptr);
}

TEST(CallbackHost, PPDComesFromTheDialogElseFromTheSessionData)
{
    auto callback = platform::makeRef<FakeCallback>();
    auto host = platform::makeRef<CDRXV2CocoaPDEPlugInCallbackHost>(callback);
    EXPECT_TRUE(host->getPPDFile().isNull()) << "neither the dialog nor the session has one";

    callback->m_session->setDataInSession("kPMPPDReference", platform::Value::data({ '*', 'P', 'P', 'D' }));
    EXPECT_EQ(host->getPPDFile(), platform::Value::data({ '*', 'P', 'P', 'D' }));

    callback->m_ppd = "the dialog's PPD";
    EXPECT_EQ(host->getPPDFile(), platform::Value("the dialog's PPD"));
}

TEST(CallbackHost, OptionChangesPassThroughWithTheDialogsAnswer)
{
    auto callback = platform::makeRef<FakeCallback>();
    auto host = platform::makeRef<CDRXV2CocoaPDEPlugInCallbackHost>(callback);
    EXPECT_TRUE(host->willChangePPDOptionKeyValue("NVIJ_PSrc", "Cassette"));
    callback->m_acceptChanges = false;
    EXPECT_FALSE(host->willChangePPDOptionKeyValue("NVIJ_Qual", "High"));
    EXPECT_EQ(callback->m_changes, (std::vector<std::string> { "NVIJ_PSrc=Cassette", "NVIJ_Qual=High" }));
    EXPECT_EQ(host->panelViewDidResize(), 0);
    EXPECT_EQ(callback->m_resizes, 1);
    EXPECT_EQ(host->getPageFormat().object(), callback->m_pageFormat.object()) << "the dialog's own page format";
}

} // namespace
