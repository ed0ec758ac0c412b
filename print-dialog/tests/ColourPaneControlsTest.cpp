// The colour-management pane built from its own layout over the classic model's fixture: the wrapper
// each view gets, the pane's summary, the matching matrix's no-colour-adjustment cell, the pictures
// chosen by a setting, the option page, the colour previews chosen by the ink mode, and the disclosure.
#include "CalderinTestSupport.h"
#include "ClassicModelSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2ColorControlOptionFlatMenu.h>
#include <calderin/CDRXV2ColorControlOptionPopupButton.h>
#include <calderin/CDRXV2ColorManagementControls.h>
#include <calderin/CDRXV2ColorManagementPanelObject.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2PMPrintSettings.h>
#include <calderin/CDRXV2QRVColorPreview.h>
#include <calderin/CDRXV2UIManager.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/ui/Application.h>
#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/Matrix.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/Window.h>
#include <testing/FreshShared.h>

using namespace calderin_test;

namespace {

// The second pane of the classic model is the colour pane.
class ColourPane : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::FreshShared<platform::ui::Application>::renew(); }
    // window is null when a test never got as far as making one, and TearDown runs after a failed
    // test too.
    void TearDown() override
    {
        if (window)
            window->close();
    }

    // The pane is shown in a window of its own; `settings` are then written in order (showing puts the
    // print settings' values over the driver's) and the pane refreshed.
    void open(std::initializer_list<std::pair<std::string, std::int64_t>> settings = {},
        std::map<std::string, std::string> extraResources = {}, platform::Value data = classicModelData())
    {
        // An extra resource with the name of a standard one replaces it; this is how tests put
        // their own layout in place of the colour pane's. The bundle has to be written before the
        // system is built from it.
        auto resources = plugInUIResources();
        for (auto& [name, contents] : extraResources)
            resources[name] = std::move(contents);
        sandbox.writePlugInBundle(resources);
        // The system goes before the model data it was built on and comes back after it. Tests
        // call open several times in a loop, and after this line panel and pane from the last
        // round point to nothing usable until they are fetched again below.
        system.reset();
        model.reset();
        model.emplace(std::move(data));
        system.emplace();
        panel = dynamic_cast<CDRXV2ColorManagementPanelObject*>(system->panel(1));
        ASSERT_NE(panel, nullptr);
        view = panel->panelView();
        pane = dynamic_cast<CDRXV2PDEView*>(view.get());
        ASSERT_NE(pane, nullptr);
        // The height of 480 has room for the pane at its full expanded height.
        window = std::make_shared<platform::ui::Window>(platform::ui::Rect { 0, 0, 500, 480 });
        window->contentView()->addSubview(view);
        window->makeKeyAndOrderFront();
        pane->onWillShow();
        for (const auto& [code, value] : settings)
            set(code.c_str(), value);
        // Writing the settings does not by itself guarantee refreshed controls, so tests that
        // change a setting later repeat this call before they look at the views.
        pane->updateControlsData(1);
    }
    CDRXV2PDEDataManager& settings() { return *system->get()->getPDEDataManager(); }
    void set(const char* code, std::int64_t value)
    {
        // A failed write marks the test as failed but returns from this helper only; the test
        // itself goes on.
        ASSERT_EQ(settings().setDataByDataID(UDRXV2DataTranslation::getDataIDFromString(code), value), 0);
    }
    std::int64_t setting(const char* code)
    {
        // Starts at -1 so that a failed read cannot pass for a setting of 0.
        std::int64_t value = -1;
        EXPECT_EQ(settings().getDataByDataID(UDRXV2DataTranslation::getDataIDFromString(code), value), 0);
        return value;
    }
    // Goes from the identifier to the view and from the view to its wrapper, without using the
    // tag. Null stands both for a view that is not in the layout and for a view that got no
    // wrapper, so tests check the result before using it.
    CDRXV2Control* wrapperOf(const char* identifier)
    {
        platform::Ref<CDRXV2Control> found;
        auto* target = pane->findView<platform::ui::View>(identifier);
        if (!target || !pane->getPDEViewController()->getControlContainer()->findControlByView(target, found))
            return nullptr;
        return found.get();
    }
    std::string selected(const char* identifier)
    {
        auto* tabs = pane->findView<platform::ui::TabView>(identifier);
        return tabs && tabs->selectedItem() ? tabs->selectedItem()->identifier() : "";
    }
    // Draws the view into a bitmap of its own at the moment of the call, so the result does not
    // wait for the window to redraw. The identifier must exist in the layout, as the view is not
    // checked for null.
    platform::ui::Color pixel(const char* identifier, std::uint32_t x, std::uint32_t y)
    {
        auto* target = pane->findView(identifier);
        auto rep = target->bitmapImageRepForCachingDisplay();
        target->cacheDisplay(rep);
        return rep->colorAt(x, y);
    }
    platform::Value summary()
    {
        platform::Value result;
        EXPECT_EQ(panel->getAutoSetupSummaryInfoDictionary(result), 0);
        return result;
    }

    // The order of these members matters, because they are destroyed from the last to the first:
    // the window and the view go before the system, the system before the model data, and the
    // sandbox last.
    DriverSandbox sandbox;
    std::optional<ScopedModelData> model;
    std::optional<PaneSystem> system;
    // Borrowed from system; valid until the next open or the end of the test.
    CDRXV2ColorManagementPanelObject* panel = nullptr;
    std::shared_ptr<platform::ui::View> view;
    // The same object as view, seen as a pane; view is what keeps it alive.
    CDRXV2PDEView* pane = nullptr;
    std::shared_ptr<platform::ui::Window> window;
};

} // namespace

TEST_F(ColourPane, EachViewOfTheLayoutGetsTheWrapperAndPaneIDOfItsTable)
{
    open();
    // Several views may hang on one setting: ECAv drives the disclosure and both advanced areas,
    // CMat the matrix and the option page. They are told apart by pane ID and class, not by their
    // code.
    const struct {
        const char* identifier;
        std::int32_t paneID;
        const char* className;
        const char* code;
    } cases[] = {
        { "ink", 1, "CDRXV2InkSwitchTabView", "Ink_" },
        { "matching", 100, "CDRXV2ColorMatchingMatrix", "CMat" },
        { "optionPage", 101, "CDRXV2ColorControlOptionTabView", "CMat" },
        { "colourOrBlack", 102, "CDRXV2ColorBlackSwitchTabView", "Ink_" },
        { "disclosure", 203, "CDRXV2AdvancedDisclosure", "ECAv" },
        { "advanced", 204, "CDRXV2AdvancedColorControlTabView", "ECAv" },
        { "intent", 207, "CDRXV2DynamicPopupButton", "CCor" },
        { "colourPreview", 320, "CDRXV2QRVColorPreview", "" },
        { "cyanText", 309, "CDRXV2EditTextField", "Cyan" },
        { "colourPicture", 800, "CDRXV2NORVOColorImageView", "QualReID" },
        { "glint", 902, "CDRXV2GlintAdvancedColorControlTabView", "ECAv" },
        { "glintPicture", 1100, "CDRXV2GlintPreviewImageView", "GLTPrvID" },
        { "mediaName", 1200, "CDRXV2MediaNameTextField", "" },
        { "profileName", 1201, "CDRXV2ColorSyncProfileNameTextField", "" },
        { "caution", 1202, "CDRXV2SystemIconImageView", "" },
        { "circle", 600, "CDRXV2ZELOColorCircle", "" },
        { "zeloPreview", 400, "CDRXV2ZELOPreview", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        auto* control = wrapperOf(c.identifier);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->getPaneID(), c.paneID);
        EXPECT_EQ(control->getControlClassName(), c.className);
        // The wrapper holds a numeric data ID, which is turned back into its code for the
        // comparison. The codes are not all four letters long: QualReID is one of them.
        EXPECT_EQ(UDRXV2DataTranslation::getStringFromDataID(control->getDataID()), c.code);
    }
}

TEST_F(ColourPane, TheLayoutFoldsTheAdvancedControlsAndGrowsForThemAndForTheZELOArea)
{
    // The pane is 196 high when folded and 480 when expanded. The ZELO row keeps ECAv at 0, so its
    // 480 comes from the ink mode, and both advanced areas stay hidden. The second and third rows
    // differ only in the colour mode, which decides which of the two areas is shown.
    const struct {
        const char* name;
        std::int64_t ink, open, matching;
        double height;
        bool advancedShown, glintShown;
    } cases[] = {
        { "colour controls, folded", 1, 0, 0, 196, false, false },
        { "colour controls, open", 1, 1, 0, 480, true, false },
        { "Glint, open: its options in place of the advanced controls", 1, 1, 1, 480, false, true },
        { "ZELO: the expanded height", 3, 0, 0, 480, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open({ { "Ink_", c.ink }, { "ECAv", c.open }, { "CMat", c.matching } });
        EXPECT_EQ(pane->getPDEViewFrame().height, c.height);
        EXPECT_EQ(!pane->findView("advanced")->isHidden(), c.advancedShown);
        EXPECT_EQ(!pane->findView("glint")->isHidden(), c.glintShown);
    }
}

TEST_F(ColourPane, TickingTheDisclosureOpensTheAdvancedControlsAndNotesTheHiddenOptions)
{
    open({ { "Ink_", 1 }, { "ECAv", 0 }, { "CMat", 0 } });
    auto* usage = panel->getAppletDataManager();
    ASSERT_NE(usage, nullptr);
    // Checked before the click, so that the flag read afterwards can only have been set by it.
    ASSERT_FALSE(usage->isOpenHideOption());
    // The click is the whole stimulus: no updateControlsData follows, so the unfolding and the new
    // height have to come from the disclosure's own action.
    ASSERT_TRUE(platform::ui::UserEvents::click(*window, "disclosure"));
    EXPECT_EQ(setting("ECAv"), 1);
    EXPECT_TRUE(usage->isOpenHideOption());
    EXPECT_FALSE(pane->findView("advanced")->isHidden());
    EXPECT_EQ(pane->getPDEViewFrame().height, 480);
    EXPECT_EQ(pane->findView<platform::ui::Button>("disclosure")->title(), "Advanced Colour Settings")
        << "the disclosure keeps its own title";
}

TEST_F(ColourPane, TheSummaryListsWhatTheColourModeApplies)
{
    using Lines = std::vector<std::pair<std::string, std::string>>;
    // The four leading spaces are part of the titles and mark the lines that belong under the
    // heading. The expected lines are compared in order, so a moved line fails just as a missing
    // one does.
    const struct {
        const char* name;
        std::initializer_list<std::pair<std::string, std::int64_t>> settings;
        Lines lines;
    } cases[] = {
        { "colour controls on a colour job", { { "Ink_", 1 }, { "CMat", 0 }, { "CCor", 2 }, { "Gamm", 2 } },
            { { "Colour Mode", "Colour Controls" }, { "Advanced Colour Settings", "" },
                { "    Colour Correction", "Vivid" }, { "    Gamma", "2.2" }, { "    Red-Eye Correction", "Off" },
                { "    Brightness", "0" }, { "    Contrast", "0" }, { "    Saturation", "0" }, { "    Cyan", "0" },
                { "    Magenta", "0" }, { "    Yellow", "0" } } },
        { "colour controls on a black job: no correction or colour lines", { { "Ink_", 0 }, { "CMat", 0 } },
            { { "Colour Mode", "Colour Controls" }, { "Advanced Colour Settings", "" }, { "    Gamma", "2.2" },
                { "    Red-Eye Correction", "Off" }, { "    Brightness", "0" }, { "    Contrast", "0" } } },
        { "Glint with beautiful skin", { { "Ink_", 1 }, { "CMat", 1 }, { "ACam", 1 }, { "DCCT", 1 }, { "REye", 1 } },
            { { "Colour Mode", "Glint" }, { "Advanced Colour Settings", "" }, { "    Auto Photo Fix", "Off" },
                { "    Red-Eye Correction", "On" }, { "    Camera Correction", "On" },
                { "    Beautiful Skin", "On" } } },
        { "no colour adjustment: the mode alone", { { "Ink_", 1 }, { "CMat", 3 } },
            { { "Colour Mode", "No Colour Adjustment" } } },
    };
    auto data = classicModelData();
    data.get("Options").get("0").append("NVIJ_ATon");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.settings, {}, data);
        const auto result = summary();
        ASSERT_TRUE(result.isDictionary());
        Lines lines;
        // The dictionary is keyed by title, and its display order entry is an array of those
        // titles. Following that array gives the lines as they are to be shown, each with its
        // value.
        for (const auto& key : result.get("Summary Display Order").asArray())
            lines.emplace_back(key.asString(), result.get(key.asString()).asString());
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(ColourPane, WithoutAColourModeOptionTheAdjustmentLinesAlwaysShow)
{
    // The options are copied one by one without NVIJ_CMat, which keeps the order of the rest.
    auto data = classicModelData();
    auto options = platform::Value::array();
    for (const auto& key : data.get("Options").get("0").asArray())
        if (key.asString() != "NVIJ_CMat")
            options.append(key);
    data.get("Options").set("0", options);
    // CMat is not among the settings, as the model no longer offers it. Gamm is written all the
    // same, and the expected lines show that this does not bring a gamma line into the summary.
    open({ { "Ink_", 1 }, { "Gamm", 2 } }, {}, data);
    const auto result = summary();
    ASSERT_TRUE(result.isDictionary());
    // The other rules read the colour mode's stored value (0, colour controls) all the same; the model
    // offers no gamma without a colour mode.
    std::vector<std::string> lines;
    for (const auto& key : result.get("Summary Display Order").asArray())
        lines.push_back(key.asString() + "=" + result.get(key.asString()).toString());
    EXPECT_EQ(lines,
        (std::vector<std::string> { "Advanced Colour Settings=", "    Colour Correction=None",
            "    Red-Eye Correction=Off", "    Brightness=0", "    Contrast=0", "    Saturation=0", "    Cyan=0",
            "    Magenta=0", "    Yellow=0" }));
}

TEST_F(ColourPane, TheNoColourAdjustmentCellLeavesUnderVendorMatchingForTheNamedApplications)
{
    // The pretended main bundle has to be in place before the pane opens and lasts to the end of
    // the test. The next test sets up the same model and the same vendor matching under another
    // bundle and keeps the cell.
    ScopedMainBundle application("Lightroom", "com.example.viewer", "6.0");
    auto data = classicModelData();
    data.get("MachineAttributes").set("NVIJUIType", "AppleUI_WW");
    open({ { "Ink_", 1 }, { "CMat", 0 } }, {}, data);
    auto* matrix = pane->findView<platform::ui::Matrix>("matching");
    ASSERT_NE(matrix, nullptr);
    // Fixes the starting point of three cells, so that the two found after the first refresh show
    // a removal.
    ASSERT_EQ(matrix->cells().size(), 3u);
    // Reads the matrix anew on each call, since its cells change between calls, and keeps their
    // order, so the tags also tell in which row a cell sits.
    const auto tags = [&] {
        std::vector<std::int64_t> result;
        for (const auto& cell : matrix->cells())
            result.push_back(cell->tag());
        return result;
    };
    auto* printSettings = settings().getPMPrintSettings();
    ASSERT_NE(printSettings, nullptr);
    // Written straight into the print settings, past the pane, so the refresh after it is what
    // makes the matrix follow: tags 0, 1, 3 become 0, 1.
    ASSERT_EQ(printSettings->setString("AP_ColorMatchingMode", "AP_VendorColorMatching", false), 0);
    pane->updateControlsData(1);
    EXPECT_EQ(tags(), (std::vector<std::int64_t> { 0, 1 }));
    // A second refresh with nothing changed must not take out another cell; the same is tried
    // below for putting the cell back.
    pane->updateControlsData(1);
    EXPECT_EQ(tags(), (std::vector<std::int64_t> { 0, 1 })) << "taken out once";
    ASSERT_EQ(printSettings->setString("AP_ColorMatchingMode", "AP_ApplicationColorMatching", false), 0);
    pane->updateControlsData(1);
    EXPECT_EQ(tags(), (std::vector<std::int64_t> { 0, 1, 3 })) << "back as the last row";
    pane->updateControlsData(1);
    EXPECT_EQ(tags(), (std::vector<std::int64_t> { 0, 1, 3 })) << "put back once";
}

TEST_F(ColourPane, OtherApplicationsKeepTheNoColourAdjustmentCell)
{
    ScopedMainBundle application("Sketchbook", "com.example.sketch", "1.0");
    auto data = classicModelData();
    data.get("MachineAttributes").set("NVIJUIType", "AppleUI_WW");
    open({ { "Ink_", 1 }, { "CMat", 0 } }, {}, data);
    ASSERT_EQ(settings().getPMPrintSettings()->setString("AP_ColorMatchingMode", "AP_VendorColorMatching", false), 0);
    pane->updateControlsData(1);
    // Tag 3 is the no-colour-adjustment cell, the same value that CMat has in that mode.
    EXPECT_NE(pane->findView<platform::ui::Matrix>("matching")->cellWithTag(3), nullptr);
}

TEST_F(ColourPane, ImageViewsShowTheDriversPictureOnlyForTheirValues)
{
    const struct {
        const char* name;
        const char* view;
        const char* code;
        std::int64_t value;
        bool shown;
    } cases[] = {
        { "colour picture for 16", "colourPicture", "QualReID", 16, true },
        { "no colour picture for 15", "colourPicture", "QualReID", 15, false },
        { "no colour picture for 2, though the driver names one", "colourPicture", "QualReID", 2, false },
        { "Glint picture for 1", "glintPicture", "GLTPrvID", 1, true },
        { "no Glint picture for 0", "glintPicture", "GLTPrvID", 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tested code is written last, so that no earlier write, the colour mode's included,
        // can put another value over it.
        open({ { "Ink_", 1 }, { "CMat", 1 }, { "ECAv", 1 }, { c.code, c.value } });
        auto* image = pane->findView<platform::ui::ImageView>(c.view);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->image() != nullptr, c.shown);
    }
}

TEST_F(ColourPane, APictureNameOutsideTheResourcesFolderShowsNothing)
{
    // The name leaves the folder with ".." and then enters a Resources folder again, so what is
    // tested is a name with a path in it, not just one that ends up elsewhere.
    auto data = classicModelData();
    data.get("Captions")
        .get("NVIJ_GLTPrvID")
        .set("2", platform::Value::array({ "../Resources/Glint07-AutoPortrait.png", "" }));
    open({ { "Ink_", 1 }, { "CMat", 1 }, { "ECAv", 1 }, { "GLTPrvID", 1 } }, {}, data);
    auto* image = pane->findView<platform::ui::ImageView>("glintPicture");
    // A picture must be showing first, or the missing one at the end would prove nothing about its
    // removal.
    ASSERT_NE(image->image(), nullptr);
    set("GLTPrvID", 2);
    pane->updateControlsData(1);
    EXPECT_EQ(image->image(), nullptr) << "a path from the driver's data is refused, and the old picture goes";
}

TEST_F(ColourPane, TheOptionPageFollowsTheColourModeAndTheNameFieldsTheirSettings)
{
    open({ { "Ink_", 1 }, { "CMat", 1 }, { "Medi", 2 } });
    EXPECT_EQ(selected("optionPage"), "CMOp.1");
    EXPECT_EQ(pane->findView<platform::ui::TextField>("mediaName")->stringValue(), "Glossy Photo Paper");
    set("CMat", 3);
    pane->updateControlsData(1);
    // The identifier is split at its points: CMOp.2.3 has the values 2 and 3, so one page serves
    // colour mode 3 as well as 2.
    EXPECT_EQ(selected("optionPage"), "CMOp.2.3") << "by the plain rule: 3 is listed in the item's parts";
    EXPECT_EQ(pane->findView<platform::ui::TextField>("profileName")->stringValue(), "sRGB Printer Profile");
    EXPECT_NE(pane->findView<platform::ui::ImageView>("caution")->image(), nullptr);
}

TEST_F(ColourPane, UnderNoColourAdjustmentWithVendorMatchingTheColourControlsPageShowsWhereTheDriverAllowsIt)
{
    for (const bool enabled : { true, false }) {
        SCOPED_TRACE(enabled);
        auto data = classicModelData();
        data.get("MachineAttributes").set("NVIJColorControlEnableOnNCA", enabled ? "True" : "False");
        // Mode 3 is the same in both rounds, and OSColMat 1 brings in the vendor matching; the
        // driver's attribute alone decides between the two pages.
        open({ { "Ink_", 1 }, { "CMat", 3 }, { "OSColMat", 1 } }, {}, data);
        EXPECT_EQ(selected("optionPage"), enabled ? "CMOp.0" : "CMOp.2.3");
    }
}

TEST_F(ColourPane, TheIntentNineItemMatchesOnlyUnderColourControls)
{
    auto data = classicModelData();
    // The model has to allow the value 9 and have a caption for it before it can be used as an
    // intent.
    data.get("Ranges").set("NVIJ_CCor", platform::Value::array({ "0", "1", "2", "9" }));
    data.get("Captions").get("NVIJ_CCor").set("9", platform::Value::array({ "Tint", "" }));
    std::string layout = readText(std::filesystem::path(CALDERIN_UI_RESOURCES) / "ColorManagement_C208.layout");
    const std::string first = R"(<TabViewItem identifier="CMOp.0" label="Colour Controls">)";
    // The new item goes directly in front of CMOp.0, so under mode 0 with intent 9 two items fit
    // and the earlier one is expected. If the searched line is no longer in the layout, find gives
    // npos and replace throws, so the test fails instead of running without its item.
    layout.replace(layout.find(first), first.size(), R"(<TabViewItem identifier="CCor.9" label="Tint"/>)" + first);
    for (const auto& [matching, page] : { std::pair<std::int64_t, const char*> { 0, "CCor.9" }, { 1, "CMOp.1" } }) {
        SCOPED_TRACE(matching);
        // CCor is written after CMat because the driver links them: setting mode 1 also sets the
        // intent, which would replace a 9 written earlier.
        open({ { "Ink_", 1 }, { "CMat", matching }, { "CCor", 9 } }, { { "ColorManagement_C208.layout", layout } },
            data);
        EXPECT_EQ(selected("optionPage"), page);
    }
}

TEST_F(ColourPane, TheColourPreviewFollowsTheInkModeAndKeepsItsPictureInTheZELOMode)
{
    open({ { "Ink_", 1 }, { "CMat", 0 }, { "Gamm", 2 }, { "Cyan", -20 } });
    auto* preview = dynamic_cast<CDRXV2QRVColorPreview*>(wrapperOf("colourPreview"));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->getPreviewImage()->isValid());
    // Calling the wrapper directly instead of refreshing the whole pane gives the test this
    // control's own status.
    SNSUpdateControlInfo info {};
    info.mUpdateReason = 1;
    ASSERT_EQ(preview->updateControlData(info), 0) << "the colour handler takes the settings";
    // A pixel of the sample with the cyan shift applied.
    const auto colour = pixel("colourPreview", 40, 40);
    set("Ink_", 0);
    pane->updateControlsData(1);
    const auto grey = pixel("colourPreview", 40, 40);
    // Grey means three nearly equal channels; the margin of 0.02 leaves room for small differences
    // between them.
    EXPECT_NEAR(grey.red, grey.green, 0.02) << "the greyscale handler's picture";
    EXPECT_NEAR(grey.green, grey.blue, 0.02);
    // Rules out a sample pixel that was grey from the start, for which the two checks above would
    // pass without any change of handler.
    EXPECT_NE(grey, colour);
    set("Ink_", 3);
    pane->updateControlsData(1);
    // Exact equality is right here, as the picture is the one kept from ink mode 0. A picture
    // recomputed from the colour settings would differ, as the check above has shown.
    EXPECT_EQ(pixel("colourPreview", 40, 40), grey) << "nothing recomputed in the ZELO mode";
}

namespace {

// The plain popup and the large-format pane's variant side by side, both of the colour mode.
constexpr const char* bothPopupsLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 500 100">
    <PopUpButton identifier="plain" tag="103" frame="10 60 220 26"/>
    <PopUpButton identifier="dynamic" tag="202" frame="10 20 220 26"/>
  </TagTablePaneView>
</layout>
)";

// Uses the colour pane's way of opening but with a layout and a tag table of its own, so both
// popup classes can be compared under the same settings.
class ColourOptionPopups : public ColourPane {
protected:
    void SetUp() override
    {
        ColourPane::SetUp();
        calderin_test::registerPaneTestClasses();
        // The table gives each tag of the layout its wrapper class and setting code. It is shared
        // beyond this fixture, so TearDown empties it, after the base class has closed the window.
        paneTagTable() = { { 103, { "CDRXV2ColorControlOptionPopupButton", "CMat" } },
            { 202, { "CDRXV2ColorControlOptionDynamicPopupButton", "CMat" } } };
    }
    void TearDown() override
    {
        ColourPane::TearDown();
        paneTagTable().clear();
    }
    void openBoth(
        std::initializer_list<std::pair<std::string, std::int64_t>> settings, platform::Value data = classicModelData())
    {
        // The layout takes the file name of the colour pane's own, so the second pane of the model
        // loads it without further change.
        open(settings, { { "ColorManagement_C208.layout", bothPopupsLayout } }, std::move(data));
    }
    platform::ui::PopUpButton* popup(const char* identifier)
    {
        return pane->findView<platform::ui::PopUpButton>(identifier);
    }
    CDRXV2ColorControlOptionPopupButton* wrapper(const char* identifier)
    {
        // Also used for the dynamic popup, which works because its class derives from the plain
        // one; a wrapper of any other class gives null.
        return dynamic_cast<CDRXV2ColorControlOptionPopupButton*>(wrapperOf(identifier));
    }
    // The titles of the intent sub-menu, a "-" before each disabled one.
    std::vector<std::string> intents(const char* identifier)
    {
        std::vector<std::string> titles;
        // The intents hang below the item with tag 0, the colour controls mode. If that item or
        // its sub-menu is missing, the list comes back empty and the comparison fails without a
        // crash.
        auto* root = popup(identifier)->menu()->itemWithTag(0);
        if (!root || !root->submenu())
            return titles;
        for (const auto& item : root->submenu()->items())
            titles.push_back((item->isEnabled() ? "" : "-") + item->title());
        return titles;
    }
};

} // namespace

TEST_F(ColourPane, TheOptionPopupShowsTheChosenIntentAndWritesBothSettings)
{
    open({ { "Ink_", 1 }, { "CMat", 0 }, { "CCor", 2 } });
    auto* option = pane->findView<platform::ui::PopUpButton>("option");
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->title(), "Vivid") << "the face shows the intent, not the colour controls item";
    std::vector<std::string> top;
    // Top-level titles only; the intents are in a sub-menu and do not appear here.
    for (const auto& item : option->menu()->items())
        top.push_back(item->title());
    EXPECT_EQ(top, (std::vector<std::string> { "Colour Controls", "Glint", "No Colour Adjustment" }));

    set("CMat", 1);
    pane->updateControlsData(1);
    EXPECT_EQ(option->title(), "Glint");
    EXPECT_EQ(setting("CCor"), 1) << "the driver's link";
    // The path names the parent item and then the intent. The choice has to write mode 0 and also
    // replace the intent 1 left by the link with 2. The test does not refresh the pane afterwards,
    // so the title and the page come from the popup's own action.
    ASSERT_TRUE(platform::ui::UserEvents::chooseMenuItem(*option->menu(), { "Colour Controls", "Vivid" }));
    EXPECT_EQ(setting("CMat"), 0);
    EXPECT_EQ(setting("CCor"), 2);
    EXPECT_EQ(option->title(), "Vivid");
    EXPECT_EQ(selected("optionPage"), "CMOp.0") << "the pane was refreshed for both";
}

TEST_F(ColourPane, AColourModeWithoutItsItemFailsTheOptionPopupsRefresh)
{
    // Opens with a valid mode, so that the popup is complete before the setting moves to 5, which
    // is stored without complaint but has no item in the menu.
    open({ { "Ink_", 1 }, { "CMat", 0 } });
    set("CMat", 5);
    SNSUpdateControlInfo info {};
    info.mUpdateReason = 1;
    // The status is read from the wrapper itself; -50 is the platform's parameter error.
    EXPECT_EQ(wrapperOf("option")->updateControlData(info), -50);
}

TEST_F(ColourOptionPopups, AFixedColourModeShowsTheColourControlsItemOnThePlainPopupOnly)
{
    auto data = classicModelData();
    // One allowed value leaves the user nothing to choose. The intent is still set to 2, so the
    // two popups can show different titles for the same settings: the plain one the mode, the
    // dynamic one the intent.
    data.get("Ranges").set("NVIJ_CMat", platform::Value::array({ "0" }));
    openBoth({ { "CMat", 0 }, { "CCor", 2 } }, data);
    ASSERT_NE(wrapper("plain"), nullptr);
    ASSERT_NE(wrapper("dynamic"), nullptr);
    EXPECT_EQ(popup("plain")->title(), "Colour Controls");
    EXPECT_FALSE(popup("plain")->isEnabled()) << "shown disabled with one allowed value";
    EXPECT_FALSE(popup("plain")->isHidden());
    EXPECT_EQ(popup("dynamic")->title(), "Vivid");
}

TEST_F(ColourOptionPopups, ThePlainSubMenuListsEveryIntentAndTheDynamicOneTheAllowed)
{
    auto data = classicModelData();
    // AllRanges begins as a copy of Ranges, so the two differ for CCor alone once the next lines
    // have changed it.
    data.set("AllRanges", platform::Value::dictionary());
    for (const auto& [key, range] : data.get("Ranges").asDictionary())
        data.get("AllRanges").set(key, range);
    data.get("AllRanges").set("NVIJ_CCor", platform::Value::array({ "0", "1", "2", "3", "4" }));
    data.get("Ranges").set("NVIJ_CCor", platform::Value::array({ "0", "2" }));
    // captions works on the dictionary inside data and not on a copy: the titles set through it
    // turn up in the sub-menu expected below.
    auto captions = data.get("Captions").get("NVIJ_CCor");
    captions.set("3", platform::Value::array({ "Tint", "" }));
    captions.set("4", platform::Value::array({ "Natural", "" }));
    openBoth({ { "CMat", 0 }, { "CCor", 2 } }, data);
    // Of the values 0 to 4 only 0 and 2 are allowed, so the plain popup lists all five with 1, 3
    // and 4 disabled, while the dynamic one leaves those three out.
    EXPECT_EQ(intents("plain"), (std::vector<std::string> { "None", "-Photo", "Vivid", "-Tint", "-Natural" }));
    EXPECT_EQ(intents("dynamic"), (std::vector<std::string> { "None", "Vivid" }));
}

TEST_F(ColourPane, TheFlatMenuListsEverySubChoiceOnceUnderItsChoicesValue)
{
    // A choice without sub-choices gets an empty value for its children and not an empty array,
    // which is the case the second row tests.
    const auto choice = [](const char* value, const char* title, std::vector<platform::Value> subChoices) {
        auto children = platform::Value::array();
        for (auto& sub : subChoices)
            children.append(sub);
        return node("NVIJ_CMat", value, title, subChoices.empty() ? platform::Value() : children);
    };
    // An item's tag is the value of the choice above it, not its own: Vivid has the value 2 but is
    // listed as 1, because it stands under Glint. For the same reason Photo appears twice, as 0
    // and as 1. In both failing rows the first choice or its sub-choice is incomplete or followed
    // by an incomplete one, and no items are expected at all.
    const struct {
        const char* name;
        std::vector<platform::Value> choices;
        OSStatus status;
        std::vector<std::string> items;
    } cases[] = {
        { "one sub-choice each, and two under Glint",
            { choice("0", "Colour Controls", { node("NVIJ_CCor", "1", "Photo") }),
                choice("1", "Glint", { node("NVIJ_CCor", "1", "Photo"), node("NVIJ_CCor", "2", "Vivid") }),
                choice("3", "None", { node("NVIJ_CMat", "3", "No Colour Adjustment") }) },
            0, { "Photo=0", "Photo=1", "Vivid=1", "No Colour Adjustment=3" } },
        { "a choice without sub-choices: no list at all",
            { choice("0", "Colour Controls", { node("NVIJ_CCor", "1", "Photo") }), choice("3", "None", {}) }, -50, {} },
        { "a sub-choice without a title", { choice("0", "Colour Controls", { node("NVIJ_CCor", "1") }) }, -50, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = classicModelData();
        auto children = platform::Value::array();
        for (const auto& entry : c.choices)
            children.append(entry);
        data.get("MenuInfo").set("NVIJ_CumColMu", node("NVIJ_CumColMu", "0", "Colour Mode", children));
        open({ { "Ink_", 1 } }, {}, data);
        auto flat = platform::makeRef<CDRXV2ColorControlOptionFlatMenu>();
        // The flat menu is separate from the pane's own popup: it borrows that popup's wrapper as
        // its control and starts from an empty menu, so what is found in it later was put there by
        // the build.
        ASSERT_EQ(flat->onInitializeWithMenu(wrapperOf("option"), std::make_shared<platform::ui::Menu>()), 0);
        EXPECT_EQ(system->get()->getNSUIManager()->buildUIMenu(11, flat.get()), c.status);
        std::vector<std::string> items;
        // Also run after a failed build, where an empty menu is expected; the checks on the items
        // then have nothing to work on, and the comparison after the loop does the testing.
        for (const auto& item : flat->getMenu()->items()) {
            items.push_back(item->title() + "=" + std::to_string(item->tag()));
            auto* typed = dynamic_cast<CDRXV2ColorControlOptionMenuItem*>(item.get());
            ASSERT_NE(typed, nullptr);
            EXPECT_NE(typed->getColorControlOptionInfoDic(), nullptr) << "each item keeps its node";
        }
        EXPECT_EQ(items, c.items);
    }
}
