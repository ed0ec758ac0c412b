// The print-setting pane's FY07 and small-print layouts over the classic model's fixture: which
// controller's container holds each view and what it makes of it, the switch between the print settings
// and the colour management, and the heights each layout wants.
#include "PrintSettingPaneSupport.h"

#include <calderin/CDRXV2ColorManagementView.h>
#include <calderin/CDRXV2FY07PrintSettingPDEViewController.h>
#include <calderin/CDRXV2SmallPrintPrintSettingPDEViewController.h>

#include <platform/ui/ImageView.h>
#include <platform/ui/SegmentedControl.h>
#include <platform/ui/TabView.h>

using namespace calderin_test;

namespace {

// Used both to fetch a layout with pluginLayout and as the nib name to open, so a test that edits
// a layout opens its pane under the matching name.
constexpr const char* fy07 = "PrintSetting_FY07";
constexpr const char* smallPrint = "PrintSetting_SmallPrint";

// Keeps the pane's FY07 controller at hand, and through it the two child controllers, so that a
// test can ask each of the three containers separately.
class FY07PrintSetting : public PrintSettingPane {
protected:
    // The fatal assertions can stand here because the function returns void. A failure ends this
    // helper only; the calling test runs on.
    void openFY07(platform::Value data = classicModelData(), std::optional<std::string> layout = {})
    {
        openLayout(std::move(data), fy07, std::move(layout));
        // Read anew at each opening, so a test that opens several panes in a loop works with the
        // controller of the latest one.
        fy07Controller = dynamic_cast<CDRXV2FY07PrintSettingPDEViewController*>(pane->getPDEViewController());
        ASSERT_NE(fy07Controller, nullptr);
        ASSERT_NE(fy07Controller->getPrintSettingPDEViewController(), nullptr);
        ASSERT_NE(fy07Controller->getColorManagementPDEViewController(), nullptr);
    }
    // The FY07 controller (0), the print settings' (1) and the colour management's (2).
    CDRXV2PDEViewController* side(int index) const
    {
        // Any index other than 1 or 2 means the FY07 controller itself, so a mistyped index does
        // not fail here.
        switch (index) {
        case 1:
            return fy07Controller->getPrintSettingPDEViewController();
        case 2:
            return fy07Controller->getColorManagementPDEViewController();
        default:
            return fy07Controller;
        }
    }
    // Finds the view in the whole pane by identifier, then asks one container for that very view.
    // Searching by tag would not do: 300 and 1000 occur on both child sides.
    bool holds(int index, const char* identifier) const
    {
        platform::Ref<CDRXV2Control> found;
        return side(index)->getControlContainer()->findControlByView(pane->findView<platform::ui::View>(identifier), found);
    }

    // Not owned. It is null until openFY07 has run, and side() dereferences it without a check.
    CDRXV2FY07PrintSettingPDEViewController* fy07Controller = nullptr;
};

TEST_F(FY07PrintSetting, SplitsItsItemsBetweenItsChildren)
{
    openFY07();
    const struct {
        int side;
        WrapperRow row;
    } cases[] = {
        { 0, { "switch", 2001, "CDRXV2PrintSettingSwitchSegmentedControl", "PrStSlID" } },
        { 0, { "preview", 2002, "CDRXV2CheckBox", "PPrv" } },
        { 0, { "sides", 2000, "CDRXV2PrintSettingSwitchTabView", "PrStSlID" } },
        { 1, { "paperSource", 1, "CDRXV2PaperSourcePopupButton", "PSrc" } },
        { 1, { "quality", 300, "CDRXV2PopupButton", "Qual" } },
        { 1, { "monochrome", 1000, "CDRXV2ReversalCheckBox", "Ink_" } },
        { 1, { "alert", 329, "CDRXV2PrintSettingPaneResizingMessageTextField", "PrStgAlK" } },
        // The same tags on the other side mean what the colour management's table says.
        { 2, { "brightnessText", 300, "CDRXV2EditTextField", "Brit" } },
        { 2, { "autoFilter", 1000, "CDRXV2CheckBox", "AFil" } },
    };
    // The rows are const, so each is copied before its owner is filled in. The inner loop then
    // asks the two remaining sides, which must not hold the view: "quality" belongs to side 1 and
    // has to be absent from 0 and 2.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.row.identifier);
        auto row = entry.row;
        row.owner = side(entry.side);
        expectWrappers({ row });
        for (int other = 0; other < 3; ++other) {
            if (other != entry.side) {
                EXPECT_FALSE(holds(other, entry.row.identifier)) << "side " << other << " holds it too";
            }
        }
    }
}

TEST_F(FY07PrintSetting, ASwitchWithOnlyThePrintSettingsGivesTheColourManagementNothing)
{
    auto layout = pluginLayout(fy07);
    // Cuts the second tab item out of the layout text, from its opening tag to the end of the
    // first closing tag after it. Starting the second search at `from` skips the closing tag of an
    // earlier item. The cut relies on the item having no tab item nested inside.
    const auto from = layout.find(R"(<TabViewItem identifier="PSSw.1")");
    const auto to = layout.find("</TabViewItem>", from) + std::string("</TabViewItem>").size();
    layout.erase(from, to - from);
    openFY07(classicModelData(), layout);
    // The colour management's controller still exists, as openFY07 has asserted; only its
    // container is empty. The next check shows that the print settings kept their views.
    EXPECT_EQ(side(2)->getControlContainer()->controlCount(), 0u);
    EXPECT_TRUE(holds(1, "paperSource"));
}

TEST_F(FY07PrintSetting, TheSegmentsTurnTheSwitchAndTheColourSegmentIsOffWithoutColourAdjustment)
{
    openFY07();
    auto* segments = pane->findView<platform::ui::SegmentedControl>("switch");
    auto* sides = pane->findView<platform::ui::TabView>("sides");
    ASSERT_TRUE(segments && sides);
    EXPECT_EQ(sides->selectedItem()->identifier(), "PSSw.0");
    // The click reaches the tab view through the setting both are bound to: segment 1 writes 1 to
    // PrStSlID, and the tab view then selects PSSw.1.
    ASSERT_TRUE(segments->clickSegment(1));
    EXPECT_EQ(setting("PrStSlID"), 1);
    EXPECT_EQ(sides->selectedItem()->identifier(), "PSSw.1");

    // The value 3 alone does not turn the colour segment off. With 0, 1 and 3 allowed it does, but
    // with an empty range the segment stays on, and so it does for the value 0.
    const struct {
        const char* name;
        std::int64_t matching;
        std::vector<const char*> allowed;
        bool colourEnabled;
    } cases[] = {
        { "no colour adjustment", 3, { "0", "1", "3" }, false },
        { "no colour adjustment, fixed by the driver", 3, {}, true },
        { "colour controls", 0, { "0", "1", "3" }, true },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Fresh data for each row keeps one row's default and range out of the next.
        auto data = classicModelData();
        data.get("Defaults").set("NVIJ_CMat", std::to_string(entry.matching));
        // Set even when it stays empty: the second row needs an empty range in place of the
        // fixture's own.
        auto range = platform::Value::array();
        for (const auto* value : entry.allowed)
            range.append(value);
        data.get("Ranges").set("NVIJ_CMat", range);
        openFY07(data);
        // Looked up again because a new pane was just opened; the earlier pointer belongs to the
        // previous one.
        segments = pane->findView<platform::ui::SegmentedControl>("switch");
        EXPECT_EQ(segments->segment(1)->enabled, entry.colourEnabled);
        EXPECT_TRUE(segments->segment(0)->enabled);
    }
}

// With the colour management shown the alert does not count and the layout's height stands. With
// the print settings shown, a hidden alert takes off its 40 pt: 560 becomes 520. The result is
// never below 173, so 200 less 40, which is 160, gives 173.
TEST_F(FY07PrintSetting, KeepsTheFullHeightForTheColourManagementAndDropsTheAlertOtherwise)
{
    // A 560-pt pane whose alert is 40 pt.
    const struct {
        const char* layoutHeight;
        std::int64_t shown, alert;
        double height;
    } cases[] = {
        { "560", 1, 0, 560 },
        { "560", 1, 1, 560 },
        { "560", 0, 1, 560 },
        { "560", 0, 0, 520 },
        { "200", 0, 0, 173 },
        { "200", 1, 0, 200 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.layoutHeight << " shown " << entry.shown << " alert " << entry.alert);
        // Only the pane's height is exchanged. The raw string stops inside the frame attribute,
        // and the height and closing quote complete it, as in frame="0 0 520 200".
        openFY07(classicModelData(),
            replacedOnce(pluginLayout(fy07), R"(identifier="pane" frame="0 0 520 264")",
                std::string(R"(identifier="pane" frame="0 0 520 )") + entry.layoutHeight + "\""));
        set("PrStSlID", entry.shown);
        set("PrStgAlK", entry.alert);
        // Taken before the controller is asked for its height, to show that the resizing leaves
        // the width alone.
        const auto before = pane->getPDEViewFrame();
        EXPECT_EQ(fy07Controller->frame().height, entry.height);
        EXPECT_EQ(pane->getPDEViewFrame().height, entry.height) << "the wanted height becomes the view's";
        EXPECT_EQ(pane->getPDEViewFrame().width, before.width);
    }
}

class SmallPrintPrintSetting : public PrintSettingPane {
protected:
    void openSmallPrint(platform::Value data = classicModelData(), std::optional<std::string> layout = {})
    {
        openLayout(std::move(data), smallPrint, std::move(layout));
        // Checks two things at once: a null controller stays null through the cast, and a
        // controller of another class becomes null.
        ASSERT_NE(dynamic_cast<CDRXV2SmallPrintPrintSettingPDEViewController*>(controller), nullptr);
    }
};

TEST_F(SmallPrintPrintSetting, ItsTablesComeBeforeTheClassicOnes)
{
    // The shipped layout says the expansion alert once, at the bottom; its second field is the table's too.
    openSmallPrint(classicModelData(),
        replacedOnce(pluginLayout(smallPrint), R"(<Slider identifier="extension")",
            R"(<TextField identifier="extensionNote" tag="307" editable="false" frame="0 0 1 1"/><Slider identifier="extension")"));
    // Tags 1000 to 1002 also occur in the classic layout with other meanings: there 1000 is the
    // reversed Ink_ check box, here a plain one for EnhFinDe. Getting the small-print meaning
    // proves the order of the tables. The two ExMgnAlK fields differ in class, and only tag 1101
    // gets the resizing one.
    expectWrappers({
        { "paperSource", 1, "CDRXV2PaperSourcePopupButton", "PSrc" },
        { "fineDetail", 1000, "CDRXV2CheckBox", "EnhFinDe" },
        { "printAlert", 1001, "CDRXV2MessageTextField", "PrStgAlK" },
        { "ink", 1002, "CDRXV2PopupButton", "Ink_" },
        { "colourOption", 1003, "CDRXV2ColorOptionPreview", "CoOpReID" },
        { "margins", 1004, "CDRXV2SmallPrintMarginTabView", "PSrc" },
        { "extension", 1100, "CDRXV2Slider", "exmg" },
        { "extensionNote", 307, "CDRXV2MessageTextField", "ExMgnAlK" },
        { "expansionAlert", 1101, "CDRXV2PrintSettingPaneResizingMessageTextField", "ExMgnAlK" },
    });
}

// Without the expansion alert 300 becomes 262, and 200 less 38, which is 162, is raised to 173.
// The second row turns on the print-setting alert and ECAv and still expects 262, so neither adds
// any height.
TEST_F(SmallPrintPrintSetting, ItsHeightFollowsOnlyTheExpansionAlert)
{
    // A 300-pt pane whose expansion alert is 38 pt; the print-setting alert and "ECAv" play no part.
    const struct {
        const char* layoutHeight;
        std::int64_t alert, printAlert, expanded;
        double height;
    } cases[] = {
        { "300", 1, 0, 0, 300 },
        { "300", 0, 1, 1, 262 },
        { "300", 0, 0, 0, 262 },
        { "200", 0, 0, 0, 173 },
        { "200", 1, 0, 0, 200 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.layoutHeight << " alert " << entry.alert);
        openSmallPrint(classicModelData(),
            replacedOnce(pluginLayout(smallPrint), R"(identifier="pane" frame="0 0 400 211")",
                std::string(R"(identifier="pane" frame="0 0 400 )") + entry.layoutHeight + "\""));
        set("ExMgnAlK", entry.alert);
        set("PrStgAlK", entry.printAlert);
        set("ECAv", entry.expanded);
        EXPECT_EQ(controller->frame().height, entry.height);
        EXPECT_EQ(pane->getPDEViewFrame().height, entry.height);
    }
}

TEST_F(SmallPrintPrintSetting, TheMarginsShowWhereBorderlessPrintingExpandsByItself)
{
    const struct {
        const char* source;
        bool hidden;
    } cases[] = { { "1", true }, { "3", false }, { "7", false } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.source);
        auto data = classicModelData();
        // A media without a paper source of its own, so the source stays.
        data.get("Defaults").set("NVIJ_Medi", "1");
        // Written into the defaults before opening, so the pane comes up with this source. It is
        // the only value that differs between the rows, and the margins view is bound to the same
        // setting.
        data.get("Defaults").set("NVIJ_PSrc", entry.source);
        openSmallPrint(data);
        EXPECT_EQ(pane->findView<platform::ui::TabView>("margins")->isHidden(), entry.hidden);
    }
}

TEST_F(SmallPrintPrintSetting, TheColourOptionPictureFollowsItsSettingAndKeepsItsImageWithoutAName)
{
    openSmallPrint();
    auto* picture = pane->findView<platform::ui::ImageView>("colourOption");
    ASSERT_TRUE(picture->image()) << "A_Color.png in a frame";
    // Kept for comparison, since a non-null image after the change would not show that the picture
    // was exchanged.
    const auto colour = picture->image();
    set("CoOpReID", 2);
    ASSERT_EQ(pane->updateControlsData(1), 0);
    ASSERT_TRUE(picture->image());
    EXPECT_NE(picture->image(), colour) << "A_Mono.png";
    const auto mono = picture->image();
    // The third choice names no picture: its refresh fails and the picture stays.
    set("CoOpReID", 3);
    // The wrapper is called directly to see this one control's own result. The temporary info
    // object lives until the end of the full expression, so it outlasts the call. Comparing with
    // `mono` afterwards shows that the previous picture stayed, not merely that there is one.
    EXPECT_NE(wrapperOf("colourOption")->updateControlData(*std::make_unique<SNSUpdateControlInfo>()), 0);
    EXPECT_EQ(picture->image(), mono);
}

} // namespace
