// Dialogs a pane opens modally: the opening button, the dialog's close and cancel buttons, the snapshot
// that Cancel writes back, and pane views that resize to the height their controller computes.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DialogCancelButton.h>
#include <calderin/CDRXV2DialogOpenButton.h>
#include <calderin/CDRXV2PaneResizingMessageTextField.h>

#include <platform/core/Opener.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Application.h>
#include <platform/ui/Button.h>
#include <platform/ui/TextField.h>
#include <testing/FreshShared.h>

using namespace calderin_test;

namespace {

// A control whose float window never closes.
class StuckFloatControl : public CDRXV2Control {
public:
    OSStatus closeFloatWindow() override { return kDRXParamErr; }
};

class DialogController : public CDRXV2PDEDialogViewController {
public:
    OSStatus getControlCreationDataByTagID(platform::ui::View*, std::int32_t tag, SNSControlCreationData& record) override
    {
        return creationDataFromTagTable(tag, record);
    }
};

class DuplexDialogView : public CDRXV2PDEDialogView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<DialogController>();
        return kDRXNoErr;
    }
};

// The pane hands its dialog to the button tagged 70 and wants to be 40 points higher while "Alrt" is
// not 0.
class OpenerController : public TagTableViewController {
public:
    OSStatus setDialogView(CDRXV2PDEDialogView* dialogView) override
    {
        return drxStatus([&] {
            platform::Ref<CDRXV2Control> found;
            DRX_REQUIRE(getControlContainer()->findControlWithKindOfClass(70, "CDRXV2DialogOpenButton", found),
                kDRXParamErr);
            auto view = std::static_pointer_cast<CDRXV2PDEDialogView>(dialogView->shared_from_this());
            DRX_CHECK(static_cast<CDRXV2DialogOpenButton*>(found.get())->setupDialogView(view));
        });
    }
    platform::ui::Rect frame() const override
    {
        auto rect = getPDEViewFrame();
        std::int64_t alert = 0;
        if (getPDEDataManager())
            getPDEDataManager()->getDataByDataID(drxDataID("Alrt"), alert);
        rect.height = alert != 0 ? 240 : 200;
        return rect;
    }
};

class OpenerPaneView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<OpenerController>();
        return kDRXNoErr;
    }
};

constexpr const char* openerLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <OpenerPaneView identifier="pane" frame="0 0 400 200">
    <Button identifier="open" tag="70" title="Options..." frame="10 10 100 24"/>
    <Button identifier="paneDuplex" tag="71" buttonType="checkBox" title="Duplex" frame="10 40 100 18"/>
    <TextField identifier="alert" tag="72" editable="false" stringValue="" frame="10 70 200 18"/>
    <Button identifier="help" tag="73" title="?" frame="360 10 24 24"/>
  </OpenerPaneView>
  <DuplexDialogView identifier="dialog" frame="0 0 300 120">
    <Button identifier="dialogDuplex" tag="80" buttonType="checkBox" title="Duplex" frame="10 80 100 18"/>
    <Button identifier="close" tag="81" title="OK" frame="200 10 80 24"/>
    <Button identifier="cancel" tag="82" title="Cancel" frame="110 10 80 24"/>
  </DuplexDialogView>
</layout>
)";

class DialogButtons : public ::testing::Test, public OpenPane {
protected:
    void SetUp() override
    {
        platform::testing::FreshShared<platform::ui::Application>::renew();
        registerPaneTestClasses();
        auto& registry = platform::ui::ClassRegistry::shared();
        registry.add<OpenerPaneView>("OpenerPaneView", "CDRXV2PDEView");
        registry.add<DuplexDialogView>("DuplexDialogView", "CDRXV2PDEDialogView");
        CDRXV2Control::registerControlClass(
            "StuckFloatControl", "CDRXV2Control", [] { return platform::makeRef<StuckFloatControl>(); });
        // The pane: the opening button, a check box of "Dupl" and a resizing message of "Alrt"; the dialog: a
        // check box of "Dupl", close and cancel.
        paneTagTable() = { { 70, { "CDRXV2DialogOpenButton", "" } }, { 71, { "CDRXV2CheckBox", "Dupl" } },
            { 72, { "CDRXV2PaneResizingMessageTextField", "Alrt" } }, { 73, { "CDRXV2HelpButton", "" } },
            { 80, { "CDRXV2CheckBox", "Dupl" } },
            { 81, { "CDRXV2DialogCloseButton", "" } }, { 82, { "CDRXV2DialogCancelButton", "" } } };
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", openerLayout } });
        writeBundle(sandbox.host(std::string(driverBasePath) + "/Help/Help_B/DriverHelp.bundle"),
            platform::Value::dictionary({ { "CFBundleIdentifier", "com.norvo.print.help" }, { "NVHelpCategory", "Other" } }),
            { { "en.lproj/Localizable.strings", "\"NVHelpBookName\" = \"Driver Help\";\n" } });
        auto data = standardModelData();
        data.set("Settings", driverChoices({ { "Dupl", 0 }, { "Alrt", 0 }, { "Ink_", 0 }, { "CMat", 0 } }));
        data.set("Ranges", driverRanges({ { "Dupl", { 0, 1 } }, { "Alrt", { 0, 1 } }, { "Ink_", { 0, 3 } },
                                          { "CMat", { 0, 1 } } }));
        data.set("Captions",
            platform::Value::dictionary({ { "NVIJ_Alrt",
                platform::Value::dictionary({ { "1", platform::Value::array({ "Check the paper", "" }) } }) } }));
        open(std::move(data));
        pane->onWillShow();
    }
    void TearDown() override { platform::RunLoop::main().runUntilIdle(); }

    CDRXV2DialogOpenButton* opener()
    {
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(70, found);
        return dynamic_cast<CDRXV2DialogOpenButton*>(found.get());
    }
    platform::ui::Button* paneButton(const char* identifier) { return pane->findView<platform::ui::Button>(identifier); }
    CDRXV2PDEDialogView* dialog() { return opener() ? opener()->getDialogView() : nullptr; }
    platform::ui::Button* dialogButton(const char* identifier)
    {
        return dialog() ? dialog()->findView<platform::ui::Button>(identifier) : nullptr;
    }
    // Opens the dialog; while it runs, ticks its check box (when asked) and clicks `closer`. Answers
    // whether the modal run went on after that click.
    bool runDialog(const char* closer, bool tick)
    {
        // Shared with the calls posted, which may run after this returns.
        auto ranOn = std::make_shared<bool>(false);
        auto running = std::make_shared<bool>(true);
        platform::RunLoop::main().post([this, closer, tick, ranOn, running] {
            if (tick)
                dialogButton("dialogDuplex")->performClick();
            dialogButton(closer)->performClick();
            // Reached within the run only when the click did not end it.
            platform::RunLoop::main().post([ranOn, running] {
                if (!*running)
                    return;
                *ranOn = true;
                platform::ui::Application::shared().stopModal();
            });
        });
        EXPECT_TRUE(paneButton("open")->performClick());
        *running = false;
        platform::RunLoop::main().runUntilIdle();
        return *ranOn;
    }
};

TEST_F(DialogButtons, CancelRestoresTheSettingsTheDialogOpenedWith)
{
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getParentPDEViewController(), pane->getPDEViewController());
    EXPECT_FALSE(runDialog("cancel", true));
    EXPECT_EQ(setting("Dupl"), 0);
    EXPECT_TRUE(dialog()->getPDEDialogViewController()->isCanceled());
    EXPECT_EQ(paneButton("paneDuplex")->integerValue(), 0) << "the pane shows the restored value";
    EXPECT_FALSE(opener()->getDialogWindow()->isVisible());
}

TEST_F(DialogButtons, CloseKeepsTheChangesAndTheWindowIsReused)
{
    EXPECT_FALSE(runDialog("cancel", false));
    auto* window = opener()->getDialogWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(runDialog("close", true));
    EXPECT_EQ(opener()->getDialogWindow(), window);
    EXPECT_EQ(setting("Dupl"), 1);
    EXPECT_FALSE(dialog()->getPDEDialogViewController()->isCanceled()) << "also after an earlier cancel";
    EXPECT_EQ(paneButton("paneDuplex")->integerValue(), 1);
}

TEST_F(DialogButtons, TheDialogOpensWithItsValuesAndTitle)
{
    dialog()->setDialogTitle("Duplex options");
    ASSERT_EQ(system->get()->getPDEDataManager()->setDataValues(platform::Value::dictionary({ { "NVIJ_Dupl", "1" } })), 0);
    bool shownTicked = false;
    platform::RunLoop::main().post([&] {
        shownTicked = dialogButton("dialogDuplex")->integerValue() == 1;
        platform::ui::Application::shared().stopModal();
    });
    paneButton("open")->performClick();
    EXPECT_TRUE(shownTicked) << "the dialog is refreshed before it shows";
    EXPECT_EQ(opener()->getDialogWindow()->title(), "Duplex options");
    EXPECT_EQ(opener()->getDialogWindow()->frame().width, 300);

    EXPECT_EQ(dialog()->setDialogTitleAtPPDOptionTitleKey("NVIJ_None"), 0);
    EXPECT_EQ(dialog()->dialogTitle(), "") << "a key without a title gives an empty one";
}

TEST_F(DialogButtons, AFloatWindowThatWillNotCloseDoesNotHoldTheDialogOpen)
{
    auto stuck = CDRXV2Control::createControl("StuckFloatControl");
    ASSERT_TRUE(stuck);
    dialog()->getPDEViewController()->getFloatControls().push_back(stuck);
    for (const char* closer : { "close", "cancel" }) {
        SCOPED_TRACE(closer);
        EXPECT_FALSE(runDialog(closer, true)) << "the button ends the modal run";
    }
    EXPECT_EQ(setting("Dupl"), 1) << "cancel restored the value the dialog opened with, all the same";
    EXPECT_TRUE(dialog()->getPDEDialogViewController()->isCanceled());
}

TEST_F(DialogButtons, TheHelpButtonOpensThePanesHelpPage)
{
    auto recorder = std::make_shared<platform::RecordingOpener>();
    platform::ScopedOpener opener(recorder);
    ASSERT_TRUE(paneButton("help")->performClick());
    EXPECT_EQ(
        recorder->opened(), (std::vector<std::string> { "help:anchor?bookID=Driver%20Help&anchor=PrintSetting" }));
}

TEST_F(DialogButtons, EachDialogsHelpButtonOpensTheHelpPageOfItsDialog)
{
    // The colour dialog's help follows the ink and the colour matching.
    const struct {
        const char* button;
        const char* ink;
        const char* matching;
        const char* anchor;
    } cases[] = {
        { "CDRXV2PurposeSettingDetailsDialogHelpButton", "0", "0", "PurposeSetting" },
        { "CDRXV2ColorControlOptionDialogHelpButton", "0", "0", "ColorManagement" },
        { "CDRXV2ColorControlOptionDialogHelpButton", "0", "1", "Glint" },
        { "CDRXV2ColorControlOptionDialogHelpButton", "3", "1", "ZELO" },
        { "CDRXV2ExpansionDialogHelpButton", "0", "0", "ExpandMargin" },
        { "CDRXV2HDDSettingDialogHelpButton", "0", "0", "HDDSetting" },
        { "CDRXV2PaperConfigurationDialogHelpButton", "0", "0", "PaperConfiguration" },
        { "CDRXV2OutputSizeDialogHelpButton", "0", "0", "PageLayoutSettings" },
    };
    auto* container = pane->getPDEViewController()->getControlContainer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor);
        ASSERT_EQ(system->get()->getPDEDataManager()->setDataValues(
                      platform::Value::dictionary({ { "NVIJ_Ink_", c.ink }, { "NVIJ_CMat", c.matching } })),
            0);
        auto button = CDRXV2Control::createControl(c.button);
        ASSERT_TRUE(button);
        auto view = std::static_pointer_cast<platform::ui::View>(paneButton("help")->shared_from_this());
        ASSERT_EQ(button->onInitialize(container, view, {}), 0);
        auto recorder = std::make_shared<platform::RecordingOpener>();
        platform::ScopedOpener opener(recorder);
        EXPECT_EQ(button->onClicked(nullptr), 0);
        EXPECT_EQ(recorder->opened(),
            (std::vector<std::string> { std::string("help:anchor?bookID=Driver%20Help&anchor=") + c.anchor }));
    }
}

TEST_F(DialogButtons, AResizingMessageGivesThePaneItsComputedHeightOnce)
{
    EXPECT_EQ(pane->getPDEViewFrame().height, 200);
    const auto resizes = system->callback().m_resizes;
    pane->updateControlsData(1);
    EXPECT_EQ(system->callback().m_resizes, resizes) << "equal heights: no resize";

    ASSERT_EQ(system->get()->getPDEDataManager()->setDataValues(platform::Value::dictionary({ { "NVIJ_Alrt", "1" } })), 0);
    pane->updateControlsData(1);
    pane->updateControlsData(1);
    EXPECT_EQ(pane->getPDEViewFrame().height, 240);
    EXPECT_EQ(pane->getPDEViewFrame().width, 400);
    EXPECT_EQ(pane->frame().height, 240);
    EXPECT_EQ(system->callback().m_resizes, resizes + 1);
    auto* alert = pane->findView<platform::ui::TextField>("alert");
    EXPECT_FALSE(alert->isHidden());
    EXPECT_EQ(alert->stringValue(), "Check the paper");
}

} // namespace
