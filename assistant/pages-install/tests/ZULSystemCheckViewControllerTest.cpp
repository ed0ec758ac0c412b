// The system check: when it asks the data-collection client and when the bar alone moves on, answers
// after leaving, and the re-setting test for printer and scanner models.
#include "PagesTestSupport.h"

#include <pagesinstall/ZULSystemCheckViewController.h>
#include <pagesinstall/ZULTQoggerManager.h>

#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSequenceManager.h>

namespace {

using pagestest::PageListener;
using pagestest::SandboxRoot;

// Keeps the two answers so that the test decides when they come.
class HeldInvitation : public ZULTQoggerManager {
public:
    // Both handlers are only stored, so the page stays in its waiting state until the test calls
    // answer(). A second request would replace the handlers of the first.
    void confirmInviteTrialWithCompletionHandler(std::function<void()> completion, std::function<void(bool)> success) override
    {
        ++asked;
        m_completion = std::move(completion);
        m_success = std::move(success);
    }
    // The success handler comes before the completion, and an empty value leaves it out, which is
    // how an unreachable server looks to the page. The page must have asked before this is called:
    // an empty std::function throws when it is invoked.
    void answer(std::optional<bool> invited)
    {
        if (invited)
            m_success(*invited);
        m_completion();
    }
    int asked = 0;

private:
    std::function<void()> m_completion;
    std::function<void(bool)> m_success;
};

// The print queues as the test counts them.
struct CountedQueues : ZULPrintQueues {
    // It has to be set before the page can ask for queues, since calling an empty std::function
    // throws.
    std::function<std::size_t(const std::string& deviceID)> count;
    std::size_t countWithDeviceID(const std::string& deviceID) override { return count(deviceID); }
};

class ZULSystemCheckPage : public pagestest::PagesUITest {
protected:
    void SetUp() override
    {
        PagesUITest::SetUp();
        // The page gets its invitation client from the shared services, so registering the held
        // one here, before a page is made, keeps it off the network.
        ZULSequenceManager::sharedManager()->services().set<ZULTQoggerManager>(m_invitation);
        auto queues = std::make_shared<CountedQueues>();
        // The lambda reads m_queues when it is called, not when it is made, so a test can change
        // the number after the page has started.
        queues->count = [this](const std::string& deviceID) {
            m_askedDeviceID = deviceID;
            return m_queues;
        };
        ZULSequenceManager::sharedManager()->services().set<ZULPrintQueues>(queues);
    }
    void TearDown() override
    {
        ZULSequenceManager::sharedManager()->services().set<ZULTQoggerManager>(nullptr);
        PagesUITest::TearDown();
    }
    // The replacement looks for group 2, so the file must still hold that value. A test that calls
    // this more than once has to put the 2 back in between.
    void setTQGroup(int group)
    {
        pagestest::editUtf16(m_medium.path() / "_model/model.ini", "FLG_TQGroup=2", "FLG_TQGroup=" + std::to_string(group));
    }
    // The listener is set before loadViewDidCall() so that it is in place when the check begins.
    // Running the loop until idle lets the posted start work finish, and a request for the
    // invitation has then already been counted.
    std::shared_ptr<ZULSystemCheckViewController> startedPage()
    {
        auto page = loadedPage<ZULSystemCheckViewController>();
        page->setDelegate(m_listener);
        page->loadViewDidCall();
        platform::RunLoop::current().runUntilIdle();
        return page;
    }
    // Moving the clock makes timers due, and the loop run afterwards delivers what they posted, so
    // the caller can check results at once.
    void advance(std::chrono::milliseconds time)
    {
        m_clock->advance(time);
        platform::RunLoop::current().runUntilIdle();
    }
    // The model is fetched on each call rather than kept, because useScannerModel() loads the
    // medium again during a test.
    std::shared_ptr<ZULModelINIManager> model() { return ZULCDResourceManager::sharedManager()->modelManager(); }

    std::shared_ptr<HeldInvitation> m_invitation = std::make_shared<HeldInvitation>();
    std::shared_ptr<PageListener> m_listener = std::make_shared<PageListener>();
    std::size_t m_queues = 0;
    std::string m_askedDeviceID;
};

TEST_F(ZULSystemCheckPage, ModelsWithoutAProductGroupMoveOnAfterOneSecond)
{
    // Neither group leads to a question to the data-collection client, so the bar alone decides:
    // 900 ms is too early, and 900 + 100 = 1000 ms finishes the page exactly once.
    for (int group : { 0, 8 }) {
        SCOPED_TRACE(group);
        setTQGroup(group);
        m_listener->finished = 0;
        auto page = startedPage();
        EXPECT_EQ(page->messageTextField()->stringValue(), "Checking the computer...");
        advance(std::chrono::milliseconds(900));
        EXPECT_EQ(m_listener->finished, 0);
        advance(std::chrono::milliseconds(100));
        EXPECT_EQ(m_listener->finished, 1);
        EXPECT_EQ(m_invitation->asked, 0);
        // Puts group 2 back, because setTQGroup() searches for that text in the next round.
        pagestest::editUtf16(m_medium.path() / "_model/model.ini", "FLG_TQGroup=" + std::to_string(group), "FLG_TQGroup=2");
    }
}

TEST_F(ZULSystemCheckPage, AnInvitedModelWaitsForTheAnswerNotForTheBar)
{
    auto page = startedPage();
    EXPECT_EQ(m_invitation->asked, 1);
    // Twelve seconds is far beyond the one second that suffices without an invitation, so the page
    // is held by the missing answer alone.
    advance(std::chrono::seconds(12));
    EXPECT_EQ(m_listener->finished, 0);
    m_invitation->answer(true);
    platform::RunLoop::current().runUntilIdle();
    EXPECT_TRUE(caches().isTargetTQ);
    EXPECT_EQ(m_listener->finished, 1);
}

TEST_F(ZULSystemCheckPage, AnUnreachableServerOnlyFinishesThePage)
{
    auto page = startedPage();
    m_invitation->answer(std::nullopt);
    platform::RunLoop::current().runUntilIdle();
    EXPECT_FALSE(caches().isTargetTQ);
    EXPECT_EQ(m_listener->finished, 1);
}

TEST_F(ZULSystemCheckPage, AnswersAfterLeavingAreIgnored)
{
    auto page = startedPage();
    // Leaving marks the page as timed out. The handlers can still be called later, but they must
    // neither store the invitation nor finish a page that has been left.
    page->willGoNext();
    EXPECT_TRUE(page->isTimeout());
    m_invitation->answer(true);
    platform::RunLoop::current().runUntilIdle();
    EXPECT_FALSE(caches().isTargetTQ);
    EXPECT_EQ(m_listener->finished, 0);
}

TEST_F(ZULSystemCheckPage, LeavingStoresWhetherAQueueExistsForTheModel)
{
    auto page = startedPage();
    EXPECT_EQ(page->nextSequence(), 5u);
    EXPECT_FALSE(page->canGoNext());
    EXPECT_FALSE(page->canCancel());
    // The number is raised only after the page has started, so a stored true shows that the queues
    // are counted on leaving and not on loading.
    m_queues = 1;
    page->willGoNext();
    EXPECT_EQ(m_askedDeviceID, "NORVO NV-Demo 300");
    EXPECT_TRUE(caches().isReSetting);
}

class ZULReSettingTest : public ZULSystemCheckPage {
protected:
    // One line of the model file becomes three: group 4 makes it a scanner, FLG_SCNSP tells which
    // applications are needed besides the driver, and DriverName is what the driver search
    // compares. A test can later edit the FLG_SCNSP line written here.
    void useScannerModel(int scanSpecial, const std::string& driverName = "NORVO SC20")
    {
        pagestest::editUtf16(m_medium.path() / "_model/model.ini", "FLG_Group=1",
            "FLG_Group=4\nFLG_SCNSP=" + std::to_string(scanSpecial) + "\nDriverName=\"" + driverName + "\"");
        useMedium();
    }
    // A first-generation driver consists of the application and a data source file named after the
    // driver, so both are put in place.
    void addFirstGenerationDriver(const std::string& name) const
    {
        m_root.add(ZULSystemCheckViewController::pagewickApplication);
        m_root.add("/Library/Image Capture/TWAIN Data Sources/" + name + ".ds");
    }
    // A second-generation model bundle listing `names`.
    void addModelBundle(const std::string& entry, const std::vector<std::string>& names) const
    {
        m_root.add(ZULSystemCheckViewController::pagewick2Framework);
        // Each property list gets a new number in its identifier, so no two bundles of a test
        // share one. The names go into the PWTWAINIDForUpdate array, which is what the driver name
        // is matched against.
        std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                            "<key>CFBundleIdentifier</key><string>com.norvo.test."
            + std::to_string(++m_bundles) + "</string><key>PWTWAINIDForUpdate</key><array>";
        for (const auto& name : names)
            plist += "<string>" + name + "</string>";
        plist += "</array></dict></plist>\n";
        // The entry names both the folder and the bundle in it: SC20 gives
        // SC20/SC20.bundle/Contents/Info.plist below the models folder.
        m_root.addFile(std::string(ZULSystemCheckViewController::pagewick2Models) + entry + "/" + entry
                + ".bundle/Contents/Info.plist",
            plist);
    }
    // The snapwell application is left out on purpose, so that a test can add it separately and
    // see which models need it.
    void addScanningApplications() const
    {
        for (const char* app : { "/Applications/Norvo Software/Tallyscan.app", "/Applications/Norvo Software/Buttonward.app",
                 "/Library/Application Support/Norvo/Scanner/ScannerMonitor/Scanwatch.app" })
            m_root.add(app);
    }

    SandboxRoot m_root;
    // Mutable because addModelBundle() is const like the other helpers but still has to count.
    mutable int m_bundles = 0;
};

TEST_F(ZULReSettingTest, PrinterModelsAskForQueues)
{
    EXPECT_FALSE(ZULSystemCheckViewController::isReSetting(*model()));
    m_queues = 2;
    EXPECT_TRUE(ZULSystemCheckViewController::isReSetting(*model()));
}

TEST_F(ZULReSettingTest, ScannerDriversOfEitherGeneration)
{
    useScannerModel(0);
    EXPECT_FALSE(ZULSystemCheckViewController::isReSetting(*model()));
    addFirstGenerationDriver("NORVO SC20");
    EXPECT_TRUE(ZULSystemCheckViewController::isReSetting(*model()));
    m_queues = 5;
    EXPECT_TRUE(ZULSystemCheckViewController::isReSetting(*model())) << "queues do not count for scanners";
}

TEST_F(ZULReSettingTest, ModelBundlesMatchWithOrWithoutTheMakerPrefix)
{
    // The maker prefix may be missing on either side, but it counts as a prefix only with its
    // space: "NORVO SC20" matches "SC20", while "NORVOSC20" is a different name.
    struct Case {
        const char* driverName;
        const char* listed;
        bool installed;
    } cases[] = {
        { "NORVO SC20", "NORVO SC20", true },
        { "NORVO SC20", "SC20", true },
        { "SC20", "NORVO SC20", true },
        { "NORVOSC20", "SC20", false },
        { "SC20", "SC21", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.driverName) + " / " + c.listed);
        // The bundles of earlier rows have to go first. Otherwise the last row, which asks for
        // SC20, would find the SC20 listed by a row before it.
        std::filesystem::remove_all(platform::SystemRoot::resolve(ZULSystemCheckViewController::pagewick2Models));
        addModelBundle("M" + std::to_string(m_bundles), { c.listed });
        EXPECT_EQ(ZULSystemCheckViewController::isInstalledScannerDriver2(c.driverName), c.installed);
    }
}

TEST_F(ZULReSettingTest, SpecialScannersNeedTheirApplicationsToo)
{
    // With FLG_SCNSP=2 the driver alone is not enough, nor is the driver with the three scanning
    // applications; the result turns true only once the snapwell application is there as well.
    useScannerModel(2);
    addModelBundle("SC20", { "NORVO SC20" });
    EXPECT_FALSE(ZULSystemCheckViewController::isReSetting(*model()));
    addScanningApplications();
    EXPECT_FALSE(ZULSystemCheckViewController::isReSetting(*model()));
    m_root.add(ZULSystemCheckViewController::snapwellApplication);
    EXPECT_TRUE(ZULSystemCheckViewController::isReSetting(*model()));

    // With the value 1 the snapwell application is not needed: it is removed again, and the driver
    // with the three scanning applications is enough.
    pagestest::editUtf16(m_medium.path() / "_model/model.ini", "FLG_SCNSP=2", "FLG_SCNSP=1");
    useMedium();
    std::filesystem::remove_all(platform::SystemRoot::resolve(ZULSystemCheckViewController::snapwellApplication));
    EXPECT_TRUE(ZULSystemCheckViewController::isReSetting(*model()));
}

TEST_F(ZULReSettingTest, AnEmptyDriverNameIsNeverInstalled)
{
    // This creates a data source called just ".ds", the very path an empty name would lead to. The
    // answer must be false although that file exists.
    addFirstGenerationDriver("");
    EXPECT_FALSE(ZULSystemCheckViewController::isInstalledScannerDriver(""));
    EXPECT_FALSE(ZULSystemCheckViewController::isInstalledScannerDriver2(""));
}

} // namespace
