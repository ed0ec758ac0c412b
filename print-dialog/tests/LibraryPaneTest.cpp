// A pane of the control library's classes as the dialog builds it over the driver data manager stand-in:
// the captions of the values in menus and tabs, controls shown, greyed or hidden by their allowed values,
// a media choice that brings the paper source along by the stand-in's link rule and refreshes every
// control once, the float window after a rest of 0.2 seconds, and a class no wrapper has.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2CheckBox.h>
#include <calderin/CDRXV2ConformButtonStateMatrix.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DefeasibleTickSlider.h>
#include <calderin/CDRXV2EditingEditTextField.h>
#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2MessageTextField.h>
#include <calderin/CDRXV2PaperSizePopupButton.h>
#include <calderin/CDRXV2SegmentedControl.h>
#include <calderin/CDRXV2Stepper.h>
#include <calderin/CDRXV2SubMenuPopupButton.h>
#include <calderin/CDRXV2SystemIconImageView.h>
#include <calderin/CDRXV2TabView.h>

#include <platform/core/Clock.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/Slider.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/Window.h>

#include <functional>

using namespace calderin_test;

namespace {

// The refreshes of every counted control by pane ID, with their reasons.
std::map<std::int32_t, std::vector<std::int32_t>>& refreshes()
{
    static std::map<std::int32_t, std::vector<std::int32_t>> log;
    return log;
}

template <class T> class Counted : public T {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override
    {
        refreshes()[this->getPaneID()].push_back(info.mUpdateReason);
        return T::updateControlData(info);
    }
};

// A library class whose registration the test swaps for a counting one and puts back afterwards.
struct LibraryClass {
    const char* name;
    const char* base;
    std::function<void(bool counted)> registerAs;
};

template <class T> LibraryClass libraryClass(const char* name, const char* base)
{
    return { name, base, [name, base](bool counted) {
                CDRXV2Control::registerControlClass(name, base, [counted]() -> platform::Ref<CDRXV2Control> {
                    if (counted)
                        return platform::makeRef<Counted<T>>();
                    return platform::makeRef<T>();
                });
            } };
}

const std::vector<LibraryClass>& libraryClasses()
{
    static const std::vector<LibraryClass> classes = {
        libraryClass<CDRXV2PopupButton>("CDRXV2PopupButton", "CDRXV2Control"),
        libraryClass<CDRXV2SubMenuPopupButton>("CDRXV2SubMenuPopupButton", "CDRXV2PopupButton"),
        libraryClass<CDRXV2DataIDRelatedSubMenuPopupButton>("CDRXV2DataIDRelatedSubMenuPopupButton", "CDRXV2SubMenuPopupButton"),
        libraryClass<CDRXV2PaperSizePopupButton>("CDRXV2PaperSizePopupButton", "CDRXV2PopupButton"),
        libraryClass<CDRXV2Slider>("CDRXV2Slider", "CDRXV2Control"),
        libraryClass<CDRXV2DefeasibleTickSlider>("CDRXV2DefeasibleTickSlider", "CDRXV2Slider"),
        libraryClass<CDRXV2Stepper>("CDRXV2Stepper", "CDRXV2Control"),
        libraryClass<CDRXV2TabView>("CDRXV2TabView", "CDRXV2View"),
        libraryClass<CDRXV2MoveTabView>("CDRXV2MoveTabView", "CDRXV2TabView"),
        libraryClass<CDRXV2TextField>("CDRXV2TextField", "CDRXV2Control"),
        libraryClass<CDRXV2EditTextField>("CDRXV2EditTextField", "CDRXV2TextField"),
        libraryClass<CDRXV2EditingEditTextField>("CDRXV2EditingEditTextField", "CDRXV2EditTextField"),
        libraryClass<CDRXV2MessageTextField>("CDRXV2MessageTextField", "CDRXV2TextField"),
        libraryClass<CDRXV2Button>("CDRXV2Button", "CDRXV2Control"),
        libraryClass<CDRXV2CheckBox>("CDRXV2CheckBox", "CDRXV2Button"),
        libraryClass<CDRXV2ReversalCheckBox>("CDRXV2ReversalCheckBox", "CDRXV2CheckBox"),
        libraryClass<CDRXV2ImageView>("CDRXV2ImageView", "CDRXV2Control"),
        libraryClass<CDRXV2SystemIconImageView>("CDRXV2SystemIconImageView", "CDRXV2ImageView"),
        libraryClass<CDRXV2SegmentedControl>("CDRXV2SegmentedControl", "CDRXV2Control"),
    };
    return classes;
}

// Tag -> (class, setting code); tag 60 names a class no wrapper has, on a check box.
const TagTable libraryTable = {
    { 10, { "CDRXV2PopupButton", "Medi" } },
    { 11, { "CDRXV2PopupButton", "PSrc" } },
    { 12, { "CDRXV2SubMenuPopupButton", "Medi" } },
    { 13, { "CDRXV2DataIDRelatedSubMenuPopupButton", "PSrc" } },
    { 14, { "CDRXV2PaperSizePopupButton", "" } },
    { 15, { "CDRXV2Slider", "Dens" } },
    { 16, { "CDRXV2DefeasibleTickSlider", "QuaLevel" } },
    { 17, { "CDRXV2Stepper", "Copi" } },
    { 18, { "CDRXV2TabView", "PSrc" } },
    { 19, { "CDRXV2MoveTabView", "Dupl" } },
    { 20, { "CDRXV2TextField", "Qual" } },
    { 21, { "CDRXV2EditTextField", "Copi" } },
    { 22, { "CDRXV2EditingEditTextField", "PaLe" } },
    { 23, { "CDRXV2MessageTextField", "Warn" } },
    { 24, { "CDRXV2Button", "Gamm" } },
    { 25, { "CDRXV2CheckBox", "Bord" } },
    { 26, { "CDRXV2ReversalCheckBox", "Bord" } },
    { 27, { "CDRXV2ImageView", "" } },
    { 28, { "CDRXV2SystemIconImageView", "" } },
    { 29, { "CDRXV2SegmentedControl", "Dupl" } },
    { 60, { "CDRXV2NoSuchWrapper", "Bord" } },
};

constexpr const char* libraryLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 500 600">
    <PopUpButton identifier="media" tag="10" frame="10 10 200 26"/>
    <PopUpButton identifier="source" tag="11" frame="10 40 200 26">
      <MenuItem title="Rear" tag="1"/>
      <MenuItem title="Cassette" tag="3"/>
    </PopUpButton>
    <PopUpButton identifier="mediaTree" tag="12" frame="10 70 200 26">
      <MenuItem title="Plain" tag="0"/>
      <MenuItem title="Special" tag="9">
        <Menu title="Special">
          <MenuItem title="Matte" tag="1"/>
          <MenuItem title="Photo" tag="2"/>
        </Menu>
      </MenuItem>
    </PopUpButton>
    <PopUpButton identifier="sourceTree" tag="13" frame="10 100 200 26">
      <MenuItem title="Rear" tag="1"/>
      <MenuItem title="Cassette" tag="3"/>
    </PopUpButton>
    <PopUpButton identifier="paperSize" tag="14" frame="10 130 200 26">
      <MenuItem title="A4" tag="1"/>
    </PopUpButton>
    <Slider identifier="density" tag="15" minValue="0" maxValue="1" frame="10 160 200 24"/>
    <Slider identifier="level" tag="16" minValue="1" maxValue="5" numberOfTickMarks="5" allowsTickMarkValuesOnly="true" frame="10 190 200 24"/>
    <Stepper identifier="arrows" tag="17" frame="220 220 20 26"/>
    <TabView identifier="sourceTabs" tag="18" frame="250 10 200 80">
      <TabViewItem identifier="PSrc.1" label="NVIJ_PSrc.1"/>
      <TabViewItem identifier="PSrc.3" label="NVIJ_PSrc.3"/>
    </TabView>
    <TabView identifier="moving" tag="19" tabViewType="noTabs" frame="250 100 200 80">
      <TabViewItem identifier="Dupl.4.0.20"/>
    </TabView>
    <TextField identifier="quality" tag="20" editable="false" stringValue="Quality" frame="10 250 100 20"/>
    <TextField identifier="copies" tag="21" frame="120 220 80 22"/>
    <TextField identifier="length" tag="22" frame="120 250 80 22"/>
    <TextField identifier="warning" tag="23" editable="false" frame="10 280 200 20"/>
    <Button identifier="gamma" tag="24" buttonType="checkBox" title="Gamma" frame="10 310 100 20"/>
    <Button identifier="border" tag="25" buttonType="checkBox" title="Borderless" frame="10 340 100 20"/>
    <Button identifier="bordered" tag="26" buttonType="checkBox" title="With border" frame="120 340 100 20"/>
    <ImageView identifier="picture" tag="27" frame="10 370 40 40"/>
    <ImageView identifier="icon" tag="28" frame="60 370 16 16"/>
    <SegmentedControl identifier="sides" tag="29" labels="One|Two" tags="0|1" frame="10 420 200 24"/>
    <Button identifier="unknown" tag="60" buttonType="checkBox" title="Unknown" frame="10 450 100 20"/>
  </TagTablePaneView>
</layout>
)";

class LibraryPane : public ::testing::Test, public OpenPane {
protected:
    // Timers of the pane (the float window's rest) run on this clock from the start.
    platform::ScopedVirtualClock clock;

    void SetUp() override
    {
        registerPaneTestClasses();
        for (const auto& library : libraryClasses())
            library.registerAs(true);
        paneTagTable() = libraryTable;
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", libraryLayout } });
        auto data = standardModelData();
        data.set("Settings",
            driverChoices({ { "Medi", 0 }, { "PSrc", 1 }, { "Dens", 0 }, { "QuaLevel", 3 }, { "Copi", 1 }, { "Dupl", 0 },
                { "Qual", 2 }, { "PaLe", 100 }, { "Warn", 1 }, { "Gamm", 0 }, { "Bord", 0 } }));
        data.set("Ranges",
            driverRanges({ { "Medi", { 0, 1, 2 } }, { "PSrc", { 1, 3 } }, { "Dens", { -1, 0, 1 } }, { "QuaLevel", { 1, 3, 5 } },
                { "Copi", { 1, 99 } }, { "Dupl", { 0, 1 } }, { "Qual", { 2 } }, { "PaLe", { 1, 300 } }, { "Warn", { 0, 1 } },
                { "Gamm", {} }, { "Bord", { 0, 1 } } }));
        data.set("Captions",
            platform::Value::dictionary({
                { "NVIJ_Medi",
                    platform::Value::dictionary({ { "0", platform::Value::array({ "Plain Paper", "For text" }) },
                        { "1", platform::Value::array({ "Matte Paper", "" }) },
                        { "2", platform::Value::array({ "Photo Paper", "Glossy" }) } }) },
                { "NVIJ_PSrc",
                    platform::Value::dictionary({ { "1", platform::Value::array({ "Rear Tray", "" }) },
                        { "3", platform::Value::array({ "Cassette", "" }) } }) },
                { "NVIJ_Warn", platform::Value::dictionary({ { "1", platform::Value::array({ "Check the paper", "" }) } }) },
            }));
        // Photo paper feeds from the cassette.
        data.set("Links",
            platform::Value::dictionary({ { "NVIJ_Medi",
                platform::Value::dictionary({ { "2", platform::Value::dictionary({ { "NVIJ_PSrc", "3" } }) } }) } }));
        refreshes().clear();
        open(std::move(data));
        ASSERT_NE(pane, nullptr);
        pane->updateControlsData(0);
    }
    void TearDown() override
    {
        for (const auto& library : libraryClasses())
            library.registerAs(false);
    }
    CDRXV2ControlContainer& container() { return *pane->getPDEViewController()->getControlContainer(); }
    CDRXV2Control* wrapper(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        return container().findControl(paneID, found) ? found.get() : nullptr;
    }
    template <class T = platform::ui::View> T* view(const char* identifier) { return pane->findView<T>(identifier); }
};

TEST_F(LibraryPane, EveryTaggedViewGetsItsClassAndAnUnknownClassFallsBackToTheViewsRule)
{
    for (const auto& [tag, row] : libraryTable) {
        SCOPED_TRACE(tag);
        auto* control = wrapper(tag);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->getControlClassName(), tag == 60 ? "CDRXV2Button" : row.first);
    }
}

TEST_F(LibraryPane, MenusAndTabsShowTheStandInsCaptionsAndControlsFollowTheirAllowedValues)
{
    auto* media = view<platform::ui::PopUpButton>("media");
    ASSERT_EQ(media->numberOfItems(), 3u);
    EXPECT_EQ(media->itemAt(0)->title(), "Plain Paper");
    EXPECT_EQ(media->itemAt(0)->toolTip(), "For text");
    EXPECT_EQ(media->itemAt(2)->title(), "Photo Paper");
    EXPECT_EQ(media->titleOfSelectedItem(), "Plain Paper");
    EXPECT_EQ(view<platform::ui::TabView>("sourceTabs")->itemAt(1)->label(), "Cassette");

    const struct {
        const char* identifier;
        bool hidden, enabled;
    } states[] = {
        { "media", false, true },   // three allowed values
        { "quality", false, false }, // one allowed value
        { "gamma", true, true },    // none: hidden
        { "density", false, true },
        { "border", false, true },
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.identifier);
        auto* control = view<platform::ui::Control>(state.identifier);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->isHidden(), state.hidden);
        if (!state.hidden) {
            EXPECT_EQ(control->isEnabled(), state.enabled);
        }
    }
    EXPECT_EQ(view<platform::ui::TabView>("moving")->frame().y, 80) << "Dupl 0 moves it";
}

TEST_F(LibraryPane, AMediaChoiceWritesBringsThePaperSourceAlongAndRefreshesEveryControlOnce)
{
    refreshes().clear();
    ASSERT_TRUE(view<platform::ui::PopUpButton>("media")->chooseItem(2));
    EXPECT_EQ(setting("Medi"), 2);
    EXPECT_EQ(setting("PSrc"), 3) << "the stand-in's link rule";
    EXPECT_EQ(view<platform::ui::PopUpButton>("source")->titleOfSelectedItem(), "Cassette");
    EXPECT_EQ(view<platform::ui::TabView>("sourceTabs")->selectedItem()->identifier(), "PSrc.3");
    EXPECT_EQ(view<platform::ui::PopUpButton>("mediaTree")->title(), "Photo Paper") << "the tree's face follows";

    for (const auto& [tag, row] : libraryTable) {
        if (tag == 60)
            continue;
        SCOPED_TRACE(row.first);
        const auto& reasons = refreshes()[tag];
        EXPECT_EQ(std::count(reasons.begin(), reasons.end(), kDRXUpdateReasonDataChanged), 1);
    }
}

TEST_F(LibraryPane, AHoverShowsTheFloatWindowAfterAFifthOfASecond)
{
    using namespace std::chrono_literals;
    // A float window is a borderless window holding the message's text field.
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect { 0, 0, 100, 40 });
    window->contentView()->addSubview(std::make_shared<platform::ui::TextField>(platform::ui::Rect { 0, 0, 10, 10 }));
    auto* media = wrapper(10);
    ASSERT_EQ(media->createFloatWindowController(window), 0);
    media->getFloatWindowController()->setFloatMessage("Load photo paper");
    auto* target = view("media");
    target->trackMouse(true);
    clock->advance(100ms);
    target->trackMouse(false);
    clock->advance(300ms);
    EXPECT_FALSE(window->isVisible()) << "the mouse left at 0.1 s";
    target->trackMouse(true);
    clock->advance(199ms);
    EXPECT_FALSE(window->isVisible());
    clock->advance(1ms);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->level(), platform::ui::WindowLevel::AbovePopUpMenu);
}

} // namespace
