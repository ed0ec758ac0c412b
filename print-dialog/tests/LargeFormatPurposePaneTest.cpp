// The purpose controls and the purpose details dialog in the large-format print-setting pane as the
// plug-in ships it, over the large-format model: the pane binds them, a purpose chosen in its group writes
// "Manu" alone, and the dialog opened from the pane explains a purpose without writing.
#include "LargeFormatPaneTestSupport.h"

#include <calderin/CDRXV2PurposeSettingDetailsDialog.h>
#include <calderin/CDRXV2PurposeSettingDetailsOutlineView.h>

#include <nvijdm/NVIJDataManagerStandIn.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MenuItem.h>
#include <platform/ui/OutlineView.h>
#include <platform/ui/TableView.h>

using namespace calderin_test;

namespace {

using Lines = std::vector<std::string>;

// Pane views are looked up by their layout identifier. The dialog's views and controls are looked
// up through the dialog that the details button holds, so the dialog helpers work only once
// openWithDialog() has given that button its dialog.
class LargeFormatPurposePane : public LargeFormatPaneTest {
protected:
    // The shipped pane, its dialog beside it.
    void openWithDialog()
    {
        const auto layout = pluginLayout(printSettingLayout);
        openLargeFormatPane(printSettingPane, printSettingLayout, largeFormatModelData(), layout);
        // A failed ASSERT here returns from this helper only and the test body runs on, so the
        // tests check pointers again before they use them.
        ASSERT_NE(controller(), nullptr);
    }
    // Null when the wrapper is of another class, which dialog() passes on as null.
    CDRXV2PurposeSettingDetailsDialogButton* opener()
    {
        return dynamic_cast<CDRXV2PurposeSettingDetailsDialogButton*>(wrapperOf("purposeDetails"));
    }
    CDRXV2PDEDialogView* dialog() { return opener() ? opener()->getDialogView() : nullptr; }
    // Dereferences dialog() unchecked, so a test must have a dialog before it asks for one of its
    // views. An identifier with a view of another type gives null.
    template <class T = platform::ui::View> T* dialogView(const char* identifier)
    {
        return dynamic_cast<T*>(dialog()->findView(identifier));
    }
    void runDialog(std::function<void()> inside)
    {
        // The task is queued before the click because the click runs the dialog modally and comes
        // back only after the dialog closes. An ASSERT that fails in `inside` leaves that lambda
        // alone, so the close button is still pressed and the run still ends.
        platform::RunLoop::main().post([this, inside] {
            inside();
            EXPECT_TRUE(dialogView<platform::ui::Button>("purposeClose")->performClick());
        });
        ASSERT_TRUE(find<platform::ui::Button>("purposeDetails")->performClick());
        platform::RunLoop::main().runUntilIdle();
    }
    // Asks the wrapper for its items, with a null item as the root, instead of reading rows on
    // screen, so a closed group would still list its settings. A group gives "Print Settings:" and
    // a setting below it "  Print Quality = High".
    Lines outlineRows()
    {
        platform::Ref<CDRXV2Control> found;
        dialog()->getPDEDialogViewController()->getControlContainer()->findControl(3, found);
        // Another class under pane ID 3 gives an empty list, and the comparison in the test then
        // fails without a crash.
        auto* outline = dynamic_cast<CDRXV2PurposeSettingDetailsOutlineView*>(found.get());
        Lines lines;
        if (!outline)
            return lines;
        for (std::size_t group = 0; group < outline->numberOfChildrenOfItem(nullptr); ++group) {
            auto* groupItem = outline->childOfItem(group, nullptr);
            lines.push_back(outline->objectValueForTableColumn("Key", groupItem).toString() + ":");
            for (std::size_t row = 0; row < outline->numberOfChildrenOfItem(groupItem); ++row) {
                auto* item = outline->childOfItem(row, groupItem);
                lines.push_back("  " + outline->objectValueForTableColumn("Key", item).toString() + " = "
                    + outline->objectValueForTableColumn("Value", item).toString());
            }
        }
        return lines;
    }
};

} // namespace

TEST_F(LargeFormatPurposePane, ThePaneBindsThePurposeViews)
{
    openWithDialog();
    // Each entry holds the view's identifier in the layout, the wrapper's pane ID, its class name
    // and the code of its data ID.
    expectWrappers({
        { "purpose", 105, "CDRXV2PurposeSettingPopupButton", "Manu" },
        { "purposeImage", 101, "CDRXV2PurposeSettingSummaryImageView", "PurpImag" },
        { "purposeSummary", 102, "CDRXV2PurposeSettingSummaryTextField", "PurpSumm" },
        { "purposeDetails", 103, "CDRXV2PurposeSettingDetailsDialogButton", "" },
        { "purposeSetting", 1001, "CDRXV2PurposeSettingTabView", "Mode" },
        { "simpleSetting", 1014, "CDRXV2LFPSimpleSettingTabView", "SmplMode" },
        { "purposeColor", 209, "CDRXV2LFPPurposeSettingColorTabView", "" },
        { "purposeColorControl", 211, "CDRXV2LFPPurposeSettingColorControlTabView", "" },
        { "purposeColorControlCaption", 212, "CDRXV2LFPPurposeSettingColorControlStaticTextField", "" },
    });
    ASSERT_NE(dialog(), nullptr) << "the pane handed the dialog to its details button";
    EXPECT_EQ(dialog()->dialogTitle(), "Print Target Details");
    Lines headers;
    // The purpose list has one column and the settings outline has two, hence three headers in
    // this order.
    for (const char* identifier : { "purposeList", "purposeSettings" })
        for (const auto& column : dialogView<platform::ui::TableView>(identifier)->columns())
            headers.push_back(column->identifier() + ": " + column->title());
    EXPECT_EQ(headers, (Lines { "Name: Print Target", "Key: Setting", "Value: Value" }))
        << "the headers' titles are option keys whose captions they show";
    EXPECT_EQ(selectedTab("purposeColor"), "INK.ST") << "a purpose is set";
}

TEST_F(LargeFormatPurposePane, APurposeChosenInItsGroupWritesManuAloneAndTheDialogWritesNothing)
{
    openWithDialog();
    // Drops the messages sent while the pane opened, so that writes() counts the menu choice
    // alone.
    NVIJDMStandIn_ClearMessages();
    auto* item = find<platform::ui::PopUpButton>("purpose")->menu()->itemAtPath({ "Office and CAD", "Line Drawing" });
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->perform());
    EXPECT_EQ(writes(), 1u);
    EXPECT_EQ(setting("Manu"), 107);
    EXPECT_EQ(find<platform::ui::PopUpButton>("purpose")->title(), "Line Drawing");
    EXPECT_EQ(find<platform::ui::TextField>("purposeSummary")->stringValue(), "Thin lines drawn precisely.");

    // Cleared again, since the choice above has left one write that would spoil the count of zero
    // after the dialog.
    NVIJDMStandIn_ClearMessages();
    // The dialog opens after the choice, so it starts on purpose 107 in row 4. Row 5 is then 108,
    // which is only looked at: the setting is still 107 afterwards.
    runDialog([&] {
        auto* list = dialogView<platform::ui::TableView>("purposeList");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->numberOfRows(), 9u) << "every purpose, no row for the first value";
        EXPECT_EQ(list->selectedRow(), 4) << "the purpose in use";
        ASSERT_TRUE(list->clickRow(5));
        EXPECT_EQ(dialogView<platform::ui::TextField>("purposeSummary")->stringValue(), "Black lines only, fast.");
        EXPECT_EQ(outlineRows(), (Lines { "Print Settings:", "  Colour Mode = Monochrome", "  Colour Matching = Line Drawing",
                                     "  Print Quality = High", "  Bidirectional Printing = Off", "  Fine Detail = On",
                                     "Colour Settings:" }))
            << "purpose 108: the grey print settings, the correction titled as the colour matching, no colour settings";
    });
    EXPECT_EQ(writes(), 0u);
    EXPECT_EQ(setting("Manu"), 107);
}
