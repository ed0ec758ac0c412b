// The control wrapper base and its information records, in a pane the dialog builds over the driver data
// manager stand-in: state words from the allowed values, the click path, enabled states and resources.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2Button.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataArray.h>

#include <calderin/CDRXV2Stepper.h>

#include <platform/ui/Button.h>
#include <platform/ui/Stepper.h>
#include <platform/core/Clock.h>
#include <platform/ui/TextField.h>
#include <platform/ui/Window.h>

using namespace calderin_test;

namespace {

// A wrapper whose click writes two settings at once, the second of them given by the test.
class TwoSettingButton : public CDRXV2Button {
public:
    OSStatus onClicked() override
    {
        auto entries = platform::makeRef<CDRXV2DataArray>();
        entries->addData(drxDataID("Media"), getControlValue());
        entries->addData(m_second, 1);
        return onCallChangeData(*entries);
    }
    DataID m_second = drxDataID("Qual");
};

// Every refresh of a test control, with the changed settings it carried.
class WatchingButton : public CDRXV2Button {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override
    {
        std::string line = std::to_string(getPaneID()) + " reason " + std::to_string(info.mUpdateReason);
        if (info.mDataArrayP)
            for (const auto& data : info.mDataArrayP->getDataArray())
                line += " " + UDRXV2DataTranslation::getStringFromDataID(data->getDataID()) + "="
                    + std::to_string(data->getDataValue());
        paneLog().push_back(line);
        return CDRXV2Button::updateControlData(info);
    }
};

// Tags 20 to 23 are buttons bound to "Media", "PSrc", "Qual" and "Dupl", 24 an edit field bound to "Copi";
// tag 30 writes two settings.
class WrapperController : public CDRXV2PDEViewController {
public:
    OSStatus getControlCreationDataByTagID(platform::ui::View*, std::int32_t tag, SNSControlCreationData& record) override
    {
        static const std::map<std::int32_t, std::pair<const char*, DataID>> table = {
            { 20, { "WatchingButton", drxDataID("Media") } },
            { 21, { "WatchingButton", drxDataID("PSrc") } },
            { 22, { "WatchingButton", drxDataID("Qual") } },
            { 23, { "WatchingButton", drxDataID("Dupl") } },
            { 24, { "CDRXV2EditTextField", drxDataID("Copi") } },
            { 25, { "CDRXV2Stepper", drxDataID("Copi") } },
            { 30, { "TwoSettingButton", drxDataID("Media") } },
        };
        auto found = table.find(tag);
        if (found == table.end())
            return kDRXParamErr;
        record.mControlClassNameP = found->second.first;
        record.mDataID = found->second.second;
        return kDRXNoErr;
    }
};

class WrapperPaneView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<WrapperController>();
        return kDRXNoErr;
    }
};

constexpr const char* paneLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <WrapperPaneView identifier="pane" frame="0 0 400 300">
    <TextField identifier="media" tag="20" stringValue="0" frame="0 0 80 20"/>
    <Button identifier="source" tag="21" buttonType="checkBox" title="Source" frame="0 30 80 20"/>
    <Button identifier="quality" tag="22" buttonType="checkBox" title="Quality" frame="0 60 80 20"/>
    <Box identifier="box" tag="40" title="Group" frame="100 0 200 200">
      <Button identifier="inner" tag="23" buttonType="checkBox" title="Inner" frame="10 10 80 20"/>
      <Button identifier="plain" tag="41" title="Plain" frame="10 40 80 20"/>
    </Box>
    <TextField identifier="two" tag="30" stringValue="0" frame="0 90 80 20"/>
    <TextField identifier="copies" tag="24" frame="0 150 80 20"/>
    <Stepper identifier="arrows" tag="25" frame="90 150 20 26"/>
    <Button identifier="unbound" tag="50" buttonType="checkBox" title="Unbound" frame="0 120 80 20"/>
  </WrapperPaneView>
</layout>
)";

class ControlWrapper : public ::testing::Test, public OpenPane {
protected:
    void SetUp() override
    {
        registerPaneTestClasses();
        platform::ui::ClassRegistry::shared().add<WrapperPaneView>("WrapperPaneView", "CDRXV2PDEView");
        CDRXV2Control::registerControlClass(
            "WatchingButton", "CDRXV2Button", [] { return platform::makeRef<WatchingButton>(); });
        CDRXV2Control::registerControlClass(
            "TwoSettingButton", "CDRXV2Button", [] { return platform::makeRef<TwoSettingButton>(); });
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", paneLayout } });
    }

    // Opens the pane over these settings; media 2 brings paper source 1 along, quality 1 duplex 1.
    void open(platform::Value settings, platform::Value ranges)
    {
        auto data = standardModelData();
        data.set("Settings", std::move(settings));
        data.set("Ranges", std::move(ranges));
        data.set("Links",
            platform::Value::dictionary({ { "NVIJ_Media",
                                              platform::Value::dictionary(
                                                  { { "2", platform::Value::dictionary({ { "NVIJ_PSrc", "1" } }) } }) },
                { "NVIJ_Qual",
                    platform::Value::dictionary({ { "1", platform::Value::dictionary({ { "NVIJ_Dupl", "1" } }) } }) } }));
        OpenPane::open(std::move(data));
        paneLog().clear();
    }
    CDRXV2ControlContainer& container() { return *pane->getPDEViewController()->getControlContainer(); }
    CDRXV2Control* control(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        return container().findControl(paneID, found) ? found.get() : nullptr;
    }
    platform::ui::Control* button(const char* identifier) { return pane->findView<platform::ui::Control>(identifier); }
};

TEST(ControlStateType, FollowsTheNumberOfAllowedValues)
{
    const struct {
        std::uint32_t count;
        std::uint32_t type;
    } cases[] = { { 0, 3 }, { 1, 2 }, { 2, 1 }, { 4294967295u, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(c.count), c.type);
    }
    CDRXV2ControlDataIDInfo info;
    EXPECT_EQ(info.getDataIDInfoControlState(0), 2u);
    EXPECT_EQ(info.getDataIDInfoControlState(1), 5u);
    EXPECT_EQ(info.getDataIDInfoControlState(2), 9u);
    EXPECT_EQ(info.getDataIDInfoControlState(3), 2u);
}

TEST_F(ControlWrapper, AllowedValuesShowEnableDisableOrHideTheControl)
{
    open(driverChoices({ { "Media", 0 }, { "PSrc", 1 }, { "Qual", 3 } }),
        driverRanges({ { "Media", { 0, 1, 2 } }, { "PSrc", { 1 } }, { "Qual", {} } }));
    pane->updateControlsData(1);
    const struct {
        const char* identifier;
        bool hidden;
        bool enabled;
    } cases[] = { { "media", false, true }, { "source", false, false }, { "quality", true, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(button(c.identifier)->isHidden(), c.hidden);
        EXPECT_EQ(button(c.identifier)->isEnabled(), c.enabled);
    }
    EXPECT_EQ(button("source")->integerValue(), 1) << "the value is shown";
}

TEST_F(ControlWrapper, AStateWordMayLeaveAnAttributeAlone)
{
    open(driverChoices({ { "Media", 0 } }), driverRanges({ { "Media", { 0, 1 } } }));
    const struct {
        std::uint32_t word;
        bool hidden;
        bool enabled;
    } cases[] = { { 3, false, false }, { 12, true, true }, { 0, true, false }, { 10, true, false } };
    auto* media = button("media");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        control(20)->setHidden(true);
        control(20)->setEnable(false);
        ASSERT_EQ(container().setSubControlDataIDInfoControlState(20, 1, c.word), 0);
        pane->updateControlsData(1);
        EXPECT_EQ(media->isHidden(), c.hidden);
        EXPECT_EQ(media->isEnabled(), c.enabled);
    }
}

TEST_F(ControlWrapper, AClickWritesTheSettingAndRefreshesEveryControlOnce)
{
    open(driverChoices({ { "Media", 0 }, { "PSrc", 0 }, { "Qual", 3 }, { "Dupl", 0 } }),
        driverRanges({ { "Media", { 0, 1, 2 } }, { "PSrc", { 0, 1 } }, { "Qual", { 2, 3 } }, { "Dupl", { 0, 1 } } }));
    pane->updateControlsData(1);
    paneLog().clear();
    button("media")->setIntegerValue(2);
    control(20)->onClicked(button("media"));
    EXPECT_EQ(setting("Media"), 2);
    EXPECT_EQ(setting("PSrc"), 1) << "the stand-in's link";
    // The box's own refresh asks its control to re-evaluate itself too.
    const std::vector<std::string> refreshed = { "20 reason 3 PSrc=1", "21 reason 3 PSrc=1", "22 reason 3 PSrc=1",
        "23 reason 3 PSrc=1", "23 reason 4" };
    EXPECT_EQ(paneLog(), refreshed);
    EXPECT_EQ(button("source")->integerValue(), 1);

    paneLog().clear();
    control(20)->onClicked(button("media"));
    EXPECT_TRUE(paneLog().empty()) << "the same value again writes nothing";
    control(20)->getControlEventInfo()->setIsCheckLastControlValueAtClicked(false);
    control(20)->onClicked(button("media"));
    EXPECT_EQ(paneLog().size(), refreshed.size()) << "without the check it is written again";
}

TEST_F(ControlWrapper, UnboundControlsIgnoreClicks)
{
    open(driverChoices({ { "Media", 0 } }), driverRanges({ { "Media", { 0, 1 } } }));
    ASSERT_TRUE(button("unbound")->performClick());
    EXPECT_TRUE(paneLog().empty());
    EXPECT_EQ(setting("Media"), 0);
}

TEST_F(ControlWrapper, EveryWriteOfAClickTravelsOnAndAFailedWriteStillRefreshes)
{
    open(driverChoices({ { "Media", 0 }, { "PSrc", 0 }, { "Qual", 0 }, { "Dupl", 0 } }),
        driverRanges({ { "Media", { 0, 2 } }, { "PSrc", { 0, 1 } }, { "Qual", { 0, 1 } }, { "Dupl", { 0, 1 } } }));
    auto* two = dynamic_cast<TwoSettingButton*>(control(30));
    ASSERT_NE(two, nullptr);
    button("two")->setIntegerValue(2);
    EXPECT_EQ(two->onClicked(), 0);
    ASSERT_FALSE(paneLog().empty());
    EXPECT_EQ(paneLog().front(), "20 reason 3 PSrc=1 Dupl=1") << "the first write's changes travel on too";

    paneLog().clear();
    button("two")->setIntegerValue(0);
    two->m_second = 0;
    EXPECT_EQ(two->onClicked(), -50);
    EXPECT_EQ(setting("Media"), 0) << "the earlier write stays";
    ASSERT_FALSE(paneLog().empty()) << "the pane is refreshed after a failed write";
    EXPECT_EQ(paneLog().front(), "20 reason 3");
}

TEST_F(ControlWrapper, ADisabledBoxDisablesItsControlsAndEnablingReEvaluatesThem)
{
    open(driverChoices({ { "Dupl", 0 } }), driverRanges({ { "Dupl", { 0, 1 } } }));
    auto* box = control(40);
    auto* inner = control(23);
    platform::Ref<CDRXV2Control> plain;
    ASSERT_TRUE(container().findControlByView(pane->findView("plain"), plain));
    ASSERT_EQ(box->setEnable(false), 0);
    EXPECT_EQ(box->getNSControlEnabledState(), 2u);
    EXPECT_EQ(inner->getNSControlEnabledState(), 2u);
    EXPECT_FALSE(button("inner")->isEnabled());
    EXPECT_EQ(inner->setEnable(true), 0);
    EXPECT_EQ(inner->getNSControlEnabledState(), 1u) << "enabled inside a disabled box stays disabled";
    EXPECT_FALSE(button("inner")->isEnabled());

    paneLog().clear();
    ASSERT_EQ(box->setEnable(true), 0);
    EXPECT_EQ(paneLog(), std::vector<std::string> { "23 reason 4" });
    EXPECT_EQ(inner->getNSControlEnabledState(), 0u);
    EXPECT_TRUE(button("inner")->isEnabled());
    EXPECT_EQ(plain->getNSControlEnabledState(), 0u);
}

TEST_F(ControlWrapper, SubviewsWithoutAControlArePassedOverAndReported)
{
    open(driverChoices({ { "Dupl", 0 } }), driverRanges({ { "Dupl", { 0, 1 } } }));
    auto* boxView = pane->findView("box");
    auto stray = std::make_shared<platform::ui::Button>(platform::ui::Rect { 0, 0, 10, 10 });
    // A view added after the pane was built has no control; the ones after it are still reached.
    auto inner = boxView->subviews()[0];
    inner->removeFromSuperview();
    boxView->addSubview(stray);
    boxView->addSubview(inner);
    EXPECT_EQ(control(40)->setEnable(false), -50);
    EXPECT_EQ(control(23)->getNSControlEnabledState(), 2u);
}

TEST_F(ControlWrapper, APaneWithDuplicatePaneIDsOrAnUnknownClassBuildsEveryControl)
{
    std::string layout = paneLayout;
    layout.replace(layout.find("tag=\"41\""), 8, "tag=\"20\"");
    sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", layout } });
    CDRXV2Control::registerControlClass("TwoSettingButton", "CDRXV2Button", nullptr);
    open(driverChoices({ { "Media", 0 } }), driverRanges({ { "Media", { 0, 1 } } }));
    platform::Ref<CDRXV2Control> plain;
    EXPECT_TRUE(container().findControlByView(pane->findView("plain"), plain));
    EXPECT_EQ(control(20)->getControlClassName(), "WatchingButton") << "the first keeps the pane ID";
    ASSERT_NE(control(30), nullptr);
    EXPECT_EQ(control(30)->getControlClassName(), "CDRXV2EditTextField") << "the class rule of the view";
    EXPECT_NE(control(50), nullptr);
}

TEST_F(ControlWrapper, UIResourcesComeFromTheMachineBundleThenTheResourcePlugInThenThePlugIn)
{
    sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", paneLayout }, { "Both.png", "plug-in" },
        { "Own.png", "plug-in" } });
    sandbox.writeMachineBundle({ { "Both.png", "machine" } });
    open(driverChoices({}), driverRanges({}));
    std::string path;
    ASSERT_EQ(control(20)->getUIPluginFile("Both.png", path), 0);
    EXPECT_NE(path.find("C208.bundle"), std::string::npos) << path;
    ASSERT_EQ(control(20)->getUIPluginFile("Own.png", path), 0);
    EXPECT_NE(path.find("Calderin.plugin"), std::string::npos) << path;
    for (const char* name : { "Missing.png", "../Own.png", "UIPluginResources/Own.png", "..", "" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(control(20)->getUIPluginFile(name, path), -50);
    }
}

TEST_F(ControlWrapper, ValuesBeyond32BitsShowTheirLowBitsAndANilToolTipIsNoted)
{
    open(driverChoices({}), driverRanges({}));
    auto* media = control(20);
    ASSERT_EQ(media->setControlValue(0x1'0000'0005), 0);
    EXPECT_EQ(media->getControlValue(), 5);
    EXPECT_EQ(media->getControlEventInfo()->getLastControlValue(), 5);
    EXPECT_FALSE(media->getLocalizeControlInfo()->isRemoveToolTip());
    platform::ui::UIObject* sender = button("media");
    media->getControlEventInfo()->onWillControlClicked(sender);
    platform::ui::MenuItem* item = nullptr;
    EXPECT_EQ(media->getControlEventInfo()->getControlClickSenderAsNSMenuItem(item), -108);
    EXPECT_EQ(item, nullptr);
}

TEST_F(ControlWrapper, AnEditFieldWritesItsNumberClampedOnceWhenEditingEnds)
{
    open(driverChoices({ { "Copi", 50 } }), driverRanges({ { "Copi", { 10, 50, 100 } } }));
    pane->updateControlsData(1);
    auto* field = pane->findView<platform::ui::TextField>("copies");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->stringValue(), "50");
    paneLog().clear();

    ASSERT_TRUE(field->replaceText("5"));
    EXPECT_EQ(field->stringValue(), "5") << "not clamped while typed";
    EXPECT_EQ(setting("Copi"), 50) << "not written while typed";
    EXPECT_TRUE(paneLog().empty());
    field->endEditing(platform::ui::TextMovement::Tab);
    EXPECT_EQ(field->stringValue(), "10");
    EXPECT_EQ(setting("Copi"), 10);
    EXPECT_EQ(paneLog().size(), 5u) << "one refresh of the pane";

    paneLog().clear();
    ASSERT_TRUE(field->replaceText("7"));
    ASSERT_TRUE(field->typeText("5"));
    field->endEditing(platform::ui::TextMovement::Return);
    EXPECT_EQ(setting("Copi"), 75);
    EXPECT_EQ(paneLog().size(), 5u) << "Return's action writes nothing more";

    paneLog().clear();
    ASSERT_TRUE(field->replaceText("99999999999999999999"));
    field->endEditing(platform::ui::TextMovement::Tab);
    EXPECT_EQ(setting("Copi"), 100) << "read with saturation, not as 32 bits";
    ASSERT_FALSE(field->typeText("x"));
    ASSERT_TRUE(field->replaceText("20"));
    field->endEditing(platform::ui::TextMovement::Cancel);
    EXPECT_EQ(field->stringValue(), "100") << "Cancel shows the setting again";
    EXPECT_EQ(setting("Copi"), 100);
}

TEST_F(ControlWrapper, TheFloatWindowOpensAfterTheMouseRestedAFifthOfASecond)
{
    platform::ScopedVirtualClock clock;
    using namespace std::chrono_literals;
    open(driverChoices({ { "Media", 0 } }), driverRanges({ { "Media", { 0, 1 } } }));
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect { 0, 0, 100, 40 });
    auto text = std::make_shared<platform::ui::TextField>(platform::ui::Rect { 0, 0, 10, 10 }, "x");
    window->contentView()->addSubview(text);
    auto* media = control(20);
    ASSERT_EQ(media->createFloatWindowController(window), 0);
    media->getFloatWindowController()->setFloatMessage("Load the paper");
    platform::ui::View::setMouseLocation({ 300, 400 });
    auto* view = pane->findView("media");

    view->trackMouse(true);
    clock->advance(100ms);
    view->trackMouse(false);
    clock->advance(200ms);
    EXPECT_FALSE(window->isVisible()) << "the mouse left at 0.1 s";

    view->trackMouse(true);
    clock->advance(199ms);
    EXPECT_FALSE(window->isVisible());
    clock->advance(1ms);
    ASSERT_TRUE(window->isVisible());
    EXPECT_DOUBLE_EQ(window->alphaValue(), 0.8);
    EXPECT_TRUE(window->ignoresMouseEvents());
    EXPECT_EQ(window->level(), platform::ui::WindowLevel::AbovePopUpMenu);
    const auto textSize = platform::ui::TextMeasure::size("Load the paper", text->font());
    EXPECT_DOUBLE_EQ(window->frame().width, textSize.width + 50);
    EXPECT_DOUBLE_EQ(window->frame().height, textSize.height + 20);
    EXPECT_DOUBLE_EQ(window->frame().x, 300);
    EXPECT_DOUBLE_EQ(window->frame().y + window->frame().height, 380) << "top-left 20 points under the mouse";
    EXPECT_EQ(text->frame().x, 20);
    EXPECT_EQ(text->stringValue(), "Load the paper");

    media->setEnable(false);
    EXPECT_FALSE(window->isVisible()) << "disabling closes it";
    view->trackMouse(true);
    clock->advance(200ms);
    ASSERT_TRUE(window->isVisible());
    view->trackMouse(false);
    EXPECT_TRUE(window->isVisible()) << "leaving a disabled control leaves it open";
    media->setHidden(false);
    EXPECT_FALSE(window->isVisible()) << "showing closes it";
}

TEST_F(ControlWrapper, AStepperSpansTheAllowedValuesAndHandsTheFocusToItsField)
{
    const struct {
        std::vector<std::int64_t> allowed;
        double min;
        double max;
        double value;
        bool hidden;
    } cases[] = { { { 50, 100, 400 }, 50, 400, 100, false }, { {}, -1, 1, 0, true }, { { 100 }, 100, 100, 100, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allowed.size());
        auto ranges = platform::Value::dictionary();
        auto texts = platform::Value::array();
        for (auto v : c.allowed)
            texts.append(std::to_string(v));
        ranges.set("NVIJ_Copi", texts);
        open(driverChoices({ { "Copi", 100 } }), ranges);
        pane->updateControlsData(1);
        auto* arrows = pane->findView<platform::ui::Stepper>("arrows");
        ASSERT_NE(arrows, nullptr);
        EXPECT_EQ(arrows->minValue(), c.min);
        EXPECT_EQ(arrows->maxValue(), c.max);
        EXPECT_EQ(arrows->doubleValue(), c.value);
        EXPECT_EQ(arrows->isHidden(), c.hidden);
        EXPECT_TRUE(c.hidden || arrows->isEnabled()) << "one allowed value leaves it usable";
    }

    auto window = std::make_shared<platform::ui::Window>();
    window->setContentView(view);
    ASSERT_EQ(container().linkEditTextToLittleArrows(24, 25), 0);
    auto* arrows = pane->findView<platform::ui::Stepper>("arrows");
    arrows->setMinValue(50);
    arrows->setMaxValue(400);
    arrows->setIncrement(50);
    ASSERT_TRUE(arrows->stepUp());
    EXPECT_EQ(setting("Copi"), 150);
    EXPECT_EQ(window->firstResponder(), pane->findView("copies"));
}

} // namespace
