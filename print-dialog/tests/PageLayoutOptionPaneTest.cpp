// The page-layout option pane over the classic model's fixture: the roll-paper and expansion areas built by
// the controllers of their own panes with their own tag tables, the switch tab view of this pane, and
// refreshes and clicks reaching the children.
#include "ClassicPaneTestSupport.h"

#include <calderin/CDRXV2ExpandMarginPDEViewController.h>
#include <calderin/CDRXV2PageLayoutOptionPDEViewController.h>
#include <calderin/CDRXV2RollPaperOptionPDEViewController.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/Slider.h>

using namespace calderin_test;

namespace {

class PageLayoutOptionPane : public ClassicPaneTest {
protected:
    // The pane's layout with the width's caption field, unless another layout is given.
    void openPageLayout(
        std::optional<std::string> layout = std::nullopt, std::optional<platform::Value> model = std::nullopt)
    {
        auto data = model ? *model : classicModelData();
        // Without a model of its own, a printer without replies, so the width popup refreshes over any
        // status model.
        if (!model)
            data.set("PrinterPool", true);
        openPane("NVIJ_Pane_PageLayoutOption", "PageLayoutOption_C208", std::move(data),
            layout ? std::move(layout) : withRollWidthCaption("PageLayoutOption_C208"));
        ASSERT_NE(pane, nullptr);
        controller = dynamic_cast<CDRXV2PageLayoutOptionPDEViewController*>(pane->getPDEViewController());
        ASSERT_NE(controller, nullptr);
    }
    CDRXV2PageLayoutOptionPDEViewController* controller = nullptr;
};

TEST_F(PageLayoutOptionPane, EachAreaIsBuiltByItsChildWithTheChildsTable)
{
    openPageLayout();
    ASSERT_NE(controller->getRollPaperOptionPDEViewController(), nullptr);
    ASSERT_NE(controller->getExpandMarginPDEViewController(), nullptr);
    EXPECT_EQ(controller->getChildPDEViewControllerAt(0), controller->getRollPaperOptionPDEViewController());
    EXPECT_EQ(controller->getChildPDEViewControllerAt(1), controller->getExpandMarginPDEViewController());
    CDRXV2PDEViewController* roll = controller->getRollPaperOptionPDEViewController();
    CDRXV2PDEViewController* expansion = controller->getExpandMarginPDEViewController();
    expectWrappers({
        { "switch", 2000, "CDRXV2TabView", "PrStSlID", controller },
        { "rollArea", 6, "CDRXV2RollPaperOptionEntireTabView", "", roll },
        { "title", 11, "CDRXV2RollPaperOptionTitleTextField", "", roll },
        { "width", 500, "CDRXV2RollPaperWidthPopupButton", "RoWd", roll },
        { "rollAlert", 8, "CDRXV2MessageTextField", "RPOptAlK", roll },
        { "expansionArea", 1, "CDRXV2ExpandMarginSettingTabView", "", expansion },
        { "amount", 100, "CDRXV2Slider", "exmg", expansion },
        { "alert", 104, "CDRXV2MarginAlertTextField", "ExMgnAlK", expansion },
        // The same tag outside the areas: this pane has no table, so the view-class rule and no setting.
        { "note", 104, "CDRXV2TextField", "", controller },
    });
}

TEST_F(PageLayoutOptionPane, RefreshesAndClicksReachTheChildren)
{
    openPageLayout();
    const struct {
        std::int64_t paperSource;
        bool expansion, roll;
    } cases[] = { { 3, true, false }, { 11, false, true }, { 1, false, false } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.paperSource);
        set("PSrc", entry.paperSource);
        refresh();
        EXPECT_EQ(find<platform::ui::Slider>("amount")->isEnabled(), entry.expansion);
        EXPECT_EQ(find<platform::ui::TextField>("title")->isEnabled(), entry.roll);
    }
    set("PSrc", 3);
    refresh();
    ASSERT_TRUE(find<platform::ui::Slider>("amount")->slideTo(0));
    EXPECT_EQ(setting("exmg"), 0);
    ASSERT_TRUE(find<platform::ui::PopUpButton>("width")->chooseItem(2));
    EXPECT_EQ(setting("RoWd"), 3);
    EXPECT_EQ(find<platform::ui::TextField>("widthText")->stringValue(), "36 in (914 mm)");
}

// A tick of "ARot" in the roll area reaches this pane's controller and, through it, the roll-paper child,
// whose refresh carries the clicked setting; the printer's width follows once that refresh has ended.
TEST_F(PageLayoutOptionPane, TickingAutomaticRotationAppliesThePrintersRollWidthAfterTheRefresh)
{
    ScriptedPrinter printer;
    ScriptedPaperSettingStatus::install();
    openPageLayout(std::nullopt, rollModel());
    printer.bind(*system);
    set("PSrc", 11);
    printer.deliver(rollOf36Inches);
    refresh();
    ASSERT_EQ(setting("RoWd"), 2);
    ASSERT_TRUE(find<platform::ui::Button>("autoRotate")->performClick());
    EXPECT_EQ(setting("RoWd"), 2) << "nothing is written inside the refresh";
    EXPECT_EQ(platform::RunLoop::current().runUntilIdle(), 1u);
    EXPECT_EQ(setting("RoWd"), 3);
    EXPECT_EQ(find<platform::ui::TextField>("widthText")->stringValue(), "36 in (914 mm)");
}

TEST_F(PageLayoutOptionPane, WithoutTheRollAreaTheRollChildBuildsNothingAndStillRefreshes)
{
    auto layout = replacedOnce(pluginLayout("PageLayoutOption_C208"), R"(identifier="RPET")", R"(identifier="Other")");
    openPageLayout(layout);
    auto* roll = controller->getRollPaperOptionPDEViewController();
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->getControlContainer()->controlCount(), 0u);
    EXPECT_EQ(roll->onUpdateControls(kDRXUpdateReasonShowAgain), 0);
    CDRXV2PDEViewController* owner = nullptr;
    auto* width = wrapperOf("width", &owner);
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(owner, controller);
    EXPECT_EQ(width->getControlClassName(), "CDRXV2PopupButton") << "outside the areas: the view-class rule";
    EXPECT_EQ(width->getDataID(), 0u);
}

} // namespace
