// The colour-control option dialog over the classic model's fixture, opened from the button of a pane as
// the large-format pane opens it: the button's state by ink and colour mode, the dialog's wrappers, its
// height and title, and the close button that refuses while a field is over its limit and says why.
#include "CalderinTestSupport.h"
#include "ClassicModelSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ColorControlOptionDialog.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2QRVColorPreview.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/Alert.h>
#include <platform/ui/Application.h>
#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/Button.h>
#include <platform/ui/TextField.h>
#include <platform/ui/UserEvents.h>
#include <testing/FreshShared.h>

using namespace calderin_test;

namespace {

// The pane hands its dialog to the opening button (tag 203).
class OptionOpenerController : public TagTableViewController {
public:
    // The button is looked up by tag and by class name together, and the static_cast below relies
    // on that second condition. A pane without such a button ends in kDRXParamErr.
    OSStatus setDialogView(CDRXV2PDEDialogView* dialogView) override
    {
        return drxStatus([&] {
            platform::Ref<CDRXV2Control> found;
            DRX_REQUIRE(
                getControlContainer()->findControlWithKindOfClass(203, "CDRXV2DialogOpenButton", found), kDRXParamErr);
            // shared_from_this needs the dialog view to be owned by a shared_ptr already; on an
            // unowned view it throws std::bad_weak_ptr.
            auto view = std::static_pointer_cast<CDRXV2PDEDialogView>(dialogView->shared_from_this());
            DRX_CHECK(static_cast<CDRXV2DialogOpenButton*>(found.get())->setupDialogView(view));
        });
    }
};

// The layout below names this class as the root of the pane, so it has to be in the class registry
// before the layout is loaded; SetUp sees to that. It differs from its base just in the controller
// it makes.
class OptionOpenerPaneView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<OptionOpenerController>();
        return kDRXNoErr;
    }
};

// 300 high, of which the advanced tab view is 100.
constexpr const char* dialogLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <OptionOpenerPaneView identifier="pane" frame="0 0 400 100">
    <Button identifier="open" tag="203" title="Colour Settings..." frame="10 10 160 24"/>
  </OptionOpenerPaneView>
  <CDRXV2ColorControlOptionDialogView identifier="dialog" frame="0 0 400 300">
    <Button identifier="hideColourSpace" tag="1" buttonType="checkBox" title="Hide" frame="10 270 200 20"/>
    <TextField identifier="brightnessText" tag="200" frame="10 240 50 22"/>
    <Slider identifier="brightness" tag="201" minValue="-50" maxValue="50" frame="70 240 200 24"/>
    <TextField identifier="contrastText" tag="202" frame="10 210 50 22"/>
    <Slider identifier="contrast" tag="203" minValue="-50" maxValue="50" frame="70 210 200 24"/>
    <CDRXV2NibColorPreview identifier="preview" frame="290 200 68 48"/>
    <CDRXV2NibColorOriginalPreview identifier="original" frame="290 140 68 48"/>
    <TabView identifier="advanced" tabViewType="noTabs" frame="0 40 400 100">
      <TabViewItem identifier="AvSt" label="Advanced">
        <TextField identifier="cyanText" tag="209" frame="10 60 50 22"/>
        <Slider identifier="cyan" tag="210" minValue="-25" maxValue="25" frame="70 60 200 24"/>
      </TabViewItem>
    </TabView>
    <Button identifier="close" tag="1000" title="OK" frame="300 5 80 24"/>
    <Button identifier="cancel" tag="1001" title="Cancel" frame="210 5 80 24"/>
    <Button identifier="help" tag="9999" title="?" frame="10 5 24 24"/>
  </CDRXV2ColorControlOptionDialogView>
</layout>
)";

// SetUp prepares the registry, the tag table and the bundle but loads no pane: a test calls
// openWith first and then reaches the button through opener() and the dialog through dialog(). Tag
// 203 is the opening button in the pane and the contrast slider in the dialog; the two do not
// clash because pane and dialog each have a control container of their own.
class ColourOptionDialog : public ::testing::Test, public OpenPane {
protected:
    void SetUp() override
    {
        // The alert responder below is installed on the shared application, so the renewal has to
        // come first, or the responder would go with the old instance.
        platform::testing::FreshShared<platform::ui::Application>::renew();
        registerPaneTestClasses();
        platform::ui::ClassRegistry::shared().add<OptionOpenerPaneView>("OptionOpenerPaneView", "CDRXV2PDEView");
        paneTagTable() = { { 203, { "CDRXV2ColorControlOptionDialogOpenButton", "" } } };
        // Alerts are answered here without a user. The texts pile up in alerts, so a test can also
        // tell that exactly one was shown, while buttons keeps the titles of the latest alert
        // alone. The lambda holds this and must not be called once the fixture is gone.
        platform::ui::Application::shared().setAlertResponder([this](const platform::ui::Alert& alert) {
            alerts.push_back(alert.messageText() + " / " + alert.informativeText());
            buttons = alert.buttonTitles();
            return 1000;
        });
        auto resources = plugInUIResources();
        resources["PrintSetting_C208.layout"] = dialogLayout;
        sandbox.writePlugInBundle(resources);
    }
    void TearDown() override
    {
        // Work still posted runs here, while the tag table is filled and the fixture's members are
        // alive.
        platform::RunLoop::main().runUntilIdle();
        paneTagTable().clear();
    }
    // The captions have to be in data before it is moved into open. The settings are written after
    // onWillShow, in list order, so that showing the pane cannot put other values over them, and
    // the final updateControlsData brings the controls in line with what was written.
    void openWith(
        std::initializer_list<std::pair<std::string, std::int64_t>> settings, platform::Value data = classicModelData())
    {
        data.get("Captions")
            .set("NVIJUI_Dialog_ColorControlOption",
                platform::Value::dictionary({ { "", platform::Value::array({ "Colour Settings", "" }) } }));
        data.get("Captions")
            .set("NVIJUI_Alert_OverConfigurationRange",
                platform::Value::dictionary({ { "", platform::Value::array({ "A value is out of range.", "" }) } }));
        data.get("Captions")
            .set("NVIJUI_Alert_ChangeConfiguration",
                platform::Value::dictionary(
                    { { "", platform::Value::array({ "Enter a value within the range.", "" }) } }));
        data.get("Captions")
            .set("NVIJUI_OkButton", platform::Value::dictionary({ { "", platform::Value::array({ "OK", "" }) } }));
        open(std::move(data));
        // A failed ASSERT leaves this helper but not the test that called it, which is why several
        // tests check opener() or dialog() for null themselves.
        ASSERT_NE(pane, nullptr);
        pane->onWillShow();
        for (const auto& [code, value] : settings)
            ASSERT_EQ(system->get()->getPDEDataManager()->setDataByDataID(
                          UDRXV2DataTranslation::getDataIDFromString(code), value),
                0);
        pane->updateControlsData(1);
    }
    CDRXV2ColorControlOptionDialogOpenButton* opener()
    {
        // The lookup's answer can be ignored: found stays null when the pane has no control 203,
        // and the dynamic_cast gives null both for that and for a wrapper of another class.
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(203, found);
        return dynamic_cast<CDRXV2ColorControlOptionDialogOpenButton*>(found.get());
    }
    CDRXV2PDEDialogView* dialog() { return opener() ? opener()->getDialogView() : nullptr; }
    // Needs a dialog, so a test checks dialog() for null first. The local reference ends on
    // return; the raw pointer stays good only as long as the container keeps the control.
    CDRXV2Control* dialogControl(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        dialog()->getPDEDialogViewController()->getControlContainer()->findControl(paneID, found);
        return found.get();
    }
    platform::ui::Window& dialogWindow() { return *opener()->getDialogWindow(); }
    // Opens the dialog and runs `inside` within its modal run; a run still going afterwards is ended, and
    // the answer tells whether that was needed.
    bool runDialog(std::function<void()> inside)
    {
        // The posted blocks share these flags by shared_ptr. When the close button ends the
        // dialog, performClick returns, running turns false and the second block leaves at once,
        // giving false. When the button refuses, the second block still runs inside the modal run,
        // notes true and stops it.
        auto stillOpen = std::make_shared<bool>(false);
        auto running = std::make_shared<bool>(true);
        // Posted before the click, because performClick does not return until the modal run is
        // over. The second block is posted once inside() has returned, also when a failed ASSERT
        // in it returned early, so a failing check does not leave the run waiting for ever.
        platform::RunLoop::main().post([inside, stillOpen, running] {
            inside();
            platform::RunLoop::main().post([stillOpen, running] {
                if (!*running)
                    return;
                *stillOpen = true;
                platform::ui::Application::shared().stopModal();
            });
        });
        EXPECT_TRUE(pane->findView<platform::ui::Button>("open")->performClick());
        *running = false;
        // Runs the second block if the dialog ended before its turn; by then running is false, so
        // it does not call stopModal outside a run.
        platform::RunLoop::main().runUntilIdle();
        return *stillOpen;
    }

    std::vector<std::string> alerts;
    std::vector<std::string> buttons;
};

} // namespace

TEST_F(ColourOptionDialog, TheOpeningButtonFollowsTheInkAndColourModes)
{
    // The ink mode 5 row sets the driver's attribute to True, so that the ink alone can account
    // for the disabled button. The last two rows differ in nothing but that attribute.
    const struct {
        const char* name;
        std::int64_t ink, matching;
        const char* nca;
        bool enabled;
    } cases[] = {
        { "colour controls", 1, 0, "False", true },
        { "ink mode 5, whatever the colour mode", 5, 0, "True", false },
        { "no colour adjustment, the driver not allowing colour controls there", 1, 3, "False", false },
        { "no colour adjustment, the driver allowing them", 1, 3, "True", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = classicModelData();
        data.get("MachineAttributes").set("NVIJColorControlEnableOnNCA", c.nca);
        openWith({ { "Ink_", c.ink }, { "CMat", c.matching } }, data);
        ASSERT_NE(opener(), nullptr);
        EXPECT_EQ(pane->findView<platform::ui::Button>("open")->isEnabled(), c.enabled);
    }
}

TEST_F(ColourOptionDialog, TheDialogHasItsWrappersTitleAndHeights)
{
    auto data = classicModelData();
    // The driver offers this option with two values here, so the hidden check box further down is
    // not hidden for want of an option.
    data.get("Options").get("0").append("NVIJ_HdofClSp");
    data.get("Ranges").set("NVIJ_HdofClSp", platform::Value::array({ "0", "1" }));
    data.get("Defaults").set("NVIJ_HdofClSp", "0");
    openWith({ { "Ink_", 1 }, { "CMat", 0 }, { "ECAv", 0 } }, data);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->priorityID(), 3u);
    EXPECT_EQ(dialog()->dialogTitle(), "Colour Settings");
    // The layout gives the two previews and the tab view no tag, so their pane IDs 219, 220 and
    // 101 come from the code under test and not from the layout.
    const struct {
        std::int32_t paneID;
        const char* className;
    } cases[] = { { 200, "CDRXV2EditingEditTextField" }, { 201, "CDRXV2Slider" }, { 209, "CDRXV2EditingEditTextField" },
        { 219, "CDRXV2QRVColorPreview" }, { 220, "CDRXV2QRVColorOriginalPreview" },
        { 101, "CDRXV2AdvancedColorControlTabView" }, { 1000, "CDRXV2ColorControlOptionDialogCloseButton" },
        { 1001, "CDRXV2DialogCancelButton" }, { 9999, "CDRXV2ColorControlOptionDialogHelpButton" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paneID);
        auto* control = dialogControl(c.paneID);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->getControlClassName(), c.className);
    }
    ASSERT_EQ(dialog()->updateControlsData(0), 0);
    EXPECT_TRUE(dialog()->findView("hideColourSpace")->isHidden()) << "never shown on current systems";
    auto* controller = dialog()->getPDEDialogViewController();
    // The dialog is 300 high and its advanced tab view 100, which leaves 200 when folded.
    EXPECT_EQ(controller->frame().height, 200) << "folded: without the advanced controls";
    // No refresh follows this write: the new height has to come from the change of the setting
    // itself.
    ASSERT_EQ(system->get()->getPDEDataManager()->setDataByDataID(drxDataID("ECAv"), 1), 0);
    EXPECT_EQ(controller->frame().height, 300);
    // Folded again first, so that the 300 expected next comes from the ink mode and not from ECAv.
    ASSERT_EQ(system->get()->getPDEDataManager()->setDataByDataID(drxDataID("ECAv"), 0), 0);
    ASSERT_EQ(system->get()->getPDEDataManager()->setDataByDataID(drxDataID("Ink_"), 3), 0);
    EXPECT_EQ(controller->frame().height, 300) << "the ZELO mode opens it expanded";
}

TEST_F(ColourOptionDialog, CloseOverALimitPutsTheStoredValuesBackShowsTheAlertAndStaysOpen)
{
    // Brit starts at 10 so that the 50 expected at the end can be told from a value that was never
    // changed: typing 80 has to store the limit, 50, and not fall back to 10.
    openWith({ { "Ink_", 1 }, { "CMat", 0 }, { "Brit", 10 } });
    ASSERT_NE(dialog(), nullptr);
    const bool stayedOpen = runDialog([this] {
        ASSERT_TRUE(platform::ui::UserEvents::typeText(dialogWindow(), "brightnessText", "80"));
        // Ending the edit with Return comes before the click, so the typed text has been handed
        // over by the time the close button looks at the fields.
        ASSERT_TRUE(
            platform::ui::UserEvents::endEditing(dialogWindow(), "brightnessText", platform::ui::TextMovement::Return));
        ASSERT_TRUE(platform::ui::UserEvents::click(dialogWindow(), "close"));
    });
    EXPECT_TRUE(stayedOpen) << "the close button did not end the dialog";
    EXPECT_EQ(alerts, (std::vector<std::string> { "A value is out of range. / Enter a value within the range." }));
    EXPECT_EQ(buttons, (std::vector<std::string> { "OK" }));
    // The dialog's view is still there after the modal run was stopped, so the field can be read
    // now.
    EXPECT_EQ(dialog()->findView<platform::ui::TextField>("brightnessText")->stringValue(), "50")
        << "the field shows the stored, clamped value again";
    EXPECT_EQ(setting("Brit"), 50);
}

TEST_F(ColourOptionDialog, CloseWithinTheLimitsEndsTheDialog)
{
    openWith({ { "Ink_", 1 }, { "CMat", 0 } });
    const bool stayedOpen = runDialog([this] {
        // 20 lies within the slider's range of -50 to 50, so the same steps as in the test before
        // lead to a closed dialog and no alert.
        ASSERT_TRUE(platform::ui::UserEvents::typeText(dialogWindow(), "brightnessText", "20"));
        ASSERT_TRUE(
            platform::ui::UserEvents::endEditing(dialogWindow(), "brightnessText", platform::ui::TextMovement::Return));
        ASSERT_TRUE(platform::ui::UserEvents::click(dialogWindow(), "close"));
    });
    EXPECT_FALSE(stayedOpen);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(setting("Brit"), 20);
}

TEST_F(ColourOptionDialog, TheUnadjustedPreviewIgnoresTheAdjustments)
{
    // ECAv 1 unfolds the advanced tab, which holds the cyan slider moved below.
    openWith({ { "Ink_", 1 }, { "CMat", 0 }, { "ECAv", 1 }, { "Gamm", 2 } });
    // Every pixel the preview's view draws, row by row.
    const auto picture = [this](std::int32_t paneID) {
        auto* view = dialogControl(paneID)->getNibControl();
        auto rep = view->bitmapImageRepForCachingDisplay();
        view->cacheDisplay(rep);
        std::vector<platform::ui::Color> pixels;
        // 48 rows of 68 pixels, 3264 in all, match the frames of both previews in the layout; a
        // change of those frames needs the same change here.
        for (std::uint32_t y = 0; y < 48; ++y)
            for (std::uint32_t x = 0; x < 68; ++x)
                pixels.push_back(rep->colorAt(x, y));
        return pixels;
    };
    std::vector<platform::ui::Color> adjustedBefore, originalBefore, adjustedAfter, originalAfter;
    // The answer is dropped on purpose: nothing in the block closes the dialog, so runDialog ends
    // it. Capturing by reference is sound because the block has run before runDialog returns.
    runDialog([&] {
        ASSERT_NE(dynamic_cast<CDRXV2QRVColorPreview*>(dialogControl(219)), nullptr);
        ASSERT_NE(dynamic_cast<CDRXV2QRVColorOriginalPreview*>(dialogControl(220)), nullptr);
        adjustedBefore = picture(219);
        originalBefore = picture(220);
        // -20 is inside the slider's range of -25 to 25, so the setting read afterwards is the
        // same number.
        ASSERT_TRUE(platform::ui::UserEvents::slide(dialogWindow(), "cyan", -20));
        adjustedAfter = picture(219);
        originalAfter = picture(220);
    });
    EXPECT_EQ(setting("Cyan"), -20);
    EXPECT_EQ(adjustedBefore, originalBefore) << "both start from the unadjusted picture";
    EXPECT_NE(adjustedAfter, adjustedBefore) << "the cyan shift changes the colour preview";
    EXPECT_EQ(originalAfter, originalBefore) << "but not the unadjusted one";
}
