// The paper and roll-width controls in the large-format print-setting pane as its layout builds it over
// the large-format model: the wrapper of each view, a user medium's three writes through the pane's
// media popup, and the roll-width tab views by paper path.
#include "LargeFormatPaneTestSupport.h"

#include <calderin/CDRXV2LFPV2_MediaControls.h>
#include <calderin/CDRXV2SubMenuPopupButton.h>

#include <platform/ui/Menu.h>

#include <gtest/gtest.h>

using namespace calderin_test;

namespace {

class LargeFormatMediaPane : public LargeFormatPaneTest { };

// The tag numbers are the pane IDs that the layout gives its views, and the class names are
// compared as text. A renamed wrapper or a renumbered view in the layout therefore shows up here
// first.
TEST_F(LargeFormatMediaPane, ThePaperAndRollWidthViewsGetTheirWrappers)
{
    openLargeFormatPane();
    expectWrappers({
        { "paperSource", 1, "CDRXV2LFPV2_PaperSourcePopupButton", "PSrc" },
        { "rollWidth", 3, "CDRXV2LFPV2_RollPaperWidthPopupButton", "RoWd" },
        { "media", 5, "CDRXV2LFPV2_MediaGroupingPopupButton", "Medi" },
        { "printerMedia", 23, "CDRXV2PrinterMediaStaticTextField", "" },
        { "rollWidthField", 2201, "CDRXV2LFPPSRollPaperWidthTextField", "RoWd" },
        { "sheetSize", 2204, "CDRXV2SheetPaperSizeTextField", "" },
        { "rollWidthSwitch", 2200, "CDRXV2LFPPSRollPaperWidthSwitchTabView", "" },
        { "rollWidthAuto", 2202, "CDRXV2LFPRollPaperWidthSwitchForAutoSettingTabView", "" },
    });
}

TEST_F(LargeFormatMediaPane, UserMedium10003WritesAutomaticOffItsNumberAndDriverMedium3)
{
    auto data = largeFormatModelData();
    // Automatic media has to be on before the pane opens, so that the popup starts on the
    // automatic title and the choice below has an IsMedAut of 1 to turn to 0.
    data.get("Defaults").set("NVIJ_IsMedAut", "1");
    openLargeFormatPane(printSettingPane, printSettingLayout, data);
    auto* popup = find<platform::ui::PopUpButton>("media");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->titleOfSelectedItem(), "Automatic (Printer Setting)") << "automatic media is the face";
    auto* user = CDRXV2SubMenuPopupButton::findMenuItem(*popup->menu(), 10003);
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->isEnabled()) << "the driver's medium 3 is allowed";
    EXPECT_EQ(user->state(), platform::ui::ControlState::Off);

    // Opening the pane may have sent messages already. Clearing them here makes the count of 3
    // below cover just what the chosen item sends: IsMedAut, UserMedi and Medi.
    NVIJDMStandIn_ClearMessages();
    ASSERT_TRUE(user->perform());
    EXPECT_EQ(setting("IsMedAut"), 0);
    EXPECT_EQ(setting("UserMedi"), 10003);
    EXPECT_EQ(setting("Medi"), 3);
    EXPECT_EQ(writes(), 3u);
    // The model ends up with both numbers, the user medium 10003 and the driver's medium 3. The
    // wrapper has to answer 10003, or the popup could not tell the user medium from plain medium
    // 3.
    EXPECT_EQ(dynamic_cast<CDRXV2LFPV2_MediaGroupingPopupButton*>(wrapperOf("media"))->getControlValue(), 10003);
    // Every refresh builds the user-media group anew from the latest tree.
    user = CDRXV2SubMenuPopupButton::findMenuItem(*popup->menu(), 10003);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->state(), platform::ui::ControlState::On);
    // The item lies in a group, so the closed popup shows the group's title, while the check mark
    // sits on the item itself.
    EXPECT_EQ(popup->titleOfSelectedItem(), "User Media");
}

TEST_F(LargeFormatMediaPane, TheRollWidthAreaShowsThePopupOnARollAndTheSheetSizeOnASheet)
{
    const struct {
        const char* source;
        const char* autoTab;
        bool fieldEnabled;
    } cases[] = { { "11", "ROWD.PU", true }, { "39", "SHSZ.ST", false } };
    // Source 11 leads to the popup tab with the width field enabled, and source 39 to the
    // sheet-size tab with the field disabled. Each round builds its own model, so the emptied feed
    // range of the sheet case cannot reach another round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto data = largeFormatModelData();
        data.get("Defaults").set("NVIJ_PSrc", c.source);
        data.get("Defaults").set("NVIJ_OrgnPSrc", c.source);
        // A sheet source feeds from no roll.
        if (!c.fieldEnabled)
            data.get("Ranges").set("NVIJ_FdSo", platform::Value::array());
        openLargeFormatPane(printSettingPane, printSettingLayout, data);
        refresh();
        EXPECT_EQ(selectedTab("rollWidthAuto"), c.autoTab) << "nothing reported yet";
        // The outer switch stays on the same tab for both sources; what changes with the source is
        // the inner tab view checked just above.
        EXPECT_EQ(selectedTab("rollWidthSwitch"), "RPWS.PU");
        EXPECT_EQ(find<platform::ui::TextField>("rollWidthField")->isEnabled(), c.fieldEnabled);
        EXPECT_EQ(find<platform::ui::TextField>("sheetSize")->stringValue(), "-");
    }
}

} // namespace
