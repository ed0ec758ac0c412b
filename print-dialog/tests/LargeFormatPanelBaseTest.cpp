// The large-format panes' base: types and kinds by identifier, the summary loop, the first-show status
// request, the reason a finished poll leaves for the status controls, a poll result kept while the pane
// is hidden or behind another modal window, the "OSOr" timer while shown, and the dialogs set up in
// priority order with the layout's float window.
#include "LargeFormatPaneTestSupport.h"
#include "PaneTestClasses.h"

#include <platform/core/RunLoop.h>
#include <platform/ui/Window.h>

#include <gtest/gtest.h>

using namespace calderin_test;

namespace {

// The tests open a pane from its layout on the virtual clock, show or hide its panel, and advance
// the clock so that the panel's timers run. Status results are scripted on the model that opening
// the pane creates, so a script is set after opening and before showing. The cycle tests swap in a
// controller that writes each status update to the shared paneLog, then compare the log with the
// model's request and poll counts. Because that log outlives a single pane, it is cleared around
// each opening.
class LargeFormatPanelBase : public LargeFormatPaneTest { };

// An identifier with PS in it maps to the same type as the one without, so three types and three
// kind words cover the six identifiers.
TEST_F(LargeFormatPanelBase, EachIdentifierHasItsTypeAndKindWord)
{
    const struct {
        const char* identifier;
        std::uint32_t type;
        const char* kind;
    } cases[] = {
        { "NVIJ_Pane_LFPV2_PrintSetting", 20, "LNwPrStg" },
        { "NVIJ_Pane_LFPV2_PS_PrintSetting", 20, "LNwPrStg" },
        { "NVIJ_Pane_LFPV2_PageLayoutOption", 21, "LNwPLyOp" },
        { "NVIJ_Pane_LFPV2_PS_PageLayoutOption", 21, "LNwPLyOp" },
        { "NVIJ_Pane_LFPV2_ExtensionSetting", 22, "LNwExStg" },
        { "NVIJ_Pane_LFPV2_PS_ExtensionSetting", 22, "LNwExStg" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.identifier);
        EXPECT_EQ(CDRXV2LFPV2_PDEPanelObject::largeFormatPaneType(entry.identifier), entry.type);
        EXPECT_EQ(CDRXV2LFPV2_PDEPanelObject::largeFormatKindWord(entry.type), entry.kind);
    }
    // Differs from a known identifier only in the case of one letter; type 0 is the answer for an
    // identifier that is not known.
    EXPECT_EQ(CDRXV2LFPV2_PDEPanelObject::largeFormatPaneType("NVIJ_Pane_LFPV2_printSetting"), 0u) << "exact only";
    // A type outside the large-format ones has no kind word, which is reported as an empty
    // optional and not as an empty string.
    EXPECT_EQ(CDRXV2LFPV2_PDEPanelObject::largeFormatKindWord(10), std::nullopt);
}

TEST_F(LargeFormatPanelBase, ThePrintSettingPaneIsMadeFromItsLayout)
{
    openLargeFormatPane();
    ASSERT_NE(panel(), nullptr);
    EXPECT_NE(dynamic_cast<CDRXV2LFPV2_PrintSettingPanelObject*>(panel()), nullptr);
    EXPECT_EQ(panel()->getMachinePluginType(), 20u);
    ASSERT_NE(controller(), nullptr);
    EXPECT_EQ(controller()->getLFPV2PrintSettingPanelObject(), panel());
    // status() is the scripted model constructed last, so equality here proves that the controller
    // took the model from the installed factory.
    EXPECT_EQ(controller()->getPrinterStatusDataManager(), status());
    // The last part is the kind word of type 20, the same LNwPrStg that the identifier table
    // expects.
    EXPECT_EQ(panel()->panelKind(), "com.norvo.print.Calderin.test.LX3600.LNwPrStg");
}

// The large-format print-setting pane with a controller that notes each status result it is given,
// with the reason the panel left for the status controls.
class RecordingLargeFormatController : public CDRXV2LFPV2_PrintSettingPDEViewController {
public:
    // Logs before calling the base class, so the line holds the reason as it stood when the update
    // arrived, whatever the base does afterwards.
    OSStatus updateWithPrinterStatusReply() override
    {
        paneLog().push_back("status shown reason " + std::to_string(getPDEPanelObject()->getPrinterStatusReplyUpdateControlReason()));
        return CDRXV2LFPV2_PrintSettingPDEViewController::updateWithPrinterStatusReply();
    }
};
using RecordingLargeFormatView = CountingPaneView<CDRXV2LFPV2_PrintSettingView, RecordingLargeFormatController>;

// A dialog view whose controller notes the float window it is given.
class FloatNotingDialogController : public CDRXV2PDEDialogViewController {
public:
    // Only notes the window and does not call the base class; a null window is logged as "none",
    // so a missing float window would show up in the expected steps.
    OSStatus setFloatWindowController(const std::shared_ptr<platform::ui::Window>& window) override
    {
        paneLog().push_back(getPDEView()->identifier() + " float " + (window ? window->identifier() : "none"));
        return kDRXNoErr;
    }
};
class FloatNotingDialogView : public TestDialogView {
public:
    // Supplies the noting controller in place of the one TestDialogView would create.
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<FloatNotingDialogController>();
        return kDRXNoErr;
    }
};

// Registers the classes that the altered layouts name. It must run before such a layout is opened.
bool registerRecordingClasses()
{
    // The registry is shared by all tests in the process; the static initializer runs the
    // registration once, however many fixtures call it.
    static const bool registered = [] {
    registerPaneTestClasses();
    auto& registry = platform::ui::ClassRegistry::shared();
    registry.add<RecordingLargeFormatView>("RecordingLargeFormatView", "CDRXV2LFPV2_PrintSettingView");
    // The property carries a layout's priority attribute to setPriority, which the dialog order
    // test relies on.
    registry.add<FloatNotingDialogView>("FloatNotingDialogView", "TestDialogView")
        .property("priority", &TestDialogView::setPriority);
    return true;
}();
    return registered;
}

// Fixture for the request, poll and show sequence. Tests reopen the pane inside loops, and each
// opening starts with an empty log.
class LargeFormatStatusCycle : public LargeFormatPaneTest {
protected:
    void SetUp() override
    {
        LargeFormatPaneTest::SetUp();
        ASSERT_TRUE(registerRecordingClasses());
        paneLog().clear();
    }
    // The print-setting pane with the recording controller over the model.
    void openRecording(platform::Value data = largeFormatModelData())
    {
        // Without the alert dialog, which a reply's warnings would run modally.
        openLargeFormatPane(printSettingPane, printSettingLayout, std::move(data),
            withRootClass(withoutView(pluginLayout(printSettingLayout), "CDRXV2PrinterStatusAlertDialogView"),
                "CDRXV2LFPV2_PrintSettingView", "RecordingLargeFormatView"));
        // Tests go on to script the model through this pointer, so opening without one has to stop
        // here.
        ASSERT_NE(status(), nullptr);
        // Drops what opening the pane logged, so that shown() reports only what the test itself
        // causes.
        paneLog().clear();
    }
    // Picks the controller's lines out of a log that other test classes write to as well.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> lines;
        for (const auto& line : paneLog())
            if (line.starts_with("status shown"))
                lines.push_back(line);
        return lines;
    }
};

TEST_F(LargeFormatStatusCycle, TheFirstShowingAsksOnceAndAFinishedPollLeavesItsReason)
{
    // Only a received reply leaves reason 2; the three other endings finish the update with reason
    // 0.
    const struct {
        std::int32_t result;
        std::int32_t reason;
    } cases[] = {
        { kDRXStatusReplyReceived, 2 },
        { kDRXStatusReplyQueueStopped, 0 },
        { kDRXStatusReplyTimedOut, 0 },
        { kDRXStatusReplyOffline, 0 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.result);
        openRecording();
        // The first poll answers "nothing yet" and the second ends the update. Three ticks are
        // enough to take both and show the outcome, and a poll count of 2 proves that no poll
        // follows the final one.
        status()->polls = { kDRXStatusReplyNone, entry.result };
        // Seeds a value other than 0, so that the 0 read after showing proves a reset and not just
        // an untouched default.
        panel()->setPrinterStatusReplyUpdateControlReason(3);
        showPanel();
        EXPECT_EQ(panel()->getPrinterStatusReplyUpdateControlReason(), 0) << "an update starts with reason 0";
        EXPECT_TRUE(panel()->isUpdatingPrinterStatus());
        for (int i = 0; i < 3; ++i)
            tick();
        EXPECT_EQ(status()->requestCount, 1);
        EXPECT_EQ(status()->pollCount, 2);
        EXPECT_FALSE(panel()->isUpdatingPrinterStatus());
        EXPECT_EQ(shown(), std::vector<std::string> { "status shown reason " + std::to_string(entry.reason) });

        // Shows the same pane again over the same model, so any second request would raise the
        // existing count from 1 to 2.
        hidePanel();
        showPanel();
        for (int i = 0; i < 3; ++i)
            tick();
        EXPECT_EQ(status()->requestCount, 1) << "a second showing does not ask again";
        EXPECT_EQ(shown().size(), 1u);
    }
}

TEST_F(LargeFormatStatusCycle, WhatTheModelHoldsAlreadyIsShownWithoutAsking)
{
    // Either one is enough alone: replies with no error condition, or an error condition with no
    // replies.
    const struct {
        bool replies;
        std::int32_t condition;
    } cases[] = { { true, kDRXStatusReplyNone }, { false, kDRXStatusReplyTimedOut } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.condition);
        openRecording();
        status()->replies = entry.replies;
        status()->condition = entry.condition;
        showPanel();
        tick();
        EXPECT_EQ(status()->requestCount, 0);
        EXPECT_FALSE(panel()->isUpdatingPrinterStatus());
        EXPECT_EQ(shown(), std::vector<std::string> { "status shown reason 0" });
    }
}

TEST_F(LargeFormatStatusCycle, TheDriversSwitchesKeepTheFirstShowingFromAsking)
{
    // Each switch has its own blocking value: "1" for NVIJ_DoneOpnr, but "0" for the other two.
    for (const auto& [key, choice] : std::initializer_list<std::pair<const char*, const char*>> {
             { "NVIJ_DoneOpnr", "1" }, { "NVIJ_PrStAppl", "0" }, { "NVIJ_Bidi_Com", "0" } }) {
        SCOPED_TRACE(key);
        // A fresh copy for each pass, so that one switch acts alone and none carries over from the
        // pass before.
        auto data = largeFormatModelData();
        data.get("Defaults").set(key, choice);
        openRecording(std::move(data));
        showPanel();
        tick();
        EXPECT_EQ(status()->requestCount, 0);
        // The update is skipped altogether: the controller is not even told to show a status.
        EXPECT_TRUE(shown().empty());
    }
}

// The fault: a poll that ends while the pane is hidden, or while another window is modal, used
// to be polled again at every tick; its result is kept and shown once the pane can show it.
TEST_F(LargeFormatStatusCycle, AResultThatCannotBeShownYetIsKeptNotPolledAgain)
{
    openRecording();
    // A single result is queued, so polling again would raise the count to 2 and go on to the
    // scripted printer's queue.
    status()->polls = { kDRXStatusReplyReceived };
    showPanel();
    tick();
    hidePanel();
    tick();
    ASSERT_EQ(status()->pollCount, 1);
    EXPECT_TRUE(panel()->isUpdatingPrinterStatus());
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(status()->pollCount, 1) << "the result is kept while hidden";
    EXPECT_TRUE(shown().empty());

    showPanel();
    auto other = std::make_shared<platform::ui::Window>();
    bool updatingInModal = false;
    // runModalForWindow blocks until stopModal, so the ticks are posted beforehand and run inside
    // the modal loop. The updating state is captured there too, while the other window is still
    // modal.
    platform::RunLoop::main().post([&] {
        tick();
        tick();
        updatingInModal = panel()->isUpdatingPrinterStatus();
        platform::ui::Application::shared().stopModal();
    });
    platform::ui::Application::shared().runModalForWindow(other);
    EXPECT_TRUE(updatingInModal) << "not shown behind another modal window";
    EXPECT_EQ(status()->pollCount, 1) << "nor polled again there";

    // The pane is shown and nothing is modal any more, so one tick delivers the kept result
    // without a new poll.
    tick();
    EXPECT_FALSE(panel()->isUpdatingPrinterStatus());
    EXPECT_EQ(status()->pollCount, 1);
    EXPECT_EQ(shown(), std::vector<std::string> { "status shown reason 2" }) << "the kept reply's reason";
}

TEST_F(LargeFormatStatusCycle, ConfirmingThePrintOrClosingTheWindowEndsTheUpdate)
{
    for (bool print : { true, false }) {
        SCOPED_TRACE(print);
        openRecording();
        showPanel();
        tick();
        ASSERT_TRUE(panel()->isUpdatingPrinterStatus());
        ASSERT_TRUE(panel()->isValidOSControlTimer());
        // Both ways end the status update but differ for the orientation timer: a confirmed print
        // leaves it running, while closing the window stops it.
        if (print) {
            EXPECT_TRUE(system->panel(0)->shouldPrint());
            EXPECT_TRUE(panel()->isValidOSControlTimer()) << "the pane is still shown";
        } else {
            system->panel(0)->printWindowWillClose(false);
            EXPECT_FALSE(panel()->isValidOSControlTimer());
        }
        EXPECT_FALSE(panel()->isUpdatingPrinterStatus());
    }
}

TEST_F(LargeFormatStatusCycle, ARefusedPrintKeepsTheUpdateGoing)
{
    openRecording();
    showPanel();
    tick();
    ASSERT_TRUE(panel()->isUpdatingPrinterStatus());
    // Makes the named call fail while this object is in scope, so it has to exist before
    // shouldPrint() runs. The update ends only with a print that is accepted.
    ScopedFailingCalls failing({ "CUPSOptionManager.onWillPrint" });
    EXPECT_FALSE(system->panel(0)->shouldPrint());
    EXPECT_TRUE(panel()->isUpdatingPrinterStatus());
}

TEST_F(LargeFormatPanelBase, TheSheetOrientationFollowsThePageWhileThePaneIsShown)
{
    openLargeFormatPane();
    auto* settings = system->get()->getPDEDataManager();
    // Building the pane does not start the timer; showing the panel does.
    EXPECT_FALSE(panel()->isValidOSControlTimer());
    showPanel();
    EXPECT_TRUE(panel()->isValidOSControlTimer());
    // The rows fit one rule: orientations 2 and 4 give 1 and the others 0, and unequal rows and
    // columns flip the result. So 4 with 2x2 stays 1, 4 with 1x2 becomes 0, and 3 with 1x2 becomes
    // 1.
    const struct {
        std::uint16_t orientation;
        std::int32_t rows;
        std::int32_t columns;
        std::int64_t sheetOrientation;
    } cases[] = {
        { 2, 1, 1, 1 }, // landscape, no pages per sheet
        { 1, 2, 1, 1 },
        { 1, 2, 2, 0 },
        { 3, 1, 2, 1 },
        { 4, 2, 2, 1 },
        { 4, 1, 2, 0 },
        { 1, 1, 1, 0 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(::testing::Message() << entry.orientation << " " << entry.rows << "x" << entry.columns);
        setPageLayout(*settings, entry.orientation, entry.rows, entry.columns);
        // A tenth of a second of virtual time is enough for the timer to write the setting, with
        // no direct call to the panel.
        printer.clock->advance(std::chrono::milliseconds(100));
        EXPECT_EQ(setting("OSOr"), entry.sheetOrientation);
    }

    hidePanel();
    EXPECT_FALSE(panel()->isValidOSControlTimer());
    // The last row left the setting at 0, and this layout would give 1 as in the first row, so a 0
    // afterwards proves that the timer no longer writes.
    setPageLayout(*settings, 2, 1, 1);
    printer.clock->advance(std::chrono::milliseconds(300));
    EXPECT_EQ(setting("OSOr"), 0) << "a hidden pane keeps nothing in step";
}

TEST_F(LargeFormatPanelBase, ThePanelKindIsBuiltOnce)
{
    openLargeFormatPane();
    const auto kind = panel()->panelKind();
    // Without this check, two empty optionals would compare equal below and the test would pass
    // with no kind at all.
    ASSERT_TRUE(kind.has_value());
    // Changes the model name after the first call; a kind built afresh could pick it up, a kept
    // one cannot.
    modelDataOf(system->get()->getPDEDataManager()).get("MachineAttributes").set("ModelName", "LX4400");
    EXPECT_EQ(panel()->panelKind(), kind);
}

TEST_F(LargeFormatPanelBase, TheSummaryIsBuiltFromTheOptionListThroughThePanesHook)
{
    openLargeFormatPane();
    auto options = modelDataOf(system->get()->getPDEDataManager()).get("Options");

    // This option adds no entry of its own, so the summary holds just the display order, and that
    // is an empty array.
    options.set("4", platform::Value::array({ "NVIJUI_Vers" }));
    auto summary = panel()->summaryInfo();
    ASSERT_TRUE(summary.isDictionary());
    EXPECT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary.get("Summary Display Order"), platform::Value::array());

    options.set("4", platform::Value::array());
    EXPECT_TRUE(panel()->summaryInfo().isNull()) << "an empty option list has no summary";

    // The unknown option stands between two others, so a null result shows that the whole summary
    // is given up, not just that entry.
    options.set("4", platform::Value::array({ "NVIJ_Qual", "NVIJ_NoSuchOptionHere_", "NVIJ_Mode" }));
    EXPECT_TRUE(panel()->summaryInfo().isNull()) << "an option without a setting code ends the summary";
}

TEST_F(LargeFormatPanelBase, DialogsAreSetUpByPriorityEachWithTheFloatWindow)
{
    ASSERT_TRUE(registerRecordingClasses());
    // The layout lists "later" before "sooner", so the expected order can come only from the
    // priorities and not from the order in the layout.
    auto layout = replacedOnce(pluginLayout(printSettingLayout), "  <Window identifier=\"alertFloat\"",
        "  <FloatNotingDialogView identifier=\"later\" priority=\"2\" frame=\"0 0 100 100\"/>\n"
        "  <FloatNotingDialogView identifier=\"sooner\" priority=\"1\" frame=\"0 0 100 100\"/>\n"
        "  <Window identifier=\"alertFloat\"");
    // Cleared before opening, because the dialogs are set up while the pane opens and those lines
    // are the ones under test.
    paneLog().clear();
    openLargeFormatPane(printSettingPane, printSettingLayout, largeFormatModelData(), layout);
    std::vector<std::string> steps;
    for (const auto& line : paneLog())
        if (line.starts_with("initialize") || line.find(" float ") != std::string::npos)
            steps.push_back(line);
    // The order is interleaved: a dialog gets its float window before the next one is initialized.
    EXPECT_EQ(steps,
        (std::vector<std::string> {
            "initialize sooner", "sooner float alertFloat", "initialize later", "later float alertFloat" }));
}

} // namespace
