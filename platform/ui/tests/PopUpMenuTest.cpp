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

} // namespace
