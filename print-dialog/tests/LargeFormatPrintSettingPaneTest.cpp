// The large-format print-setting pane built from its layout over the large-format model: every tag's
// control class and setting, the views known by their class, the initial states and alert icons, the
// dialog handed to its opener, the float window for the alert icons, the status result, the colour
// caption, and the summary's rules.
#include "LargeFormatPaneTestSupport.h"

#include <calderin/CDRXV2ControlDataIDInfo.h>
#include <calderin/CDRXV2DialogOpenButton.h>
#include <calderin/CDRXV2LFPPurposeSettingColorStaticTextField.h>
#include <calderin/CDRXV2OutputSizeSettingPopupButton.h>
#include <calderin/CDRXV2SystemIconImageView.h>

#include <platform/core/RunLoop.h>
#include <platform/core/UserDefaults.h>
#include <platform/ui/Image.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/PopUpButton.h>

#include <gtest/gtest.h>

using namespace calderin_test;

namespace {

// Lookup and summary helpers over the opened pane. They read pane and system, so
// openLargeFormatPane comes first in a test that uses them. The expectations inside are non-fatal:
// a failed lookup is recorded and the helper still returns something, so a test that goes on to
// use a returned pointer asserts it first.
class LargeFormatPrintSettingPane : public LargeFormatPaneTest {
protected:
    CDRXV2Control* control(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        // The lookup fills found and answers whether it succeeded; the pane ID is printed when it
        // did not. The raw pointer returned below does not keep the control alive, because found
        // gives up its reference on return. It holds only as long as the pane's container keeps
        // the control.
        EXPECT_TRUE(pane->getPDEViewController()->getControlContainer()->findControl(paneID, found)) << paneID;
        return found.get();
    }
    std::uint32_t stateWord(std::int32_t paneID, std::uint32_t type)
    {
        // A missing control yields a null info and in the end the word 0. The table of initial
        // states expects only the words 5 and 9, so this 0 cannot pass there for a match.
        auto* found = control(paneID);
        auto* info = found ? found->getControlDataIDInfo() : nullptr;
        EXPECT_NE(info, nullptr) << paneID;
        return info ? info->getDataIDInfoControlState(type) : 0;
    }
    // The summary the dialog asks for once the pane's values are in the print settings.
    platform::Value summary()
    {
        // Saving is part of each call, so a setting changed with set() between two calls is in the
        // second summary without a refresh in between.
        EXPECT_TRUE(system->panel(0)->saveValuesAndReturnError(nullptr));
        return panel()->summaryInfo();
    }
    // The summary's lines in order, each "title=value".
    std::vector<std::string> summaryLines()
    {
        std::vector<std::string> lines;
        auto dictionary = summary();
        EXPECT_TRUE(dictionary.isDictionary());
        // EXPECT_TRUE does not leave the function. This return keeps a null summary from being
        // read as a dictionary, and the caller compares its lines with an empty list instead.
        if (!dictionary.isDictionary())
            return lines;
        // The order array holds the titles, and a title is also the key of its value. Titles of
        // subordinate lines begin with four spaces, which keeps "Output Size" and "    Output
        // Size" apart as two keys of one dictionary. A heading has an empty value and so reads
        // "Colour Settings=".
        for (const auto& key : dictionary.get("Summary Display Order").asArray())
            lines.push_back(key.asString() + "=" + dictionary.get(key.asString()).toString());
        return lines;
    }
    void summaryOf(std::initializer_list<const char*> options)
    {
        auto list = platform::Value::array();
        for (const char* option : options)
            list.append(option);
        // The list goes straight into the data of the running system, so the pane need not be
        // opened again. It replaces the former list: a second call in the same test asks for its
        // own options only.
        modelDataOf(system->get()->getPDEDataManager()).get("Options").set("4", list);
    }
};

// Each tag of the layout: its pane ID, the control class the table names (a class still to come leaves the
// view its plain wrapper) and its setting.
TEST_F(LargeFormatPrintSettingPane, EveryTagGetsItsClassAndSetting)
{
    openLargeFormatPane();
    // A null class name leaves the class out of the comparison, so only pane ID and setting count
    // for that tag. Settings repeat across rows: RoWd belongs to the popup 3, the text 4 and the
    // field 2201 among others, so a control is told apart by its identifier and pane ID, not by
    // its setting.
    const WrapperRow rows[] = {
        { "paperSource", 1, "CDRXV2LFPV2_PaperSourcePopupButton", "PSrc" },
        { "paperSourceText", 2, "CDRXV2PaperSourceTextField", "PSrc" },
        { "rollWidth", 3, "CDRXV2LFPV2_RollPaperWidthPopupButton", "RoWd" },
        { "rollWidthText", 4, nullptr, "RoWd" },
        { "media", 5, "CDRXV2LFPV2_MediaGroupingPopupButton", "Medi" },
        { "statusUpdate", 6, "CDRXV2PrinterStatusUpdateButton", "" },
        { "statusMessage", 7, "CDRXV2PrinterStatusMessageTextField", "" },
        { "paperSourceAlert", 8, "CDRXV2PaperSourceAlertSystemIconImageView", "" },
        { "rollWidthAlert", 9, "CDRXV2RollPaperWidthAlertSystemIconImageView", "" },
        { "mediaAlert", 10, "CDRXV2MediaTypeAlertSystemIconImageView", "" },
        { "feedSource", 13, nullptr, "FdSo" },
        { "feedSourceLabel", 14, nullptr, "FdSo" },
        { "outputSize", 15, "CDRXV2OutputSizeSettingPopupButton", "OutSizSt" },
        { "outputPaperSize", 17, "CDRXV2OutputPaperSizeFY17UITextField", "" },
        { "outputPaper", 18, "CDRXV2OutputPaperSizePopupButton", "OPapInfo" },
        { "outputSizeAlert", 19, "CDRXV2OutputSizeAlertSystemIconImageView", "" },
        { "feedSourceAlert", 20, "CDRXV2FeedSourceAlertSystemIconImageView", "" },
        { "mediaAutoAlert", 21, "CDRXV2MediaTypeAlertForAutoSettingSystemIconImageView", "" },
        { "preview", 22, "CDRXV2CheckBox", "PPrv" },
        { "printerMedia", 23, "CDRXV2PrinterMediaStaticTextField", "" },
        { "paperSourceInfoAlert", 24, "CDRXV2PaperSourcePaperInfoAlertSystemIconImageView", "" },
        { "purposeTable", 100, "CDRXV2TableView", "Manu" },
        { "purposeImage", 101, "CDRXV2PurposeSettingSummaryImageView", "PurpImag" },
        { "purposeSummary", 102, "CDRXV2PurposeSettingSummaryTextField", "PurpSumm" },
        { "purposeDetails", 103, "CDRXV2PurposeSettingDetailsDialogButton", "" },
        { "purposeQuality", 104, "CDRXV2DynamicPopupButton", "Qual" },
        { "purpose", 105, "CDRXV2PurposeSettingPopupButton", "Manu" },
        { "purposeInk", 200, nullptr, "Ink_" },
        { "colorMatching", 202, "CDRXV2ColorControlOptionDynamicPopupButton", "CMat" },
        { "colorOptions", 203, "CDRXV2ColorControlOptionDialogOpenButton", "" },
        { "purposeColorCorrection", 204, "CDRXV2DynamicPopupButton", "CCor" },
        { "matchingAlert", 205, "CDRXV2AMMAlertSystemIconImageView", "" },
        { "quality", 206, "CDRXV2DynamicPopupButton", "Qual" },
        { "fineDetail", 207, "CDRXV2CheckBox", "FDet" },
        { "bidirectional", 208, "CDRXV2CheckBox", "Bi_D" },
        { "purposeColorCaption", 210, "CDRXV2LFPPurposeSettingColorStaticTextField", "Ink_" },
        { "purposeColorControlCaption", 212, "CDRXV2LFPPurposeSettingColorControlStaticTextField", "" },
        { "highResolution", 213, "CDRXV2CheckBox", "IsHigRes" },
        { "mode", 1000, nullptr, "Mode" },
        { "inputPaperSize", 1004, "CDRXV2InputPaperSizeTextField", "" },
        { "zoomPaperSize", 1005, "CDRXV2ZoomPaperSizeTextField", "" },
        { "paperSizeArrow", 1007, "CDRXV2PaperSizeInfoArrowImageView", "" },
        { "rollWidthAutoText", 1008, nullptr, "RoWd" },
        { "rollWidthAutoField", 1009, "CDRXV2RollPaperWidthTextField", "RoWd" },
        { "disconnectedIcon", 1010, "CDRXV2PrinterStatusDisconnectedAlertIconImageView", "" },
        { "unsupportedSizeIcon", 1011, "CDRXV2PrinterUnsupportedSizeAlertIconImageView", "" },
        { "connection", 1012, "CDRXV2ConnectionIllustrationPreview", "" },
        { "simpleMode", 1013, "CDRXV2CheckBox", "SmplMode" },
        { "rollWidthField", 2201, "CDRXV2LFPPSRollPaperWidthTextField", "RoWd" },
        { "rollWidthUnit", 2203, nullptr, "RoWd" },
        { "sheetSize", 2204, "CDRXV2SheetPaperSizeTextField", "" },
        // Known by their class.
        { "paperPreview", 1002, "CDRXV2PaperIllustrationPreview", "" },
        { "printerPreview", 1003, "CDRXV2PrinterIllustrationPreview", "" },
        { "statusSpinner", 12, "CDRXV2PrinterStatusUpdateProgressSpinning", "" },
        { "statusArea", 11, "CDRXV2SystemVersionMoveTabView", "" },
        { "colorOption", 201, "CDRXV2LFPV2ColorControlOptionTabView", "Ink_" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.identifier);
        auto* wrapper = wrapperOf(row.identifier);
        // Fatal, because the lines below go through the pointer. The first identifier without a
        // wrapper therefore ends the test, and the trace names it.
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->getPaneID(), row.paneID);
        EXPECT_EQ(wrapper->getDataID(), UDRXV2DataTranslation::getDataIDFromString(row.code));
        // A registered class must be the very one the wrapper reports. For an unregistered one the
        // branch below demands the opposite, that the wrapper does not claim the name. The same
        // row thus holds before and after a class is registered, and the table needs no change for
        // it.
        if (row.className && CDRXV2Control::isRegisteredControlClass(row.className)) {
            EXPECT_EQ(wrapper->getControlClassName(), row.className);
        } else if (row.className) {
            EXPECT_NE(wrapper->getControlClassName(), row.className) << "not built yet";
        }
    }
    // The classes of this pane itself are built.
    for (const char* built : { "CDRXV2LFPPurposeSettingColorStaticTextField", "CDRXV2ConnectionIllustrationPreview",
             "CDRXV2LFPV2ColorControlOptionTabView", "CDRXV2ColorControlOptionDialogOpenButton", "CDRXV2CheckBox" })
        EXPECT_TRUE(CDRXV2Control::isRegisteredControlClass(built)) << built;
}

TEST_F(LargeFormatPrintSettingPane, TheTableAnswersOnlyItsOwnTags)
{
    openLargeFormatPane();
    // The tags 11, 12, 201, 1002 and 1003 do belong to controls of the pane, but those are known
    // by their class, and the table must refuse them like a tag it has never heard of. The others
    // have no row in the layout's list above; most lie in the gaps between its IDs, and 9999 lies
    // beyond them.
    for (const std::int32_t tag : { 11, 12, 16, 201, 209, 211, 1001, 1002, 1003, 1014, 2200, 2202, 9999 }) {
        SCOPED_TRACE(tag);
        SNSControlCreationData record {};
        EXPECT_NE(controller()->getControlCreationDataByTagIDForPrintSettingView(nullptr, tag, record), 0);
    }
    SNSControlCreationData record {};
    // The counterpart to the refusals: 0 means the tag was found and the record filled. It is
    // fatal because the record's fields mean something only after that answer.
    ASSERT_EQ(controller()->getControlCreationDataByTagIDForPrintSettingView(nullptr, 105, record), 0);
    EXPECT_EQ(record.mControlClassNameP, "CDRXV2PurposeSettingPopupButton");
    EXPECT_EQ(record.mDataID, drxDataID("Manu"));
}

// Two checks on the freshly opened pane, before any setting is changed or a refresh is asked for,
// so the state words compared are those the controls start with.
TEST_F(LargeFormatPrintSettingPane, InitialStatesOverrideTheControlsOwnAndTheAlertIconsShowCaution)
{
    openLargeFormatPane();
    // Each row names a control, one of its state types and the whole word expected for that type.
    // Control 210 stands here twice because two of its types are checked, Zero and OverOne, both
    // with the word 5.
    const struct {
        std::int32_t paneID;
        std::uint32_t type;
        std::uint32_t word;
    } rows[] = {
        { 3, kDRXControlStateTypeZero, 9 },
        { 4, kDRXControlStateTypeZero, 9 },
        { 13, kDRXControlStateTypeZero, 9 },
        { 14, kDRXControlStateTypeZero, 9 },
        { 1000, kDRXControlStateTypeOne, 5 },
        { 202, kDRXControlStateTypeOne, 9 },
        { 204, kDRXControlStateTypeOne, 9 },
        { 1008, kDRXControlStateTypeZero, 5 },
        { 1009, kDRXControlStateTypeOne, 5 },
        { 2201, kDRXControlStateTypeZero, 5 },
        { 2203, kDRXControlStateTypeOne, 5 },
        { 2204, kDRXControlStateTypeZero, 5 },
        { 210, kDRXControlStateTypeZero, 5 },
        { 210, kDRXControlStateTypeOverOne, 5 },
        { 212, kDRXControlStateTypeOne, 5 },
    };
    for (const auto& row : rows) {
        // The type is part of the trace because the pane ID alone would not tell the two rows of
        // control 210 apart.
        SCOPED_TRACE(::testing::Message() << row.paneID << " type " << row.type);
        EXPECT_EQ(stateWord(row.paneID, row.type), row.word);
    }

    // The icons that are built show the caution icon; the ones still to come keep their image views.
    for (const std::int32_t paneID : { 8, 9, 10, 1011, 205, 19, 20, 21, 24 }) {
        SCOPED_TRACE(paneID);
        // The cast gives null for a control of another class, and the image check is then skipped.
        // The pane ID itself must exist all the same, since control() records a failure when it
        // finds nothing. Only the presence of an image is compared, not which one it is.
        auto* icon = dynamic_cast<CDRXV2SystemIconImageView*>(control(paneID));
        if (icon) {
            EXPECT_NE(dynamic_cast<platform::ui::ImageView*>(icon->getNibControl())->image(), nullptr);
        }
    }
}

TEST_F(LargeFormatPrintSettingPane, TheColourOptionDialogGoesToItsButtonAndTheFloatWindowToTheConnection)
{
    openLargeFormatPane();
    // Control 203 is the opener that the dialog must have been handed to. Its identifier shows
    // that it is the right dialog, and its parent controller that it hangs on this pane's
    // controller and not on one of its own.
    auto* opener = dynamic_cast<CDRXV2DialogOpenButton*>(control(203));
    ASSERT_NE(opener, nullptr);
    ASSERT_NE(opener->getDialogView(), nullptr);
    EXPECT_EQ(opener->getDialogView()->identifier(), "colorOptionDialog");
    EXPECT_EQ(opener->getDialogView()->getParentPDEViewController(), controller());

    auto* connection = control(1012);
    ASSERT_NE(connection, nullptr);
    EXPECT_NE(connection->getFloatWindowController(), nullptr);
    const auto& floats = controller()->getFloatControls();
    // Compares addresses, so the entry must be the same control object that the pane's container
    // returned for 1012, not merely one with an equal ID.
    EXPECT_TRUE(std::any_of(floats.begin(), floats.end(), [&](const auto& entry) { return entry.get() == connection; }));
}

TEST_F(LargeFormatPrintSettingPane, TheAlertIconsAndTheConnectionShareTheFloatWindowInTheirOrder)
{
    openLargeFormatPane();
    std::vector<std::int32_t> expected;
    // This is the order demanded of the controller's float controls, and it is not numeric: the
    // status icons 1010 and 1011 come first, the connection 1012 last. Sorting this list would
    // break the comparison below.
    for (const std::int32_t paneID : { 1010, 1011, 8, 9, 10, 24, 205, 19, 20, 21, 1012 }) {
        const char* className = paneID == 1012 ? "CDRXV2ConnectionIllustrationPreview"
            : paneID == 205                     ? "CDRXV2AMMAlertSystemIconImageView"
                                                : "CDRXV2SystemIconImageView";
        platform::Ref<CDRXV2Control> found;
        // A miss is no failure here. A control that is absent, or not of the class asked for, is
        // left out of the expected list, so the comparison covers the icons that can be had and
        // grows with them.
        if (pane->getPDEViewController()->getControlContainer()->findControlWithKindOfClass(paneID, className, found))
            expected.push_back(paneID);
    }
    std::vector<std::int32_t> given;
    for (const auto& entry : controller()->getFloatControls()) {
        EXPECT_NE(entry->getFloatWindowController(), nullptr) << entry->getPaneID();
        given.push_back(entry->getPaneID());
    }
    // Compares both content and order: a control given twice, one too many or one in the wrong
    // place makes the lists differ.
    EXPECT_EQ(given, expected);
    // Two empty lists would be equal as well. The minimum of two keeps the comparison above from
    // passing when no control was found.
    EXPECT_GE(given.size(), 2u) << "the connection and the caution icons built so far";
}

TEST_F(LargeFormatPrintSettingPane, TheShippedDialogsGoToTheirOpeners)
{
    openLargeFormatPane();
    const struct {
        std::int32_t opener;
        const char* dialog;
    } rows[] = { { 103, "purposeDetails" }, { 203, "colorOptionDialog" }, { 15, "outputSizeDialog" } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dialog);
        // Cast to the opener type and not to a button class, because the openers are of different
        // kinds: 103 and 203 are buttons, while 15 is the output-size popup.
        auto* opener = dynamic_cast<CDRXV2DialogViewOpener*>(control(row.opener));
        ASSERT_NE(opener, nullptr);
        ASSERT_NE(opener->getDialogView(), nullptr);
        EXPECT_EQ(opener->getDialogView()->identifier(), row.dialog);
    }
}

TEST_F(LargeFormatPrintSettingPane, ADialogWithoutItsOpenerLeavesThePaneWithoutView)
{
    auto resources = plugInUIResources();
    // Renaming the tag 203 to 2030 leaves the dialog in the layout but takes away the control it
    // would be handed to. The bundle is written before the system is made below, so the pane is
    // built from the changed layout.
    resources[std::string(printSettingLayout) + ".layout"]
        = replacedOnce(pluginLayout(printSettingLayout), "tag=\"203\"", "tag=\"2030\"");
    sandbox.writePlugInBundle(resources);
    auto data = largeFormatModelData();
    // With this one entry the print-setting pane is the only pane listed, which makes it panel 0.
    // The model is put in place before the system, as the system works over it.
    data.get("MachineAttributes")
        .set("NVIJPaneInfo", platform::Value::array({ paneEntry(printSettingPane, "Pane", "LFPV2_PrintSetting.nib") }));
    model.emplace(std::move(data));
    system.emplace();
    // The pane does not come up with a button missing its dialog: the missing opener costs it the
    // whole view.
    EXPECT_EQ(system->panel(0)->panelView(), nullptr);
}

// A model whose output size has no values at all still gets its pane: the output-size popup offers no
// choice, every other control works.
TEST_F(LargeFormatPrintSettingPane, WithoutOutputSizeValuesThePaneIsMadeAndItsPopupOffersNoChoice)
{
    auto data = largeFormatModelData();
    // Both lists are emptied, the values allowed now and the full set, so the popup cannot fill
    // itself from either.
    for (const char* ranges : { "Ranges", "AllRanges" })
        data.get(ranges).set("NVIJ_OutSizSt", platform::Value::array());
    openLargeFormatPane(printSettingPane, printSettingLayout, std::move(data));
    ASSERT_NE(system->panel(0)->panelView(), nullptr);
    auto* outputSize = find<platform::ui::PopUpButton>("outputSize");
    ASSERT_NE(outputSize, nullptr);
    EXPECT_EQ(outputSize->numberOfItems(), 0u);
    // The control behind the empty popup still has its own class; it did not fall back to a plain
    // wrapper for want of values.
    EXPECT_NE(dynamic_cast<CDRXV2OutputSizeSettingPopupButton*>(control(15)), nullptr);
    auto* media = find<platform::ui::PopUpButton>("media");
    ASSERT_NE(media, nullptr);
    EXPECT_FALSE(media->titleOfSelectedItem().empty()) << "the media popup shows its choice";
    auto* box = find<platform::ui::Button>("simpleMode");
    ASSERT_NE(box, nullptr);
    // A real click, so that the whole way from the view through its control to the setting is
    // covered: the value read back is 1 although another control of the pane has nothing to offer.
    ASSERT_TRUE(box->performClick());
    EXPECT_EQ(setting("SmplMode"), 1);
}

TEST_F(LargeFormatPrintSettingPane, TheColourCaptionShowsTheInkChoiceAlwaysShownAndEnabled)
{
    openLargeFormatPane();
    auto* caption = dynamic_cast<CDRXV2LFPPurposeSettingColorStaticTextField*>(control(210));
    ASSERT_NE(caption, nullptr);
    auto* field = find<platform::ui::TextField>("purposeColorCaption");
    for (const auto& [value, text] : std::initializer_list<std::pair<std::int64_t, const char*>> {
             { 0, "Colour" }, { 2, "Monochrome" } }) {
        set("Ink_", value);
        // An empty range leaves no ink to choose from. The caption must go on naming the current
        // value, 0 as "Colour" and 2 as "Monochrome", and must be neither hidden nor disabled by
        // it.
        allow("Ink_", {});
        refresh();
        EXPECT_EQ(field->stringValue(), text);
        EXPECT_FALSE(field->isHidden());
        EXPECT_TRUE(field->isEnabled());
    }
}

// The simple-mode box stays where a person ticked it, so it can be unticked again: the tab view the mode
// switches must not take the box itself away.
TEST_F(LargeFormatPrintSettingPane, TheSimpleModeBoxStaysShownTickedAndUnticks)
{
    openLargeFormatPane();
    auto* box = find<platform::ui::Button>("simpleMode");
    ASSERT_NE(box, nullptr);
    // The loop values are what the setting should read after each click: the first click ticks the
    // box and gives 1, the second one unticks it and gives 0. The second round works only if the
    // refresh of the first left the box within reach.
    for (const std::int64_t ticked : { 1, 0 }) {
        SCOPED_TRACE(ticked);
        ASSERT_TRUE(box->performClick());
        refresh();
        EXPECT_EQ(setting("SmplMode"), ticked);
        // Asks about the ancestors too, because a box inside a hidden tab is out of sight although
        // its own flag says it is shown.
        EXPECT_FALSE(box->isHiddenOrHasHiddenAncestor());
        auto* above = box->superview();
        // Climbs until it meets the pane's view or runs out of parents. A box that was taken out
        // of the view tree ends with null, which the comparison below reports.
        while (above && above != view.get())
            above = above->superview();
        EXPECT_EQ(above, view.get()) << "the box is still in the pane";
        EXPECT_TRUE(box->isEnabled());
    }
}

// The output size stands right below the last row of the mode shown, and the pane is as high as that
// needs: the purpose mode's rows, the advanced mode's with the colour matching of a colour ink, or
// without it under a monochrome one. The dialog hears of each new height.
TEST_F(LargeFormatPrintSettingPane, TheOutputSizeFollowsTheLastRowOfTheModeShownAndThePaneFitsIt)
{
    openLargeFormatPane();
    // A view's lower and upper edge in the pane.
    auto edgesInPane = [&](const char* identifier) {
        auto* view = find<platform::ui::View>(identifier);
        double y = 0;
        // Frames are relative to their superview, so the offsets are added up on the way to the
        // pane, whose own offset is left out. The result is the pair of lower and upper edge, with
        // y growing upwards. An unknown identifier gives 0 and 0.
        for (auto* at = view; at && at != pane; at = at->superview())
            y += at->frame().y;
        return std::pair { y, y + (view ? view->frame().height : 0) };
    };
    // The order of the steps matters, as each is judged against the height before it. Ink 2 and 6
    // both give 580 in mode 2, which is 70 less than with ink 0, while mode 1 stays at 720 with
    // either ink. The last two steps go back to earlier heights to show that nothing is left over.
    const struct {
        std::int64_t mode;
        std::int64_t ink;
        const char* lastRow;
        double height;
    } steps[] = {
        { 2, 0, "colorOption", 650 },
        { 2, 2, "highResolution", 580 },
        { 2, 6, "highResolution", 580 },
        { 1, 2, "purposeColorControl", 720 },
        { 2, 0, "colorOption", 650 },
        { 1, 0, "purposeColorControl", 720 },
    };
    // Starts from the height the pane opened with, so the first step already knows whether a
    // resize is due.
    double height = pane->getPDEViewFrame().height;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.mode) + " " + std::to_string(step.ink));
        const auto resizes = system->callback().m_resizes;
        set("Mode", step.mode);
        set("Ink_", step.ink);
        refresh();
        EXPECT_EQ(pane->getPDEViewFrame().height, step.height);
        EXPECT_EQ(pane->frame().height, step.height) << "the height it asks for is the one it has";
        // Counts the calls made during this step alone. From 650 to 580 there must be one, from
        // 580 to 580 none: refreshing without a change of height must not bother the dialog, and a
        // change must not be announced twice.
        EXPECT_EQ(system->callback().m_resizes - resizes, step.height != height ? 1 : 0);
        height = step.height;
        EXPECT_EQ(edgesInPane(step.lastRow).first - edgesInPane("outputSize").second, 4) << "the pane's distance between rows";
        EXPECT_EQ(edgesInPane("preview").first, 18) << "the last row keeps its place at the bottom";
        // The distance to the top is fixed at 720 - 458 = 262. At a height of 720 the mode's upper
        // edge stands at 458, at 580 it stands at 318, so the row moves with the top edge while
        // the preview row stays 18 above the bottom.
        EXPECT_EQ(pane->getPDEViewFrame().height - edgesInPane("mode").second, 720 - 458) << "the mode keeps its place at the top";
        EXPECT_EQ(edgesInPane("statusArea").second, step.height) << "the status area, which moves by the system, tops the pane";
    }
}

TEST_F(LargeFormatPrintSettingPane, AStatusResultOfAnUnreachablePrinterOnlyRefreshesThePane)
{
    openLargeFormatPane();
    status()->condition = kDRXStatusReplyTimedOut;
    // Makes sure that the scripted condition counts as disconnected, since the result below is
    // only of interest in that case.
    ASSERT_TRUE(status()->isDisconnectedFromPrinter());
    EXPECT_EQ(controller()->updateWithPrinterStatusReply(), 0) << "no dialog, so no opener is looked for";
}

// Stands in for the status update button while that class is still to come: it notes that it was asked
// to run the alert dialog.
class StandInStatusUpdateButton : public CDRXV2DialogOpenButton {
public:
    // Static, because the registered factory makes the button while the pane is built and the test
    // holds no instance of its own. The count outlives a single button, so it is set back to 0
    // before each check. The override does not call the base class, so no modal run takes place.
    static inline int shown = 0;
    OSStatus showModalDialog() override
    {
        ++shown;
        return kDRXNoErr;
    }
};

TEST_F(LargeFormatPrintSettingPane, AWarningOfAReachablePrinterRunsTheAlertFromTheStatusButton)
{
    const bool standIn = !CDRXV2Control::isRegisteredControlClass("CDRXV2PrinterStatusUpdateButton");
    if (standIn)
        CDRXV2Control::registerControlClass("CDRXV2PrinterStatusUpdateButton", "CDRXV2DialogOpenButton",
            [] { return platform::Ref<CDRXV2Control>(platform::makeRef<StandInStatusUpdateButton>()); });
    StandInStatusUpdateButton::shown = 0;
    openLargeFormatPane();
    // No reply yet: the paper path cannot be judged, which warns.
    ASSERT_FALSE(status()->isDisconnectedFromPrinter());
    ASSERT_TRUE(status()->isWarningByDifferentPaperPath());
    // The real button runs its dialog modally: the run ends at once.
    platform::RunLoop::main().post([] { platform::ui::Application::shared().stopModal(); });
    EXPECT_EQ(controller()->updateWithPrinterStatusReply(), 0);
    if (standIn) {
        EXPECT_EQ(StandInStatusUpdateButton::shown, 1);
    }

    // Unreachable, the same warnings open nothing.
    StandInStatusUpdateButton::shown = 0;
    // Only the condition changes; the warnings asserted above are left as they were. That the
    // count stays 0 is therefore due to the printer being out of reach.
    status()->condition = kDRXStatusReplyOffline;
    ASSERT_TRUE(status()->isDisconnectedFromPrinter());
    EXPECT_EQ(controller()->updateWithPrinterStatusReply(), 0);
    EXPECT_EQ(StandInStatusUpdateButton::shown, 0);
}

TEST_F(LargeFormatPrintSettingPane, TheSummaryFollowsTheColourModeAndMatching)
{
    openLargeFormatPane();
    summaryOf({ "NVIJUI_Vers", "NVIJ_Qual", "NVIJ_CMat", "NVIJ_Cyan", "NVIJ_Brit" });
    // The first case shows all the lines. With ink 0 the matching and cyan lines go and brightness
    // stays, with matching 3 the single colours go and the matching stays, and with ink 6 or 2
    // even the heading disappears. The option NVIJUI_Vers is asked for throughout and gives no
    // line in any case.
    const struct {
        std::int64_t ink;
        std::int64_t matching;
        std::vector<std::string> lines;
    } cases[] = {
        { 1, 0,
            { "Print Quality=Standard", "Colour Settings=", "    Colour Matching=Colour Controls", "    Cyan=Normal",
                "    Brightness=Normal" } },
        { 0, 0, { "Print Quality=Standard", "Colour Settings=", "    Brightness=Normal" } },
        { 1, 3, { "Print Quality=Standard", "Colour Settings=", "    Colour Matching=No Colour Correction" } },
        { 6, 1, { "Print Quality=Standard" } },
        { 2, 0, { "Print Quality=Standard" } },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(::testing::Message() << "ink " << entry.ink << ", matching " << entry.matching);
        set("Ink_", entry.ink);
        set("CMat", entry.matching);
        EXPECT_EQ(summaryLines(), entry.lines);
    }
}

TEST_F(LargeFormatPrintSettingPane, TheSummaryShowsPurposeMediaFeedAndRollOnlyWhereTheyApply)
{
    openLargeFormatPane();
    summaryOf({ "NVIJ_Mode", "NVIJ_Manu", "NVIJ_Medi", "NVIJ_FdSo", "NVIJ_RoWd" });
    // An empty range takes the feed source out of the summary although its option is asked for.
    // Further down the range gets values again, and the line appears.
    allow("FdSo", {});
    EXPECT_EQ(summaryLines(),
        (std::vector<std::string> { "Mode=Purpose", "Print Target=Photo (Colour)", "Media Type=Plain Paper",
            "Roll Width=24 in\t(610 mm)" }))
        << "the feed source's range is empty";

    set("Mode", 2);
    set("IsMedAut", 1);
    allow("FdSo", { 2, 3 });
    set("PSrc", 39);
    EXPECT_EQ(summaryLines(),
        (std::vector<std::string> { "Mode=Advanced Settings", "Media Type=Automatic (Printer Setting)",
            "Feed Source=Roll 1" }))
        << "no purpose outside purpose mode, the automatic media's choice, no roll width on a sheet path";

    // The first option is known and would give a line by itself, yet the whole summary is null and
    // not cut short. It is read with summary(), because summaryLines() expects a dictionary.
    summaryOf({ "NVIJ_Qual", "NVIJ_NoSuchOptionHere_" });
    EXPECT_TRUE(summary().isNull()) << "an option without a setting code ends the summary";
}

TEST_F(LargeFormatPrintSettingPane, TheOutputSizeLineNamesThePaperOrItsSize)
{
    openLargeFormatPane();
    summaryOf({ "NVIJ_OutSizSt" });
    // These defaults are shared by the whole process, so the measurement unit is removed again at
    // the end; otherwise later tests would format their sizes with the unit of the last case.
    auto& defaults = platform::UserDefaults::standard();
    // Output sizes 0 and 5 name the page, A4, even with no output paper name. Sizes 2 and 3 name
    // the output paper, or give its size when the name is empty: 841.89 / 72 is 11.69 inches, or
    // 297.0 mm, and 1190.55 / 72 is 16.54 inches, or 420.0 mm. The unit "Centimeters" prints
    // millimetres.
    const struct {
        std::int64_t outputSize;
        const char* name;
        const char* units;
        std::vector<std::string> lines;
    } cases[] = {
        { 0, "", "Centimeters", { "Output Size=Same as Page Size", "    Output Size=A4" } },
        { 5, "", "Centimeters", { "Output Size=Borderless Fit", "    Output Size=A4" } },
        { 2, "A3 Extra", "Centimeters", { "Output Size=Fit Output Paper", "    Output Size=A3 Extra" } },
        // 841.89 x 1190.55 points.
        { 2, "", "Centimeters", { "Output Size=Fit Output Paper", "    Output Size=297.0 x 420.0 mm" } },
        { 3, "", "Inches", { "Output Size=Specify Size...", "    Output Size=11.69 x 16.54 in" } },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.outputSize);
        defaults.set("AppleMeasurementUnits", entry.units);
        // Written in each round, the empty name included, so that "A3 Extra" does not carry over
        // into the case that expects the measured size.
        modelDataOf(system->get()->getPDEDataManager()).get("OutputPaper").set("Name", entry.name);
        set("OutSizSt", entry.outputSize);
        EXPECT_EQ(summaryLines(), entry.lines);
    }
    defaults.remove("AppleMeasurementUnits");
}

} // namespace
