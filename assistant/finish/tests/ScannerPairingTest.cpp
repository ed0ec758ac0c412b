// Scanner pairing: the scanning applications' answers (the companion stand-in at their paths), the
// second application of photo scanners, and the test scan's wait for a finished scan from the
// application itself.
#include "FinishTestSupport.h"

#include <finish/ZULFinishDevices.h>
#include <finish/ZULTrindlePages.h>

#include <pagesinstall/ZULSenderCheck.h>

#include <torvane/ZULPrinter.h>

#include <platform/core/Dispatch.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/Task.h>
#include <platform/system/DistributedNotificationCenter.h>

#include <unistd.h>

#include <fstream>

#include <testing/assistant/SenderProcesses.h>
#include <testing/PrivateBus.h>

namespace {

using namespace connecttest;

// The scanning applications' notification travels on a private bus.
const auto* busEnvironment = ::testing::AddGlobalTestEnvironment(new platform::testing::PrivateBusEnvironment);

// Drives the pairing, pairing-error, test-scan and timeout pages and checks which page number each
// one gives as the next. The fixture scripts the scanner search, while install() puts a program at
// a scanning application's path that ends with a chosen status and leaves its command lines in a
// ".calls" file. pair() then shows page 61 and runs the loop until the listener's finished count
// rises, after which a test reads the page and the calls. Flags, connection type and programs must
// therefore be in place before a page is shown.
class ScannerPairing : public finishtest::SandboxedRoot, public ConnectUITest {
protected:
    void SetUp() override
    {
        ConnectUITest::SetUp();
        m_devices = finishtest::injectDevices();
        platform::ui::Layout::addSearchFolder(FINISH_LAYOUTS);
        ZULFinishPages::registerPages();
        setModelFlags("DeviceID=NORVO NV-Scan 40\nFLG_SCNSP=1\nDriverName=NVScan40");
        m_devices->scannerSearch = [this](bool usb, const std::string& deviceID, const std::optional<std::string>& key,
                                               ZULFinishDevices::ScannerAnswer answer) -> std::shared_ptr<void> {
            // Each search leaves one line such as "net NORVO NV-Scan 40 00:11:22:33:44:55", with
            // "-" where no key was given, so a test can check the road, the device and the key at
            // once.
            m_searches.push_back(std::string(usb ? "usb " : "net ") + deviceID + " " + key.value_or("-"));
            auto found = QBConnectedPrinterController::convertToConnectedScanner(Value::array(
                { Value::dictionary({ { "InfoScannerName", "NORVO NV-Other" }, { "InfoTargetName", "192.168.1.9" } }),
                    Value::dictionary({ { "InfoScannerName", "NORVO NV-Scan 40" }, { "InfoTargetName", "192.168.1.20" } }),
                    Value::dictionary({ { "InfoScannerName", "NORVO NV-Scan 40" }, { "InfoTargetName", "192.168.1.21" } }) }));
            // Posted rather than called here, so the answer comes in a later turn of the loop,
            // after the caller has received the search handle.
            platform::RunLoop::current().post([answer, found] { answer(found); });
            return std::make_shared<int>(0);
        };
        caches().connectionType = 2;
        caches().selectedPrinter = ZULPrinter::initWithProductName("NORVO NV-Scan 40", 2, "001122334455", "192.168.1.20");
        showMainWindow();
    }
    void TearDown() override
    {
        // Work still queued in the background has to end before the services and layouts it may
        // use are taken away.
        platform::DispatchQueue::global()->drain();
        // The sender lookups that two tests inject capture local variables by reference, so the
        // service must not outlast the test in the shared manager.
        ZULSequenceManager::sharedManager()->services().set<ZULSenderProcesses>(nullptr);
        platform::ui::Layout::removeSearchFolder(FINISH_LAYOUTS);
        ConnectUITest::TearDown();
    }
    // The stand-in at the application's executable path, ending with `status`.
    std::filesystem::path install(int destination, int status)
    {
        // `destination` picks the application: 0 is used throughout, 1 as well for the photo
        // scanner.
        auto path = platform::SystemRoot::resolve(ZULScanPairingController::executablePath(destination));
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::copy_file(COMPANION_APP, path, std::filesystem::copy_options::overwrite_existing);
        EXPECT_TRUE(platform::File::writeAtomically(path.string() + ".status", std::to_string(status) + "\n"));
        // A test may install at the same path several times. Without this, the calls of one case
        // would still be in the log of the next.
        std::filesystem::remove(path.string() + ".calls");
        return path;
    }
    // A missing log reads as an empty string, so an application that never ran gives "" and no
    // failure of its own.
    std::string calls(const std::filesystem::path& app)
    {
        std::ifstream in(app.string() + ".calls");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Shows the pairing page and runs until it finished.
    std::shared_ptr<ZULTrindlePairingViewController> pair()
    {
        // The count keeps growing over a test, so it is taken before the page is shown and
        // compared with ">". That lets pair() run once for each case in a loop.
        auto finished = m_listener->finished;
        auto page = shownPage<ZULTrindlePairingViewController>(61);
        EXPECT_TRUE(platform::RunLoop::current().runUntil([&] { return m_listener->finished > finished; }, std::chrono::hours(1)));
        return page;
    }

    std::vector<std::string> m_searches;
    // Kept so that a test can replace scannerSearch after SetUp.
    std::shared_ptr<finishtest::ScriptedDevices> m_devices;
};

TEST_F(ScannerPairing, TheCheckAnswerDecidesWhatFollows)
{
    struct Case { int status; bool answerYes; const char* calls; unsigned next; };
    // The address is written as eight hex digits, one pair for each part: 192 = C0, 168 = A8, 1 =
    // 01, 20 = 14.
    const std::string check = "-CHKPAIRNG\tNAME\tNORVO NV-Scan 40\tIP\tC0A80114\n";
    const std::string add = "-ADD\tNAME\tNORVO NV-Scan 40\tIP\tC0A80114\t-Silent\n";
    // The program has a single status and gives it to the check and the add alike. So 0 means "not
    // paired" and then "added", leading to 62, while 3 leads to the add and is then an error, 63.
    const Case cases[] = {
        { 1, true, "check", 62 },       // paired with this computer: nothing more
        { 0, true, "check add", 62 },   // not paired: added (and the add answers 0)
        { 2, false, "check", 63 },      // paired elsewhere, not re-paired
        { 3, true, "check add", 63 },   // over USB, re-paired: the add answers 3, an error
        { 12, true, "check", 66 },      // several network interfaces: pairing skipped
        { 7, true, "check", 63 },       // any other answer is an error
    };
    for (const auto& [status, answerYes, expected, next] : cases) {
        SCOPED_TRACE(status);
        auto app = install(0, status);
        m_answer = answerYes ? platform::ui::ModalResponse::FirstButton : platform::ui::ModalResponse::SecondButton;
        // Cleared for each case, as the alert count below is expected to be 0 or 1 for that case
        // alone.
        m_alerts.clear();
        auto page = pair();
        EXPECT_EQ(calls(app), std::string(expected) == "check" ? check : check + add);
        EXPECT_EQ(page->nextSequence(), next);
        // Only 2 and 3 put a question to the user; the other answers are settled without one,
        // whatever m_answer holds.
        EXPECT_EQ(m_alerts.size(), status == 2 || status == 3 ? 1u : 0u);
        ASSERT_TRUE(page->scanner());
        EXPECT_EQ(page->scanner()->ipAddress, "192.168.1.20") << "the first matching scanner only";
    }
    EXPECT_EQ(m_searches.front(), "net NORVO NV-Scan 40 00:11:22:33:44:55");
}

TEST_F(ScannerPairing, AMissingApplicationSkipsToTheFinalCheck)
{
    // Takes away the whole application folder and not just the executable, so nothing is left to
    // start.
    std::filesystem::remove_all(platform::SystemRoot::resolve(ZULScanPairingController::tallyscanPath));
    auto page = pair();
    EXPECT_TRUE(page->isSkipPairingMode());
    EXPECT_EQ(page->nextSequence(), 66u);
}

TEST_F(ScannerPairing, PhotoScannersArePairedWithBothApplicationsAndSkipTheTestScan)
{
    // Replaces the flags from SetUp; this and the connection type must be changed before pair()
    // shows the page.
    setModelFlags("DeviceID=NORVO NV-Scan 40\nFLG_SCNSP=2\nDriverName=NVScan40\nFLG_Group=4");
    caches().connectionType = 1;
    auto first = install(0, 0);
    auto second = install(1, 0);
    auto page = pair();
    auto driver = ZULCDResourceManager::sharedManager()->modelManager()->driverName();
    ASSERT_TRUE(driver);
    // Over USB there is neither a check nor an add: one command names the driver, and no address
    // is passed.
    EXPECT_EQ(calls(first), "-RESETPREFDEV\tDNAME\t" + *driver + "\n") << "a USB scanner goes by the driver's name";
    EXPECT_EQ(calls(second), calls(first));
    EXPECT_EQ(m_searches.back(), "usb NORVO NV-Scan 40 0x1234");
    EXPECT_EQ(page->nextSequence(), 66u);
}

TEST_F(ScannerPairing, NoScannerWithinTheSearchTimeIsAnError)
{
    // Returns a handle like a running search but never calls the answer, so only the clock can end
    // the page.
    m_devices->scannerSearch = [](bool, const std::string&, const std::optional<std::string>&, ZULFinishDevices::ScannerAnswer) {
        return std::make_shared<int>(0);
    };
    // Status 1 would lead on to page 62, so the 63 expected below can come only from the search
    // running out.
    install(0, 1);
    auto page = shownPage<ZULTrindlePairingViewController>(61);
    // Both sides of the limit are checked: nothing has finished at 59, and at 59 + 1 = 60 the page
    // ends.
    advance(59);
    EXPECT_EQ(m_listener->finished, 0);
    advance(1);
    EXPECT_EQ(m_listener->finished, 1);
    EXPECT_EQ(page->nextSequence(), 63u);
}

TEST_F(ScannerPairing, TheTestScanWaitsForTheScanningApplicationOnlyAndTimesOut)
{
    auto guide = ZULCDResourceManager::sharedManager()->preferredSetupGuidePathForName("pscan_exp_00.htm");
    ASSERT_TRUE(guide);
    std::filesystem::create_directories(guide->parent_path());
    ASSERT_TRUE(platform::File::writeAtomically(*guide, "<html><body>Scan a page</body></html>\n"));
    // PS_WaitTime sets the length of this wait: still waiting at 29, timed out at 29 + 1 = 30.
    setModelFlags("DeviceID=NORVO NV-Scan 40\nFLG_SCNSP=1\nPS_WaitTime=30");
    int appPid = 0;
    // Senders other than "app" resolve to the test process, which is running but does not lie
    // inside the scanning application. That is why "other" is turned down below.
    assistanttest::injectSenderProcesses([&](const std::string& sender) -> std::optional<int> {
        return sender == "app" ? appPid : ::getpid();
    });
    EXPECT_FALSE(ZULSenderCheck::isSenderInsideBundle("other", ZULScanPairingController::tallyscanPath));
    auto page = shownPage<ZULTrindleTestScanViewController>(62);
    page->updateControls(nullptr);
    EXPECT_TRUE(page->isObserving());
    advance(29);
    EXPECT_EQ(m_listener->finished, 0);
    advance(1);
    EXPECT_EQ(m_listener->finished, 1);
    EXPECT_TRUE(page->isTimeout());
    EXPECT_FALSE(page->isObserving());
    // Running out of time leads to the timeout page 64, not to the pairing error page 63.
    EXPECT_EQ(page->nextSequence(), 64u);
}

TEST_F(ScannerPairing, OnlyTheScanningApplicationEndsTheTestScan)
{
    auto guide = ZULCDResourceManager::sharedManager()->preferredSetupGuidePathForName("pscan_exp_00.htm");
    ASSERT_TRUE(guide);
    std::filesystem::create_directories(guide->parent_path());
    ASSERT_TRUE(platform::File::writeAtomically(*guide, "<html><body>Scan a page</body></html>\n"));
    // A running process inside the scanning application, and a poster on the bus for it and another.
    auto executable = platform::SystemRoot::resolve(ZULScanPairingController::executablePath(0));
    std::filesystem::create_directories(executable.parent_path());
    // A real program is copied to the application's path so that the process identifier handed out
    // below belongs to an executable inside it.
    std::filesystem::copy_file("/usr/bin/sleep", executable, std::filesystem::copy_options::overwrite_existing);
    platform::Task app;
    app.setExecutablePath(executable.string());
    app.setArguments({ "3600" });
    // An ASSERT that fails returns before kill(), and the process would otherwise sleep for up to
    // an hour.
    app.setEndsWithParent(true);
    ASSERT_TRUE(app.launch());
    // Two separate centres give two senders on one bus, so the same notification can come from the
    // application and from somebody else.
    platform::DistributedNotificationCenter scanner(platform::DistributedNotificationCenter::configuredBus());
    platform::DistributedNotificationCenter other(platform::DistributedNotificationCenter::configuredBus());
    auto scannerName = scanner.senderName().valueOr("");
    std::vector<std::string> asked;
    assistanttest::injectSenderProcesses([&](const std::string& sender) -> std::optional<int> {
        asked.push_back(sender);
        return sender == scannerName ? app.processIdentifier() : ::getpid();
    });
    auto page = shownPage<ZULTrindleTestScanViewController>(62);
    page->updateControls(nullptr);
    ASSERT_TRUE(page->isObserving());
    ASSERT_TRUE(other.post(ZULTrindleTestScanViewController::scanningFinishedNotification));
    // Waits until senders have been looked up. Otherwise the count of 0 below could hold merely
    // because the post had not arrived yet.
    ASSERT_TRUE(platform::RunLoop::current().runUntil([&] { return asked.size() >= 2; }, std::chrono::hours(1)));
    EXPECT_EQ(m_listener->finished, 0) << "another poster does not end the wait";
    ASSERT_TRUE(scanner.post(ZULTrindleTestScanViewController::scanningFinishedNotification));
    ASSERT_TRUE(platform::RunLoop::current().runUntil([&] { return m_listener->finished == 1; }, std::chrono::hours(1)));
    EXPECT_FALSE(page->isTimeout());
    EXPECT_EQ(page->nextSequence(), 66u);
    app.kill();
    app.waitUntilExit();
}

TEST_F(ScannerPairing, RetryPagesRetryOrGiveUp)
{
    for (bool cancel : { false, true }) {
        auto page = shownPage<ZULTrindlePairingErrorViewController>(63);
        if (cancel) {
            // The answer is false, yet the call matters: it changes the next page from 61 (retry)
            // to 66 (give up).
            EXPECT_FALSE(page->shouldGoCancel());
        }
        EXPECT_EQ(page->nextSequence(), cancel ? 66u : 61u);
        auto timeout = shownPage<ZULTrindleTimeoutErrorViewController>(64);
        EXPECT_EQ(timeout->nextSequence(), 61u);
    }
}

} // namespace
