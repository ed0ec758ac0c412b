// The colour-management pane built from its layout over the driver data manager stand-in: the ink
// switch shows the ZELO area and the pane takes its expanded height in the ZELO mode, the collapsed
// one (never under 173 points) otherwise; the frame is only reckoned when asked for.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2ColorManagementView.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2ZELOColorCircle.h>

#include <platform/core/File.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/TabView.h>

#include <gtest/gtest.h>

using namespace calderin_test;

namespace {

// 400 high: the advanced tab view is 150 of it; the ink switch holds the colour/black switch and the
// advanced controls on its first item and the ZELO area on its second.
constexpr const char* colourLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <CDRXV2ColorManagementView identifier="pane" frame="0 0 500 400">
    <TabView identifier="ink" frame="0 0 500 400">
      <TabViewItem identifier="InSw.0" label="Colour">
        <TabView identifier="colourOrBlack" frame="0 250 500 150">
          <TabViewItem identifier="CoPn" label="Colour"/>
          <TabViewItem identifier="BlPn" label="Black"/>
        </TabView>
        <TabView identifier="advanced" frame="0 0 500 150">
          <TabViewItem identifier="AvSt" label="Advanced"/>
        </TabView>
      </TabViewItem>
      <TabViewItem identifier="InSw.1" label="ZELO">
        <CDRXV2NibZELOColorCircle identifier="circle" frame="10 10 150 150"/>
        <TextField identifier="x" tag="601" frame="170 10 40 20"/>
        <TextField identifier="y" tag="603" frame="170 40 40 20"/>
      </TabViewItem>
    </TabView>
  </CDRXV2ColorManagementView>
</layout>
)";

class ColourManagementPane : public ::testing::Test, public OpenPane {
protected:
    void SetUp() override
    {
        registerPaneTestClasses();
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", colourLayout }, { "ZELOColorCircle.png", circlePicture() } });
    }
    static std::string circlePicture()
    {
        auto contents = platform::File::read(
            std::string(SUITE_SOURCE_DIR) + "/print-dialog/resources/UIPluginResources/ZELOColorCircle.png", 1 << 20);
        EXPECT_TRUE(contents.hasValue());
        return contents ? *contents : std::string();
    }
    void open(std::int64_t ink, std::int64_t advanced, const char* layout = nullptr)
    {
        if (layout)
            sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", layout }, { "ZELOColorCircle.png", circlePicture() } });
        auto data = standardModelData();
        data.set("Settings",
            driverChoices({ { "Ink_", ink }, { "ECAv", advanced }, { "CMat", 0 }, { "CirX", 0 }, { "CirY", 0 } }));
        data.set("Options", platform::Value::dictionary({ { "0", platform::Value::array({ "NVIJ_PSrc", "NVIJ_Ink_", "NVIJ_ECAv" }) } }));
        OpenPane::open(std::move(data));
        ASSERT_NE(pane, nullptr);
        pane->updateControlsData(0);
    }
    CDRXV2Control* control(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(paneID, found);
        return found.get();
    }
    std::string selected(const char* identifier)
    {
        auto* tabs = pane->findView<platform::ui::TabView>(identifier);
        return tabs && tabs->selectedItem() ? tabs->selectedItem()->identifier() : "";
    }
};

} // namespace

TEST_F(ColourManagementPane, TheTablesMakeTheirWrappers)
{
    open(1, 0);
    EXPECT_NE(dynamic_cast<CDRXV2InkSwitchTabView*>(control(1)), nullptr);
    EXPECT_NE(dynamic_cast<CDRXV2ColorBlackSwitchTabView*>(control(102)), nullptr);
    EXPECT_NE(dynamic_cast<CDRXV2AdvancedColorControlTabView*>(control(204)), nullptr);
    EXPECT_NE(dynamic_cast<CDRXV2ZELOColorCircle*>(control(600)), nullptr) << "by its view class, pane ID 600";
    EXPECT_NE(dynamic_cast<CDRXV2ZELOColorCircleEditTextField*>(control(601)), nullptr);
}

TEST_F(ColourManagementPane, TheInkModeAndTheAdvancedSwitchChooseAreaAndHeight)
{
    const struct {
        const char* name;
        std::int64_t ink, advanced;
        const char* inkItem;
        const char* panel;
        bool advancedShown;
        double height;
    } cases[] = {
        { "ZELO, advanced closed: the ZELO area at the expanded height", 3, 0, "InSw.1", "CoPn", true, 400 },
        { "black, closed: collapsed", 0, 0, "InSw.0", "BlPn", false, 250 },
        { "colour, advanced open: expanded", 1, 1, "InSw.0", "CoPn", true, 400 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.ink, c.advanced);
        EXPECT_EQ(selected("ink"), c.inkItem);
        EXPECT_EQ(selected("colourOrBlack"), c.panel);
        EXPECT_EQ(!pane->findView("advanced")->isHidden(), c.advancedShown);
        EXPECT_EQ(pane->frame().height, c.height);
        EXPECT_EQ(pane->getPDEViewFrame().height, c.height) << "the tab views resized the pane";
    }
}

TEST_F(ColourManagementPane, AskingForTheFrameChangesNothing)
{
    open(0, 0);
    ASSERT_EQ(pane->getPDEViewFrame().height, 250);
    ASSERT_EQ(system->get()->getPDEDataManager()->setDataByDataID(drxDataID("Ink_"), 3), 0);
    EXPECT_EQ(pane->frame().height, 400) << "the wanted frame follows the settings";
    EXPECT_EQ(pane->getPDEViewFrame().height, 250) << "the view keeps its frame until it is resized";
}

TEST_F(ColourManagementPane, TheCollapsedHeightIsNeverUnder173Points)
{
    // The advanced controls take 300 of 400: 100 would be left.
    std::string layout = colourLayout;
    layout.replace(layout.find(R"(identifier="advanced" frame="0 0 500 150")"),
        std::string(R"(identifier="advanced" frame="0 0 500 150")").size(), R"(identifier="advanced" frame="0 0 500 300")");
    open(1, 0, layout.c_str());
    EXPECT_EQ(pane->frame().height, 173);
}

TEST_F(ColourManagementPane, ApplicationMatchingClosesTheAdvancedSettingsAfterTheRefresh)
{
    std::string layout = colourLayout;
    const std::string zelo = R"(<TabViewItem identifier="InSw.1" label="ZELO">)";
    layout.insert(layout.find(zelo), R"(<TabViewItem identifier="InSw.1000" label="Application"/>)");
    sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", layout }, { "ZELOColorCircle.png", circlePicture() } });
    auto data = standardModelData();
    data.set("Settings", driverChoices({ { "Ink_", 1 }, { "ECAv", 1 }, { "CMat", 0 }, { "OSColMat", 2 } }));
    data.set("Options", platform::Value::dictionary({ { "0", platform::Value::array({ "NVIJ_PSrc", "NVIJ_Ink_", "NVIJ_ECAv" }) } }));
    OpenPane::open(std::move(data));
    ASSERT_NE(pane, nullptr);
    platform::RunLoop::current().runUntilIdle();
    NVIJDMStandIn_ClearMessages();
    pane->updateControlsData(1);
    EXPECT_EQ(selected("ink"), "InSw.1000");
    EXPECT_EQ(setting("ECAv"), 1) << "nothing is written inside the refresh";
    EXPECT_EQ(platform::RunLoop::current().runUntilIdle(), 1u) << "one queued write, no more";
    EXPECT_EQ(setting("ECAv"), 0);
    EXPECT_TRUE(pane->findView("advanced")->isHidden()) << "the pane was refreshed for the write";
    EXPECT_EQ(pane->getPDEViewFrame().height, 250);
}
