// The print-queue page after the connection's completion page: the queue it registers on a private CUPS
// scheduler, the driverless queue it keeps or replaces, and the pages it passes or falls back to.
#include "FinishTestSupport.h"

#include <finish/ZULPrintCenterViewController.h>

#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULMainAreaViewController.h>
#include <torvane/ZULPrinter.h>

#include <reachwell/QBCUPSPrinterController.h>
#include <reachwell/QBConnectedPrinter.h>
#include <reachwell/QBPPDFile.h>
#include <reachwell/QBQueuedPrinter.h>

#include <platform/ui/UserEvents.h>

namespace {

using namespace connecttest;
using namespace finishtest;
using platform::ui::UserEvents;

// Records the analytics events the pages ask for.
class RecordingAnalytics : public ZULGoogleAnalyticsManager {
public:
    // Each call becomes one string with the three numbers in order, so category 0, action 6, label
    // 80 reads "0/6/80" in the tests. The base class is not called.
    void sendLog(std::uint64_t category, std::uint64_t action, std::uint64_t label) override
    {
        events.push_back(std::to_string(category) + "/" + std::to_string(action) + "/" + std::to_string(label));
    }
    std::vector<std::string> events;
};

// A printer as the registered-printer search reports it: kind 1 is USB, 4 the network.
Value foundPrinter(int kind, const std::string& target, const std::string& uri)
{
    // Model, UUID and MAC address are the same for each result, so two found printers differ just
    // by kind, target name and URI.
    return Value::dictionary({ { "InfoPrinterName", demoModel }, { "InfoTargetName", target }, { "InfoIOXType", kind },
        { "InfoDeviceURI", uri }, { "InfoUUID", "00000000-1111-2222-3333-444444444444" }, { "InfoMACAddress", "00:11:22:33:44:55" } });
}

// The demo model's PPD with the driverless flag set.
std::filesystem::path airPrintPPD(const std::filesystem::path& folder)
{
    auto text = readText(DEMO_QUEUE_PPD);
    auto at = text.find("*Manufacturer:");
    // The flag goes in directly before the manufacturer line. If the PPD had no such line, `at`
    // would be npos and insert would throw std::out_of_range, so an unflagged PPD is never
    // written.
    text.insert(at, "*APAirPrint: True\n");
    auto path = folder / "airprint.ppd";
    // This has to be EXPECT, since the fatal ASSERT macros return without a value and do not
    // compile in a function that returns a path.
    EXPECT_TRUE(platform::File::writeAtomically(path, text));
    return path;
}

// Fixture for the walks: the sequencer gets a recording analytics service and the device layer a
// scripted search, while queues are really registered on the private server and read back from it.
class PrintCenterWalk : public FinishCupsTest {
protected:
    void SetUp() override
    {
        FinishCupsTest::SetUp();
        m_devices = finishtest::injectDevices();
        m_tools.installPPD(DEMO_QUEUE_PPD, demoModel);
        ZULSequenceManager::sharedManager()->services().set<ZULGoogleAnalyticsManager>(m_analytics);
        // Stands in for the network search. It notes what was asked for, then answers from a run
        // loop timer after the requested interval, so a test must advance time before any result
        // arrives.
        m_devices->timedPrinterSearch = [this](const std::string& deviceID, const std::optional<std::string>& mac, std::chrono::milliseconds interval,
                QBConnectedPrinterController::OptionalPrintersBlock answer) {
                m_searched.push_back(deviceID + " " + mac.value_or("-"));
                // m_found is read when the search starts, so a test may change it up to the click.
                // The timer holds its own copy and does not touch the fixture; an empty m_found is
                // answered as nothing found.
                auto found = m_found;
                platform::RunLoop::current().addSingleShotTimer(interval, [answer, found] {
                    answer(found ? std::optional(QBConnectedPrinterController::convertToConnectedPrinter(*found)) : std::nullopt);
                });
            };
        answerAlerts();
    }
    void TearDown() override
    {
        // The sequence manager is shared between tests, so the recorder is taken out here rather
        // than left for the next one.
        ZULSequenceManager::sharedManager()->services().set<ZULGoogleAnalyticsManager>(nullptr);
        stopMainArea();
        FinishCupsTest::TearDown();
    }

    // The main area on the connection's completion page for a printer connected by `connectionType`.
    void startOnCompletionPage(unsigned connectionType)
    {
        // The caches are filled before the main area starts, so its pages find them set.
        // Connection types are numbered differently from search kinds: the network is 2 here but 4
        // in foundPrinter, while USB is 1 in both.
        caches().connectionType = connectionType;
        caches().selectedPrinter = ZULPrinter::initWithProductName(demoModel, 2, "001122334455", "127.0.0.1");
        // Result 52 makes the completion page the starting page; the page under test is 57.
        startMainArea(Value::dictionary({ { "Default", Value::dictionary({ { "Result", 52 } }) } }));
    }
    void click(std::string_view identifier) { clickIn(*m_window, identifier); }
    void clickInSheet(std::string_view identifier)
    {
        // A failed ASSERT leaves just this helper, not the calling test, which carries on with its
        // next line.
        ASSERT_TRUE(m_window->attachedSheet()) << "no sheet for " << identifier;
        clickIn(*m_window->attachedSheet(), identifier);
    }
    void clickIn(platform::ui::Window& window, std::string_view identifier)
    {
        auto clicked = UserEvents::click(window, identifier);
        ASSERT_TRUE(clicked) << identifier << ": " << clicked.error().describe();
        // Runs the work the click has queued, so callers can check at once. Timers that are not
        // yet due stay pending, which is why the search also needs advance().
        platform::RunLoop::current().runUntilIdle();
    }
    unsigned current() const { return ZULSequenceManager::sharedManager()->currentSequence(); }
    std::string lpstat()
    {
        // Lists each queue with its device URI. When the tool fails, the returned text names no
        // queue, so a search in it fails and the message shows why.
        auto run = platform::Task::run("/usr/bin/lpstat", { "-h", server->socketPath(), "-v" });
        return run && run->exitStatus == 0 ? run->standardOutput : "lpstat failed";
    }

    std::shared_ptr<RecordingAnalytics> m_analytics = std::make_shared<RecordingAnalytics>();
    // By default one network printer is found, which fits connection type 2.
    std::optional<Value> m_found = Value::array({ foundPrinter(4, "NV-Demo 300_445566", "ipp://127.0.0.1:1/ipp/print") });
    std::vector<std::string> m_searched;
    std::shared_ptr<finishtest::ScriptedDevices> m_devices;
};

// The full path with no queue present: the sheet offers to add one, its right button starts the
// search, and the answer leads to a queue and the next page.
TEST_F(PrintCenterWalk, NetworkPrinterWithoutAQueueGetsTheMakersQueue)
{
    startOnCompletionPage(2);
    ASSERT_EQ(current(), 52u);
    click("next");
    EXPECT_EQ(current(), 57u);
    auto page = std::dynamic_pointer_cast<ZULPrintCenterViewController>(m_area->contentViewController());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->sheet());
    EXPECT_EQ(page->sheet()->mode(), ZULAirPrintAlertSheetController::NoQueue);
    clickInSheet("right");
    EXPECT_TRUE(queues().empty()) << "the search takes its interval";
    advance(20);
    // Exactly one search is made, by model and MAC address. The cached address "001122334455"
    // reaches it with colons added.
    EXPECT_EQ(m_searched, (std::vector<std::string> { std::string(demoModel) + " 00:11:22:33:44:55" }));
    // The name comes from the found target name, with the hyphen and the space turned into
    // underscores: "NV-Demo 300_445566" gives "NV_Demo_300_445566".
    EXPECT_EQ(queues(), (std::vector<std::string> { "NV_Demo_300_445566" }));
    EXPECT_NE(lpstat().find("NV_Demo_300_445566: ipp://127.0.0.1:1/ipp/print"), std::string::npos) << lpstat();
    auto ppd = QBPPDFile::initWithQueueName("NV_Demo_300_445566");
    ASSERT_TRUE(ppd);
    EXPECT_EQ(ppd->modelName(), demoModel) << "the model's own PPD";
    EXPECT_FALSE(m_window->attachedSheet());
    // Just the first two pages are compared; which page follows 57 is left open.
    EXPECT_EQ((std::vector<unsigned>(m_pages.begin(), m_pages.begin() + 2)), (std::vector<unsigned> { 52, 57 }));
    EXPECT_NE(current(), 57u) << "the page moves on once the queue is there";
    EXPECT_EQ(m_analytics->events.front(), "0/6/80");
    EXPECT_TRUE(m_alerts.empty());
}

TEST_F(PrintCenterWalk, TheFoundPrinterOfTheRightConnectionIsTheOneRegistered)
{
    // The network printer is listed first, so taking the first result would fail; connection type
    // 1 has to pick the second entry, of kind 1.
    m_found = Value::array({ foundPrinter(4, "Office", "ipp://127.0.0.1:1/ipp/print"),
        foundPrinter(1, "Desk", "usb://NORVO/NV-Demo%20300?serial=9") });
    startOnCompletionPage(1);
    click("next");
    ASSERT_EQ(current(), 57u);
    clickInSheet("right");
    advance(20);
    // Fatal because the lines below index the first queue.
    ASSERT_EQ(queues().size(), 1u);
    auto queue = QBCUPSPrinterController::queuedPrinterWithQueueName(queues()[0]);
    ASSERT_TRUE(queue);
    EXPECT_TRUE(queue->isConnectedViaUSB());
    EXPECT_EQ(queues()[0], "NORVO_NV_Demo_300") << "a USB queue is named after the printer, with the maker's name";
}

// No printer answers the search: the failure alert says why, and the page falls back to the printer
// preferences. Where the computer has them, Next waits for a queue; where it has none, the page shows its
// help on adding the printer and Next goes on without a queue, with no wait for an application that
// never runs.
TEST_F(PrintCenterWalk, NoPrinterFoundFailsOverToThePrinterPreferencesOrGoesOn)
{
    for (bool preferences : { true, false }) {
        SCOPED_TRACE(preferences ? "printer preferences" : "no printer preferences");
        auto pane = platform::SystemRoot::resolve(ZULPrintCenterViewController::preferencePanePath);
        std::error_code ignored;
        std::filesystem::remove_all(pane, ignored);
        // An empty directory at the pane's path is enough for the page to count the preferences as
        // present.
        if (preferences)
            std::filesystem::create_directories(pane);
        // The second pass needs a fresh sequencer, and the scripted search is then injected again,
        // this time answering that nothing was found.
        shelltest::resetSequencerKeepingClients();
        m_devices = finishtest::injectDevices();
        m_devices->timedPrinterSearch = [](const std::string&, const std::optional<std::string>&, std::chrono::milliseconds interval,
                                            ZULFinishDevices::TimedAnswer answer) {
            platform::RunLoop::current().addSingleShotTimer(interval, [answer] { answer(std::nullopt); });
        };
        m_alerts.clear();
        m_pages.clear();
        startOnCompletionPage(2);
        click("next");
        clickInSheet("right");
        advance(20);
        EXPECT_TRUE(queues().empty());
        ASSERT_EQ(m_alerts.size(), 1u);
        EXPECT_EQ(m_alerts[0], ZULBaseViewController::localizedString("Q_FailureMsg", "ForMac"));
        EXPECT_EQ(m_alertInformativeTexts[0], ZULBaseViewController::localizedString("Q_FailureNotFound", "ForMac"));
        ASSERT_EQ(current(), 57u);
        auto page = std::dynamic_pointer_cast<ZULPrintCenterViewController>(m_area->contentViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->webView()->title(), "Adding the Printer") << "the page shows its help";
        EXPECT_EQ(page->hasNoPrinterPreferences(), !preferences);
        // The same click has two outcomes. With preferences it adds a second alert and stays on
        // 57; without them the failure alert remains the only one and the page is left.
        click("next");
        if (preferences) {
            EXPECT_EQ(current(), 57u) << "Next is refused while the model has no queue";
            EXPECT_EQ(m_alerts.back(), ZULBaseViewController::localizedString("Q_PrinterNotFound", "ForMac"));
        } else {
            EXPECT_EQ(m_alerts.size(), 1u) << "told once";
            EXPECT_NE(current(), 57u) << "the person goes on without a queue";
        }
        stopMainArea();
    }
}

TEST_F(PrintCenterWalk, OnlyADriverlessQueueIsKeptOrReplaced)
{
    QBCUPSPrinterController controller;
    for (bool keep : { true, false }) {
        SCOPED_TRACE(keep ? "keep" : "replace");
        // In the second pass the queue kept by the first is still registered, so creating it again
        // under the same name has to succeed.
        ASSERT_TRUE(controller.createQueue(airPrintPPD(m_medium.path()).string(), "ipp://127.0.0.1:2/ipp/print", "Driverless", "Driverless"));
        // The keep pass leaves this flag true, so it is reset for the replace pass to start from
        // the same state.
        caches().isAirPrintQueue = false;
        m_pages.clear();
        startOnCompletionPage(2);
        click("next");
        auto page = std::dynamic_pointer_cast<ZULPrintCenterViewController>(m_area->contentViewController());
        ASSERT_TRUE(page && page->sheet());
        EXPECT_EQ(page->sheet()->mode(), ZULAirPrintAlertSheetController::AirPrintQueueOnly);
        if (keep) {
            clickInSheet("left");
            EXPECT_TRUE(caches().isAirPrintQueue);
            EXPECT_EQ(queues(), (std::vector<std::string> { "Driverless" }));
            // Keeping the driverless queue logs label 81, whereas the maker's queue logs 80 in the
            // other tests.
            EXPECT_EQ(m_analytics->events.back(), "0/6/81");
        } else {
            clickInSheet("right");
            advance(20);
            EXPECT_FALSE(caches().isAirPrintQueue);
            // The list holds one name, so the driverless queue was removed as well as the new one
            // added.
            EXPECT_EQ(queues(), (std::vector<std::string> { "NV_Demo_300_445566" }));
            EXPECT_FALSE(ZULPrintCenterViewController::isAirPrintQueueExist(demoModel, false));
        }
        EXPECT_NE(current(), 57u);
        EXPECT_TRUE(m_alerts.empty());
        stopMainArea();
    }
}

// The queue is called "Mine", so it is recognised by its PPD and connection and not by its name.
// The event for the maker's queue is logged even though no sheet appears.
TEST_F(PrintCenterWalk, TheMakersQueueForTheConnectionSkipsThePage)
{
    QBCUPSPrinterController controller;
    ASSERT_TRUE(controller.createQueue(DEMO_QUEUE_PPD, "ipp://127.0.0.1:1/ipp/print", "Mine", "Mine"));
    startOnCompletionPage(2);
    click("next");
    EXPECT_NE(current(), 57u);
    EXPECT_FALSE(m_window->attachedSheet());
    ASSERT_FALSE(m_analytics->events.empty());
    EXPECT_EQ(m_analytics->events.front(), "0/6/80");
}

TEST(PrintCenterQueueTest, ScannerAndOtherModelsNeverCount)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    ToolSandbox tools;
    SandboxTemporaryFolder temporary;
    auto folder = std::filesystem::path(server.folder());
    auto text = readText(DEMO_QUEUE_PPD);
    auto scanner = text;
    // 31 is the length of the text searched for, quotes and brackets included. Just the product
    // line changes; the other model entries still describe the demo printer, yet the queue must
    // not count.
    scanner.replace(scanner.find("*Product: \"(NORVO NV-Demo 300)\""), 31, "*Product: \"(Scanner)\"");
    ASSERT_TRUE(platform::File::writeAtomically(folder / "scanner.ppd", scanner));
    QBCUPSPrinterController controller;
    ASSERT_TRUE(controller.createQueue((folder / "scanner.ppd").string(), "usb://NORVO/Scan", "Scan", "Scan"));
    EXPECT_FALSE(ZULPrintCenterViewController::isQueueExist(demoModel));
    ASSERT_TRUE(controller.createQueue(DEMO_QUEUE_PPD, "usb://NORVO/Print", "Print", "Print"));
    struct Case { bool airPrint, usb, ignore, expected; };
    // The existing queue is USB with the maker's PPD. The first case matches it, the second asks
    // for the network and the third for a driverless queue, so both fail. The last is wrong on
    // both counts but passes because `ignore` is set.
    for (auto [airPrint, usb, ignore, expected] : { Case { false, true, false, true }, Case { false, false, false, false },
             Case { true, true, false, false }, Case { true, false, true, true } }) {
        SCOPED_TRACE(std::to_string(airPrint) + std::to_string(usb) + std::to_string(ignore));
        EXPECT_EQ(ZULPrintCenterViewController::isQueueExist(demoModel, airPrint, usb, ignore), expected);
    }
    // One digit differs from the registered model, so a match on a shared beginning is not enough.
    EXPECT_FALSE(ZULPrintCenterViewController::isQueueExist("NORVO NV-Demo 301"));
}

} // namespace
