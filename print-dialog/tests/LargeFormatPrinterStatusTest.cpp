// The large-format print-setting pane's printer-status controls over the large-format model with a
// scripted status model, on the virtual clock: the button, message, status icon and spinner by the
// update's state and reason, Stop's reason 3, a time-out's stop icon and text, the "SyMv" tab view where
// replies are not offered; and the alert dialog a roll 6 mm off opens: its rows, its height, Apply,
// Cancel and OK, and its value table.
#include "LargeFormatPaneTestSupport.h"

#include <calderin/CDRXV2FloatWindowController.h>
#include <calderin/CDRXV2PrinterStatusAlertDialogPDEViewController.h>
#include <calderin/CDRXV2PrinterStatusAlertDialogView.h>
#include <calderin/CDRXV2PrinterStatusTableView.h>
#include <calderin/CDRXV2PrinterStatusUpdateButton.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/Image.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/OutlineView.h>
#include <platform/ui/ProgressIndicator.h>
#include <platform/ui/TableView.h>
#include <platform/ui/ViewDescription.h>
#include <platform/ui/Window.h>

#include <gtest/gtest.h>

using namespace calderin_test;

namespace {

// The printer's roll, 603.6 mm wide (8555 dots at 360 dpi), on the roll path: 6 mm narrower than the
// settings' 24 inches.
const std::string rollOf6mmOff = status_test::field(0x06, "0300") + status_test::field(0x2C, "6b21");

// Drives the pane's status controls through scripted exchanges and through the alert dialog, which
// runs modally inside the test. A test opens the pane, arranges with whenTheDialogRuns what
// happens in the dialog, and then starts the cycle that opens it. What it wants to know about the
// running dialog it copies out from there.
class LargeFormatPrinterStatus : public LargeFormatPaneTest {
protected:
    // What the dialog runs posted is done with before the next test.
    void TearDown() override
    {
        // At 100 a step that is still waiting for its dialog gives up instead of posting itself
        // again, so the loop can run dry. This has to happen before the base class takes the pane
        // down, because the posted blocks use this fixture.
        m_attempts = 100;
        platform::RunLoop::main().runUntilIdle();
        LargeFormatPaneTest::TearDown();
    }

    // The shipped pane, its alert dialog among its views.
    static std::string paneLayout() { return pluginLayout("LFPV2_PrintSetting"); }
    // The shipped pane with the outline in place of the alert dialog's value table.
    static std::string paneLayoutWithOutline()
    {
        auto layout = paneLayout();
        const std::string table = "<TableView identifier=\"printerStatusValues\" tag=\"2\"";
        const auto begin = layout.find(table);
        // The search for the closing tag starts at the table's opening tag, so it meets this
        // table's end and not that of an earlier one. If the opening tag is missing, the end
        // counts as missing too, and the layout is returned unchanged with a failure recorded.
        const auto end = begin == std::string::npos ? begin : layout.find("</TableView>", begin);
        EXPECT_NE(end, std::string::npos);
        if (end == std::string::npos)
            return layout;
        // The closing tag is replaced before the opening one. The new opening tag is two
        // characters longer, so replacing it first would shift the end and make the found position
        // wrong.
        layout.replace(end, std::string("</TableView>").size(), "</OutlineView>");
        // The tag changes from 2 to 6 along with the element. tableCells() looks for control 2 and
        // is therefore of use only with the layout that has the table.
        layout.replace(begin, table.size(), "<OutlineView identifier=\"printerStatusValues\" tag=\"6\"");
        return layout;
    }
    void open(platform::Value data = largeFormatModelData(), std::string layout = paneLayout())
    {
        openLargeFormatPane(printSettingPane, printSettingLayout, std::move(data), std::move(layout));
        // The later helpers go through the status button without asking whether it is there, so
        // its absence is reported here. As in any helper, the assertion leaves only open() itself,
        // not the test that called it.
        ASSERT_NE(button(), nullptr);
    }

    CDRXV2PrinterStatusUpdateButton* button() const
    {
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(6, found);
        // Null both when no control has the ID 6 and when it is of another class, such as a plain
        // wrapper.
        return dynamic_cast<CDRXV2PrinterStatusUpdateButton*>(found.get());
    }
    CDRXV2Control* control(std::int32_t paneID) const
    {
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(paneID, found);
        return found.get();
    }
    template <class T> T* view(const char* identifier) const { return pane->findView<T>(identifier); }
    void setOption(const char* key, const char* value)
    {
        // Set through the data manager, as text, and not written into the model's data behind its
        // back.
        ASSERT_EQ(system->get()->getPDEDataManager()->setDataValues(platform::Value::dictionary({ { key, value } })), 0);
    }
    // The views follow a scripted condition or a changed reason only after an update, so a test
    // calls this between changing the state and looking at the pane.
    void refresh() { ASSERT_EQ(pane->updateControlsData(kDRXUpdateReasonShowAgain), 0); }
    std::string iconName() const
    {
        auto image = view<platform::ui::ImageView>("disconnectedIcon")->image();
        // No image reads as an empty name, so a test can compare names without first asking
        // whether an icon is set.
        return image ? image->name() : "";
    }
    std::optional<std::string> iconMessage() const
    {
        auto* floatWindow = control(1010)->getFloatWindowController();
        // Two situations give no value: the icon has no float window, or its window has no text.
        return floatWindow ? floatWindow->getFloatMessage() : std::nullopt;
    }

    CDRXV2PrinterStatusAlertDialogView* dialog() const
    {
        // The dialog is reached through the button that opens it, so a non-null result also shows
        // that the pane handed it over.
        return dynamic_cast<CDRXV2PrinterStatusAlertDialogView*>(button()->getDialogView());
    }
    CDRXV2PrinterStatusAlertDialogPDEViewController* dialogController() const
    {
        return dynamic_cast<CDRXV2PrinterStatusAlertDialogPDEViewController*>(dialog()->getPDEDialogViewController());
    }
    template <class T> T* dialogView(const char* identifier) const { return dialog()->findView<T>(identifier); }
    std::vector<std::string> alertRows() const
    {
        std::vector<std::string> rows;
        // The dialog has four places for alerts, numbered 0 to 3. A place counts as used when it
        // has a text or an icon, whatever its hidden flag says. The icon's name goes in front, as
        // in "caut The roll width cannot be applied."
        for (int i = 0; i < 4; ++i) {
            auto index = std::to_string(i);
            auto message = dialogView<platform::ui::TextField>(("printerStatusAlertMessage" + index).c_str())->stringValue();
            auto icon = dialogView<platform::ui::ImageView>(("printerStatusAlertIcon" + index).c_str())->image();
            if (!message.empty() || icon)
                rows.push_back((icon ? icon->name() + " " : "") + message);
        }
        return rows;
    }
    // Looks at the view's own flag only, not at the views around it.
    bool shown(const char* identifier) const { return !dialogView<platform::ui::View>(identifier)->isHidden(); }
    // The value table's cells as the table asks for them, a row each: "title | printer | driver |
    // applicable", a cell of no value reading "null".
    std::vector<std::string> tableCells() const
    {
        // Asks the table control for its values directly, so neither a running dialog nor a drawn
        // table is needed. Without the control a failure is recorded and the list stays empty.
        platform::Ref<CDRXV2Control> found;
        dialog()->getPDEDialogViewController()->getControlContainer()->findControl(2, found);
        auto* table = dynamic_cast<CDRXV2PrinterStatusTableView*>(found.get());
        EXPECT_NE(table, nullptr);
        std::vector<std::string> rows;
        for (std::size_t row = 0; table && row < 3; ++row) {
            std::string line;
            for (const char* column : { "itemTitle", "printerSetting", "driverSetting", "applicableSetting" }) {
                // "null" stands for a cell that has no value at all, which is different from the
                // "--" the table gives for a value that cannot be had.
                const auto cell = table->tableViewObjectValue(column, row);
                line += (line.empty() ? "" : " | ") + (cell.isNull() ? std::string("null") : cell.toString());
            }
            rows.push_back(line);
        }
        return rows;
    }

    // Runs the dialog the status reply opens: `inside` sees it while it runs, then `closer` is clicked.
    void whenTheDialogRuns(const char* closer, std::function<void()> inside = {})
    {
        // To be called before the action that opens the dialog, since that action does not return
        // until the dialog is closed. Everything here is only posted to the main loop and is
        // carried out by the modal run.
        m_attempts = 0;
        // Kept in a member because the step may have to post itself again while it waits. It holds
        // its own copy of inside, so the caller's function object may be gone by then, but not the
        // variables that it refers to.
        m_step = [this, closer, inside = std::move(inside)] {
            if (!platform::ui::Application::shared().modalWindow()) {
                // The dialog opens later in the cycle: look again at the next turn of the loop.
                if (++m_attempts < 100)
                    platform::RunLoop::main().post([this] { m_step(); });
                // Still no dialog in this turn: nothing must be clicked, as the buttons exist even
                // when the dialog is not running.
                return;
            }
            if (inside)
                inside();
            // No closer named: the one that keeps the settings, Cancel or, when nothing can be applied, OK.
            const char* chosen = closer ? closer : shown("printerStatusCancel") ? "printerStatusCancel" : "printerStatusOK";
            // The button is looked up only after inside has run, so it is judged as inside left
            // it.
            auto* button = dialogView<platform::ui::Button>(chosen);
            // A closer that is not shown cannot end the run: the test fails, the run ends.
            if (button->isHidden() || !button->performClick()) {
                ADD_FAILURE() << chosen << " cannot be clicked";
                // Without this the modal run would wait for a click that cannot come, and the test
                // would hang instead of failing.
                platform::ui::Application::shared().stopModal();
                return;
            }
            // Reached within the run only when the click did not end it.
            platform::RunLoop::main().post([] {
                // No modal window by the next turn means the click did its work. Otherwise the
                // failure is recorded and the run is ended by force, again so that the test does
                // not hang.
                if (!platform::ui::Application::shared().modalWindow())
                    return;
                ADD_FAILURE() << "the click did not end the dialog";
                platform::ui::Application::shared().stopModal();
            });
        };
        platform::RunLoop::main().post([this] { m_step(); });
    }
    // The model asks the scripted printer and decodes its reply of the fields, past the script.
    void decode(const std::string& fields)
    {
        printer.clock->advance(std::chrono::seconds(1));
        // The class name in front of the call bypasses virtual overriding, so it is this class's
        // own sending that runs, whatever the test has scripted for the status model. The same
        // holds for fetching the reply below.
        ASSERT_EQ(status()->ScriptedPaperSettingStatus::sendReplyPritnerStatusMessage(), 0);
        // The reply is laid into the queue between asking and fetching. It is stamped with the
        // current time, after the clock was moved on by a second.
        printer.queue->reasons = status_test::replyEntries(
            CDRXV2PrinterStatusReply::formatDateStamp(platform::Date::now()), status_test::replyHex(fields));
        ASSERT_EQ(status()->ScriptedPaperSettingStatus::sendGetPritnerStatusMessage(), kDRXStatusReplyReceived);
    }
    // One status cycle whose reply carries the fields; the reply's dialog, if any, runs within it.
    void statusCycle(const std::string& fields, const std::function<void()>& whileAsking = {})
    {
        // The reply is decoded before the update starts, so the model already holds the fields
        // when the poll below reports that a reply has come.
        decode(fields);
        ASSERT_EQ(panel()->updatePrinterStatus(), 0);
        // Runs after the update has begun and before its result is in, the one moment at which a
        // changed setting counts as changed while asking.
        if (whileAsking)
            whileAsking();
        status()->polls = { kDRXStatusReplyReceived };
        // Bounded, so that a cycle that does not end fails at the last line and does not loop for
        // ever. The dialog, if one opens, runs inside one of these ticks or in the idle run after
        // them.
        for (int i = 0; i < 8 && panel()->isUpdatingPrinterStatus(); ++i)
            tick();
        platform::RunLoop::main().runUntilIdle();
        EXPECT_FALSE(panel()->isUpdatingPrinterStatus());
    }

    // The pending step of whenTheDialogRuns. The blocks in the main loop call it through the
    // fixture, which is why TearDown empties the loop first.
    std::function<void()> m_step;
    // Turns waited so far for the dialog; 100 means that the step no longer posts itself.
    int m_attempts = 0;
};

TEST_F(LargeFormatPrinterStatus, TheControlsFollowTheUpdateAndTheReason)
{
    open();
    showPanel();
    // The time-out appears three times on purpose: by itself it shows the stop icon, while a new
    // update runs the icon is gone, and with reason 3 it stays away even though the printer was
    // not reached. A message appears only with reason 2.
    const struct {
        const char* what;
        bool bidirectional;
        bool updating;
        std::int32_t reason;
        std::int32_t condition;
        const char* title;
        bool enabled;
        const char* message;
        const char* icon;
        bool spinning;
    } cases[] = {
        { "idle", true, false, 0, kDRXStatusReplyNone, "Get Status", true, "", "", false },
        { "updating", true, true, 0, kDRXStatusReplyNone, "Stop", true, "", "", true },
        { "retrieved", true, false, 2, kDRXStatusReplyReceived, "Get Status", true, "The printer's status was read.",
            "connect", false },
        { "failed", true, false, 0, kDRXStatusReplyTimedOut, "Get Status", true, "", "stop", false },
        { "failed, updating again", true, true, 0, kDRXStatusReplyTimedOut, "Stop", true, "", "", true },
        { "stopped", true, false, 3, kDRXStatusReplyTimedOut, "Get Status", true, "", "", false },
        { "no bidirectional link", false, false, 0, kDRXStatusReplyNone, "Get Status", false, "", "", false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        setOption("NVIJ_Bidi_Com", entry.bidirectional ? "1" : "0");
        if (entry.updating)
            ASSERT_EQ(panel()->updatePrinterStatus(), 0);
        else
            ASSERT_EQ(panel()->stopUpdatePrinterStatus(), 0);
        // Reason and condition are set after starting or stopping, because these may change them;
        // the refresh then sees exactly the values of the case.
        panel()->setPrinterStatusReplyUpdateControlReason(entry.reason);
        status()->condition = entry.condition;
        refresh();
        auto* update = view<platform::ui::Button>("statusUpdate");
        EXPECT_FALSE(update->isHidden());
        EXPECT_EQ(update->title(), entry.title);
        EXPECT_EQ(update->isEnabled(), entry.enabled);
        EXPECT_FALSE(view<platform::ui::TextField>("statusMessage")->isHidden());
        EXPECT_EQ(view<platform::ui::TextField>("statusMessage")->stringValue(), entry.message);
        // Only the beginning of the name is compared, for the length given in the case. Where no
        // icon is expected this compares two empty strings, and it is the hidden flag on the next
        // line that decides.
        EXPECT_EQ(iconName().substr(0, std::string(entry.icon).size()), entry.icon);
        EXPECT_EQ(view<platform::ui::ImageView>("disconnectedIcon")->isHidden(), std::string(entry.icon).empty());
        EXPECT_EQ(view<platform::ui::ProgressIndicator>("statusSpinner")->isAnimating(), entry.spinning);
        EXPECT_EQ(view<platform::ui::ProgressIndicator>("statusSpinner")->isHidden(), !entry.spinning);
    }
    // The table ends without a running update, but the stop is repeated so that nothing keeps
    // polling when the fixture is taken down.
    ASSERT_EQ(panel()->stopUpdatePrinterStatus(), 0);
}

TEST_F(LargeFormatPrinterStatus, StopGivesReasonThreeForItsRefreshAndThenZero)
{
    open();
    showPanel();
    // Starts from rest whatever showing the panel set going, so that the first click below starts
    // an update and does not stop one.
    ASSERT_EQ(panel()->stopUpdatePrinterStatus(), 0);
    status()->condition = kDRXStatusReplyTimedOut;
    refresh();
    // The alarm has to be there first; otherwise its absence after the clicks would prove nothing.
    ASSERT_EQ(iconName(), "stop");

    // The same button starts and stops. This click finds no update running and starts one, and the
    // next one, under the title "Stop", ends it.
    EXPECT_TRUE(view<platform::ui::Button>("statusUpdate")->performClick());
    EXPECT_TRUE(panel()->isUpdatingPrinterStatus());
    EXPECT_EQ(view<platform::ui::Button>("statusUpdate")->title(), "Stop");
    EXPECT_TRUE(view<platform::ui::ProgressIndicator>("statusSpinner")->isAnimating());
    EXPECT_TRUE(view<platform::ui::ImageView>("disconnectedIcon")->isHidden()) << "no alarm while it asks";

    // The refresh that the stop makes runs with reason 3: no icon, no message, though the printer was
    // unreachable before.
    EXPECT_TRUE(view<platform::ui::Button>("statusUpdate")->performClick());
    EXPECT_FALSE(panel()->isUpdatingPrinterStatus());
    EXPECT_TRUE(view<platform::ui::ImageView>("disconnectedIcon")->isHidden());
    // The condition is still the time-out set above, so the icon would be back if the reason
    // played no part in this refresh.
    EXPECT_EQ(iconName(), "");
    EXPECT_EQ(view<platform::ui::TextField>("statusMessage")->stringValue(), "");
    EXPECT_EQ(view<platform::ui::Button>("statusUpdate")->title(), "Get Status");
    EXPECT_EQ(panel()->getPrinterStatusReplyUpdateControlReason(), 0) << "the reason returns to 0";
}

TEST_F(LargeFormatPrinterStatus, ATimeOutShowsTheStopIconAndItsText)
{
    open();
    showPanel();
    ASSERT_EQ(panel()->updatePrinterStatus(), 0);
    // Two things are scripted: what the poll answers, which ends the update, and the condition the
    // model reports afterwards, which picks the icon and its text.
    status()->polls = { kDRXStatusReplyTimedOut };
    status()->condition = kDRXStatusReplyTimedOut;
    for (int i = 0; i < 4 && panel()->isUpdatingPrinterStatus(); ++i)
        tick();
    ASSERT_FALSE(panel()->isUpdatingPrinterStatus());
    EXPECT_EQ(panel()->getPrinterStatusReplyUpdateControlReason(), 0);
    EXPECT_FALSE(view<platform::ui::ImageView>("disconnectedIcon")->isHidden());
    EXPECT_EQ(iconName(), "stop");
    EXPECT_EQ(iconMessage(), std::optional<std::string>("The printer did not answer in time."));
    EXPECT_EQ(view<platform::ui::TextField>("statusMessage")->stringValue(), "");
    // The window is made when the dialog is shown, so a null window means that it did not open
    // during this cycle.
    EXPECT_EQ(button()->getDialogWindow(), nullptr) << "no alert for a printer that cannot be reached";

    // The float window's text by the condition of the failed exchange.
    const std::pair<std::int32_t, std::optional<std::string>> texts[] = {
        { kDRXStatusReplyQueueStopped, "The print queue is stopped." },
        { kDRXStatusReplyOffline, "The printer's status could not be read." },
    };
    for (const auto& [condition, text] : texts) {
        // No new exchange is needed for the text: it is worked out from the condition at the
        // refresh.
        status()->condition = condition;
        refresh();
        EXPECT_EQ(iconMessage(), text) << condition;
    }
}

TEST_F(LargeFormatPrinterStatus, WithoutRepliesTheControlsHideAndTheSyMvTabMovesByMinusItsOffset)
{
    auto data = largeFormatModelData();
    // This entry is what makes the model offer no replies, and the four status controls hide
    // because of it.
    data.set("PrinterPool", true);
    // Only the offset in the tab view's layout is changed, to 10 and -20, values that differ in
    // size and sign so that a mix-up of x and y or of the direction would show.
    open(data, replacedOnce(paneLayout(), "\"SyMv.0.0.0\"", "\"SyMv.0.10.-20\""));
    showPanel();
    refresh();
    for (const char* identifier : { "statusUpdate", "statusMessage", "disconnectedIcon", "statusSpinner" })
        EXPECT_TRUE(view<platform::ui::View>(identifier)->isHidden()) << identifier;
    auto* tabs = control(11);
    ASSERT_NE(tabs, nullptr);
    // The starting point is the frame the control was created with, because the view's present
    // frame has already been moved. The offset is subtracted: x becomes nib.x - 10, y becomes
    // nib.y - (-20), that is 20 more, and the size stays.
    const auto nib = tabs->getControlCreationDataInfo()->getFrameBounds();
    EXPECT_EQ(view<platform::ui::View>("statusArea")->frame(),
        (platform::ui::Rect { nib.x - 10, nib.y + 20, nib.width, nib.height }));
}

TEST_F(LargeFormatPrinterStatus, ARoll6mmOffOpensTheAlertWithTheMismatchRow120PointsLower)
{
    open();
    showPanel();
    ASSERT_NE(dialog(), nullptr) << "the pane hands the dialog to its status button";
    // Read before the dialog opens, as the height to measure the running dialog against.
    const auto nibHeight = dialogController()->dialogInitialFrame().height;
    ASSERT_EQ(setting("RoWd"), 1) << "24 inches";

    std::vector<std::string> rows;
    platform::ui::Rect frame;
    std::vector<std::string> table;
    // Each flag starts with the opposite of what is expected. If the dialog never ran, they would
    // keep these values and the checks would fail.
    bool applyShown = false, cancelShown = false, okShown = true;
    whenTheDialogRuns("printerStatusCancel", [&] {
        rows = alertRows();
        frame = dialog()->frame();
        applyShown = shown("printerStatusApply");
        cancelShown = shown("printerStatusCancel");
        okShown = shown("printerStatusOK");
        platform::ui::ViewDescription description;
        dialogView<platform::ui::TableView>("printerStatusValues")->describe(description);
        table = description.lines();
    });
    statusCycle(rollOf6mmOff);

    EXPECT_EQ(rows, (std::vector<std::string> { "caut The roll width differs from the printer's roll." }));
    EXPECT_EQ(dialogView<platform::ui::TextField>("printerStatusAlertInformative0")->stringValue(),
        "A narrower width can be applied.");
    // The dialog is laid out for four alerts of 40 points each. One is used, so the other three
    // are cut away: 3 x 40 = 120.
    EXPECT_EQ(frame.height, nibHeight - 120);
    EXPECT_TRUE(applyShown && cancelShown);
    EXPECT_FALSE(okShown);
    ASSERT_EQ(table.size(), 3u);
    // 8555 dots at 360 dpi are 23.76 inches or 603.6 mm, shown as 23.8 and 604. The settings ask
    // for 610 mm, which the roll cannot hold, so the applicable width is A1 with 594 mm.
    EXPECT_EQ(table[1], "row 1: \"Roll Width\" \"23.8 in / 604 mm\" \"24 in\\t(610 mm)\" \"A1\\t(594 mm)\"");
    EXPECT_EQ(setting("RoWd"), 1) << "Cancel keeps the settings";
    EXPECT_EQ(panel()->getPrinterStatusReplyUpdateControlReason(), 2);
    EXPECT_EQ(view<platform::ui::TextField>("statusMessage")->stringValue(), "The printer's status was read.");
    EXPECT_EQ(iconName().substr(0, 7), "connect");

    // The height cannot be changed by hand; the width within half and twice the first.
    auto* window = button()->getDialogWindow();
    ASSERT_NE(window, nullptr);
    // Minimum and maximum height both equal the present one, which leaves no room to drag. The
    // width may grow to twice the present one.
    EXPECT_EQ(window->minSize().height, window->frame().height);
    EXPECT_EQ(window->maxSize().height, window->frame().height);
    EXPECT_EQ(window->maxSize().width, 2 * window->frame().width);
    // Turned off by this first showing.
    EXPECT_FALSE(button()->isFirstDisplay());
}

TEST_F(LargeFormatPrinterStatus, ApplyWritesTheApplicableRollWidthAndCancelRestores)
{
    open();
    showPanel();
    whenTheDialogRuns("printerStatusApply");
    statusCycle(rollOf6mmOff);
    // The setting goes from 1, the 24 inches that do not fit, to 4, the width that the dialog
    // listed as applicable.
    EXPECT_EQ(setting("RoWd"), 4) << "the widest width the roll holds: A1";
    EXPECT_EQ(panel()->getPrinterStatusReplyUpdateControlReason(), 2);

    // Cancel writes back what the dialog found, the width changed in it included.
    set("RoWd", 1);
    // The setting is put back to 1 beforehand, so the roll mismatches again and the dialog opens a
    // second time. Inside, it is changed to 2, and the 1 read afterwards shows that Cancel
    // restored the state from before the dialog and did not just leave things alone.
    whenTheDialogRuns("printerStatusCancel", [&] { set("RoWd", 2); });
    statusCycle(rollOf6mmOff);
    EXPECT_EQ(setting("RoWd"), 1);
    EXPECT_TRUE(dialog()->getPDEDialogViewController()->isCanceled());
}

TEST_F(LargeFormatPrinterStatus, TheOutlineOpensPerRollAndNeedsTheMultiRollModelForItsCells)
{
    open(largeFormatModelData(), paneLayoutWithOutline());
    showPanel();
    std::vector<std::string> rows, opened;
    whenTheDialogRuns("printerStatusCancel", [&] {
        auto* outline = dialogView<platform::ui::OutlineView>("printerStatusValues");
        platform::ui::ViewDescription before;
        outline->describe(before);
        rows = before.lines();
        // Row 1, the roll width, is closed at first, which the description marks with "+". Opening
        // it adds a row for each of two rolls, so three rows become five. The paper source in row
        // 0 has nothing to open.
        outline->expandItem(outline->itemAtRow(1));
        platform::ui::ViewDescription after;
        outline->describe(after);
        opened = after.lines();
    });
    statusCycle(rollOf6mmOff);
    // The large-format paper-setting model has no rolls: every cell is empty, the rows are there.
    EXPECT_EQ(rows, (std::vector<std::string> { "row 0: null null null null", "row 1: + null null null null",
                        "row 2: + null null null null" }));
    EXPECT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[2], "row 2:   null null null null");
}

TEST_F(LargeFormatPrinterStatus, WithTwoRollsTheOutlineShowsEachRollAndTheRollInUseBold)
{
    // The factory has to be in place before the pane is opened, since the status model is made
    // from it. Only the multi-roll model can tell the rolls apart.
    calderin_test::CallLog::shared().statusModels = [] {
        return platform::makeRef<CDRXV2MultiRollPrinterStatusDataManager>();
    };
    open(largeFormatModelData(), paneLayoutWithOutline());
    printer.bind(*system);
    // Roll 1 24 in, roll 2 36 in; the driver feeds from roll 1.
    printer.deliver(status_test::field(0x06, "030002") + status_test::field(0x2C, "c021a032")
        + status_test::field(0x2D, "01140115") + status_test::field(0x21, "0000000500")
        + status_test::field(0x28, "08000000"));
    std::vector<std::string> rows;
    whenTheDialogRuns("printerStatusOK", [&] {
        auto* outline = dialogView<platform::ui::OutlineView>("printerStatusValues");
        outline->expandItem(outline->itemAtRow(1));
        // Media type was row 2, but opening row 1 has put two roll rows in front of it, so it is
        // now row 4. Opening them in this order is why the index is not 2.
        outline->expandItem(outline->itemAtRow(4));
        platform::ui::ViewDescription description;
        outline->describe(description);
        rows = description.lines();
    });
    // The dialog is opened directly from the button, without a status cycle, so no mismatch is
    // needed to see the outline.
    ASSERT_EQ(button()->showModalDialog(), 0);
    // Three items, two of them opened with two rolls each: 3 + 2 x 2 = 7.
    ASSERT_EQ(rows.size(), 7u);
    // What cannot be had reads "--": the path a paper of no custom size would take, the media of rolls
    // the model has no media table for.
    EXPECT_EQ(rows[0], "row 0: \"Paper Source\" \"Roll Paper\" \"Roll Paper\" \"--\"");
    EXPECT_EQ(rows[6], "row 6:   \"Roll 2\" \"--\" \"Plain Paper\" \"--\"") << "the roll not in use is plain";
    EXPECT_EQ(rows[1], "row 1: - \"Roll Width\" null null null") << "an opened row leaves its values to its rolls";
    // The cells of the roll in use carry their font, so the description prints them as opaque
    // values with "Bold 13". Only the start of the line is compared here, and the width is
    // searched for separately below.
    EXPECT_EQ(rows[2].substr(0, 40), "row 2:   <opaque: Roll 1{Bold 13}> <opaq") << rows[2];
    EXPECT_NE(rows[2].find("24.0 in / 610 mm{Bold 13}"), std::string::npos) << rows[2];
    EXPECT_NE(rows[3].find("\"36.0 in / 914 mm\""), std::string::npos) << "the other roll is plain: " << rows[3];
    EXPECT_EQ(rows[4], "row 4: - \"Media Type\" null null null");
}

TEST_F(LargeFormatPrinterStatus, EachOpeningHasARowPerWarningAndTheHeightForThem)
{
    open();
    showPanel();
    // Asked anew for each case, from the dialog as it is then.
    const auto nibHeight = [&] { return dialogController()->dialogInitialFrame().height; };
    const struct {
        const char* what;
        std::string fields;
        bool userChanges;
        std::vector<std::string> rows;
    } cases[] = {
        { "a roll under every width: only the width that cannot be applied",
            status_test::field(0x06, "0300") + status_test::field(0x2C, "9c10"), false,
            { "caut The roll width cannot be applied." } },
        { "the user changed a setting meanwhile: that row first, with the stop icon", rollOf6mmOff, true,
            { "stop Settings changed while the status was read.", "caut The roll width differs from the printer's roll." } },
        { "the printer feeds by hand", status_test::field(0x06, "0200"), false,
            { "caut The paper source differs from the printer's." } },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        set("RoWd", 1);
        std::vector<std::string> rows;
        // These start values contradict each other, 0 against -1, so the comparisons of the
        // window's height fail if the dialog never ran.
        double height = 0, windowHeight = 0, minHeight = -1, maxHeight = -1;
        // No closer is named because the cases differ in their buttons: the helper takes Cancel
        // where it is shown and OK otherwise, and neither writes the applicable values.
        whenTheDialogRuns(nullptr, [&] {
            rows = alertRows();
            height = dialog()->frame().height;
            auto* window = button()->getDialogWindow();
            windowHeight = window->frame().height;
            minHeight = window->minSize().height;
            maxHeight = window->maxSize().height;
        });
        // The second case changes the roll width while the answer is still awaited. The new width
        // does not match the roll either, so both alerts appear, the changed settings first.
        statusCycle(entry.fields, [&] {
            if (entry.userChanges)
                set("RoWd", 2);
        });
        EXPECT_EQ(rows, entry.rows);
        // Each unused place takes 40 points away: one alert gives 120 less than the layout's
        // height, two alerts give 80 less.
        EXPECT_EQ(height, nibHeight() - 40.0 * (4 - entry.rows.size()));
        EXPECT_EQ(minHeight, windowHeight) << "the user cannot change the height";
        EXPECT_EQ(maxHeight, windowHeight);
    }
}

} // namespace

namespace {

// Each cell of the value table by what the printer and the driver hold: a value that is missing, or a
// lookup that fails on the way (the model's media table among them), reads "--".
TEST_F(LargeFormatPrinterStatus, TheValueTableShowsEachValueOrTwoDashes)
{
    // The model's table of the printer's media, which the printer's media text looks up.
    const auto mediaTable
        = sandbox.host(std::string(driverBasePath) + "/CmdData/LX3600Cmd.bundle/Contents/Resources/LFP.cmd");
    // copy_file does not create directories, so the folder has to be there first. The table is put
    // in place before the pane is opened, under the path where the driver's files lie in the
    // sandbox.
    std::filesystem::create_directories(mediaTable.parent_path());
    std::filesystem::copy_file(SUITE_SOURCE_DIR "/print-dialog/tests/data/large-format-LFP.cmd", mediaTable);
    const std::string plainPaper = status_test::field(0x2D, "0114");
    const std::string rollRow = "Roll Width | 23.8 in / 604 mm | 24 in\t(610 mm) | A1\t(594 mm)";
    // The columns fail independently. A missing printer value leaves the driver's cell as it is
    // but takes the applicable one with it, and with source 39, a sheet path, even the driver has
    // no roll width to show. A width of 0 counts as no width, not as a very narrow roll.
    const struct {
        const char* what;
        std::string fields;
        std::int64_t paperSource;
        std::vector<std::string> rows;
    } cases[] = {
        { "a roll 6 mm off with the driver's plain paper", rollOf6mmOff + plainPaper, 11,
            { "Paper Source | Roll Paper | Roll Paper | --", rollRow,
                "Media Type | Plain Paper | Plain Paper | Plain Paper" } },
        { "a paper path that is neither roll nor manual", status_test::field(0x06, "0100") + plainPaper, 11,
            { "Paper Source | -- | Roll Paper | --", "Roll Width | -- | 24 in\t(610 mm) | --",
                "Media Type | Plain Paper | Plain Paper | Plain Paper" } },
        { "a roll of no width", status_test::field(0x06, "0300") + status_test::field(0x2C, "0000") + plainPaper, 11,
            { "Paper Source | Roll Paper | Roll Paper | --", "Roll Width | -- | 24 in\t(610 mm) | --",
                "Media Type | Plain Paper | Plain Paper | Plain Paper" } },
        { "the driver feeding sheets by hand", status_test::field(0x06, "0201") + plainPaper, 39,
            { "Paper Source | Manual (Front) | Manual (Front) | --", "Roll Width | -- | -- | --",
                "Media Type | Plain Paper | Plain Paper | Plain Paper" } },
        { "a user media type", rollOf6mmOff + status_test::field(0x2D, "0203"), 11,
            { "Paper Source | Roll Paper | Roll Paper | --", rollRow,
                "Media Type | User Media 3 | Plain Paper | --" } },
        { "a preset media the model does not know", rollOf6mmOff + status_test::field(0x2D, "0119"), 11,
            { "Paper Source | Roll Paper | Roll Paper | --", rollRow, "Media Type | -- | Plain Paper | --" } },
        { "no media set on the printer", rollOf6mmOff + status_test::field(0x2D, "01fe"), 11,
            { "Paper Source | Roll Paper | Roll Paper | --", rollRow, "Media Type | -- | Plain Paper | --" } },
    };
    open();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        set("PSrc", entry.paperSource);
        set("RoWd", 1);
        // The reply is only decoded, not run through a status cycle, so no dialog opens and the
        // cells can be read at once.
        decode(entry.fields);
        EXPECT_EQ(tableCells(), entry.rows);
    }
    // Without its media table the printer's media cannot be named.
    std::filesystem::remove(mediaTable);
    set("PSrc", 11);
    decode(rollOf6mmOff + plainPaper);
    // Row 2 is the media type. The same reply gave "Plain Paper" while the table was there; now
    // the printer's cell and the applicable one are dashes, while the driver's own name does not
    // depend on that file.
    EXPECT_EQ(tableCells()[2], "Media Type | -- | Plain Paper | --");
}

TEST_F(LargeFormatPrinterStatus, WithoutRepliesEveryCellOfTheValueTableIsEmpty)
{
    auto data = largeFormatModelData();
    data.set("PrinterPool", true);
    open(data);
    // Here the cells are null and not "--": without replies the table gives no values whatever,
    // not even the driver's settings, which it could otherwise name without the printer.
    EXPECT_EQ(tableCells(), std::vector<std::string>(3, "null | null | null | null"));
}

} // namespace
