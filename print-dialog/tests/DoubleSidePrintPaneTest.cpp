// The double-sided printing pane built from its layout over the classic model's fixture: each view's
// wrapper and setting, the tab views following the two modes, the advanced area and the alert sizing the
// pane (never under 173 points), the writes the controls need done after the refresh, once, with one
// refresh, the density controls under a paper size without density, and the summary.
#include "ClassicPaneTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2DoubleSidePrintControls.h>
#include <calderin/CDRXV2DoubleSidePrintPanelObject.h>
#include <calderin/CDRXV2DoubleSidePrintView.h>
#include <calderin/CDRXV2PMPrintSettings.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/Application.h>
#include <platform/ui/Button.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MenuItem.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/Slider.h>
#include <platform/ui/TabView.h>

using namespace calderin_test;

namespace {

using CountingDoubleSidePrintView = CountingPaneView<CDRXV2DoubleSidePrintView, CDRXV2DoubleSidePrintPDEViewController>;

class DoubleSidePrintPane : public ClassicPaneTest {
protected:
    void SetUp() override
    {
        ClassicPaneTest::SetUp();
        registerPaneTestClasses();
        platform::ui::ClassRegistry::shared().add<CountingDoubleSidePrintView>(
            "CountingDoubleSidePrintView", "CDRXV2PDEView");
    }
    // The pane shown, then the settings changed as the dialog would have them, and the pane refreshed;
    // what that refresh queued is written.
    void openDoubleSided(std::initializer_list<std::pair<const char*, std::int64_t>> settings = {},
        platform::Value data = classicModelData())
    {
        openPane("NVIJ_Pane_DoubleSidePrint", "DoubleSidePrint_C208", std::move(data),
            withRootClass(pluginLayout("DoubleSidePrint_C208"), "CDRXV2DoubleSidePrintView", "CountingDoubleSidePrintView"));
        for (const auto& [code, value] : settings)
            set(code, value);
        ASSERT_EQ(pane->updateControlsData(1), 0);
        platform::RunLoop::current().runUntilIdle();
    }
    // The paper size the driver's density ranges follow.
    static void setPageSize(const char* name)
    {
        auto data = ScopedModelData::current();
        if (!data.get("Settings").isDictionary())
            data.set("Settings", platform::Value::dictionary());
        data.get("Settings").set("NVIJ_PageSize", name);
    }
    void setOutputOrder(const char* order)
    {
        ASSERT_EQ(system->get()->getPDEDataManager()->getPMPrintSettings()->setString("OutputOrder", order, false), 0);
    }
    platform::ui::View* view(const char* identifier) { return pane->findView<platform::ui::View>(identifier); }
    std::string selected(const char* identifier)
    {
        auto* tabs = pane->findView<platform::ui::TabView>(identifier);
        return tabs && tabs->selectedItem() ? tabs->selectedItem()->identifier() : "";
    }
    CDRXV2DoubleSidePrintPanelObject& panel()
    {
        return *dynamic_cast<CDRXV2DoubleSidePrintPanelObject*>(system->panel(0));
    }
    std::vector<std::string> summaryOrder(platform::Value& summary)
    {
        summary = platform::Value();
        EXPECT_EQ(panel().getAutoSetupSummaryInfoDictionary(summary), 0);
        std::vector<std::string> order;
        if (summary.isDictionary())
            for (const auto& line : summary.get("Summary Display Order").asArray())
                order.push_back(line.toString());
        return order;
    }
};

TEST_F(DoubleSidePrintPane, EachViewGetsTheWrapperSettingAndPaneIDOfItsTables)
{
    openDoubleSided();
    // The advanced disclosure's class comes with the colour controls; until then its view's class rule.
    const bool disclosureBuilt = CDRXV2Control::isRegisteredControlClass("CDRXV2AdvancedDisclosure");
    expectWrappers({
        { "doubleSided", 1, "CDRXV2CheckBox", "DSPr" },
        { "caution", 2, "CDRXV2SystemIconImageView", "DbSidAlK" },
        { "settings", 4, "CDRXV2DoubleSideSettingTabView", "DSPr" },
        { "output", 5, "CDRXV2OutputSettingTabView", "DSPr" },
        { "faceDown", 6, "CDRXV2FaceDownCheckBox", "FDwn" },
        { "outputTray", 10, "CDRXV2PopupButton", "DbSidBin" },
        { "alert", 11, "CDRXV2PaneResizingMessageTextField", "DbSidAlK" },
        { "booklet", 12, "CDRXV2Button", "Bklt" },
        { "binding", 100, "CDRXV2PopupButton", "Bind" },
        { "doubleSidedAdvanced", 205, disclosureBuilt ? "CDRXV2AdvancedDisclosure" : "CDRXV2Button", "OpAv" },
        { "doubleSidedArea", 206, "CDRXV2DoubleSideAdvancedControlTabView", "OpAv" },
        { "density", 300, "CDRXV2DoubleSidePrintDensitySlider", "IkDt" },
        { "densityText", 301, "CDRXV2DoubleSidePrintDensityEditTextField", "IkDt" },
        { "dryingText", 303, "CDRXV2EditTextField", "DrTm" },
        { "faceDownArea", 406, "CDRXV2FaceDownAdvancedControlTabView", "OpAv" },
        { "faceDownDensity", 500, "CDRXV2Slider", "FDID" },
        { "densityUnit", 600, "CDRXV2DoubleSidePrintDensityUnitTextField", "IkDt" },
    });
    EXPECT_TRUE(pane->findView<platform::ui::ImageView>("photoPicture")->image()) << "the document-type pictures";
    EXPECT_TRUE(pane->findView<platform::ui::ImageView>("caution")->image()) << "the caution icon";
}

TEST_F(DoubleSidePrintPane, TheModesChooseTheAreasAndThePaneHeight)
{
    // 384 high: the advanced areas are 170 of it, the alert message 40.
    const struct {
        const char* name;
        std::int64_t doubleSided, faceDown, advanced, alert;
        const char* order;
        bool settingsEnabled;
        const char* outputItem; // "" hidden
        bool doubleSidedShown, doubleSidedEnabled, faceDownShown;
        double height;
        std::size_t queued = 0;
    } cases[] = {
        { "double-sided, advanced open", 1, 0, 1, 1, "Normal", true, "OPVw.0", true, true, true, 384 },
        { "double-sided, advanced closed", 1, 0, 0, 1, "Normal", true, "OPVw.0", false, true, false, 214 },
        { "double-sided, closed, no alert", 1, 0, 0, 0, "Normal", true, "OPVw.0", false, true, false, 174 },
        { "face-down only, open", 0, 1, 1, 1, "Normal", false, "OPVw.1", true, false, true, 384 },
        // The face-down check box turns face-down output off after the refresh.
        { "face-down under reverse order", 0, 1, 0, 1, "Reverse", false, "", false, false, false, 214, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openDoubleSided();
        setOutputOrder(c.order);
        for (const auto& [code, value] : { std::pair { "DSPr", c.doubleSided }, { "FDwn", c.faceDown },
                 { "OpAv", c.advanced }, { "DbSidAlK", c.alert } })
            set(code, value);
        ASSERT_EQ(pane->updateControlsData(1), 0);
        EXPECT_EQ(platform::RunLoop::current().runUntilIdle(), c.queued);
        EXPECT_EQ(wrapperOf("settings")->isEnabled(), c.settingsEnabled);
        EXPECT_EQ(view("output")->isHidden(), std::string(c.outputItem).empty());
        if (*c.outputItem) {
            EXPECT_EQ(selected("output"), c.outputItem);
        }
        EXPECT_EQ(!view("doubleSidedArea")->isHidden(), c.doubleSidedShown);
        EXPECT_EQ(wrapperOf("doubleSidedArea")->isEnabled(), c.doubleSidedEnabled);
        EXPECT_EQ(!view("faceDownArea")->isHidden(), c.faceDownShown);
        EXPECT_EQ(pane->getPDEViewFrame().height, c.height);
        EXPECT_EQ(pane->frame().height, c.height);
    }
}

TEST_F(DoubleSidePrintPane, ThePaneIsNeverLowerThan173Points)
{
    openPane("NVIJ_Pane_DoubleSidePrint", "DoubleSidePrint_C208", classicModelData(),
        replacedOnce(pluginLayout("DoubleSidePrint_C208"), R"(identifier="doubleSidedArea" autoresizingMask="8" tabViewType="noTabs" frame="10 48 235 170")",
            R"(identifier="doubleSidedArea" autoresizingMask="8" tabViewType="noTabs" frame="10 40 235 400")"));
    auto* controller = dynamic_cast<CDRXV2DoubleSidePrintPDEViewController*>(pane->getPDEViewController());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getPDEViewHeightInfo()->mCollapsePDEViewHeight, 173) << "384 less a 400-pt area";
    for (std::int64_t alert : { 0, 1 }) {
        SCOPED_TRACE(alert);
        set("DbSidAlK", alert);
        EXPECT_EQ(controller->frame().height, 173);
    }
    set("DbSidAlK", 0);
    EXPECT_EQ(controller->frameByAlertStatus({ 0, 0, 500, 300 }).height, 260) << "shorter by the 40-pt message";
}

// Turning both modes off closes the advanced area: the write waits for the refresh to end, happens
// once, and is followed by one refresh that folds the pane.
TEST_F(DoubleSidePrintPane, ClosingTheAdvancedAreaIsWrittenOnceAfterTheRefresh)
{
    openDoubleSided({ { "DSPr", 1 }, { "OpAv", 1 }, { "DbSidAlK", 1 } });
    ASSERT_EQ(pane->getPDEViewFrame().height, 384);
    const auto writesBefore = writes();
    writeRefreshes() = 0;
    pane->findView<platform::ui::Button>("doubleSided")->performClick();
    EXPECT_EQ(setting("DSPr"), 0);
    EXPECT_EQ(writes() - writesBefore, 1u) << "only the click's own write inside its refresh";
    EXPECT_EQ(writeRefreshes(), 1);
    EXPECT_EQ(setting("OpAv"), 1) << "nothing is written inside the refresh";
    EXPECT_TRUE(view("doubleSidedArea")->isHidden()) << "the area is hidden at once";
    EXPECT_EQ(platform::RunLoop::current().runUntilIdle(), 1u) << "one queued write for both advanced areas";
    EXPECT_EQ(setting("OpAv"), 0);
    EXPECT_EQ(writes() - writesBefore, 2u);
    EXPECT_EQ(writeRefreshes(), 2) << "one refresh for the queued write";
    EXPECT_EQ(platform::RunLoop::current().runUntilIdle(), 0u) << "that refresh queues nothing more";
    EXPECT_EQ(pane->getPDEViewFrame().height, 214);
    EXPECT_TRUE(view("faceDownArea")->isHidden());
    EXPECT_TRUE(view("output")->isHidden());
}

TEST_F(DoubleSidePrintPane, ReverseOutputOrderTurnsFaceDownOffOnceAfterTheRefresh)
{
    const struct {
        const char* order;
        bool enabled;
        std::int64_t faceDown;
        std::size_t writes;
    } cases[] = { { "Normal", true, 1, 0 }, { "Reverse", false, 0, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        openDoubleSided({ { "FDwn", 1 } });
        setOutputOrder(c.order);
        const auto writesBefore = writes();
        writeRefreshes() = 0;
        ASSERT_EQ(pane->updateControlsData(1), 0);
        EXPECT_EQ(setting("FDwn"), 1) << "nothing is written inside the refresh";
        auto* box = pane->findView<platform::ui::Button>("faceDown");
        EXPECT_EQ(box->isEnabled(), c.enabled);
        EXPECT_EQ(box->state() == platform::ui::ControlState::On, c.enabled);
        EXPECT_EQ(platform::RunLoop::current().runUntilIdle(), c.writes);
        EXPECT_EQ(setting("FDwn"), c.faceDown);
        EXPECT_EQ(writes() - writesBefore, c.writes);
        EXPECT_EQ(writeRefreshes(), static_cast<int>(c.writes));
        EXPECT_EQ(platform::RunLoop::current().runUntilIdle(), 0u);
    }
}

TEST_F(DoubleSidePrintPane, APaperSizeWithoutDensityHidesTheFieldsAndShowsTheDefault)
{
    const struct {
        const char* pageSize;
        bool hidden;
        double slider;
    } cases[] = { { "A4", false, 2 }, { "Postcard", true, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageSize);
        // A density of five steps, as the layout's slider has.
        auto data = classicModelData();
        data.get("Ranges").set("NVIJ_IkDt", platform::Value::array({ "-2", "-1", "0", "1", "2" }));
        openDoubleSided({ { "DSPr", 1 }, { "OpAv", 1 }, { "IkDt", 2 } }, data);
        setPageSize(c.pageSize);
        ASSERT_EQ(pane->updateControlsData(1), 0);
        EXPECT_EQ(view("densityText")->isHidden(), c.hidden);
        EXPECT_EQ(view("densityUnit")->isHidden(), c.hidden);
        EXPECT_EQ(pane->findView<platform::ui::Slider>("density")->doubleValue(), c.slider);
    }
}

TEST_F(DoubleSidePrintPane, TheSummaryShowsEachFamilyOnlyWhileItsModeIsOn)
{
    // With a double-sided output tray the driver leaves the mode and the binding edge out of summaries.
    const struct {
        const char* name;
        std::initializer_list<std::pair<const char*, std::int64_t>> settings;
        bool outputTray;
        std::vector<std::string> order;
    } cases[] = {
        { "double-sided", { { "DSPr", 1 } }, true,
            { "Two-sided Output Tray", "Face-down Output", "Document Type", "Advanced Output Settings",
                "    Ink Density (level)", "    Drying Time s" } },
        { "double-sided without an output tray", { { "DSPr", 1 } }, false,
            { "Two-sided Printing", "Stapling Side", "Face-down Output", "Document Type", "Advanced Output Settings",
                "    Ink Density (level)", "    Drying Time s" } },
        { "double-sided booklet", { { "DSPr", 1 }, { "Bklt", 1 } }, true,
            { "Two-sided Output Tray", "Face-down Output", "Document Type", "Advanced Output Settings",
                "    Ink Density (level)", "    Drying Time s", "Booklet", "Booklet Binding" } },
        { "face-down", { { "FDwn", 1 } }, true,
            { "Two-sided Output Tray", "Face-down Output", "Advanced Output Settings", "Face-down Document Type",
                "    Face-down Print Density (level)", "    Face-down Drying Time s" } },
        { "both off", {}, false, { "Two-sided Printing", "Face-down Output" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = classicModelData();
        if (!c.outputTray) {
            auto options = platform::Value::array();
            for (const auto& key : data.get("Options").get("0").asArray())
                if (key.toString() != "NVIJ_DbSidBin")
                    options.append(key);
            data.get("Options").set("0", options);
        }
        openDoubleSided(c.settings, data);
        platform::Value summary;
        EXPECT_EQ(summaryOrder(summary), c.order);
        EXPECT_EQ(summary.get("Face-down Output").toString(), setting("FDwn") ? "On" : "Off");
        if (setting("DSPr")) {
            EXPECT_EQ(summary.get("    Drying Time s").toString(), "0");
        }
    }
    auto data = classicModelData();
    data.get("Options").set("0", platform::Value::array({ "NVIJ_PSrc" }));
    openPane("NVIJ_Pane_DoubleSidePrint", "DoubleSidePrint_C208", std::move(data));
    platform::Value summary = platform::Value::dictionary();
    EXPECT_EQ(panel().getAutoSetupSummaryInfoDictionary(summary), -50) << "none of its settings is offered";
    EXPECT_TRUE(summary.isNull());
}

// No table names the document-type popup; a layout reaches it through a pane of its own.
TEST_F(DoubleSidePrintPane, TheDocumentTypePopupShowsItsPicturesAt16Points)
{
    constexpr const char* layout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 300 100">
    <PopUpButton identifier="documentType" tag="7" frame="10 10 200 26"/>
  </TagTablePaneView>
</layout>
)";
    paneTagTable() = { { 7, { "CDRXV2DocTypeIconPopupButton", "DPDT" } } };
    openPane("NVIJ_Pane_DoubleSidePrint", "DocType", classicModelData(), std::string(layout));
    auto* popup = dynamic_cast<CDRXV2DocTypeIconPopupButton*>(wrapperOf("documentType"));
    ASSERT_NE(popup, nullptr);
    auto menu = popup->getMenu();
    for (std::int64_t tag = 0; tag < 4; ++tag) {
        SCOPED_TRACE(tag);
        auto* item = menu->itemAt(*menu->indexOfItemWithTag(tag));
        ASSERT_TRUE(item->image());
        EXPECT_EQ(item->image()->size().width, 16);
        EXPECT_EQ(item->image()->size().height, 16);
    }
    std::filesystem::remove(
        sandbox.host(sandbox.pdeFolder() + "/Calderin.plugin/Contents/Resources/UIPluginResources/DocTypePhoto.png"));
    platform::ui::ImageRef image;
    EXPECT_EQ(popup->getImageByFileNameWithSystemBundle("DocTypePhoto.png", image), -108) << "not loaded";
    EXPECT_EQ(popup->updateDocTypeMenu(), -50);
}

} // namespace
