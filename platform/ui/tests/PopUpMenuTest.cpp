// A popup whose items are changed through its menu, as the print dialog's menu wrappers do.
#include <platform/ui/PopUpButton.h>

#include <gtest/gtest.h>

namespace {

using namespace platform::ui;

TEST(PopUpMenu, SelectingAfterTheSelectedItemWasRemovedThroughTheMenuIsSafe)
{
    PopUpButton popup({ 0, 0, 100, 20 });
    popup.addItem("One", 1);
    popup.addItem("Two", 2);
    popup.menu()->removeAllItems();
    EXPECT_EQ(popup.selectedItem(), nullptr);
    popup.menu()->addItem("Three", 3);
    ASSERT_TRUE(popup.selectItemAt(0));
    EXPECT_EQ(popup.titleOfSelectedItem(), "Three");
    EXPECT_EQ(popup.selectedItem()->state(), ControlState::On);
}

// A caption whose tab would align a column reads as one line on the popup, while the item keeps its title.
TEST(PopUpMenu, APopupShowsATitlesFirstTabAsABlankAndLeavesOutTheOthers)
{
    const struct {
        const char* title;
        const char* shown;
    } cases[] = {
        { "420 mm\t(16.5 in)", "420 mm (16.5 in)" },
        { "36 in\t\t(914 mm)", "36 in (914 mm)" },
        { "A\tB\tC", "A BC" },
        { "\tAfter", " After" },
        { "Plain", "Plain" },
        { "", "" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.title);
        EXPECT_EQ(PopUpButton::shownTitle(entry.title), entry.shown);
    }
    PopUpButton popup({ 0, 0, 200, 20 });
    popup.addItem("420 mm\t(16.5 in)", 2);
    EXPECT_EQ(popup.titleOfSelectedItem(), "420 mm\t(16.5 in)");
    EXPECT_TRUE(popup.selectItemWithTitle("420 mm\t(16.5 in)"));
}

} // namespace
