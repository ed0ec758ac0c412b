// The output size in the large-format print-setting pane as the plug-in ships it, over the large-format
// model's fixture: the popup's menu of the model's values, the output paper's size beside it and the
// output-paper popup that fit to output size brings.
#include "LargeFormatPaneTestSupport.h"

#include <calderin/CDRXV2OutputSizeSettingPopupButton.h>

#include <platform/core/UserDefaults.h>
#include <platform/ui/MenuItem.h>

using namespace calderin_test;

namespace {

class LargeFormatOutputSizePane : public LargeFormatPaneTest {
protected:
    // The base fixture is set up first and torn down last, so the unit setting is changed only
    // while the fixture stands. The user default outlives a test, which is why TearDown removes it
    // again.
    void SetUp() override
    {
        LargeFormatPaneTest::SetUp();
        platform::UserDefaults::standard().set("AppleMeasurementUnits", "Centimeters");
    }
    void TearDown() override
    {
        platform::UserDefaults::standard().remove("AppleMeasurementUnits");
        LargeFormatPaneTest::TearDown();
    }
    // Flattens a menu to one string per item so that a whole menu compares in one step: "-" for a
    // separator, " >" after a title with a submenu, " (off)" after a disabled one. A disabled
    // parent gets both marks, as in "Just Size > (off)".
    std::vector<std::string> items(const char* identifier)
    {
        std::vector<std::string> out;
        for (const auto& item : find<platform::ui::PopUpButton>(identifier)->menu()->items())
            out.push_back(item->isSeparator() ? "-" : item->title() + (item->submenu() ? " >" : "") + (item->isEnabled() ? "" : " (off)"));
        return out;
    }
};

} // namespace

TEST_F(LargeFormatOutputSizePane, TheOutputSizeAndItsPaperShowInTheShippedPane)
{
    openLargeFormatPane();
    expectWrappers({ { "outputSize", 15, "CDRXV2OutputSizeSettingPopupButton", "OutSizSt" },
        { "outputSizeSwitch", 16, "CDRXV2OutputSizeSwitchTabView", "" },
        { "outputPaper", 18, "CDRXV2OutputPaperSizePopupButton", "OPapInfo" },
        { "outputPaperSize", 17, "CDRXV2OutputPaperSizeFY17UITextField", "" } });
    EXPECT_EQ(items("outputSize"),
        (std::vector<std::string> { "Same as Page Size", "Fit Roll Paper Width >", "Fit Output Paper", "Specify Size...",
            "Just Size > (off)", "Borderless Fit" }));

    set("OutSizSt", 3);
    refresh();
    EXPECT_EQ(selectedTab("outputSizeSwitch"), "EXPA.ST");
    // The paper's width comes first. The size is in millimetres although the unit setting says
    // centimetres.
    EXPECT_EQ(find<platform::ui::TextField>("outputPaperSize")->stringValue(), "297.0 x 420.0 mm");

    set("OutSizSt", 2);
    refresh();
    EXPECT_EQ(selectedTab("outputSizeSwitch"), "EXPA.PU");
    EXPECT_EQ(items("outputPaper"), (std::vector<std::string> { "A2", "A3", "-", "Roll Paper Width (off)" }));
    // Index 1 is the second item, "A3", whose choice string is "2_B". The check below reads the
    // model directly, so it proves that the string was stored and not the item's index or title.
    ASSERT_TRUE(find<platform::ui::PopUpButton>("outputPaper")->chooseItem(1));
    EXPECT_EQ(modelDataOf(system->get()->getPDEDataManager()).get("Settings").get("NVIJ_OPapInfo"), platform::Value("2_B"));
}
