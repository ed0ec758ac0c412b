// The classic option panes as the dialog lists them: one driver pane list naming all five, each pane object
// of its class building its view and controller from the plug-in's layout of that nib name.
#include "ClassicPaneTestSupport.h"

#include <calderin/CDRXV2ExpandMarginPDEViewController.h>
#include <calderin/CDRXV2ExpandMarginPanelObject.h>
#include <calderin/CDRXV2ExtensionSettingPDEViewController.h>
#include <calderin/CDRXV2ExtensionSettingPanelObject.h>
#include <calderin/CDRXV2PageLayoutOptionPDEViewController.h>
#include <calderin/CDRXV2PageLayoutOptionPanelObject.h>
#include <calderin/CDRXV2PaperConfigurationPDEViewController.h>
#include <calderin/CDRXV2PaperConfigurationPanelObject.h>
#include <calderin/CDRXV2RollPaperOptionPDEViewController.h>
#include <calderin/CDRXV2RollPaperOptionPanelObject.h>
#include <testing/FreshShared.h>

using namespace calderin_test;

namespace {

// Puts five option panes into the model's pane list, opens one dialog over it and checks what was
// built for each. One table serves both ends: its identifiers, titles and nib names make up the
// list, and its titles and class checks are then held against the panel at the same index. The
// resources and the list have to be in place before the dialog opens, since the panes are built
// from them.
TEST(ClassicOptionPanes, TheDialogBuildsEachPaneOfTheListFromItsLayout)
{
    platform::testing::FreshShared<platform::ui::Application>::renew();
    const struct {
        const char* identifier;
        const char* nib;
        const char* title;
        // A table cannot hold a class, so each row carries functions that try a dynamic_cast. They
        // accept the named class and classes derived from it, and answer false for a null pointer.
        std::function<bool(CDRXV2PDEPanelObject*)> isPanelObject;
        std::function<bool(CDRXV2PDEViewController*)> isController;
    } cases[] = {
        { "NVIJ_Pane_ExpandMargin", "ExpandMargin_C208", "Margins",
            [](auto* o) { return dynamic_cast<CDRXV2ExpandMarginPanelObject*>(o) != nullptr; },
            [](auto* c) { return dynamic_cast<CDRXV2ExpandMarginPDEViewController*>(c) != nullptr; } },
        { "NVIJ_Pane_ExtensionSetting", "ExtensionSetting_C208", "Extensions",
            [](auto* o) { return dynamic_cast<CDRXV2ExtensionSettingPanelObject*>(o) != nullptr; },
            [](auto* c) { return dynamic_cast<CDRXV2ExtensionSettingPDEViewController*>(c) != nullptr; } },
        { "NVIJ_Pane_PaperConfiguration", "PaperConfiguration_C208", "Paper",
            [](auto* o) { return dynamic_cast<CDRXV2PaperConfigurationPanelObject*>(o) != nullptr; },
            [](auto* c) { return dynamic_cast<CDRXV2PaperConfigurationPDEViewController*>(c) != nullptr; } },
        { "NVIJ_Pane_RollPaperOption", "RollPaperOption_C208", "Roll Paper",
            [](auto* o) { return dynamic_cast<CDRXV2RollPaperOptionPanelObject*>(o) != nullptr; },
            [](auto* c) { return dynamic_cast<CDRXV2RollPaperOptionPDEViewController*>(c) != nullptr; } },
        { "NVIJ_Pane_PageLayoutOption", "PageLayoutOption_C208", "Page Layout",
            [](auto* o) { return dynamic_cast<CDRXV2PageLayoutOptionPanelObject*>(o) != nullptr; },
            [](auto* c) { return dynamic_cast<CDRXV2PageLayoutOptionPDEViewController*>(c) != nullptr; } },
    };
    // The order here decides the panel index used below: ExpandMargin is panel 0 and
    // PageLayoutOption panel 4.
    auto panes = platform::Value::array();
    for (const auto& entry : cases)
        panes.append(paneEntry(entry.identifier, entry.title, std::string(entry.nib) + ".nib"));
    auto data = classicModelData();
    // Replaces the fixture's entry under this key, if it has one, so the dialog's list comes from
    // the table alone. It has to precede open(), which takes the data over by move.
    data.get("MachineAttributes").set("NVIJPaneInfo", panes);
    OpenPane dialog;
    dialog.sandbox.writePlugInBundle(plugInUIResources());
    dialog.open(std::move(data));
    // The system is an optional; stopping here keeps the loop from dereferencing an empty one.
    ASSERT_NE(dialog.system, std::nullopt);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& entry = cases[index];
        SCOPED_TRACE(entry.identifier);
        auto* panel = dialog.system->panel(index);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(entry.isPanelObject(panel));
        EXPECT_EQ(panel->panelName(), entry.title);
        // A dynamic_cast of null gives null, so the one check that follows covers both a view that
        // was not built and a view of another class.
        auto* view = dynamic_cast<CDRXV2PDEView*>(panel->panelView().get());
        ASSERT_NE(view, nullptr) << "its layout loads";
        EXPECT_TRUE(entry.isController(view->getPDEViewController()));
        // More than one control is required, so a pane whose controller took up nothing from its
        // layout, or just a single control, fails even if its classes are right.
        EXPECT_GT(view->getPDEViewController()->getControlContainer()->controlCount(), 1u);
        EXPECT_GE(view->getPDEViewFrame().height, 173) << "no classic pane is lower";
        // Called directly and last, so the checks above see the pane as it was built, before it is
        // told that it will show.
        EXPECT_EQ(view->onWillShow(), 0);
    }
}

} // namespace
