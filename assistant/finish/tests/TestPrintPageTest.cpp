// The test-print page against a private CUPS scheduler: which queue it prints to, what it prints there
// and when the nozzle-check link shows.
#include "FinishTestSupport.h"

#include <finish/ZULTestPrintViewController.h>

#include <reachwell/QBQueuedPrinter.h>

#include <hostprobe/QBLinuxHostSystem.h>

#include <platform/core/TestHook.h>
#include <platform/ui/Workspace.h>

#include <platform/ui/UserEvents.h>

namespace {

using namespace connecttest;
using namespace finishtest;

// Prints from the test-print page and checks the chosen queue, the kind of page sent and the
// nozzle-check link. addQueue() creates a queue in the scheduler and, separately, a dated PPD file
// in the folder that decides which queue is newest; chosen() asks for that choice without showing
// a page. The other tests add their queues first, show page 60, click "print" and run the loop
// until idle. They then compare the scheduler's jobs, the recorded tool calls and the alerts.
class TestPrintPage : public FinishCupsTest {
protected:
    void SetUp() override
    {
        FinishCupsTest::SetUp();
        // lpr is replaced by a script that just succeeds; its recorded calls show whether the
        // scheduler's own test page was asked for.
        m_tools.tool("/usr/bin/lpr", "exit 0");
        showMainWindow();
    }
    // A queue with a PPD of the demo model changed by `edit`, its PPD file dated `age` seconds ago (none
    // with a negative age).
    void addQueue(const std::string& name, const std::string& uri, int age, const std::string& extraLines = {})
    {
        auto text = readText(DEMO_QUEUE_PPD);
        // The extra lines go in just before "*Manufacturer:". Should the demo PPD lack that
        // keyword, insert() would throw and end the test.
        text.insert(text.find("*Manufacturer:"), extraLines);
        auto path = m_medium.path() / (name + ".ppd");
        ASSERT_TRUE(platform::File::writeAtomically(path, text));
        ASSERT_TRUE(m_controller.createQueue(path.string(), uri, name, name));
        // The queue itself exists by now; a negative age only leaves out the dated file.
        if (age < 0)
            return;
        auto dated = platform::SystemRoot::resolve(std::string(ZULTestPrintViewController::ppdFolder) + "/" + name + ".ppd");
        std::filesystem::create_directories(dated.parent_path());
        ASSERT_TRUE(platform::File::writeAtomically(dated, text));
        // A larger age means an older file: 600 dates it ten minutes back, 60 one minute.
        std::filesystem::last_write_time(dated, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(age));
    }
    std::string chosen()
    {
        auto target = ZULTestPrintViewController::targetPrinterWithQueuedPrinterList(
            QBCUPSPrinterController::queuedPrintersWithDeviceID(demoModel));
        return target ? target->queueName() : "none";
    }
    void writeTestPage()
    {
        auto path = ZULCDResourceManager::sharedManager()->preferredSetupGuidePathForName("testprint.htm");
        ASSERT_TRUE(path);
        std::filesystem::create_directories(path->parent_path());
        ASSERT_TRUE(platform::File::writeAtomically(*path, "<html><body><p>Test page</p></body></html>\n"));
    }
    int jobsOf(const std::string& queue)
    {
        cups_job_t* jobs = nullptr;
        // Finished jobs are counted too, since a job sent to /dev/null may be done before this
        // asks. The 0 takes in the jobs of all users.
        int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
        cupsFreeJobs(count, jobs);
        return count;
    }
};

TEST(ZULTestPrintViewController, TheUtilityGetsTheQueueNameInMacRoman)
{
    struct Case { const char* name; const char* bytes; };
    const Case cases[] = {
        { "Desk_300", "Desk_300" },
        { "B\xC3\xBCro", "B\x9Fro" },
        { "Caf\xC3\xA9 \xC3\x85", "Caf\x8E \x81" },
        { "\xE6\x97\xA5\xE6\x9C\xAC-1", "?\?-1" },
        { "bad\xFF", "bad?" },
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ZULTestPrintViewController::macRomanQueueName(name), bytes);
    }
}

TEST_F(TestPrintPage, TheNewestNonFaxQueueIsChosen)
{
    addQueue("Older", "usb://NORVO/A", 600);
    addQueue("Newer", "usb://NORVO/B", 60);
    addQueue("Fax", "usb://NORVO/F", 1, "*cupsFax: True\n");
    EXPECT_EQ(chosen(), "Newer") << "the fax queue is newest but never chosen";
    // With no date at all it still wins over "Newer", which is only 60 seconds old.
    addQueue("Undated", "usb://NORVO/C", -1);
    EXPECT_EQ(chosen(), "Undated") << "a queue without a PPD file date can be chosen";
    // Only "Fax" is left after these removals, so "none" shows that a fax queue is not even a last
    // resort.
    ASSERT_TRUE(m_controller.removeQueue("Older"));
    ASSERT_TRUE(m_controller.removeQueue("Newer"));
    ASSERT_TRUE(m_controller.removeQueue("Undated"));
    EXPECT_EQ(chosen(), "none");
}

TEST_F(TestPrintPage, TheMakersQueueGetsTheHTMLPageAndTheNozzleCheck)
{
    writeTestPage();
    // The scheduler accepts jobs for this device and discards their output, so printing really
    // takes place without a printer.
    addQueue("Older", "file:///dev/null", 600);
    addQueue("Newer", "file:///dev/null", 60);
    auto page = shownPage<ZULTestPrintViewController>(60);
    ASSERT_TRUE(platform::ui::UserEvents::click(*m_window, "print"));
    platform::RunLoop::current().runUntilIdle();
    ASSERT_TRUE(page->targetPrinter());
    EXPECT_EQ(page->targetPrinter()->queueName(), "Newer");
    EXPECT_EQ(m_tools.calls("lpoptions"), "-d Newer\n") << "the printed queue becomes the default";
    EXPECT_GT(page->htmlJob(), 0);
    EXPECT_EQ(jobsOf("Newer"), 1);
    EXPECT_EQ(m_tools.calls("lpr"), "");
    auto link = m_window->contentView()->findView("nozzleCheck");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->isHidden());
    // The link appears only after a delay, so it is checked on both sides of it: hidden right
    // after printing, shown 3 later.
    advance(3);
    EXPECT_FALSE(link->isHidden());
    EXPECT_TRUE(m_alerts.empty());
}

TEST_F(TestPrintPage, ADriverlessQueueGetsTheSchedulersTestPageWithoutNozzleCheck)
{
    writeTestPage();
    addQueue("Driverless", "file:///dev/null", 60, "*APAirPrint: True\n");
    auto page = shownPage<ZULTestPrintViewController>(60);
    ASSERT_TRUE(platform::ui::UserEvents::click(*m_window, "print"));
    platform::RunLoop::current().runUntilIdle();
    // The HTML page was written above, so its absence cannot be the reason that no HTML job was
    // made.
    EXPECT_EQ(page->htmlJob(), 0);
    EXPECT_NE(m_tools.calls("lpr").find("-P Driverless"), std::string::npos) << m_tools.calls("lpr");
    // The same delay that reveals the link for the maker's queue; checking sooner would prove
    // nothing.
    advance(3);
    EXPECT_TRUE(m_window->contentView()->findView("nozzleCheck")->isHidden());
}

// The printer's own name picks the user's utility after the scheduler's test page; a name that would
// lead out of the user's printer folder opens nothing.
TEST_F(TestPrintPage, TheUtilityNamedByThePrinterStaysInTheUsersPrinterFolder)
{
    // Fixes the console user, so the printer folder is /Users/ana/Library/Printers whoever runs
    // the tests.
    struct ConsoleUser : QBLinuxHostSystem {
        std::optional<std::string> consoleUserName() override { return "ana"; }
    };
    QBHostSystem::install(std::make_shared<ConsoleUser>());
    std::vector<std::string> opened;
    // Records each URL and reports success instead of opening anything, for as long as `opener`
    // lives.
    platform::TestHook<platform::ui::Workspace::Opener>::Scoped opener(std::make_shared<platform::ui::Workspace::Opener>([&](const std::string& url) {
        opened.push_back(url);
        return true;
    }));
    std::filesystem::create_directories(platform::SystemRoot::resolve("/Users/ana/Library/Printers/Desk.app"));
    // This application has to exist, so that the "../" case is refused for where it leads and not
    // because nothing is there.
    std::filesystem::create_directories(platform::SystemRoot::resolve("/Applications/Other.app"));
    struct Case { const char* info; bool opens; };
    // Four steps up from /Users/ana/Library/Printers reach the root, so the second name would lead
    // to the existing /Applications/Other.app. The last one holds slashes without climbing and
    // opens nothing either.
    for (const auto& [info, opens] : { Case { "Desk", true }, Case { "../../../../Applications/Other", false },
             Case { "..", false }, Case { "Library/Printers/Desk", false } }) {
        SCOPED_TRACE(info);
        opened.clear();
        addQueue("Driverless", "file:///dev/null", 60, "*APAirPrint: True\n");
        // addQueue() uses the queue name as the printer's name too, so the queue is set again with
        // `info` in its place.
        ASSERT_TRUE(m_controller.createQueue((m_medium.path() / "Driverless.ppd").string(), "file:///dev/null", "Driverless", info));
        auto page = shownPage<ZULTestPrintViewController>(60);
        ASSERT_TRUE(platform::ui::UserEvents::click(*m_window, "print"));
        platform::RunLoop::current().runUntilIdle();
        ASSERT_TRUE(page->targetPrinter());
        // The name reaches the page unchanged, even with "../" in it; the refusal comes only when
        // the utility is to be opened.
        EXPECT_EQ(page->targetPrinter()->targetName(), info);
        EXPECT_EQ(opened.size(), opens ? 1u : 0u);
        if (opens && !opened.empty()) {
            EXPECT_NE(opened[0].find("/Users/ana/Library/Printers/Desk.app"), std::string::npos) << opened[0];
        }
        ASSERT_TRUE(m_controller.removeQueue("Driverless"));
    }
    // The host system is shared by the whole process, so the made-up user is taken out again for
    // later tests.
    QBHostSystem::install(nullptr);
}

TEST_F(TestPrintPage, NoQueueOfTheModelIsAnAlertOnly)
{
    auto page = shownPage<ZULTestPrintViewController>(60);
    ASSERT_TRUE(platform::ui::UserEvents::click(*m_window, "print"));
    platform::RunLoop::current().runUntilIdle();
    // Must stop the test on failure, as the next line reads the first alert.
    ASSERT_EQ(m_alerts.size(), 1u);
    EXPECT_EQ(m_alerts[0], ZULBaseViewController::localizedString("Test_FailureMsg", "ForMac"));
    EXPECT_FALSE(page->targetPrinter());
    EXPECT_EQ(m_tools.calls("lpr"), "");
}

} // namespace
