// The expand-margin pane over the classic model's fixture: which wrapper and setting each view gets, the
// expansion area and the margin alert by paper source, the controls kept visible without allowed values,
// and the user's changes written.
#include "ClassicPaneTestSupport.h"

#include <calderin/CDRXV2ImageView.h>

#include <platform/ui/ImageView.h>
#include <platform/ui/Slider.h>

using namespace calderin_test;

namespace {

class ExpandMarginPane : public ClassicPaneTest {
protected:
    // The data comes by value, so a test can pass an edited model without touching another test's.
    // A layout text is given only where a test needs a changed layout.
    void openExpandMargin(platform::Value data = classicModelData(), std::optional<std::string> layout = std::nullopt)
    {
        openPane("NVIJ_Pane_ExpandMargin", "ExpandMargin_C208", std::move(data), std::move(layout));
    }
};

TEST_F(ExpandMarginPane, EachViewGetsTheWrapperSettingAndPaneIDOfItsTable)
{
    openExpandMargin();
    // Each row gives the view's identifier, its pane ID, the class of its wrapper and its setting
    // code. An empty code marks a view without a setting: the tab view and the two pictures. The
    // slider and its title share one setting.
    expectWrappers({
        { "expansionArea", 1, "CDRXV2ExpandMarginSettingTabView", "" },
        { "amount", 100, "CDRXV2Slider", "exmg" },
        { "overhang", 101, "CDRXV2PopupButton", "OMAL" },
        { "least", 102, "CDRXV2ImageView", "" },
        { "most", 103, "CDRXV2ImageView", "" },
        { "alert", 104, "CDRXV2MarginAlertTextField", "ExMgnAlK" },
        { "amountTitle", 105, "CDRXV2TextField", "exmg" },
    });
    for (const char* picture : { "least", "most" }) {
        SCOPED_TRACE(picture);
        EXPECT_TRUE(find<platform::ui::ImageView>(picture)->image()) << "its picture from the plug-in";
    }
    // Two different images are expected, so one picture loaded into both views would fail here.
    EXPECT_NE(find<platform::ui::ImageView>("least")->image(), find<platform::ui::ImageView>("most")->image());
}

TEST_F(ExpandMarginPane, TheAreaAndTheAlertFollowThePaperSourceAndTheAlertItsSetting)
{
    openExpandMargin();
    // Sources 3 and 22 expand on their own; 22 and 12 are still kept out of the area.
    const struct {
        // The three answers have separate causes. The area is enabled for source 3 alone, the
        // alert is shown when its setting is 1, and it is enabled for each source here but 1.
        std::int64_t paperSource, alert;
        bool areaEnabled, alertShown, alertEnabled;
    } cases[] = {
        { 1, 1, false, true, false },
        { 3, 1, true, true, true },
        { 22, 1, false, true, true },
        { 12, 1, false, true, true },
        { 3, 0, true, false, true },
        { 1, 0, false, false, false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << "PSrc " << entry.paperSource << " alert " << entry.alert);
        set("PSrc", entry.paperSource);
        set("ExMgnAlK", entry.alert);
        // The settings are changed behind the views' backs, so the views have to be refreshed
        // before their states are read.
        refresh();
        EXPECT_EQ(wrapperOf("expansionArea")->isEnabled(), entry.areaEnabled);
        EXPECT_EQ(find<platform::ui::Slider>("amount")->isEnabled(), entry.areaEnabled)
            << "the area's controls follow it";
        auto* alert = find<platform::ui::TextField>("alert");
        // Hidden and enabled are independent: source 3 with the alert at 0 leaves the field hidden
        // but enabled.
        EXPECT_EQ(alert->isHidden(), !entry.alertShown);
        EXPECT_EQ(alert->isEnabled(), entry.alertEnabled);
        if (entry.alertShown) {
            EXPECT_EQ(alert->stringValue(), "A wide expansion may crop the edges of the image.");
        }
    }
}

TEST_F(ExpandMarginPane, ExpansionWithoutAllowedValuesStaysVisibleAndDisabled)
{
    auto data = classicModelData();
    // The last argument selects no allowed values at all instead of the default alone.
    allowOnlyTheDefaultOrNone(data, { "NVIJ_exmg", "NVIJ_OMAL" }, false);
    openExpandMargin(data);
    set("PSrc", 3);
    // Source 3 would enable the area, so the disabled state checked next can come only from the
    // missing values.
    refresh();
    expectShownAndDisabled({ "amount", "amountTitle", "overhang" });
}

TEST_F(ExpandMarginPane, TheUsersChangesAreWritten)
{
    openExpandMargin();
    set("PSrc", 3);
    // With source 1 the area and its slider are disabled, so the user's actions need a source that
    // enables them.
    refresh();
    EXPECT_EQ(find<platform::ui::Slider>("amount")->integerValue(), 2) << "the fixture's default";

    EXPECT_EQ(find<platform::ui::PopUpButton>("overhang")->titleOfSelectedItem(), "Standard");
    // The actions are stored as functions and run one by one in the loop, so each looks its view
    // up at that moment. The slider starts at 2 and the pop-up at Standard, so the moves to 0, 3
    // and Widest are real changes.
    const struct {
        const char* name;
        std::function<bool()> act;
        const char* code;
        std::int64_t written;
    } cases[] = {
        { "the least expansion", [&] { return find<platform::ui::Slider>("amount")->slideTo(0); }, "exmg", 0 },
        { "the most expansion", [&] { return find<platform::ui::Slider>("amount")->slideTo(3); }, "exmg", 3 },
        { "the widest overhang", [&] { return find<platform::ui::PopUpButton>("overhang")->chooseItem(2); }, "OMAL",
            2 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ASSERT_TRUE(entry.act());
        EXPECT_EQ(setting(entry.code), entry.written);
    }
    EXPECT_EQ(find<platform::ui::PopUpButton>("overhang")->titleOfSelectedItem(), "Widest");
}

TEST_F(ExpandMarginPane, ATabViewOfAnotherFirstItemIsAnOrdinaryTabView)
{
    // Only the first tab item's identifier changes. The view keeps its own identifier and can
    // still be found, while the wrapper class, chosen by that item, becomes the ordinary one.
    auto layout = replacedOnce(pluginLayout("ExpandMargin_C208"), R"(identifier="ExMg")", R"(identifier="Other")");
    openExpandMargin(classicModelData(), layout);
    auto* area = wrapperOf("expansionArea");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getControlClassName(), "CDRXV2TabView");
    // The special tab view has pane ID 1; the ordinary one gets none from the table.
    EXPECT_EQ(area->getPaneID(), 0);
    set("PSrc", 1);
    refresh();
    // The same source 1 disables the area in the test of paper sources, so the rule belongs to the
    // special wrapper and not to the pane.
    EXPECT_TRUE(area->isEnabled()) << "nothing but an expanding source disables the expansion area";
}

} // namespace
