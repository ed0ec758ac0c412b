// The large-format page-layout option pane from the plug-in's layout: its wrappers and states, the
// enlargement and borderless tab views, the expansion dialog, the summary of the enlargement, and the
// refusal to print a size beyond the printer's limits while the pane is shown.
#include "LargeFormatOptionPaneSupport.h"
#include "LargeFormatPaneTestSupport.h"

#include <calderin/CDRXV2LFPV2_PageLayoutOptionPDEViewController.h>
#include <calderin/CDRXV2LFPV2_PageLayoutOptionPanelObject.h>
#include <calderin/CDRXV2PMPageFormat.h>

#include <platform/core/UserDefaults.h>
#include <platform/ui/ImageView.h>

using namespace calderin_test;

namespace {

// The same name serves openPane, which opens the pane, and pluginLayout, whose layout the limit
// test changes before use.
constexpr const char* paneName = "LFPV2_PageLayoutOption";

// Builds on the captioned roll model and adds the settings that steer enlargement. Codes are given
// here without the NVIJ_ prefix that summary keys and the Defaults entries carry. The captions
// matter to the summary tests, which compare whole lines such as "Size Type" with "Percentage".
platform::Value pageLayoutModel()
{
    auto data = LargeFormatOptionPaneTest::withCaptions(rollModel());
    addSetting(data, "ExpaPage", { 0, 1 }, 0, "Enlarged/Reduced Printing", { { 0, "Off" }, { 1, "On" } });
    addSetting(data, "ExpaPurp", { 0, 1, 2 }, 1, "Enlargement", { { 1, "Size" } });
    addSetting(data, "RFitSide", { 0, 1 }, 0, "Fit to", { { 0, "Roll Width" } });
    addSetting(data, "ESizeTyp", { 0, 1, 2 }, 2, "Size Type", { { 0, "Width" }, { 1, "Height" }, { 2, "Percentage" } });
    addSetting(data, "OPapInfo", { 0, 1 }, 0, "Output Paper", { { 0, "A3" } });
    addSetting(data, "OPapFitT", { 0, 1 }, 0, "Fit Type");
    return data;
}

class LargeFormatPageLayoutPane : public LargeFormatOptionPaneTest {
protected:
    // The default argument is evaluated at each call, so a test that opens the pane several times
    // starts from a newly built model each time unless it passes its own data.
    void openPageLayout(platform::Value data = pageLayoutModel())
    {
        openPane("NVIJ_Pane_LFPV2_PageLayoutOption", paneName, std::move(data));
    }
    // Panel 0 is the pane under test. The cast gives the tests the concrete type, on which they
    // call addSummaryInfo one key at a time.
    CDRXV2LFPV2_PageLayoutOptionPanelObject& panel()
    {
        auto* object = dynamic_cast<CDRXV2LFPV2_PageLayoutOptionPanelObject*>(system->panel(0));
        EXPECT_NE(object, nullptr);
        return *object;
    }
    // Writes the percentage as text straight into the data manager, past the size fields. A failed
    // ASSERT leaves only this helper, and the calling test runs on.
    void setPercentage(const char* text)
    {
        ASSERT_EQ(system->get()->getPDEDataManager()->setStringDataValueByPPDOption("NVIJ_ESizePer", text), 0);
    }
    // Feeds the keys, in the order given, into one dictionary and one order array, so a later key
    // meets the lines and the heading that earlier keys left. The order array is replaced at each
    // call. A key that adds no line must still return 0, as NVIJ_RFitSide does while another way
    // of enlargement is chosen.
    platform::Value summaryOf(std::initializer_list<const char*> keys, platform::Value* order)
    {
        auto summary = platform::Value::dictionary();
        *order = platform::Value::array();
        for (const char* key : keys)
            EXPECT_EQ(panel().addSummaryInfo(key, summary, *order), 0) << key;
        return summary;
    }
    // Turns the order array into plain strings, so that one comparison covers the number of lines,
    // their sequence and their indentation.
    static std::vector<std::string> lines(const platform::Value& order)
    {
        std::vector<std::string> texts;
        for (const auto& line : order.asArray())
            texts.push_back(line.toString());
        return texts;
    }
};

} // namespace

TEST_F(LargeFormatPageLayoutPane, EachViewGetsTheWrapperSettingAndPaneIDOfItsTable)
{
    openPageLayout();
    // Each row holds the view's identifier, its pane ID, the wrapper class and the setting code,
    // which is empty for a view tied to no setting. A code may recur: ExpaPage belongs to both the
    // check box with ID 1 and the tab view with ID 2, and RoWd to both roll width fields.
    expectWrappers({
        { "enlarge", 1, "CDRXV2CheckBox", "ExpaPage" },
        { "enlargement", 2, "CDRXV2ExpansionTabView", "ExpaPage" },
        { "borderless", 3, "CDRXV2CheckBox", "Bdls" },
        { "borderlessOptions", 4, "CDRXV2BorderlessPrintingTabView", "OMAL" },
        { "rotate", 5, "CDRXV2CheckBox", "Hori" },
        { "borderlessAlert", 6, "CDRXV2BorderlessAlertSystemIconImageView", "" },
        { "enlargeWay", 100, "CDRXV2PopupButton", "ExpaPurp" },
        { "fitSide", 101, "CDRXV2PopupButton", "RFitSide" },
        { "sizeType", 102, "CDRXV2PopupButton", "ESizeTyp" },
        { "expansionOpen", 200, "CDRXV2DialogOpenButton", "" },
        { "rollWidth", 1006, "CDRXV2TextField", "RoWd" },
        { "rollWidthText", 1007, "CDRXV2RollPaperWidthTextField", "RoWd" },
        { "unsupportedSizeAlert", 1010, "CDRXV2PrinterUnsupportedSizeAlertIconImageView", "" },
        { "paperPreview", 1004, "CDRXV2PaperIllustrationPreview", "" },
        { "printerPreview", 1005, "CDRXV2PrinterIllustrationPreview", "" },
    });
    // The size, paper-size and spinner classes are their own parts'; here only their pane IDs and settings.
    const struct {
        const char* identifier;
        std::int32_t paneID;
        const char* code;
    } others[] = { { "width", 103, "ESizePer" }, { "widthUnit", 104, "ESizeTyp" }, { "height", 105, "ESizePer" },
        { "heightUnit", 106, "ESizeTyp" }, { "percentage", 107, "ESizePer" }, { "percentageStep", 108, "ESizePer" },
        { "percentageUnit", 109, "ESizeTyp" }, { "outputPaper", 110, "OPapInfo" }, { "inputSize", 1000, "" },
        { "zoom", 1001, "" }, { "outputSize", 1002, "" }, { "sizeArrow", 1003, "" }, { "zoomUnit", 1008, "" },
        { "outputSizeTitle", 1009, "" }, { "spinner", 1100, "" } };
    // Width, height and percentage share ESizePer, and their unit labels share ESizeTyp, so a
    // changed code in the layout would show here even where the pane IDs still match.
    for (const auto& entry : others) {
        SCOPED_TRACE(entry.identifier);
        auto* wrapper = wrapperOf(entry.identifier);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->getPaneID(), entry.paneID);
        EXPECT_EQ(wrapper->getDataID(), UDRXV2DataTranslation::getDataIDFromString(entry.code));
    }
}

// ExpaPage is set to 1 in both halves, because the size type popup is also disabled when
// enlargement is off. The disabled state seen here therefore comes from the missing values.
TEST_F(LargeFormatPageLayoutPane, WithoutAllowedValuesTheEnlargementIsGreyedAndTheRollWidthGoes)
{
    auto data = pageLayoutModel();
    // With false as the last argument the listed settings keep no allowed value. With true,
    // further down, they keep just their default, which is 1 for NVIJ_ExpaPurp.
    allowOnlyTheDefaultOrNone(data, { "NVIJ_ExpaPurp", "NVIJ_RFitSide", "NVIJ_ESizeTyp", "NVIJ_RoWd" }, false);
    openPageLayout(data);
    set("ExpaPage", 1);
    refresh();
    expectShownAndDisabled({ "enlargeWay", "fitSide", "sizeType" });
    // Roll width differs from the popups above: with no allowed value its two fields are hidden,
    // not merely greyed.
    EXPECT_TRUE(find<platform::ui::TextField>("rollWidth")->isHidden());
    EXPECT_TRUE(find<platform::ui::TextField>("rollWidthText")->isHidden());

    // One way of enlargement allowed: its popup is shown and enabled.
    data = pageLayoutModel();
    allowOnlyTheDefaultOrNone(data, { "NVIJ_ExpaPurp" }, true);
    openPageLayout(data);
    set("ExpaPage", 1);
    refresh();
    EXPECT_FALSE(find<platform::ui::PopUpButton>("enlargeWay")->isHidden());
    EXPECT_TRUE(find<platform::ui::PopUpButton>("enlargeWay")->isEnabled());
}

TEST_F(LargeFormatPageLayoutPane, TheTabViewsFollowEnlargementAndTheBorderlessValues)
{
    openPageLayout();
    // Each row gives the ExpaPage value, the values allowed for OMAL and the two expected states.
    // The borderless options are expected enabled in the rows with two or three OMAL values and
    // disabled in those with one or none.
    const struct {
        std::int64_t expand;
        std::vector<std::int64_t> borderless;
        bool enlargementEnabled, borderlessEnabled;
    } cases[] = { { 0, { 0, 1 }, false, true }, { 1, { 1 }, true, false }, { 1, {}, true, false },
        { 0, { 0, 1, 2 }, false, true } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.expand << " " << entry.borderless.size());
        set("ExpaPage", entry.expand);
        allow("OMAL", entry.borderless);
        // The refresh has to follow both changes, since the checks below read the state of the
        // views and not the data.
        refresh();
        // Each tab view is checked together with one control of its group, so that the state must
        // reach the controls and not stop at the tab view's wrapper.
        EXPECT_EQ(wrapperOf("enlargement")->isEnabled(), entry.enlargementEnabled);
        EXPECT_EQ(find<platform::ui::PopUpButton>("sizeType")->isEnabled(), entry.enlargementEnabled);
        EXPECT_EQ(wrapperOf("borderlessOptions")->isEnabled(), entry.borderlessEnabled);
        EXPECT_EQ(find<platform::ui::Button>("expansionOpen")->isEnabled(), entry.borderlessEnabled);
    }
}

TEST_F(LargeFormatPageLayoutPane, TheExpansionDialogGoesToItsButtonWithItsPicturesAndTitle)
{
    openPageLayout();
    // 200 is the pane ID of the expansionOpen button, and the dialog is looked up by it.
    auto* dialog = dialogOf(200);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->identifier(), "expansionDialog");
    EXPECT_EQ(dialog->dialogTitle(), "Amount of Extension");
    auto* controller = dialog->getPDEDialogViewController();
    const struct {
        std::int32_t paneID;
        const char* className;
        const char* code;
    } cases[] = { { 100, "CDRXV2PopupButton", "exmg" }, { 101, "CDRXV2PopupButton", "OMAL" },
        { 104, "CDRXV2MarginAlertTextField", "ExMgnAlK" }, { 105, "CDRXV2Slider", "exmg" },
        { 1000, "CDRXV2DialogCloseButton", "" }, { 1001, "CDRXV2DialogCancelButton", "" },
        { 9999, "CDRXV2ExpansionDialogHelpButton", "" } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.paneID);
        // The lookup goes through the dialog's own controller because pane IDs repeat between pane
        // and dialog. ID 100 is the ExpaPurp popup in the pane but the exmg popup here, and 1000
        // is inputSize there but the close button here.
        auto* wrapper = control(entry.paneID, controller);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->getControlClassName(), entry.className);
        EXPECT_EQ(wrapper->getDataID(), UDRXV2DataTranslation::getDataIDFromString(entry.code));
    }
    for (const char* picture : { "expansionMin", "expansionMax" })
        EXPECT_TRUE(dynamic_cast<platform::ui::ImageView*>(dialog->findView(picture))->image()) << picture;
}

// ExpaPurp decides which detail line appears: 1 gives the size type, 2 the output paper and 0 the
// side fit. Keys that belong to another way are accepted but add nothing.
TEST_F(LargeFormatPageLayoutPane, TheSummaryShowsTheEnlargementInForceUnderItsHeading)
{
    openPageLayout();
    set("ExpaPage", 1);
    set("ExpaPurp", 1);
    set("ESizeTyp", 2);
    setPercentage("150.000000");
    platform::Value order;
    auto summary = summaryOf({ "NVIJ_ExpaPurp", "NVIJ_ESizeTyp", "NVIJ_ESizePer", "NVIJ_RFitSide" }, &order);
    // Four keys give two lines: the heading and, indented by four spaces, the size type.
    // NVIJ_ESizePer gets no line of its own, as its value appears in brackets behind the size
    // type.
    EXPECT_EQ(lines(order), (std::vector<std::string> { "Enlarged/Reduced Printing", "    Size Type" }));
    // The heading carries an empty value when NVIJ_ExpaPage itself is not among the keys.
    EXPECT_EQ(summary.get("Enlarged/Reduced Printing").toString(), "");
    // The stored text "150.000000" is shown with two decimals.
    EXPECT_EQ(summary.get("    Size Type").toString(), "Percentage (150.00 %)");

    // The option's own line first: no second heading.
    summary = summaryOf({ "NVIJ_ExpaPage", "NVIJ_ESizeTyp" }, &order);
    EXPECT_EQ(lines(order), (std::vector<std::string> { "Enlarged/Reduced Printing", "    Size Type" }));

    // The way of output paper, then of side fit.
    set("ExpaPurp", 2);
    summary = summaryOf({ "NVIJ_ESizeTyp", "NVIJ_OPapInfo", "NVIJ_RFitSide", "NVIJ_OPapFitT" }, &order);
    EXPECT_EQ(lines(order), (std::vector<std::string> { "Enlarged/Reduced Printing", "    Output Paper" }));
    set("ExpaPurp", 0);
    summary = summaryOf({ "NVIJ_OPapInfo", "NVIJ_RFitSide" }, &order);
    EXPECT_EQ(lines(order), (std::vector<std::string> { "Enlarged/Reduced Printing", "    Fit to" }));

    set("ExpaPage", 0);
    summaryOf({ "NVIJ_ExpaPurp", "NVIJ_RFitSide", "NVIJ_ESizeTyp" }, &order);
    EXPECT_TRUE(order.empty()) << "no line and no heading while enlargement is off";
}

// The stored value stays a percentage even when the size type is width or height, and the summary
// works out the length from the paper. Half of 595.28 points is 297.64, which divided by 72 gives
// 4.13 inches, or 10.50 cm. Half of 841.89 points gives 14.85 cm in the same way.
TEST_F(LargeFormatPageLayoutPane, AWidthShowsTheLengthItGivesInTheSystemsUnit)
{
    const struct {
        const char* unit;
        std::int64_t type;
        const char* value;
    } cases[] = { { "Centimeters", 0, "Width (10.50 cm)" }, { "Inches", 0, "Width (4.13 in)" },
        { "Centimeters", 1, "Height (14.85 cm)" } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.value);
        // The unit comes from the user defaults and is set before the pane is opened, so each case
        // starts with its own unit in place.
        platform::UserDefaults::standard().set("AppleMeasurementUnits", entry.unit);
        openPageLayout();
        // A4 portrait: 595.28 x 841.89 points.
        set("ExpaPage", 1);
        set("ESizeTyp", entry.type);
        setPercentage("50");
        platform::Value order;
        auto summary = summaryOf({ "NVIJ_ESizeTyp" }, &order);
        ASSERT_EQ(order.size(), 2u);
        EXPECT_EQ(summary.get(order.at(1).toString()).toString(), entry.value);
    }
    // The standard defaults are shared beyond this test, so the unit is taken out again and does
    // not carry over to later tests.
    platform::UserDefaults::standard().remove("AppleMeasurementUnits");
}

TEST_F(LargeFormatPageLayoutPane, TheExpansionLinesNeedBorderlessPrintingAndAKeyNeedsItsCode)
{
    openPageLayout();
    set("Bdls", 0);
    platform::Value order;
    summaryOf({ "NVIJ_exmg", "NVIJ_OMAL" }, &order);
    EXPECT_TRUE(order.empty());
    set("Bdls", 1);
    summaryOf({ "NVIJ_exmg" }, &order);
    // Unlike the enlargement lines, the expansion line comes without a heading: one key gives
    // exactly one line, already indented.
    ASSERT_EQ(order.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the four-space prefix.
    EXPECT_EQ(order.at(0).toString().rfind("    ", 0), 0u) << "indented";
    auto summary = platform::Value::dictionary();
    // This key lacks the NVIJ_ prefix that the other keys here have, and is answered with -50
    // instead of 0.
    EXPECT_EQ(panel().addSummaryInfo("Resolution", summary, order), -50);
}

// Here summaryInfo chooses the keys and their order itself, where the tests above pass them by
// hand. Enlargement is switched on through the model's defaults, written as strings, before the
// pane is opened.
TEST_F(LargeFormatPageLayoutPane, OverTheLargeFormatModelTheSummaryFollowsItsOptionList)
{
    auto data = largeFormatModelData();
    data.get("Defaults").set("NVIJ_ExpaPage", "1");
    data.get("Defaults").set("NVIJ_ExpaPurp", "2");
    openPageLayout(data);
    const auto summary = system->panel(0)->summaryInfo();
    ASSERT_TRUE(summary.isDictionary()) << summary.describe();
    const auto order = summary.get("Summary Display Order");
    ASSERT_EQ(order.size(), 4u) << order.describe();
    EXPECT_EQ(order.at(1).toString().rfind("    ", 0), 0u) << "the output paper, under the enlargement's own line";
    // With the option's own line present, that line serves as the heading and has a value, in
    // contrast to the empty heading made for a detail line alone.
    EXPECT_EQ(summary.get(order.at(0).toString()).toString().empty(), false) << "the option's own line is the heading";
}

namespace {

// The pane's controller with the size fields' limit check given by the test.
class LimitController : public CDRXV2LFPV2_PageLayoutOptionPDEViewController {
public:
    // Static because the controller is created while the pane opens, so the test has no instance
    // to set beforehand. The value is shared by all instances, which is why the test puts it back
    // to false at its end.
    static inline bool overLimit = false;
    bool isLimitOverInputWithExpandSizeControls() const override { return overLimit; }
};

// Stands in for the pane's root view so that the pane is built with LimitController, while the
// rest of the view's behaviour is inherited.
class LimitPaneView : public CDRXV2LFPV2_PageLayoutOptionView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<LimitController>();
        return kDRXNoErr;
    }
};

} // namespace

TEST_F(LargeFormatPageLayoutPane, ASizeOverTheLimitIsNotPrintedWhileThePaneIsShown)
{
    // The layout names its root view by class name, so the replacement must be registered before
    // openPane loads the layout that mentions it.
    platform::ui::ClassRegistry::shared().add<LimitPaneView>("LimitPaneView", "CDRXV2PDEView");
    const auto layout = withRootClass(pluginLayout(paneName), "CDRXV2LFPV2_PageLayoutOptionView", "LimitPaneView");
    const struct {
        const char* name;
        bool over, shown;
        // An answer of 1000 stands for the alert's button and -1 for an alert that ended without
        // it. Printing is refused in both cases.
        std::int32_t answer; // the alert's
        bool printed, alerted;
    } cases[] = {
        { "within the limits", false, true, 1000, true, false },
        { "over the limits, the alert answered", true, true, 1000, false, true },
        { "over the limits, the alert not answered with its button", true, true, -1, false, true },
        { "over the limits with the pane not shown", true, false, 1000, true, false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        alerts.clear();
        alertAnswer = entry.answer;
        LimitController::overLimit = entry.over;
        openPane("NVIJ_Pane_LFPV2_PageLayoutOption", paneName, pageLayoutModel(), layout);
        // The limit check counts only between willShow and a granted shouldHide. The last case
        // goes through both, and then prints without an alert although the size is still over the
        // limit.
        system->panel(0)->willShow();
        if (!entry.shown) {
            ASSERT_TRUE(system->panel(0)->shouldHide());
        }
        EXPECT_EQ(system->panel(0)->shouldPrint(), entry.printed);
        EXPECT_EQ(alerts.size(), entry.alerted ? 1u : 0u);
        if (entry.alerted) {
            EXPECT_EQ(alerts.front(), "The size is over the printable size. / Change the output size.");
            EXPECT_EQ(alertButtons, (std::vector<std::string> { "OK" }));
        }
    }
    LimitController::overLimit = false;
}

// Uses the pane's own controller, so the real limit check runs on text entered in the field. The
// three defaults switch enlargement on, choose enlargement by size and make percentage the size
// type.
TEST_F(LargeFormatPageLayoutPane, APercentageTypedOverTheLimitIsNotPrintedWhileThePaneIsShown)
{
    auto data = largeFormatModelData();
    for (const auto& [key, value] : { std::pair { "NVIJ_ExpaPage", "1" }, std::pair { "NVIJ_ExpaPurp", "1" },
             std::pair { "NVIJ_ESizeTyp", "2" } })
        data.get("Defaults").set(key, value);
    openPageLayout(data);
    system->panel(0)->willShow();
    refresh();
    auto* field = find<platform::ui::TextField>("percentage");
    // The two steps leave "5000" in the field, and shouldPrint is asked straight afterwards, with
    // no refresh or other call between, so the check must take account of the text just typed.
    ASSERT_TRUE(field->replaceText("5"));
    ASSERT_TRUE(field->typeText("000"));
    EXPECT_FALSE(system->panel(0)->shouldPrint()) << "5000 % lies beyond what the printer can print";
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alertButtons, (std::vector<std::string> { "OK" }));

    // Within the limits again, it prints.
    alerts.clear();
    // The same open pane is asked again with 100.00, which shows that a refusal does not stick
    // once the value is back within the limits.
    field->setStringValue("100.00");
    EXPECT_TRUE(system->panel(0)->shouldPrint());
    EXPECT_TRUE(alerts.empty());
}
