// The UI manager: panes by identifier, the registry of live panes that ends the system, and menus.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2ColorControlOptionFlatMenu.h>
#include <calderin/CDRXV2ColorManagementPanelObject.h>
#include <calderin/CDRXV2DoubleSidePrintPanelObject.h>
#include <calderin/CDRXV2ExpandMarginPanelObject.h>
#include <calderin/CDRXV2ExtensionSettingPanelObject.h>
#include <calderin/CDRXV2MediaGroupingMenu.h>
#include <calderin/CDRXV2Menu.h>
#include <calderin/CDRXV2OutputBinPanelObject.h>
#include <calderin/CDRXV2PageLayoutOptionPanelObject.h>
#include <calderin/CDRXV2PaperConfigurationPanelObject.h>
#include <calderin/CDRXV2PrintSettingPanelObject.h>
#include <calderin/CDRXV2RollPaperOptionPanelObject.h>
#include <calderin/CDRXV2UIManager.h>

#include <functional>

using namespace calderin_test;

namespace {

// Each test gets its own sandbox with a plug-in bundle in it and the standard model data in force,
// then opens a PaneSystem and calls the manager it takes from it. Both members exist before SetUp
// writes the bundle, and they go in reverse order, the model data first. A test that needs other
// data puts a second ScopedModelData over this one before it opens its PaneSystem.
class UIManager : public ::testing::Test {
protected:
    DriverSandbox sandbox;
    ScopedModelData model { standardModelData() };
    void SetUp() override { sandbox.writePlugInBundle(); }
};

// An identifier the table lacks, the empty one included, gives -50 and leaves the caller's
// reference empty. "NVIJ_Pane_PS_PrintSetting" is refused although "NVIJ_Pane_LFPV2_PrintSetting"
// is accepted, so a familiar ending is not enough for a match.
TEST_F(UIManager, IdentifiersOutsideThePaneTableCreateNoPane)
{
    PaneSystem system;
    auto* manager = system->getNSUIManager();
    for (const char* identifier : { "NVIJ_Pane_PS_PrintSetting", "NVIJ_Pane_Unknown", "" }) {
        SCOPED_TRACE(identifier);
        // Declared inside the loop so that each identifier starts from an empty reference.
        platform::Ref<CDRXV2PDEPanelObject> panel;
        EXPECT_EQ(manager->createNSPDEPanelObject(paneEntry(identifier, "T", "T.nib"), panel), -50);
        EXPECT_FALSE(panel);
    }
    platform::Ref<CDRXV2PDEPanelObject> large;
    ASSERT_EQ(manager->createNSPDEPanelObject(paneEntry("NVIJ_Pane_LFPV2_PrintSetting", "Large", "L.nib"), large), 0);
    EXPECT_EQ(large->panelName(), "Large");
}

// The cast also succeeds for classes derived from T, so a true answer alone does not prove the
// exact class. The test below therefore checks each pane against the other rows too.
template <class T> bool isA(CDRXV2PDEPanelObject* panel) { return dynamic_cast<T*>(panel) != nullptr; }

TEST_F(UIManager, EachClassicIdentifierMakesAPaneObjectOfItsClassSetUpWithItsEntry)
{
    PaneSystem system;
    auto* manager = system->getNSUIManager();
    const struct {
        const char* identifier;
        std::function<bool(CDRXV2PDEPanelObject*)> isOfClass;
    } cases[] = {
        { "NVIJ_Pane_PrintSetting", isA<CDRXV2PrintSettingPanelObject> },
        { "NVIJ_Pane_ColorManagement", isA<CDRXV2ColorManagementPanelObject> },
        { "NVIJ_Pane_ExpandMargin", isA<CDRXV2ExpandMarginPanelObject> },
        { "NVIJ_Pane_ExtensionSetting", isA<CDRXV2ExtensionSettingPanelObject> },
        { "NVIJ_Pane_DoubleSidePrint", isA<CDRXV2DoubleSidePrintPanelObject> },
        { "NVIJ_Pane_PaperConfiguration", isA<CDRXV2PaperConfigurationPanelObject> },
        { "NVIJ_Pane_RollPaperOption", isA<CDRXV2RollPaperOptionPanelObject> },
        { "NVIJ_Pane_PageLayoutOption", isA<CDRXV2PageLayoutOptionPanelObject> },
        { "NVIJ_Pane_OutputBin", isA<CDRXV2OutputBinPanelObject> },
    };
    // Holds the panes until the loop is over, so that none goes away while the manager is still
    // making others. The end of a pane can end the system, as the next test shows.
    std::vector<platform::Ref<CDRXV2PDEPanelObject>> panels;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.identifier);
        platform::Ref<CDRXV2PDEPanelObject> panel;
        ASSERT_EQ(manager->createNSPDEPanelObject(paneEntry(entry.identifier, "Title", "Pane.nib"), panel), 0);
        ASSERT_TRUE(panel);
        EXPECT_TRUE(entry.isOfClass(panel.get()));
        EXPECT_EQ(panel->getPanelIdentifier(), entry.identifier);
        EXPECT_EQ(panel->panelName(), "Title");
        // The rows are told apart by the address of their identifier, not by its text. That works
        // because both loops walk the same table, so a row meets its own pointer only at itself.
        for (const auto& other : cases)
            if (other.identifier != entry.identifier && other.isOfClass(panel.get()))
                ADD_FAILURE() << "also a pane object of " << other.identifier;
        panels.push_back(std::move(panel));
    }
}

// The registry has to count panes, not identifiers. If both panes shared one entry, removing "One"
// would also take away the entry that "Two" depends on and end the system too early.
TEST_F(UIManager, TwoPanesOfOneIdentifierKeepTheSystemUntilTheLastHasGone)
{
    auto data = standardModelData();
    data.get("MachineAttributes")
        .set("NVIJPaneInfo",
            platform::Value::array({ paneEntry("NVIJ_Pane_PrintSetting", "One", "P.nib"),
                paneEntry("NVIJ_Pane_PrintSetting", "Two", "P.nib") }));
    // Has to be in force before the PaneSystem below is opened, since the two panes come from this
    // data.
    ScopedModelData twice(data);
    PaneSystem system;
    ASSERT_EQ(system.panels().size(), 2u);
    // After this removal "Two" moves up to index 0, which is why the later lines read and remove
    // index 0 again.
    system.panels().removeAt(0);
    ASSERT_TRUE(system.alive()) << "the second pane still uses the system";
    EXPECT_EQ(system.panel(0)->panelName(), "Two");
    system.panels().removeAt(0);
    EXPECT_FALSE(system.alive());
}

// With an empty pane list the system opens without panes. The stray one is initialised directly
// instead of through the manager, so its end must not be taken for the loss of the last registered
// pane.
TEST_F(UIManager, APaneThatWasNeverRegisteredEndsNothing)
{
    auto data = standardModelData();
    data.get("MachineAttributes").set("NVIJPaneInfo", platform::Value::array());
    ScopedModelData noPanes(data);
    PaneSystem system;
    {
        // The inner block ends the test's hold on the stray pane before the system is checked.
        auto stray = platform::makeRef<CDRXV2PDEPanelObject>();
        ASSERT_EQ(stray->onInitialize(system.get(), "NVIJ_Pane_PrintSetting", "Stray", "P.nib"), 0);
    }
    EXPECT_TRUE(system.alive()) << "the system had no registered pane to lose";
}

// Menus of one kind that note the builds run on them.
class NotingMediaMenu : public CDRXV2MediaMenu {
public:
    // Reports success but adds no items, so an empty menu after the build shows that the manager
    // did the emptying.
    OSStatus buildMediaMenu() override
    {
        builds.push_back("buildMediaMenu");
        return kDRXNoErr;
    }
    // Keeps the calls in order, so a comparison with a one-element list also catches a build that
    // runs twice.
    std::vector<std::string> builds;
};
// The grouping menu's build has the same method name as the media menu's, so kinds 1 and 3 leave
// the same note; the class of the menu tells them apart.
class NotingMediaGroupingMenu : public CDRXV2MediaGroupingMenu {
public:
    OSStatus buildMediaMenu() override
    {
        builds.push_back("buildMediaMenu");
        return kDRXNoErr;
    }
    std::vector<std::string> builds;
};
class NotingFlatMenu : public CDRXV2ColorControlOptionFlatMenu {
public:
    OSStatus buildColorControlOptionFlatMenu() override
    {
        builds.push_back("buildColorControlOptionFlatMenu");
        return kDRXNoErr;
    }
    std::vector<std::string> builds;
};

// Kinds 1, 3 and 11 each reach the build method of their own menu class, and reach it once.
TEST_F(UIManager, MenusAreEmptiedThenBuiltByTheirKind)
{
    PaneSystem system;
    auto* manager = system->getNSUIManager();
    auto media = platform::makeRef<NotingMediaMenu>();
    // An old item that has to be gone after the build.
    media->getMenu()->addItem("Plain Paper");
    EXPECT_EQ(manager->buildUIMenu(1, media.get()), 0);
    EXPECT_EQ(media->getMenuItemCount(), 0u);
    EXPECT_EQ(media->builds, (std::vector<std::string> { "buildMediaMenu" }));

    auto grouping = platform::makeRef<NotingMediaGroupingMenu>();
    EXPECT_EQ(manager->buildUIMenu(3, grouping.get()), 0);
    EXPECT_EQ(grouping->builds, (std::vector<std::string> { "buildMediaMenu" }));

    auto flat = platform::makeRef<NotingFlatMenu>();
    EXPECT_EQ(manager->buildUIMenu(11, flat.get()), 0);
    EXPECT_EQ(flat->builds, (std::vector<std::string> { "buildColorControlOptionFlatMenu" }));
}

// Uses the library's own classes without an override. Kind 1 succeeds with NotingMediaMenu above
// but gives -50 with a plain CDRXV2MediaMenu, so the result depends on the menu's own build method
// and a caller can tell a failed build from an empty menu.
TEST_F(UIManager, AKindWhoseBuildIsMissingFailsInsteadOfAnsweringAnEmptyMenu)
{
    PaneSystem system;
    auto* manager = system->getNSUIManager();
    auto source = platform::makeRef<CDRXV2PaperSourceMenu>();
    EXPECT_EQ(manager->buildUIMenu(2, source.get()), -50);
    auto media = platform::makeRef<CDRXV2MediaMenu>();
    EXPECT_EQ(manager->buildUIMenu(1, media.get()), -50);
}

TEST_F(UIManager, AWrongKindOrMenuClassFailsAfterEmptyingTheMenu)
{
    PaneSystem system;
    auto* manager = system->getNSUIManager();
    // 0 and 12 are refused as kinds. 3 is a valid kind, but it wants a grouping menu and gets a
    // media menu.
    for (std::int32_t kind : { 0, 12, 3 }) {
        SCOPED_TRACE(kind);
        auto media = platform::makeRef<NotingMediaMenu>();
        media->getMenu()->addItem("Photo Paper");
        EXPECT_EQ(manager->buildUIMenu(kind, media.get()), -50);
        // The emptying comes before the refusal, so a caller that receives -50 has already lost
        // the old items.
        EXPECT_EQ(media->getMenuItemCount(), 0u);
        EXPECT_TRUE(media->builds.empty());
    }
}

} // namespace
