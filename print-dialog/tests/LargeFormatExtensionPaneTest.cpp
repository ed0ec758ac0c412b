// The large-format extension-setting pane from the plug-in's layout: its wrappers and control states, the
// tab views that follow the paper path, the hard-disk unit and the ink duties, its dialogs' buttons, the
// summary's groups under their headings, and a view of a class no wrapper has.
#include "LargeFormatOptionPaneSupport.h"
#include "LargeFormatPaneTestSupport.h"

#include <calderin/CDRXV2LFPV2_ExtensionSettingPanelObject.h>
#include <calderin/CDRXV2HDDSettingDialogView.h>
#include <calderin/CDRXV2LFPV2_ExtensionSettingPDEViewController.h>
#include <calderin/UDRXV2PaneTagTable.h>

using namespace calderin_test;
using namespace status_test;

namespace {

// Passed to openPane and to pluginLayout alike, so tests that edit the layout text start from the
// layout of the pane they open.
constexpr const char* paneName = "LFPV2_ExtensionSetting";

// The classic model with the large-format settings of this pane and its dialogs.
platform::Value extensionModel()
{
    // Both ink duties start with values, so the pane begins in its multi-ink form; tests take
    // values away to reach the others. The captions given belong to the default values, which are
    // the ones the summary prints.
    auto data = LargeFormatOptionPaneTest::withCaptions(rollModel());
    addSetting(data, "FdSo", { 0, 1, 2, 3, 12, 16, 20 }, 3);
    addSetting(data, "BlckIkDt", { -2, -1, 0, 1, 2 }, 0, "Black Ink Duty");
    addSetting(data, "ColrIkDt", { -2, -1, 0, 1, 2 }, 0, "Colour Ink Duty", { { 0, "Standard" } });
    addSetting(data, "DrTm", { 0, 60 }, 10, "Drying Time", { { 10, "10" } });
    addSetting(data, "IkDt", { 0, 60 }, 3, "Ink Drying Wait Time", { { 3, "3" } });
    addSetting(data, "ACut", { 0, 1 }, 1, "Automatic Cutting", { { 1, "Yes" } });
    addSetting(data, "SRol", { 0, 1 }, 0, "Save Roll Paper", { { 0, "Off" } });
    addSetting(data, "HDPrntMd", { 0, 1 }, 0, "Hard Disk Print Mode", { { 0, "Print Only" } });
    addSetting(data, "OMAL", { 0, 1, 2 }, 1, "Borderless Expansion", { { 1, "Standard" } });
    return data;
}

// Summary tests do not go through the whole summary: they hand chosen keys to the panel object one
// by one and look at the lines that come out. The other tests change settings or the model,
// refresh, and read wrappers and views.
class LargeFormatExtensionPane : public LargeFormatOptionPaneTest {
protected:
    // Each call opens the pane again, so a test can compare two layouts or models. Changes to the
    // model data have to be made before the call; later ones go through set() and allow().
    void openExtension(platform::Value data = extensionModel(), std::optional<std::string> layout = std::nullopt)
    {
        openPane("NVIJ_Pane_LFPV2_ExtensionSetting", paneName, std::move(data), std::move(layout));
    }
    // The cast also checks that this pane was given the large-format panel object, whose
    // addSummaryInfo the helper below calls.
    CDRXV2LFPV2_ExtensionSettingPanelObject& panel()
    {
        auto* object = dynamic_cast<CDRXV2LFPV2_ExtensionSettingPanelObject*>(system->panel(0));
        EXPECT_NE(object, nullptr);
        return *object;
    }
    // The summary lines the hooks add for the keys, in the order they come.
    platform::Value summaryOf(std::initializer_list<const char*> keys, platform::Value* order)
    {
        // Summary and order start empty at each call, so a caller may pass the same order again
        // and sees only the lines of the latest keys. A heading therefore comes back in each call
        // that adds a line to its group.
        auto summary = platform::Value::dictionary();
        *order = platform::Value::array();
        // Zero is expected for every key, even when it adds no line: a setting that is left out of
        // the summary is not an error.
        for (const char* key : keys)
            EXPECT_EQ(panel().addSummaryInfo(key, summary, *order), 0) << key;
        return summary;
    }
    static std::vector<std::string> lines(const platform::Value& order)
    {
        std::vector<std::string> texts;
        for (const auto& line : order.asArray())
            texts.push_back(line.toString());
        return texts;
    }
};

} // namespace

TEST_F(LargeFormatExtensionPane, EachViewGetsTheWrapperSettingAndPaneIDOfItsTable)
{
    openExtension();
    // Each row gives the view's identifier, its pane ID, the wrapper class and the setting code,
    // with "" for a wrapper that has no setting of its own. Several views can share one setting,
    // as the four for RoWd do.
    expectWrappers({
        { "rollOptions", 1, "CDRXV2LFPV2RollPaperOptionTabView", "PSrc" },
        { "hardDisk", 5, "CDRXV2LFPV2HDDOptionTabView", "" },
        { "paperConfiguration", 7, "CDRXV2LFPV2PaperConfigurationTabView", "" },
        { "borderless", 23, "CDRXV2BorderlessPrintingTabView", "OMAL" },
        { "autoCutLabel", 100, "CDRXV2TextField", "ACut" },
        { "autoCut", 101, "CDRXV2PopupButton", "ACut" },
        { "rollWidthText", 103, "CDRXV2TextField", "RoWd" },
        { "rollWidth", 102, "CDRXV2RollPaperWidthPopupButton", "RoWd" },
        { "autoRotate", 104, "CDRXV2CheckBox", "ARot" },
        { "pageLine", 105, "CDRXV2CheckBox", "PLin" },
        { "saveRoll", 106, "CDRXV2CheckBox", "SRol" },
        { "hardDiskMode", 4, "CDRXV2PopupButton", "HDPrntMd" },
        { "hardDiskOpen", 3, "CDRXV2HDDSettingDialogOpenButton", "" },
        { "paperConfigurationOpen", 2, "CDRXV2DialogOpenButton", "" },
        { "multiInkOpen", 6, "CDRXV2DialogOpenButton", "" },
        { "expansionOpen", 20, "CDRXV2DialogOpenButton", "" },
        { "borderlessAlert", 22, "CDRXV2BorderlessAlertSystemIconImageView", "" },
        { "unsupportedSizeAlert", 210, "CDRXV2PrinterUnsupportedSizeAlertIconImageView", "" },
        { "sizeRollWidth", 206, "CDRXV2TextField", "RoWd" },
        { "sizeRollWidthText", 207, "CDRXV2RollPaperWidthTextField", "RoWd" },
        { "paperPreview", 204, "CDRXV2PaperIllustrationPreview", "" },
        { "printerPreview", 205, "CDRXV2PrinterIllustrationPreview", "" },
    });
    // The paper-size fields and the spinner have the classes of their own parts; here only their pane IDs.
    for (const auto& [identifier, paneID] : std::initializer_list<std::pair<const char*, std::int32_t>> {
             { "inputSize", 200 }, { "zoom", 201 }, { "outputSize", 202 }, { "sizeArrow", 203 }, { "zoomUnit", 208 },
             { "outputSizeTitle", 209 }, { "spinner", 300 } }) {
        SCOPED_TRACE(identifier);
        auto* wrapper = wrapperOf(identifier);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->getPaneID(), paneID);
    }
}

TEST_F(LargeFormatExtensionPane, AViewOfAClassNoWrapperHasNeitherFailsNorEmptiesThePane)
{
    // Makes sure the view added below is the only one with tag 211; if the layout ever gains its
    // own, this test needs another tag.
    EXPECT_EQ(pluginLayout(paneName).find("tag=\"211\""), std::string::npos) << "our layout leaves that view out";
    // Where the paper-size detail field would stand: before views of the same parent.
    const auto layout = replacedOnce(pluginLayout(paneName), "<TextField identifier=\"inputSize\"",
        "<TextField identifier=\"detail\" tag=\"211\" editable=\"false\" frame=\"0 0 10 10\"/>\n"
        "    <TextField identifier=\"inputSize\"");
    openExtension(extensionModel(), layout);
    auto* detail = wrapperOf("detail");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getPaneID(), 211);
    // The view still gets a wrapper with its pane ID, but data ID 0, so it is tied to no setting.
    EXPECT_EQ(detail->getDataID(), 0u);
    for (const char* later : { "inputSize", "sizeArrow", "outputSize", "unsupportedSizeAlert", "zoom",
             "sizeRollWidthText", "paperPreview", "printerPreview", "spinner" })
        EXPECT_NE(wrapperOf(later), nullptr) << later;
}

TEST_F(LargeFormatExtensionPane, WithoutAllowedValuesTheRollWidthPopupIsGreyedAndItsFieldsHidden)
{
    auto data = extensionModel();
    // The last argument selects the "none" variant: the four settings keep no allowed value at
    // all.
    allowOnlyTheDefaultOrNone(data, { "NVIJ_RoWd", "NVIJ_ACut", "NVIJ_PLin", "NVIJ_HDPrntMd" }, false);
    openExtension(data);
    set("PSrc", 11);
    set("FdSo", 16);
    // Source 11 and feed 16 are a roll path, on which the roll options are normally enabled. The
    // greying can thus only come from the missing values.
    refresh();
    expectShownAndDisabled({ "rollWidth", "autoCut", "autoCutLabel", "rollWidthText", "pageLine", "hardDiskMode" });
    // These two belong to RoWd like rollWidthText above, but in the paper-size area the fields are
    // hidden instead of greyed.
    EXPECT_TRUE(find<platform::ui::TextField>("sizeRollWidth")->isHidden());
    EXPECT_TRUE(find<platform::ui::TextField>("sizeRollWidthText")->isHidden());
}

TEST_F(LargeFormatExtensionPane, TheRollOptionsAreEnabledOnARollPathOnly)
{
    openExtension();
    const struct {
        std::int64_t source, feed;
        bool enabled;
    } cases[] = { { 11, 16, true }, { 7, 3, false }, { 13, 20, true }, { 7, 0, false } };
    // The cases alternate between roll and sheet on one open pane, so each refresh has to turn the
    // state round and not just keep it. The check box is tested along with the tab view, because
    // disabling the area must reach the controls in it.
    for (const auto& [source, feed, enabled] : cases) {
        SCOPED_TRACE(testing::Message() << source << " " << feed);
        set("PSrc", source);
        set("FdSo", feed);
        refresh();
        EXPECT_EQ(wrapperOf("rollOptions")->isEnabled(), enabled);
        EXPECT_EQ(find<platform::ui::Button>("autoRotate")->isEnabled(), enabled);
    }
}

// Three sources are asked in turn: a status reply decides if there is one, otherwise the machine
// attribute, and if that cannot be read the unit counts as fitted. The last two cases set reply
// and attribute against each other, so the order between them shows.
TEST_F(LargeFormatExtensionPane, TheHardDiskAreaFollowsTheStatusReplyWhereItTellsElseTheAttribute)
{
    const struct {
        const char* name;
        const char* fields; // none: no reply
        platform::Value unitState; // null: not given
        bool enabled;
    } cases[] = {
        { "the attribute says fitted", nullptr, platform::Value::integer(1), true },
        { "the attribute says none", nullptr, platform::Value::integer(0), false },
        { "an unreadable attribute counts as fitted", nullptr, platform::Value(), true },
        { "a reply with the unit", "40000000", platform::Value::integer(0), true },
        { "a reply without it, whatever the attribute", "00000000", platform::Value::integer(1), false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ScriptedPrinter printer;
        auto data = extensionModel();
        // A null state removes the entry, since the case is about an attribute that is absent and
        // not one that holds an odd value.
        if (entry.unitState.isNull())
            data.get("MachineAttributes").remove("HDDOptionUnitState");
        else
            data.get("MachineAttributes").set("HDDOptionUnitState", entry.unitState);
        openExtension(data);
        // Without fields the printer is not even bound, so the model has no reply and the
        // attribute has to decide.
        if (entry.fields) {
            printer.bind(*system);
            printer.deliver(field(0x06, "0200") + field(0x28, entry.fields));
        }
        refresh();
        EXPECT_EQ(wrapperOf("hardDisk")->isEnabled(), entry.enabled);
        EXPECT_EQ(find<platform::ui::PopUpButton>("hardDiskMode")->isEnabled(), entry.enabled);
        // The static query has to give the same answer as the controls, for it is asked with the
        // panel object alone and no view.
        EXPECT_EQ(CDRXV2LFPV2HDDOptionTabView::isHDDOptionUnitFitted(&panel()), entry.enabled);
    }
}

// A black-ink duty wins over a colour one: with values for both the tab is PCFG.ML, with colour
// alone PCFG.SG. The cases build on each other and must keep their order: the third expects the
// PCFG.SG the second selected, and the fourth shows that the tab recovers after the failure.
TEST_F(LargeFormatExtensionPane, ThePaperConfigurationTabShowsTheButtonOfTheInkDutiesTheDriverOffers)
{
    openExtension();
    const struct {
        const char* name;
        std::vector<std::int64_t> black, colour;
        OSStatus status;
        const char* shown;
    } cases[] = {
        { "a black-ink duty: multi ink", { 0, 1 }, { 0, 1 }, 0, "PCFG.ML" },
        { "only a colour-ink duty", {}, { 0, 1 }, 0, "PCFG.SG" },
        { "neither: the last selection stays", {}, {}, -50, "PCFG.SG" },
        { "black again", { 0 }, {}, 0, "PCFG.ML" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        allow("BlckIkDt", entry.black);
        allow("ColrIkDt", entry.colour);
        SNSUpdateControlInfo info { nullptr, kDRXUpdateReasonShowAgain, nullptr };
        // Called on the wrapper directly and not through refresh(), because the returned status is
        // part of the case: -50 when neither duty has values.
        EXPECT_EQ(wrapperOf("paperConfiguration")->updateControlData(info), entry.status);
        EXPECT_EQ(selectedTab("paperConfiguration"), entry.shown);
    }
}

TEST_F(LargeFormatExtensionPane, EachDialogGoesToItsButtonAndAMonoInkDialogToButtonEight)
{
    openExtension();
    const struct {
        std::int32_t opener;
        const char* dialog;
    } wired[] = { { 2, "paperConfigurationDialog" }, { 6, "multiInkDialog" }, { 3, "hardDiskDialog" },
        { 20, "expansionDialog" } };
    for (const auto& entry : wired) {
        SCOPED_TRACE(entry.dialog);
        ASSERT_NE(dialogOf(entry.opener), nullptr);
        EXPECT_EQ(dialogOf(entry.opener)->identifier(), entry.dialog);
    }
    // The priority differs by kind of dialog: 0 for the plain paper configuration, 1 for the hard
    // disk, 2 for multi ink and, further down, 3 for mono ink.
    EXPECT_EQ(dialogOf(2)->priorityID(), 0u);
    EXPECT_EQ(dialogOf(3)->priorityID(), 1u);
    EXPECT_EQ(dialogOf(6)->priorityID(), 2u);

    // The multi-ink dialog of the layout as a mono-ink one, beside a button 8.
    auto layout = withRootClass(
        pluginLayout(paneName), "CDRXV2PaperConfigurationMultiInkDialogView", "CDRXV2PaperConfigurationMonoInkDialogView");
    // Button 6 stays in the layout beside the new one, so a dialog wired to the wrong button would
    // be found there.
    layout = replacedOnce(layout, "<Button identifier=\"multiInkOpen\" tag=\"6\"",
        "<Button identifier=\"monoInkOpen\" tag=\"8\" title=\"Mono\" frame=\"0 0 10 10\"/>\n"
        "        <Button identifier=\"multiInkOpen\" tag=\"6\"");
    openExtension(extensionModel(), layout);
    ASSERT_NE(dialogOf(8), nullptr);
    EXPECT_EQ(dialogOf(8)->identifier(), "multiInkDialog");
    EXPECT_EQ(dialogOf(8)->priorityID(), 3u);
    EXPECT_EQ(dialogOf(6), nullptr) << "never the multi-ink button";
    EXPECT_EQ(dialogOf(2)->identifier(), "paperConfigurationDialog") << "nor the plain one's";
}

TEST_F(LargeFormatExtensionPane, ADialogWithoutItsButtonFailsTheWiring)
{
    openExtension();
    auto* controller = pane->getPDEViewController();
    auto dialog = std::make_shared<CDRXV2HDDSettingDialogView>();
    // No view of the pane has the ID 33. The next call uses 104, which exists but is the
    // automatic-rotation check box, and it fails with the same -50.
    EXPECT_EQ(UDRXV2PaneTagTable::handDialogToOpener(controller->getControlContainer(), 33, dialog.get()), -50);
    EXPECT_EQ(UDRXV2PaneTagTable::handDialogToOpener(controller->getControlContainer(), 104, dialog.get()), -50)
        << "a control that opens no dialog";
    // Unlike a missing button, a null dialog is no error and leaves the wiring as it was.
    EXPECT_EQ(controller->setDialogView(nullptr), 0) << "what is no dialog of this pane is ignored";
}

TEST_F(LargeFormatExtensionPane, TheSummaryListsEachGroupUnderItsHeadingOnce)
{
    openExtension();
    set("PSrc", 7); // a sheet source
    set("FdSo", 16); // fed from a roll
    platform::Value order;
    // A sheet source with a roll feed still counts as a roll path: one of the two is enough for
    // the roll options to be listed.
    auto summary = summaryOf({ "NVIJ_ACut", "NVIJ_DrTm", "NVIJ_IkDt", "NVIJ_SRol", "NVIJ_OMAL" }, &order);
    // Lines come in the order of the keys and are not sorted into groups afterwards. The heading
    // "Paper Configuration" appears once, before its first line, and the lines that follow do not
    // repeat it.
    EXPECT_EQ(lines(order),
        (std::vector<std::string> { "Roll Paper Options", "    Automatic Cutting", "Paper Configuration",
            "    Drying Time (sec)", "    Ink Drying Wait Time (min)", "    Save Roll Paper",
            "    Borderless Expansion" }));
    // A heading is an entry like the others, with an empty value. The four leading spaces and the
    // unit are part of a line's key, so a lookup has to spell them out.
    EXPECT_EQ(summary.get("Roll Paper Options").toString(), "");
    EXPECT_EQ(summary.get("Paper Configuration").toString(), "");
    EXPECT_EQ(summary.get("    Drying Time (sec)").toString(), "10");
    EXPECT_EQ(summary.get("    Borderless Expansion").toString(), "Standard");

    // Neither the source nor the feed a roll's: no roll options and no heading.
    set("FdSo", 3);
    // The source is still the sheet one, and now the feed is too. Both keys drop out, Save Roll
    // Paper as well as Automatic Cutting, and without a line the heading is not added either.
    summary = summaryOf({ "NVIJ_ACut", "NVIJ_SRol" }, &order);
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(summary.contains("Roll Paper Options"));
}

TEST_F(LargeFormatExtensionPane, TheColourInkDutyIsTheInkDutyWithoutABlackOne)
{
    openExtension();
    platform::Value order;
    auto summary = summaryOf({ "NVIJ_ColrIkDt" }, &order);
    // While black ink has values of its own, the line has to name the colour to tell the two
    // apart.
    EXPECT_EQ(lines(order), (std::vector<std::string> { "Paper Configuration", "    Colour Ink Duty (min)" }));
    allow("BlckIkDt", {});
    // With no black values the same setting is called just "Ink Duty (min)". The black key is
    // passed too, to show that it adds nothing and still returns 0.
    summary = summaryOf({ "NVIJ_ColrIkDt", "NVIJ_BlckIkDt" }, &order);
    EXPECT_EQ(lines(order), (std::vector<std::string> { "Paper Configuration", "    Ink Duty (min)" }))
        << "a setting without values adds no line";
    EXPECT_EQ(summary.get("    Ink Duty (min)").toString(), "Standard");
    // The pane follows the same rule as the summary: without a black duty it selects the tab for a
    // single one.
    refresh();
    EXPECT_EQ(selectedTab("paperConfiguration"), "PCFG.SG");
}

TEST_F(LargeFormatExtensionPane, TheHardDiskLinesFollowTheUnitAndTheExpansionItsRange)
{
    ScriptedPrinter printer;
    auto data = extensionModel();
    // The attribute says fitted and no printer is bound yet, so the first summary takes its
    // hard-disk lines from the attribute.
    data.get("MachineAttributes").set("HDDOptionUnitState", 1);
    openExtension(data);
    platform::Value order;
    summaryOf({ "NVIJ_HDPrntMd" }, &order);
    EXPECT_EQ(lines(order), (std::vector<std::string> { "Hard Disk Settings", "    Hard Disk Print Mode" }));
    printer.bind(*system);
    // The reply reports no unit while the attribute still says 1, so the empty order below proves
    // that the reply comes first in the summary as it does for the controls.
    printer.deliver(field(0x06, "0200") + field(0x28, "00000000"));
    summaryOf({ "NVIJ_HDPrntMd" }, &order);
    EXPECT_TRUE(order.empty()) << "the printer reports no hard disk, whatever the attribute says";

    // With no allowed values left, the expansion adds no line, and so no "Paper Configuration"
    // heading either.
    allow("OMAL", {});
    summaryOf({ "NVIJ_OMAL", "NVIJ_exmg" }, &order);
    EXPECT_TRUE(order.empty());
    auto summary = platform::Value::dictionary();
    // This is where an error differs from a setting that is merely left out: the key lacks the
    // NVIJ_ prefix of the others, and the call returns -50 and not 0.
    EXPECT_EQ(panel().addSummaryInfo("Resolution", summary, order), -50) << "a key without a setting code";
}

TEST_F(LargeFormatExtensionPane, OverTheLargeFormatModelTheSummaryFollowsItsOptionList)
{
    openExtension(largeFormatModelData());
    // Here the panel builds the whole summary itself, so the keys and their order come from the
    // model and not from the test.
    const auto summary = system->panel(0)->summaryInfo();
    ASSERT_TRUE(summary.isDictionary()) << summary.describe();
    // The order list is stored in the summary under its own key, next to the lines. Since the
    // model lists Save Roll Paper right after Automatic Cutting, it stands under the roll heading
    // here.
    EXPECT_EQ(lines(summary.get("Summary Display Order")),
        (std::vector<std::string> { "Roll Paper Options", "    Automatic Cutting", "    Save Roll Paper",
            "    Automatic Rotation", "    Print Cut Guideline", "Paper Configuration", "    Ink Drying Wait Time (min)",
            "    Drying Time (sec)", "    Paper Feed Adjustment (%)", "    Paper Thickness (mm)", "    Vacuum Strength",
            "    Drying Time Between Pages (sec)", "    Borderless Expansion" }))
        << "no hard-disk lines: the model has no unit";
    EXPECT_EQ(summary.get("    Paper Thickness (mm)").toString(), "3");
    EXPECT_EQ(summary.get("Paper Configuration").toString(), "");
}
