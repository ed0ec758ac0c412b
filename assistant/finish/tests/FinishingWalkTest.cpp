// The finishing pages after the print queue: the paper guide, the ink charge with its status rounds, the
// final check with its banner, and the whole walk from the connection's completion page to the
// completion page over the private scheduler, for the all-in-one printer also over the local servers.
#include <testing/assistant/DataCollectionAgentProcess.h>
#include <testing/assistant/SenderProcesses.h>
#include "FinishTestSupport.h"
#include <testing/SimulatedPrinter.h>

#include <finish/ZULFinalCheckViewController.h>
#include <finish/ZULFinishDevices.h>
#include <finish/ZULInkChargeViewController.h>
#include <finish/ZULPaperSetupGuideViewController.h>
#include <finish/ZULPrintCenterViewController.h>
#include <finish/ZULTintflowController.h>

#include <pagesinstall/ZULTQoggerManager.h>

#include <servers/LocalServerProcess.h>

#include <beaconry/Beaconry.h>
#include <updraft/QBCenServerSettings.h>

#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULMainAreaViewController.h>
#include <torvane/ZULPrinter.h>

#include <reachwell/QBConnectedPrinter.h>
#include <reachwell/QBPrinterStatusReply.h>

#include <platform/core/Dispatch.h>
#include <platform/core/Json.h>
#include <platform/core/SystemRoot.h>
#include <platform/system/DistributedNotificationCenter.h>
#include <platform/ui/UserEvents.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

using namespace connecttest;
using namespace finishtest;
using platform::ui::UserEvents;

// A status reply with the status code and, when given, the serial number.
std::shared_ptr<QBPrinterStatusReply> statusReply(std::uint8_t status, const std::string& serial = {})
{
    QBData body { 0x01, 0x01, status };
    if (!serial.empty()) {
        body.push_back(0x40);
        body.push_back(static_cast<std::uint8_t>(serial.size()));
        body.insert(body.end(), serial.begin(), serial.end());
    }
    std::string head = "@BDC ST2\r\n";
    QBData data(head.begin(), head.end());
    data.push_back(static_cast<std::uint8_t>(body.size()));
    data.push_back(0);
    data.insert(data.end(), body.begin(), body.end());
    return std::make_shared<QBPrinterStatusReply>(data);
}

Value foundPrinter(const std::string& name, const std::string& deviceURI = "ipp://127.0.0.1:1/ipp/print")
{
    return Value::dictionary({ { "InfoPrinterName", demoModel }, { "InfoTargetName", name }, { "InfoIOXType", 4 },
        { "InfoDeviceURI", deviceURI }, { "InfoUUID", "00000000-1111-2222-3333-444444444444" },
        { "InfoMACAddress", "00:11:22:33:44:55" } });
}

// A banner whose redirect answers at once.
class FixedTintflow : public ZULTintflowController {
public:
    explicit FixedTintflow(std::string modelName)
        : ZULTintflowController(std::move(modelName), {})
    {
    }
    std::optional<platform::URL> redirectURL() override { return platform::URL::parse("https://127.0.0.1:9/ink/NV-Demo"); }
};

struct FixedTintflowSource : ZULTintflowSource {
    std::shared_ptr<ZULTintflowController> controllerForModel(const std::string& modelName) override
    {
        return std::make_shared<FixedTintflow>(modelName);
    }
};

class FinishingPages : public FinishCupsTest {
protected:
    void SetUp() override
    {
        FinishCupsTest::SetUp();
        m_devices = finishtest::injectDevices();
        m_devices->printerSearch = [this](bool usb, const std::string& deviceID, const std::optional<std::string>& mac,
                                               ZULFinishDevices::Answer answer) -> std::shared_ptr<void> {
            m_searches.push_back(std::string(usb ? "usb " : "net ") + deviceID + " " + mac.value_or("-"));
            auto found = m_found;
            platform::RunLoop::current().post([answer, found] { answer(QBConnectedPrinterController::convertToConnectedPrinter(found)); });
            return std::make_shared<int>(0);
        };
        m_devices->statusReader = [this](const QBConnectedPrinter& printer) -> std::shared_ptr<QBPrinterStatusReply> {
            std::lock_guard lock(m_statusMutex);
            ++m_reads;
            auto& queue = m_status[printer.targetName().value_or("")];
            if (queue.empty())
                return nullptr;
            auto reply = queue.front();
            if (queue.size() > 1)
                queue.pop_front();
            return reply;
        };
        ZULSequenceManager::sharedManager()->services().set<ZULTintflowSource>(std::make_shared<FixedTintflowSource>());
    }
    void TearDown() override
    {
        stopMainArea();
        // Status rounds still on their way read this fixture.
        platform::DispatchQueue::global()->drain();
        FinishCupsTest::TearDown();
    }
    // From the connection's completion page through the queue page, which registers the demo model's
    // queue on the scheduler.
    void registerTheQueue()
    {
        startMainArea(Value::dictionary({ { "Default", Value::dictionary({ { "Result", 52 } }) } }));
        answerAlerts();
        click("next");
        ASSERT_EQ(current(), 57u);
        click("right");
        advance(20);
        ASSERT_EQ(queues(), (std::vector<std::string> { "NV_Demo_300_445566" }));
    }
    void setStatus(const std::string& printer, std::vector<std::shared_ptr<QBPrinterStatusReply>> replies)
    {
        std::lock_guard lock(m_statusMutex);
        m_status[printer] = std::deque(replies.begin(), replies.end());
    }
    int reads()
    {
        std::lock_guard lock(m_statusMutex);
        return m_reads;
    }
    // Runs the main loop until the background round that reads has posted its answer.
    void runUntilFinished(const std::function<bool()>& done)
    {
        ASSERT_TRUE(platform::RunLoop::current().runUntil(done, std::chrono::hours(1)));
        platform::RunLoop::current().runUntilIdle();
    }
    void writeGuidePage(const std::string& name)
    {
        auto path = ZULCDResourceManager::sharedManager()->preferredSetupGuidePathForName(name);
        ASSERT_TRUE(path);
        std::filesystem::create_directories(path->parent_path());
        ASSERT_TRUE(platform::File::writeAtomically(*path, "<html><head><title>Paper</title></head><body>Load paper</body></html>\n"));
    }
    unsigned current() const { return ZULSequenceManager::sharedManager()->currentSequence(); }
    void click(std::string_view identifier)
    {
        auto* window = m_window->attachedSheet() ? m_window->attachedSheet().get() : m_window.get();
        auto clicked = UserEvents::click(*window, identifier);
        ASSERT_TRUE(clicked) << identifier << ": " << clicked.error().describe();
        platform::RunLoop::current().runUntilIdle();
    }

    Value m_found = Value::array({ foundPrinter("Office") });
    std::vector<std::string> m_searches;
    std::mutex m_statusMutex;
    std::map<std::string, std::deque<std::shared_ptr<QBPrinterStatusReply>>> m_status;
    int m_reads = 0;
    std::shared_ptr<finishtest::ScriptedDevices> m_devices;
};

TEST_F(FinishingPages, PaperGuideIsSkippedWithoutPagesAndGoesBackOnlyToAKeptQueuePage)
{
    shelltest::removeFiles(m_medium.path() / "Manual/SetupGuide/EN", "paper_");
    auto empty = ZULBaseViewController::make<ZULPaperSetupGuideViewController>();
    EXPECT_TRUE(empty->isSkipView()) << "a medium without paper pages";
    writeGuidePage("paper_00.htm");
    writeGuidePage("paper_01.htm");
    showMainWindow();
    auto page = shownPage<ZULPaperSetupGuideViewController>(58);
    EXPECT_FALSE(page->isSkipView());
    EXPECT_EQ(page->pageIndexSet(), (std::set<unsigned> { 0, 1 }));
    EXPECT_FALSE(page->canGoPrevious()) << "the queue page was not kept for Back";
    EXPECT_TRUE(page->canSkip());
    EXPECT_FALSE(page->canCancel());
    EXPECT_EQ(page->nextSequence(), 59u);
    page->willGoNext();
    EXPECT_TRUE(page->canGoPrevious()) << "the second inner page goes back to the first";
    EXPECT_FALSE(page->canSkip()) << "no Skip on the last inner page";
}

TEST_F(FinishingPages, InkChargeEndsAtTheFirstRoundWithoutAChargingPrinter)
{
    setModelFlags(std::string("DeviceID=") + demoModel + "\nFLG_InitTime=300");
    caches().connectionType = 2;
    caches().selectedPrinter = ZULPrinter::initWithProductName(demoModel, 2, "001122334455", "127.0.0.1");
    m_found = Value::array({ foundPrinter("Office"), foundPrinter("Silent") });
    setStatus("Office", { statusReply(17), statusReply(8), statusReply(4) });
    showMainWindow();
    auto page = shownPage<ZULInkChargeViewController>(59);
    EXPECT_EQ(m_searches, (std::vector<std::string> { std::string("net ") + demoModel + " 00:11:22:33:44:55" }));
    runUntilFinished([&] { return page->roundsAnswered() >= 1; });
    EXPECT_EQ(reads(), 2);
    EXPECT_EQ(m_listener->finished, 0);
    advance(1.9);
    EXPECT_EQ(reads(), 2) << "the next round waits for its pause";
    advance(0.1);
    runUntilFinished([&] { return page->roundsAnswered() >= 2; });
    EXPECT_EQ(reads(), 4);
    EXPECT_EQ(m_listener->finished, 0) << "8 is still charging";
    advance(2);
    runUntilFinished([&] { return m_listener->finished == 1; });
    EXPECT_EQ(reads(), 6) << "a silent printer never fails a round while the other answers";
    EXPECT_FALSE(page->isPolling());
    advance(10);
    EXPECT_EQ(reads(), 6);
    EXPECT_EQ(m_listener->finished, 1);
    EXPECT_EQ(page->nextSequence(), 60u);
}

TEST_F(FinishingPages, InkChargeRoundsStopAfterThreeFailuresAndWhenThePageIsLeft)
{
    setModelFlags(std::string("DeviceID=") + demoModel + "\nFLG_InitTime=300");
    caches().connectionType = 1;
    showMainWindow();
    {
        SCOPED_TRACE("no printer answers");
        auto page = shownPage<ZULInkChargeViewController>(59);
        for (unsigned round = 1; round <= 2; ++round) {
            runUntilFinished([&] { return page->roundsAnswered() >= round; });
            advance(2);
        }
        runUntilFinished([&] { return m_listener->finished == 1; });
        EXPECT_EQ(reads(), 3);
        EXPECT_EQ(m_searches.back(), std::string("usb ") + demoModel + " -");
    }
    {
        SCOPED_TRACE("left while charging");
        setStatus("Office", { statusReply(7) });
        auto page = shownPage<ZULInkChargeViewController>(59);
        runUntilFinished([&] { return page->roundsAnswered() >= 1; });
        page->willGoNext();
        advance(20);
        EXPECT_EQ(reads(), 4) << "no round after the page was left";
        EXPECT_EQ(m_listener->finished, 1);
    }
    {
        SCOPED_TRACE("the bar ends first");
        setModelFlags(std::string("DeviceID=") + demoModel + "\nFLG_InitTime=3");
        caches().connectionType = 1;
        auto page = shownPage<ZULInkChargeViewController>(59);
        runUntilFinished([&] { return page->roundsAnswered() >= 1; });
        advance(3);
        EXPECT_EQ(m_listener->finished, 2);
    }
}

TEST_F(FinishingPages, InkChargeIsSkippedForScannersAndSimulatedInTestMode)
{
    struct Case { const char* group; const char* settings; bool skipped; };
    for (auto [group, testMode, skipped] : { Case { "1", nullptr, false }, Case { "4", nullptr, true }, Case { "5", nullptr, true },
             Case { "7", nullptr, true }, Case { "5", "0", false } }) {
        SCOPED_TRACE(std::string(group) + (testMode ? " test" : ""));
        writeModel(m_medium.path(), std::string("DeviceID=") + demoModel + "\nFLG_Group=" + group);
        useMedium(testMode ? Value::dictionary({ { "InkCharge", Value::dictionary({ { "Operation", 0 } }) } }) : Value::dictionary());
        auto page = ZULBaseViewController::make<ZULInkChargeViewController>();
        page->setSequence(59);
        EXPECT_EQ(page->isSkipView(), skipped);
    }
}

TEST_F(FinishingPages, FinalCheckLeavesTheSerialOutOfTheBannerWhenDataCollectionWasDeclined)
{
    setStatus("Office", { statusReply(4, "SN0042") });
    caches().connectionType = 2;
    for (bool accepted : { false, true }) {
        SCOPED_TRACE(accepted ? "accepted" : "declined");
        struct Registration : ZULTQoggerManager {
            void registWithSerialID(const std::string& serial, std::function<void()> completion, std::function<void(bool)>) override
            {
                serials.push_back(serial);
                platform::RunLoop::main().post(completion);
            }
            std::vector<std::string> serials;
        };
        auto registration = std::make_shared<Registration>();
        ZULSequenceManager::sharedManager()->services().set<ZULTQoggerManager>(registration);
        caches().isAcceptTQ = accepted;
        caches().tintflowBannerURL.reset();
        showMainWindow();
        auto finished = m_listener->finished;
        auto page = shownPage<ZULFinalCheckViewController>(66);
        runUntilFinished([&] { return m_listener->finished == finished + 1; });
        EXPECT_EQ(page->serialID(), "SN0042");
        ASSERT_TRUE(caches().tintflowBannerURL);
        EXPECT_EQ(caches().tintflowBannerURL->toString(),
            accepted ? "https://127.0.0.1:9/ink/NV-Demo?sn=U04wMDQy" : "https://127.0.0.1:9/ink/NV-Demo");
        EXPECT_EQ(registration->serials, accepted ? std::vector<std::string> { "SN0042" } : std::vector<std::string> {});
        ZULSequenceManager::sharedManager()->services().set<ZULTQoggerManager>(nullptr);
    }
}

// Registration that finds the survey unanswered, and records how the survey ended.
struct UnansweredSurvey : ZULTQoggerManager {
    void registWithSerialID(const std::string&, std::function<void()>, std::function<void(bool)> success) override
    {
        platform::RunLoop::main().post([success] { success(false); });
    }
    void notifyTQoggerEnqueteFinishWithAnswerDictionary(const Value& given, std::function<void()> completion) override
    {
        answers = given;
        platform::RunLoop::main().post(completion);
    }
    void notifyTQoggerEnqueteFinishWithAskLaterWithCompletionHandler(std::function<void()> completion) override
    {
        askLater = true;
        platform::RunLoop::main().post(completion);
    }
    Value answers;
    bool askLater = false;
};

TEST_F(FinishingPages, FinalCheckShowsTheSurveyOfAnUnansweredPrinterAndPassesItsAnswers)
{
    setStatus("Office", { statusReply(4, "SN0042") });
    caches().connectionType = 2;
    caches().isAcceptTQ = true;
    auto registration = std::make_shared<UnansweredSurvey>();
    ZULSequenceManager::sharedManager()->services().set<ZULTQoggerManager>(registration);
    showMainWindow();
    {
        SCOPED_TRACE("no survey plug-in");
        auto page = shownPage<ZULFinalCheckViewController>(66);
        runUntilFinished([&] { return m_listener->finished == 1; });
        EXPECT_FALSE(page->enqueteSheet());
    }
    auto plugin = platform::SystemRoot::resolve(ZULTQoggerEnqueteSheetController::pluginPath);
    std::filesystem::create_directories(plugin.parent_path());
    std::filesystem::copy(TQENQUETE_PLUGIN, plugin, std::filesystem::copy_options::recursive);
    for (bool answer : { true, false }) {
        SCOPED_TRACE(answer ? "answered" : "asked later");
        auto finished = m_listener->finished;
        auto page = shownPage<ZULFinalCheckViewController>(66);
        runUntilFinished([&] { return m_window->attachedSheet() != nullptr; });
        ASSERT_TRUE(page->enqueteSheet());
        EXPECT_TRUE(page->isTimeout()) << "the sheet has taken over from the time limit";
        auto sheet = m_window->attachedSheet();
        ASSERT_TRUE(sheet->contentView()->findView("question1"));
        click("next");
        ASSERT_TRUE(sheet->contentView()->findView("question2"));
        EXPECT_FALSE(sheet->contentView()->findView("cancel")->isHidden());
        if (answer) {
            click("next");
        } else {
            click("cancel");
            click("cancel");
        }
        runUntilFinished([&] { return m_listener->finished == finished + 1; });
        EXPECT_FALSE(m_window->attachedSheet());
        if (answer) {
            EXPECT_EQ(registration->answers.get("SurveyResults").get("SerialID"), Value("SN0042"));
        } else {
            EXPECT_TRUE(registration->askLater);
        }
        advance(60);
        EXPECT_EQ(m_listener->finished, finished + 1) << "finished once";
    }
    ZULSequenceManager::sharedManager()->services().set<ZULTQoggerManager>(nullptr);
}

TEST_F(FinishingPages, FinalCheckGivesUpAfterThirtySecondsAndALateSerialChangesNothing)
{
    setStatus("Office", { statusReply(4, "SN7") });
    m_found = Value::array();
    m_devices->printerSearch = [](bool, const std::string&, const std::optional<std::string>&, ZULFinishDevices::Answer) {
        return std::make_shared<int>(0); // never answers
    };
    showMainWindow();
    auto page = shownPage<ZULFinalCheckViewController>(66);
    advance(29.9);
    EXPECT_EQ(m_listener->finished, 0);
    advance(0.1);
    EXPECT_EQ(m_listener->finished, 1);
    EXPECT_TRUE(page->isTimeout());
    EXPECT_FALSE(caches().tintflowBannerURL);
    EXPECT_EQ(page->nextSequence(), 67u);
}

TEST_F(FinishingPages, AWalkFromTheConnectionToTheCompletionPage)
{
    writeGuidePage("paper_00.htm");
    // A model without a firmware target: no firmware pages.
    setModelFlags(std::string("DeviceID=") + demoModel + "\nFLG_InitTime=300\nFWTargetVer=");
    m_tools.installPPD(DEMO_QUEUE_PPD, demoModel);
    m_devices->timedPrinterSearch = [](const std::string&, const std::optional<std::string>&, std::chrono::milliseconds interval,
            QBConnectedPrinterController::OptionalPrintersBlock answer) {
            platform::RunLoop::current().addSingleShotTimer(interval, [answer] {
                answer(QBConnectedPrinterController::convertToConnectedPrinter(Value::array({ foundPrinter("NV-Demo 300_445566") })));
            });
        };
    setStatus("Office", { statusReply(17, "SN0042"), statusReply(4, "SN0042") });
    caches().connectionType = 2;
    caches().selectedPrinter = ZULPrinter::initWithProductName(demoModel, 2, "001122334455", "127.0.0.1");
    ASSERT_NO_FATAL_FAILURE(registerTheQueue());
    ASSERT_EQ(current(), 58u) << "the paper guide";
    click("next");
    ASSERT_EQ(current(), 59u) << "the ink charge";
    auto charge = std::dynamic_pointer_cast<ZULInkChargeViewController>(m_area->contentViewController());
    ASSERT_TRUE(charge);
    runUntilFinished([&] { return charge->roundsAnswered() >= 1; });
    advance(2);
    runUntilFinished([&] { return current() == 60; });
    click("next");
    runUntilFinished([&] { return current() == 67; });
    EXPECT_EQ(m_pages, (std::vector<unsigned> { 52, 57, 58, 59, 60, 66, 67 }));
    ASSERT_TRUE(caches().tintflowBannerURL);
    EXPECT_EQ(caches().tintflowBannerURL->toString(), "https://127.0.0.1:9/ink/NV-Demo") << "data collection not accepted";
    EXPECT_TRUE(m_alerts.empty());
}

// The walk over the printer's real print road: the scheduler runs the driver's filter and the backend of
// the simulated printer's plug-in protocol, with the driver installed in a root of the suite's own.
class PrintRoadWalk : public FinishingPages {
protected:
    static void SetUpTestSuite()
    {
        driver = std::make_unique<shelltest::TemporaryFolder>("finish-driver");
        // Copied, not linked: the driver's libraries find their resources beside the path they are loaded from.
        std::filesystem::copy(std::filesystem::path(DRIVER_QUEUE_ROOT) / "Library", driver->path() / "Library",
            std::filesystem::copy_options::recursive);
        PrivateCupsServer::Options options;
        options.programs = DRIVER_QUEUE_CUPS;
        options.environment = { { "SUITE_SYSTEM_ROOT", driver->path().string() },
            { "SUITE_BUNDLE_PATH", (driver->path() / "Library/Printers/NORVO/QELSupport").string() },
            { "LSAN_OPTIONS", std::string("suppressions=") + LSAN_SUPPRESSIONS } };
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            options.environment.emplace_back("ASAN_OPTIONS", asan);
        server = std::make_unique<PrivateCupsServer>(options);
    }
    static void TearDownTestSuite()
    {
        server.reset();
        driver.reset();
    }
    // The simulated network printer on its plug-in protocol; none when it did not start.
    std::unique_ptr<SimulatedPrinter> startPrinter()
    {
        EXPECT_TRUE(server && server->isReady());
        EXPECT_TRUE(platform::File::writeAtomically(m_rootFolder.path() / "printer.json",
            R"({"name": "NV-Demo 300", "kind": "network", "twoWay": true,
                "deviceID": "MFG:NORVO;CMD:D4;MDL:NV-Demo 300;CLS:PRINTER;", "status": {"codes": [4]}})"));
        auto printer = std::make_unique<SimulatedPrinter>((m_rootFolder.path() / "printer.json").string(),
            SimulatorLaunch { {}, { "--job-dir", (m_rootFolder.path() / "jobs").string() } });
        if (printer->endpoint().empty())
            return nullptr;
        m_deviceURI = "vekp://" + printer->endpoint();
        return printer;
    }
    // The road to the started printer for a model of `modelFlags`: its PPD, the scheduler's test page, the
    // machine's lpr pointed at this scheduler, and the printer found at its address over the network.
    void prepareRoad(const std::string& modelFlags)
    {
        // No paper guide: the queue page leads straight on to the ink charge.
        shelltest::removeFiles(m_medium.path() / "Manual/SetupGuide/EN", "paper_");
        setModelFlags(modelFlags);
        m_tools.installPPD(DEMO_QUEUE_PPD, demoModel);
        // The scheduler's own test page, printed by the machine's lpr on this test's scheduler only.
        m_testPage = platform::SystemRoot::resolve("/usr/share/cups/data/testprint");
        std::filesystem::create_directories(m_testPage.parent_path());
        std::filesystem::copy_file("/usr/share/cups/data/testprint", m_testPage);
        m_tools.tool("/usr/bin/lpr", "CUPS_SERVER='" + server->socketPath() + "' exec /usr/bin/lpr \"$@\"");
        m_devices->timedPrinterSearch = [deviceURI = m_deviceURI](const std::string&, const std::optional<std::string>&, std::chrono::milliseconds interval,
                QBConnectedPrinterController::OptionalPrintersBlock answer) {
                platform::RunLoop::current().addSingleShotTimer(interval, [answer, deviceURI] {
                    answer(QBConnectedPrinterController::convertToConnectedPrinter(
                        Value::array({ foundPrinter("NV-Demo 300_445566", deviceURI) })));
                });
            };
        m_found = Value::array({ foundPrinter("Office", m_deviceURI) });
        setStatus("Office", { statusReply(4, "SN0042") });
        caches().connectionType = 2;
        caches().selectedPrinter = ZULPrinter::initWithProductName(demoModel, 2, "001122334455", "127.0.0.1");
    }
    // From the connection's completion page through the queue page (the maker's queue registered and
    // listed by the scheduler), the paper guide and the ink charge to the test print, whose page the
    // printer receives whole; the run stays on the test-print page.
    void walkThroughTheTestPrint(SimulatedPrinter& printer)
    {
        ASSERT_NO_FATAL_FAILURE(registerTheQueue());
        // Listed by the scheduler with the printer's address, as the machine's tools see it.
        auto listed = platform::Task::run("/usr/bin/lpstat", { "-h", server->socketPath(), "-v" });
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->standardOutput, "device for NV_Demo_300_445566: " + m_deviceURI + "\n");

        // The ink charge ends at its first round: the printer is not charging.
        runUntilFinished([&] { return current() == 60; });
        click("print");
        auto line = jobLine(printer);
        EXPECT_NE(line.find("end=clean"), std::string::npos) << line << readText(server->errorLog());
        EXPECT_EQ(m_tools.calls("lpr"), "-P NV_Demo_300_445566 " + m_testPage.string() + " -o Duplex=None\n");
        advance(3);
    }
    // The printer's line on its next finished job; empty when none comes within the bound.
    static std::string jobLine(SimulatedPrinter& printer)
    {
        const auto limit = std::chrono::minutes(3);
        for (auto line = printer.nextLine(limit); !line.empty(); line = printer.nextLine(limit))
            if (line.starts_with("printer-sim job "))
                return line;
        return {};
    }

    static inline std::unique_ptr<shelltest::TemporaryFolder> driver;
    std::string m_deviceURI;
    std::filesystem::path m_testPage;
};

// From the connection's completion page to the completion page: the found printer's queue is registered
// on the scheduler with the model's PPD and the printer's vekp:// address, the test page goes through the
// machine's lpr (pointed at this scheduler), the driver's filter and the backend to the simulated printer,
// and the final check leads to the completion page.
TEST_F(PrintRoadWalk, TheTestPageOfTheRegisteredQueueReachesTheSimulatedPrinter)
{
    auto printer = startPrinter();
    ASSERT_TRUE(printer);
    prepareRoad(std::string("DeviceID=") + demoModel + "\nFLG_InitTime=300\nFWTargetVer=");
    walkThroughTheTestPrint(*printer);
    if (HasFatalFailure())
        return;
    click("next");
    runUntilFinished([&] { return current() == 67; });
    EXPECT_EQ(m_pages, (std::vector<unsigned> { 52, 57, 58, 59, 60, 66, 67 }));
    EXPECT_TRUE(m_alerts.empty());
}

// A printer with a scanner (no scanner product) over the local servers too: the choice the user made on
// the install-option page decides whether the usage events reach the measurement endpoint and whether the
// printer is registered with the data-collection programme, whose agent answers on the private bus.
class AllInOneWalk : public PrintRoadWalk, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        PrintRoadWalk::SetUp();
        // Online, with a German locale: the data-collection requests carry the computer's country.
        QBHostSystem::install(std::make_shared<WiredHost>("de_DE.UTF-8"));
        ZULSequenceManager::sharedManager()->services().set<ZULTintflowSource>(nullptr);
        auto fixtures = m_rootFolder.path() / "servers";
        std::filesystem::create_directories(fixtures / "files");
        shelltest::writeFile(fixtures / "files/ink.htm", "<html><body>Ink</body></html>\n");
        shelltest::writeFile(fixtures / "redirect.txt", "CTI=105 {{base}}/files/ink.htm\n");
        // Under the current root: the URL framework reads the authority's path as a path of that root.
        auto tls = platform::SystemRoot::resolve("/tls");
        std::filesystem::create_directories(tls);
        auto certificate = TestCertificate::make(tls);
        ASSERT_TRUE(certificate);
        m_servers = std::make_unique<LocalServerProcess>(fixtures, certificate);
        ASSERT_TRUE(m_servers->started());
        setDefault("com.norvo.QBURLConnection", "CertificateAuthorities", certificate->certificate.string());
        setDefault(Beaconry::settingsDomain, "ServerURL", m_servers->base());
        setDefault(QBCenServerSettings::domain, "RedirectServer", m_servers->base());
        setDefault(ZULGoogleAnalyticsManager::settingsDomain, "AnalyticsServer", m_servers->base());
        setDefault(ZULGoogleAnalyticsManager::settingsDomain, "AnalyticsTrackingID", "UA-TEST-1");

        // The data-collection agent: a process running inside the agent's application, whose bus name
        // posts its answers; asked whether this printer's survey was answered, it says yes.
        m_agentProcess.emplace();
        ASSERT_TRUE(m_agentProcess->launched());
        auto agentName = m_agent.senderName();
        ASSERT_TRUE(agentName);
        assistanttest::injectSenderProcesses([this, name = *agentName](const std::string& sender) -> std::optional<int> {
            return sender == name ? std::optional<int>(m_agentProcess->processIdentifier()) : std::nullopt;
        });
        auto observer = m_agent.addObserver("", platform::RunLoop::main(), [this](const platform::Notification& notification) {
            if (notification.name == ZULTQoggerManager::resultNotification)
                return; // its own answer
            m_agentHeard.push_back(notification);
            if (notification.name == ZULTQoggerManager::inquireNotification)
                (void)m_agent.post(ZULTQoggerManager::resultNotification, {}, Value::dictionary({ { "IsAlreadyAnswered", "YES" } }));
        });
        ASSERT_TRUE(observer);
        m_agentObserver = *observer;
    }
    void TearDown() override
    {
        stopMainArea();
        platform::DispatchQueue::global()->drain();
        m_agent.removeObserver(m_agentObserver);
        ZULSequenceManager::sharedManager()->services().set<ZULSenderProcesses>(nullptr);
        ZULSequenceManager::sharedManager()->services().set<ZULTQoggerManager>(nullptr);
        ZULSequenceManager::sharedManager()->services().set<ZULGoogleAnalyticsManager>(nullptr);
        QBHostSystem::install(nullptr);
        m_agentProcess.reset();
        m_servers.reset();
        PrintRoadWalk::TearDown();
    }
    // The servers' log lines of the analytics and data-collection requests.
    std::vector<std::string> reports() const
    {
        std::vector<std::string> found;
        std::istringstream lines(m_servers->requestLog());
        for (std::string line; std::getline(lines, line);)
            if (line.find(" POST /collect") != std::string::npos || line.find(" POST /s/") != std::string::npos)
                found.push_back(line.substr(line.find(' ') + 1));
        return found;
    }

    std::unique_ptr<LocalServerProcess> m_servers;
    std::optional<DataCollectionAgentProcess> m_agentProcess;
    platform::DistributedNotificationCenter m_agent { platform::DistributedNotificationCenter::configuredBus() };
    platform::ObserverToken m_agentObserver;
    std::vector<platform::Notification> m_agentHeard;
};

// The all-in-one's run takes the print road only: after the connection a model that is no scanner product
// goes to the queue page, and the test print leads to the final check, whatever its scanner and firmware
// target. Opted in, the queue's usage event reaches the measurement endpoint, the printer is invited and
// registered with its serial number and the agent told that its survey was answered, and the banner
// carries the serial; opted out, neither server hears of the run and the banner goes without the serial.
TEST_P(AllInOneWalk, TheChoiceOfTheInstallOptionPageDecidesWhatTheServersHear)
{
    const bool optedIn = GetParam();
    auto printer = startPrinter();
    ASSERT_TRUE(printer);
    prepareRoad(std::string("DeviceID=") + demoModel + "\nFLG_Group=1\nFLG_Scanner=1\nFLG_TQGroup=2\nFLG_InitTime=300\nFWTargetVer=AB05");
    // As the install-option page leaves the choice.
    caches().isAcceptTQ = optedIn;
    caches().isAcceptGA = optedIn;
    auto analytics = std::make_shared<ZULGoogleAnalyticsManager>();
    analytics->setIsGAEnabled(optedIn);
    ZULSequenceManager::sharedManager()->services().set<ZULGoogleAnalyticsManager>(analytics);
    ZULSequenceManager::sharedManager()->services().set<ZULTQoggerManager>(std::make_shared<ZULTQoggerManager>());

    walkThroughTheTestPrint(*printer);
    if (HasFatalFailure())
        return;
    click("next");
    runUntilFinished([&] { return current() == 67; });
    EXPECT_EQ(m_pages, (std::vector<unsigned> { 52, 57, 58, 59, 60, 66, 67 }));
    EXPECT_TRUE(m_alerts.empty());
    ASSERT_TRUE(caches().tintflowBannerURL) << m_servers->requestLog();
    EXPECT_EQ(caches().tintflowBannerURL->toString(), m_servers->base() + "/files/ink.htm" + (optedIn ? "?sn=U04wMDQy" : ""));

    // The usage event is sent in the background: the run is over once it has arrived.
    platform::DispatchQueue::global()->drain();
    for (int round = 0; optedIn && round < 2000 && reports().size() < 3; ++round)
        std::this_thread::yield();
    auto heard = reports();
    if (!optedIn) {
        EXPECT_EQ(heard, std::vector<std::string> {});
        EXPECT_TRUE(m_agentHeard.empty());
        return;
    }
    ASSERT_EQ(heard.size(), 3u) << m_servers->requestLog();
    auto hit = std::find_if(heard.begin(), heard.end(), [](const std::string& line) { return line.starts_with("POST /collect"); });
    ASSERT_NE(hit, heard.end());
    // "POST /collect?<decoded fields> <body>": the body is what was sent, percent-encoded.
    auto body = hit->substr(hit->rfind(" v=1&t=event") + 1);
    EXPECT_TRUE(body.starts_with("v=1&t=event&cid=" + analytics->uuid() + "&tid=UA-TEST-1&")) << body;
    EXPECT_TRUE(body.ends_with("&ec=Install&ea=Driver&el=Norvo&ev=1")) << body;
    for (const char* path : { "POST /s/invite ", "POST /s/regist " }) {
        auto request = std::find_if(heard.begin(), heard.end(), [path](const std::string& line) { return line.starts_with(path); });
        ASSERT_NE(request, heard.end()) << path;
        auto body = platform::Json::parse(request->substr(std::string(path).size()));
        ASSERT_TRUE(body) << *request;
        EXPECT_EQ(body->get("device_id"), Value(demoModel));
        EXPECT_EQ(body->get("serial_id"), Value("SN0042"));
        EXPECT_EQ(body->get("country_id"), Value("DE"));
    }
    // The agent hears the survey's end over the bus, after the page has gone on.
    ASSERT_TRUE(platform::RunLoop::current().runUntil([&] { return m_agentHeard.size() >= 2; }, std::chrono::hours(1)));
    ASSERT_EQ(m_agentHeard.size(), 2u);
    EXPECT_EQ(m_agentHeard[0].name, ZULTQoggerManager::inquireNotification);
    EXPECT_EQ(m_agentHeard[0].userInfo, Value::dictionary({ { "Genre", "BIJ" }, { "DeviceID", demoModel }, { "SerialID", "SN0042" } }));
    EXPECT_EQ(m_agentHeard[1].name, ZULTQoggerManager::finishNotification);
    EXPECT_EQ(m_agentHeard[1].userInfo.get("ReturnCode"), Value("3")) << "already answered";
}

INSTANTIATE_TEST_SUITE_P(OptedInOrOut, AllInOneWalk, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "OptedIn" : "OptedOut"; });

} // namespace
