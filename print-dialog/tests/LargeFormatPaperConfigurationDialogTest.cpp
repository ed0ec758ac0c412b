// The hard-disk and paper-configuration dialogs of the large-format extension-setting pane, opened from
// their buttons: their wrappers, titles and control states, and the close button that keeps the dialog
// open while a field is over its limit.
#include "LargeFormatOptionPaneSupport.h"

#include <calderin/CDRXV2PaperConfigurationDialogView.h>

#include <platform/ui/UserEvents.h>

using namespace calderin_test;

namespace {

// The tests reach a dialog through the pane ID of its opener: 2 for the plain paper configuration,
// 6 for the one with ink duties and 3 for the hard-disk settings. Wrappers and control states are
// checked on the dialogs directly, after updateControlsData where the states matter. The closing
// test instead runs the dialog modally and sends user events to its window. The dialogs work on a
// roll model extended with the ink duties and a drying time.
constexpr const char* paneName = "LFPV2_ExtensionSetting";

// Adds the settings that the ink-duty and drying-time fields work on.
platform::Value dialogModel()
{
    auto data = LargeFormatOptionPaneTest::withCaptions(rollModel());
    addSetting(data, "BlckIkDt", { -2, -1, 0, 1, 2 }, 0);
    addSetting(data, "ColrIkDt", { -2, -1, 0, 1, 2 }, 0);
    // Starts at 10 with 60 as the upper limit, which the closing test exceeds by typing 90.
    addSetting(data, "DrTm", { 0, 60 }, 10);
    return data;
}

class LargeFormatPaperConfigurationDialog : public LargeFormatOptionPaneTest {
protected:
    void openExtension(platform::Value data = dialogModel())
    {
        openPane("NVIJ_Pane_LFPV2_ExtensionSetting", paneName, std::move(data));
    }
    // Pane IDs are local to a dialog, so the opener is needed too: ID 1 is a slider under opener 2
    // but a pop-up button under opener 3. The result is null when the dialog has no wrapper for
    // the ID.
    CDRXV2Control* dialogControl(std::int32_t opener, std::int32_t paneID)
    {
        return control(paneID, dialogOf(opener)->getPDEDialogViewController());
    }
    platform::ui::View* dialogView(std::int32_t opener, const char* identifier)
    {
        auto* view = dialogOf(opener)->findView(identifier);
        EXPECT_NE(view, nullptr) << identifier;
        return view;
    }
};

} // namespace

TEST_F(LargeFormatPaperConfigurationDialog, EachDialogHasTheWrappersAndTitleOfItsTable)
{
    openExtension();
    // Controls that edit one value share its code: slider 1 and field 2 both carry IkDt, and field
    // 7 and stepper 8 both carry Thck.
    const struct {
        std::int32_t opener, paneID;
        const char* className;
        const char* code;
    } cases[] = {
        { 2, 1, "CDRXV2Slider", "IkDt" }, { 2, 2, "CDRXV2EditingEditTextField", "IkDt" },
        { 2, 4, "CDRXV2EditingEditTextField", "DrTm" }, { 2, 7, "CDRXV2EditingEditTextField", "Thck" },
        { 2, 8, "CDRXV2Stepper", "Thck" }, { 2, 10, "CDRXV2DefaultButton", "" }, { 2, 14, "CDRXV2PopupButton", "GPPc" },
        { 2, 17, "CDRXV2EditingEditTextField", "BPDT" }, { 2, 1000, "CDRXV2PaperConfigurationDialogCloseButton", "" },
        { 2, 1001, "CDRXV2DialogCancelButton", "" }, { 2, 9999, "CDRXV2PaperConfigurationDialogHelpButton", "" },
        { 6, 18, "CDRXV2Slider", "BlckIkDt" }, { 6, 19, "CDRXV2EditTextField", "BlckIkDt" },
        { 6, 23, "CDRXV2TextField", "ColrIkDt" }, { 6, 1000, "CDRXV2PaperConfigurationDialogCloseButton", "" },
        { 3, 1, "CDRXV2PopupButton", "HDPrntMd" }, { 3, 2, "CDRXV2CheckBox", "HDPrSeFi" },
        { 3, 1000, "CDRXV2DialogCloseButton", "" }, { 3, 9999, "CDRXV2HDDSettingDialogHelpButton", "" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.opener << " " << entry.paneID);
        // Checked before dialogControl(), which uses the dialog without a test of its own.
        ASSERT_NE(dialogOf(entry.opener), nullptr);
        auto* wrapper = dialogControl(entry.opener, entry.paneID);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->getControlClassName(), entry.className);
        EXPECT_EQ(wrapper->getDataID(), UDRXV2DataTranslation::getDataIDFromString(entry.code));
    }
    EXPECT_EQ(dialogOf(2)->dialogTitle(), "Paper Configuration");
    EXPECT_EQ(dialogOf(6)->dialogTitle(), "Paper Configuration");
    EXPECT_EQ(dialogOf(3)->dialogTitle(), "Hard Disk Settings") << "whatever the layout says";
    // The same ID 18 is the black-ink slider under opener 6, so the wrappers follow the dialog's
    // own table.
    EXPECT_EQ(dialogControl(2, 18), nullptr) << "the plain dialog has no ink duties";
}

TEST_F(LargeFormatPaperConfigurationDialog, WithoutABlackInkDutyItsTitleAndSliderStayGreyedAndItsFieldGoes)
{
    auto data = dialogModel();
    allowOnlyTheDefaultOrNone(data, { "NVIJ_BlckIkDt", "NVIJ_GPPc" }, false);
    openExtension(data);
    // Brings the views in line with the model; the states checked below are set by this update.
    ASSERT_EQ(dialogOf(6)->updateControlsData(kDRXUpdateReasonFirstShow), 0);
    // The title and slider are disabled but keep their place, while the text field is hidden.
    for (const char* identifier : { "blackInkTitle", "blackInk" }) {
        SCOPED_TRACE(identifier);
        EXPECT_FALSE(dialogView(6, identifier)->isHidden());
        EXPECT_FALSE(dynamic_cast<platform::ui::Control*>(dialogView(6, identifier))->isEnabled());
    }
    EXPECT_TRUE(dialogView(6, "blackInkText")->isHidden());
    EXPECT_FALSE(dialogView(6, "colourInkText")->isHidden()) << "the colour-ink duty has values";
    // The platen pop-up, restricted along with the black-ink duty, is greyed but not hidden.
    EXPECT_FALSE(dialogView(6, "platen")->isHidden());
    EXPECT_FALSE(dynamic_cast<platform::ui::Control*>(dialogView(6, "platen"))->isEnabled());
}

TEST_F(LargeFormatPaperConfigurationDialog, ADryingTimeOverItsMaximumAlertsOnCloseAndKeepsTheDialogOpen)
{
    openExtension();
    // runDialog tells whether the dialog was still open once the steps had run, so true means that
    // the close click was refused.
    const bool stayedOpen = runDialog("paperConfigurationOpen", [this] {
        auto& window = dialogWindow(2);
        ASSERT_TRUE(platform::ui::UserEvents::typeText(window, "dryingTimeText", "90"));
        // Ends the editing with Return, so that 90 has been entered as the field's value before
        // close is clicked.
        ASSERT_TRUE(platform::ui::UserEvents::endEditing(window, "dryingTimeText", platform::ui::TextMovement::Return));
        ASSERT_TRUE(platform::ui::UserEvents::click(window, "close"));
    });
    EXPECT_TRUE(stayedOpen) << "the close button did not end the dialog";
    EXPECT_EQ(alerts, (std::vector<std::string> { "A value is out of range. / Enter a value within the range." }));
    EXPECT_EQ(alertButtons, (std::vector<std::string> { "OK" }));
    EXPECT_EQ(dynamic_cast<platform::ui::TextField*>(dialogView(2, "dryingTimeText"))->stringValue(), "60")
        << "the field shows the value in effect again";
    // The entry of 90 was cut to the maximum of 60 and not put back to the starting value of 10.
    EXPECT_EQ(setting("DrTm"), 60);

    // Within the limits now: the second click closes.
    alerts.clear();
    // Opens the dialog again on the same model without typing anything; with 60 in effect, close
    // ends it and no alert comes.
    EXPECT_FALSE(runDialog("paperConfigurationOpen", [this] {
        ASSERT_TRUE(platform::ui::UserEvents::click(dialogWindow(2), "close"));
    }));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(LargeFormatPaperConfigurationDialog, TheLimitCheckWalksTheFieldsItKnowsAndPassesOverMissingOnes)
{
    openExtension();
    auto* controller = dynamic_cast<CDRXV2PaperConfigurationDialogPDEViewController*>(
        dialogOf(6)->getPDEDialogViewController());
    ASSERT_NE(controller, nullptr);
    // Fills the fields from the model first, so the check that follows sees values within their
    // limits.
    ASSERT_EQ(dialogOf(6)->updateControlsData(kDRXUpdateReasonFirstShow), 0);
    EXPECT_FALSE(controller->isLimitOverInputWithEditTextControls());
    // A lone minus sign is not a number, and the check counts it as over the limit.
    dynamic_cast<platform::ui::TextField*>(dialogView(6, "backFeedText"))->setStringValue("-");
    EXPECT_TRUE(controller->isLimitOverInputWithEditTextControls()) << "field 17 is one of them";
    // Puts field 17 right again, so that the next result depends on the ink field alone.
    dynamic_cast<platform::ui::TextField*>(dialogView(6, "backFeedText"))->setStringValue("0");
    // Far outside the duty's range of -2 to 2, yet the check still passes.
    dynamic_cast<platform::ui::TextField*>(dialogView(6, "blackInkText"))->setStringValue("99");
    EXPECT_FALSE(controller->isLimitOverInputWithEditTextControls()) << "the ink duties are not checked";
    // Neither ID has a field in this dialog; the check skips both and reports nothing over the
    // limit. The 2 passed below is the length of this array.
    const std::int32_t absent[] = { 55, 4 };
    EXPECT_FALSE(controller->isLimitOverInputWithEditTextControlWithPaneIDs(absent, 2));
}
