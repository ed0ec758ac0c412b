// The pane's printer-status update: when it asks, the request and polling on the half-second timer of
// the virtual clock, and when the pane's view controller is given the result.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>

#include <platform/core/Clock.h>
#include <platform/core/File.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Application.h>
#include <platform/ui/Window.h>

#include <chrono>
#include <deque>
#include <testing/FreshShared.h>

using namespace calderin_test;
using namespace std::chrono_literals;

namespace {

// The printer-status model of a test: scripted answers, and its calls in the pane log.
class ScriptedStatusModel final : public CDRXV2LFPPaperSettingInfoPrinterStatusDataManager {
public:
    // The pane system makes its model through a factory, so a test reaches it here. The pointer
    // names the newest model and is null once that one is gone.
    static inline ScriptedStatusModel* last = nullptr;

    ScriptedStatusModel() { last = this; }
    ~ScriptedStatusModel() override
    {
        // A model destroyed after a newer one was made must leave the newer one's pointer alone.
        if (last == this)
            last = nullptr;
    }

    OSStatus backupOriginalDataValue() override { return note("backup", backupStatus); }
    bool hasAnyStatusReplies() override { return hasReplies; }
    std::int32_t getStatusReplyErrCondition() override { return condition; }
    std::int32_t sendReplyPritnerStatusMessage() override { return note("request", requestResult); }
    // Takes one scripted result per call, in order. When the script runs out it answers
    // kDRXStatusReplyNone, which keeps the update polling, so a test need only script the polls it
    // cares about.
    std::int32_t sendGetPritnerStatusMessage() override
    {
        std::int32_t result = kDRXStatusReplyNone;
        if (!pollResults.empty()) {
            result = pollResults.front();
            pollResults.pop_front();
        }
        return note("poll", result);
    }
    OSStatus stopGetPritnerStatusMessage() override { return note("finish", kDRXNoErr); }

    // The defaults describe an update that starts and then never ends by itself: the backup
    // succeeds, no reply is there yet, and neither the request nor a poll brings a result. Each
    // test changes only what it is about.
    OSStatus backupStatus = kDRXNoErr;
    bool hasReplies = false;
    std::int32_t condition = kDRXStatusReplyNone;
    std::int32_t requestResult = kDRXStatusReplyNone;
    std::deque<std::int32_t> pollResults;

private:
    // Logs the call before handing back its scripted result. The "status " prefix is what
    // statusLog() selects by, so a new call logged without it would be missed there.
    std::int32_t note(const char* call, std::int32_t result)
    {
        paneLog().push_back(std::string("status ") + call);
        return result;
    }
};

// The standard model data with its settings replaced by the given ones alone, so a switch that is
// not named is absent rather than at a default.
platform::Value settingsWith(std::initializer_list<std::pair<const std::string, platform::Value>> settings)
{
    auto data = standardModelData();
    data.set("Settings", asDriverChoices(platform::Value::dictionary(settings)));
    return data;
}

// Each test follows the same order: model data first, then the pane system, which makes the
// scripted model while it is built, then the script, and only then showFirstPane(). A script
// changed after the showing comes too late for the backup and for the check for a reply already
// there.
class StatusPolling : public ::testing::Test {
protected:
    platform::ScopedVirtualClock clock;
    DriverSandbox sandbox;

    void SetUp() override
    {
        registerPaneTestClasses();
        platform::testing::FreshShared<platform::ui::Application>::renew();
        // Gives every pane system a model of its own, so the loops that build several systems in
        // one test start each from the default script.
        calderin_test::CallLog::shared().statusModels = [] { return platform::makeRef<ScriptedStatusModel>(); };
        auto layout = platform::File::read(
            std::string(SUITE_SOURCE_DIR) + "/print-dialog/tests/data/PaneWithDialogs.layout", 1 << 20);
        ASSERT_TRUE(layout.hasValue());
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", *layout } });
    }
    void TearDown() override
    {
        // The call log is shared by the whole process, so the factory is taken out again, or later
        // tests would be given scripted models too.
        calderin_test::CallLog::shared().statusModels = nullptr;
        platform::testing::FreshShared<platform::ui::Application>::end();
    }

    // The pane of a fresh system, its view built and shown for the first time.
    static CDRXV2PDEPanelObject* showFirstPane(PaneSystem& system)
    {
        auto* pane = system.panel(0);
        EXPECT_NE(pane->panelView(), nullptr);
        // Drops whatever building the view has logged, so that the expected logs begin with the
        // showing itself.
        paneLog().clear();
        pane->willShow();
        return pane;
    }
    // The pane log without the view refreshes.
    static std::vector<std::string> statusLog()
    {
        std::vector<std::string> lines;
        for (const auto& line : paneLog())
            if (line.starts_with("status"))
                lines.push_back(line);
        return lines;
    }
    // One full timer period, so a running update gets exactly one firing per call.
    void tick() { clock->advance(500ms); }
};

TEST_F(StatusPolling, ShowingStartsARequestThenPollsUntilAReplyIsThere)
{
    ScopedModelData model(standardModelData());
    PaneSystem system;
    ASSERT_EQ(system.status(), 0);
    auto* status = ScriptedStatusModel::last;
    ASSERT_NE(status, nullptr);
    status->pollResults = { kDRXStatusReplyNone, kDRXStatusReplyNone, kDRXStatusReplyReceived };
    auto* pane = showFirstPane(system);
    // The order matters: the controls are refreshed for the showing, then the original values are
    // backed up, and only after a successful backup does the second refresh, with reason 1,
    // follow.
    EXPECT_EQ(paneLog(),
        (std::vector<std::string> { "update 10 reason 0", "update 12 reason 0", "status backup", "update 10 reason 1",
            "update 12 reason 1" }));
    EXPECT_EQ(pane->getPrinterStatusReplyUpdateControlReason(), 0);
    EXPECT_FALSE(pane->isNeedUpdatePrinterStatusOnInit());
    EXPECT_TRUE(pane->isUpdatingPrinterStatus());

    clock->advance(499ms);
    EXPECT_EQ(statusLog(), std::vector<std::string> { "status backup" }) << "not before half a second";
    // 499 ms and 1 ms add up to the first firing. That one sends the request, and polling begins
    // with the next.
    clock->advance(1ms);
    EXPECT_EQ(statusLog(), (std::vector<std::string> { "status backup", "status request" }));
    // The three firings take none, none and received from the script. The last one logs both its
    // poll and the showing of the result, which makes six lines with the backup and the request.
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(statusLog(),
        (std::vector<std::string> {
            "status backup", "status request", "status poll", "status poll", "status poll", "status shown" }));
    EXPECT_FALSE(pane->isUpdatingPrinterStatus());
    tick();
    EXPECT_EQ(statusLog().size(), 6u) << "the timer is gone";

    paneLog().clear();
    pane->shouldHide();
    pane->willShow();
    EXPECT_TRUE(statusLog().empty()) << "a second showing does not ask again";
}

TEST_F(StatusPolling, AStoppedQueueEndsTheUpdateAtTheFirstTick)
{
    ScopedModelData model(standardModelData());
    PaneSystem system;
    // A result from the request itself is final: it is shown in the same firing, and no poll
    // follows.
    ScriptedStatusModel::last->requestResult = kDRXStatusReplyQueueStopped;
    auto* pane = showFirstPane(system);
    tick();
    EXPECT_EQ(statusLog(), (std::vector<std::string> { "status backup", "status request", "status shown" }));
    EXPECT_FALSE(pane->isUpdatingPrinterStatus());
}

TEST_F(StatusPolling, AReplyAlreadyThereIsShownWithoutAskingAgain)
{
    // Two separate ways to have a result before asking: replies present without an error
    // condition, or no replies but an offline condition. Either one leads straight to the showing,
    // with no backup, no timer and no second refresh.
    for (bool replies : { true, false }) {
        SCOPED_TRACE(replies);
        ScopedModelData model(standardModelData());
        PaneSystem system;
        ScriptedStatusModel::last->hasReplies = replies;
        ScriptedStatusModel::last->condition = replies ? kDRXStatusReplyNone : kDRXStatusReplyOffline;
        auto* pane = showFirstPane(system);
        EXPECT_EQ(paneLog(), (std::vector<std::string> { "update 10 reason 0", "update 12 reason 0", "status shown" }));
        EXPECT_FALSE(pane->isUpdatingPrinterStatus());
    }
}

TEST_F(StatusPolling, AFailedStartIsTriedAgainAtTheNextShowing)
{
    ScopedModelData model(standardModelData());
    PaneSystem system;
    // A failed backup leaves the need-to-update flag set, and that flag is what makes the next
    // showing try again. A successful start clears it.
    ScriptedStatusModel::last->backupStatus = -50;
    auto* pane = showFirstPane(system);
    EXPECT_EQ(paneLog(), (std::vector<std::string> { "update 10 reason 0", "update 12 reason 0", "status backup" }))
        << "no refresh after the failed start";
    EXPECT_FALSE(pane->isUpdatingPrinterStatus());
    EXPECT_TRUE(pane->isNeedUpdatePrinterStatusOnInit());

    ScriptedStatusModel::last->backupStatus = kDRXNoErr;
    pane->shouldHide();
    pane->willShow();
    EXPECT_TRUE(pane->isUpdatingPrinterStatus());
    EXPECT_FALSE(pane->isNeedUpdatePrinterStatusOnInit());
}

TEST_F(StatusPolling, TheDriverSwitchesDecideWhetherTheFirstShowingAsks)
{
    struct Case {
        const char* name;
        platform::Value data;
        bool asks;
    };
    // The three cases that do not ask each set a single switch, so one switch against asking is
    // enough. The empty settings show that a switch that cannot be read does not prevent the
    // request.
    const Case cases[] = {
        { "unreadable switches", settingsWith({}), true },
        { "opener done", settingsWith({ { "DoneOpnr", 1 } }), false },
        { "opener not done", settingsWith({ { "DoneOpnr", 0 } }), true },
        { "no apply on open", settingsWith({ { "PrStAppl", 0 } }), false },
        { "no two-way link", settingsWith({ { "Bidi_Com", 2 } }), false },
        { "all on", settingsWith({ { "DoneOpnr", 0 }, { "PrStAppl", 1 }, { "Bidi_Com", 1 } }), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedModelData model(c.data);
        PaneSystem system;
        auto* pane = showFirstPane(system);
        EXPECT_EQ(pane->isUpdatingPrinterStatus(), c.asks);
        // The first showing uses up the flag even when the switches decide against asking, so a
        // later showing does not take the question up again.
        EXPECT_FALSE(pane->isNeedUpdatePrinterStatusOnInit());
    }
}

TEST_F(StatusPolling, WithoutStatusSupportNoTimerIsEverMade)
{
    struct Case {
        const char* name;
        platform::Value data;
        const char* system;
    };
    auto pool = standardModelData();
    pool.set("PrinterPool", true);
    auto anonymous = standardModelData();
    anonymous.remove("PrinterID");
    // Each case takes away one condition and leaves the others as in the standard data, so each is
    // enough by itself to leave the pane without a status data manager.
    const Case cases[] = {
        { "printer pool", pool, "12.0" },
        { "no printer identifier", anonymous, "12.0" },
        { "before 10.6", standardModelData(), "10.5.8" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedModelData model(c.data);
        ScopedOSVersion version(c.system);
        PaneSystem system;
        ASSERT_EQ(system.status(), 0);
        EXPECT_EQ(system->getPDEDataManager()->getPrinterStatusDataManager(), nullptr);
        auto* pane = showFirstPane(system);
        EXPECT_FALSE(pane->isSupportPrinterStatusReply());
        // Without a manager an update is a successful no-op, not an error, and starting the timer
        // directly has no effect either.
        EXPECT_EQ(pane->updatePrinterStatus(), 0);
        pane->startGetPrinterStatusTimer();
        EXPECT_FALSE(pane->isUpdatingPrinterStatus());
        tick();
        EXPECT_TRUE(statusLog().empty());
    }
}

TEST_F(StatusPolling, AResultWaitsWhileAnotherWindowIsModalOrThePaneIsHidden)
{
    ScopedModelData model(standardModelData());
    PaneSystem system;
    auto* status = ScriptedStatusModel::last;
    // Three different results, of which only the first may be used. A second poll would take the
    // timed-out one and add another "status poll" line to the final log.
    status->pollResults = { kDRXStatusReplyReceived, kDRXStatusReplyTimedOut, kDRXStatusReplyOffline };
    auto* pane = showFirstPane(system);
    tick();
    ASSERT_TRUE(pane->isUpdatingPrinterStatus());

    auto other = std::make_shared<platform::ui::Window>();
    bool pollingInModal = false;
    // Posted beforehand because runModalForWindow() returns only after stopModal(), so the check
    // has to run inside the modal loop. The locals captured by reference outlive that call.
    platform::RunLoop::main().post([&] {
        // The firing is called directly, as nothing advances the virtual clock inside the modal
        // loop. It polls and receives the reply but holds it back.
        pane->getPritnerStatusFireMethod();
        pollingInModal = pane->isUpdatingPrinterStatus();
        platform::ui::Application::shared().stopModal();
    });
    platform::ui::Application::shared().runModalForWindow(other);
    EXPECT_TRUE(pollingInModal) << "a result behind another modal window is not shown";

    pane->shouldHide();
    // This firing finds the held reply and a hidden pane. It neither shows the result nor polls,
    // and the timer stays for the next try.
    tick();
    EXPECT_TRUE(pane->isUpdatingPrinterStatus()) << "nor to a hidden pane";

    pane->willShow();
    tick();
    EXPECT_FALSE(pane->isUpdatingPrinterStatus());
    EXPECT_EQ(statusLog(), (std::vector<std::string> { "status backup", "status request", "status poll", "status shown" }))
        << "the reply taken behind the modal window is the one shown, not polled for again";
}

TEST_F(StatusPolling, AResultIsShownWhileThePanesOwnWindowIsModal)
{
    ScopedModelData model(standardModelData());
    PaneSystem system;
    ScriptedStatusModel::last->pollResults = { kDRXStatusReplyReceived };
    auto* pane = showFirstPane(system);
    tick();
    auto window = std::make_shared<platform::ui::Window>();
    // Makes this window the pane's own by putting the pane's view in it, the one difference from a
    // foreign modal window.
    window->setContentView(pane->panelView());
    // Starts as true so that the check below fails if the posted block never runs.
    bool polling = true;
    platform::RunLoop::main().post([&] {
        pane->getPritnerStatusFireMethod();
        polling = pane->isUpdatingPrinterStatus();
        platform::ui::Application::shared().stopModal();
    });
    platform::ui::Application::shared().runModalForWindow(window);
    EXPECT_FALSE(polling);
    EXPECT_EQ(statusLog().back(), "status shown");
}

TEST_F(StatusPolling, StoppingEndsTheTimerAndFinishesThePaperSettings)
{
    ScopedModelData model(standardModelData());
    PaneSystem system;
    auto* pane = showFirstPane(system);
    tick();
    ASSERT_TRUE(pane->isUpdatingPrinterStatus());
    EXPECT_EQ(pane->stopUpdatePrinterStatus(), 0);
    EXPECT_FALSE(pane->isUpdatingPrinterStatus());
    EXPECT_EQ(statusLog().back(), "status finish");
    tick();
    EXPECT_EQ(statusLog().back(), "status finish") << "no poll after stopping";

    // A click on the status button starts a new update; the pane's end releases its timer.
    EXPECT_EQ(pane->updatePrinterStatus(), 0);
    EXPECT_TRUE(pane->isUpdatingPrinterStatus());
    // Letting go of the panels ends the pane, so its pointer is not used from here on. A timer
    // still alive would log "status request" at the next tick, after the "status backup" of the
    // new update.
    system.panels() = {};
    tick();
    EXPECT_EQ(statusLog().back(), "status backup");
}

TEST_F(StatusPolling, ThePrintSettingPaneStopsPollingWhenPrintingGoesAheadAndWhenTheWindowCloses)
{
    ScopedModelData model(standardModelData());
    PaneSystem system;
    auto* printSetting = showFirstPane(system);
    ASSERT_EQ(printSetting->getPanelIdentifier(), "NVIJ_Pane_PrintSetting");
    ASSERT_TRUE(printSetting->isUpdatingPrinterStatus());
    {
        // A print the pane refuses does not go ahead: the update goes on.
        ScopedFailingCalls failing({ "CUPSOptionManager.onWillPrint" });
        EXPECT_FALSE(printSetting->shouldPrint());
        EXPECT_TRUE(printSetting->isUpdatingPrinterStatus());
    }
    EXPECT_TRUE(printSetting->shouldPrint());
    EXPECT_FALSE(printSetting->isUpdatingPrinterStatus());

    // The successful print has ended the update. It is started again so that the closing window
    // has something to stop.
    ASSERT_EQ(printSetting->updatePrinterStatus(), 0);
    printSetting->printWindowWillClose(true);
    EXPECT_FALSE(printSetting->isUpdatingPrinterStatus());

    // The colour pane keeps its update going.
    auto* colour = system.panel(1);
    ASSERT_EQ(colour->updatePrinterStatus(), 0);
    colour->printWindowWillClose(true);
    EXPECT_TRUE(colour->isUpdatingPrinterStatus());
}

} // namespace
