// The install guide page: skipping without entries, the guide and progress modes while the background
// installation runs, and a return to the page after the installation.
#include "PagesTestSupport.h"

#include <pagesinstall/ZULInstallSoftwareGuideViewController.h>

#include <install/ZULSoftwareUpdateModels.h>

namespace {

using pagestest::PageListener;
using pagestest::SandboxRoot;
using Page = ZULInstallSoftwareGuideViewController;

// Runs the page with one harmless local entry and holds its background installation behind a
// semaphore. Tests can then check the page while the installation is pending, call release, and
// check it again once finished. The listener counts what the page reports to its delegate.
class ZULInstallSoftwareGuidePage : public pagestest::PagesUITest {
protected:
    void SetUp() override
    {
        PagesUITest::SetUp();
        // Each test writes the guide it needs.
        shelltest::removeFiles(m_medium.path() / "Manual/SetupGuide/EN", "setup_");
        // A file of no installable kind: the loop passes it without privileged steps.
        shelltest::writeFile(m_medium.path() / "notes.txt", "notes");
        auto entry = std::make_shared<ZULSoftwareUpdateModel>(
            std::make_shared<QBCenUpdateModel>("Notes", std::nullopt, std::nullopt, 5, std::nullopt), nullptr);
        entry->setSoftwareName("Notes");
        entry->setIsLocal(true);
        entry->setDownloadPath((m_medium.path() / "notes.txt").string());
        m_entries->addSoftwareUpdateModel(entry);
    }
    void writeGuide(unsigned index)
    {
        auto prefix = (m_medium.path() / "Manual/SetupGuide/EN/setup_").string();
        shelltest::writeFile(ZULMultiPageWebViewController::numberedPath(prefix, index), "<html><body>guide</body></html>");
    }
    // The page started with its installation held until release().
    std::shared_ptr<Page> startedPage()
    {
        // The entries must be in the caches before the page loads and starts, or it finds nothing
        // to install.
        caches().downloadModels = m_entries;
        auto shown = loadedPage<Page>();
        shown->setDelegate(m_listener);
        shown->setWorkQueue(m_queue);
        // The queue is serial, so this waiting block holds back the installation that
        // loadViewDidCall puts behind it. Queued after that call, it could come too late.
        m_queue->async([this] { m_gate.wait(); });
        shown->loadViewDidCall();
        platform::RunLoop::current().runUntilIdle();
        return shown;
    }
    // Opens the gate and runs the loop until the page reports the end. A failed assertion here
    // returns from this helper only; the calling test goes on.
    void release(Page& shown)
    {
        m_gate.signal();
        ASSERT_TRUE(platform::RunLoop::current().runUntil([&] { return shown.isInstallFinished(); }, std::chrono::hours(1)));
    }
    void TearDown() override
    {
        // Frees the waiting block in tests that never call release, so nothing stays stuck on the
        // queue. After a release the extra signal is merely counted.
        m_gate.signal();
        PagesUITest::TearDown();
    }

    SandboxRoot m_root;
    std::shared_ptr<ZULSoftwareUpdateModels> m_entries = std::make_shared<ZULSoftwareUpdateModels>();
    std::shared_ptr<PageListener> m_listener = std::make_shared<PageListener>();
    std::shared_ptr<platform::DispatchQueue> m_queue = platform::DispatchQueue::createSerial("install test");
    // Starts at zero, so the first wait blocks until a signal arrives.
    platform::DispatchSemaphore m_gate { 0 };
};

// A run that installs nothing (the medium's flags, the user's choice) says so on the page and waits for
// Next, instead of passing over the installation in silence.
TEST_F(ZULInstallSoftwareGuidePage, NoEntriesSayThatNothingIsInstalled)
{
    auto shown = loadedPage<Page>();
    shown->setDelegate(m_listener);
    EXPECT_FALSE(shown->isSkipView());
    shown->loadViewDidCall();
    platform::RunLoop::current().runUntilIdle();
    EXPECT_TRUE(shown->isProgressMode());
    EXPECT_EQ(shown->shownMessage(), ZULBaseViewController::localizedString("TXT_Nothing_IN", "InstallEssential"));
    EXPECT_FALSE(shown->shownMessage().empty());
    EXPECT_TRUE(shown->canGoNext());
    EXPECT_TRUE(shown->shouldGoNext());
    EXPECT_EQ(m_listener->finished, 0) << "the person reads it first";
    EXPECT_EQ(shown->nextSequence(), 11u);
    // In add-software mode the page leads to step 70 instead of 11.
    caches().isAddSoftwareMode = true;
    EXPECT_EQ(shown->nextSequence(), 70u);
}

TEST_F(ZULInstallSoftwareGuidePage, AReaderAtTheEndWaitsInTheProgressView)
{
    writeGuide(0);
    writeGuide(1);
    auto shown = startedPage();
    EXPECT_FALSE(shown->isProgressMode());
    // Asking is also what moves the page. The first call turns from guide page 0 to 1 and answers
    // no; the second, on the last page, switches to the progress view; the third changes nothing
    // while the installation is still held.
    EXPECT_FALSE(shown->shouldGoNext());
    EXPECT_EQ(shown->pageIndex(), 1u);
    EXPECT_FALSE(shown->shouldGoNext());
    EXPECT_TRUE(shown->isProgressMode());
    EXPECT_EQ(shown->title(), ZULBaseViewController::localizedString("TITLE", "InstallEssential"));
    EXPECT_FALSE(shown->canGoNext());
    EXPECT_FALSE(shown->canGoPrevious());
    EXPECT_FALSE(shown->shouldGoNext());
    release(*shown);
    // The reader was already waiting in the progress view, so the page reports itself finished
    // without another click.
    EXPECT_EQ(m_listener->finished, 1);
    EXPECT_TRUE(shown->canGoNext());
    EXPECT_TRUE(caches().isNecessarySoftwareInstalled);
    EXPECT_TRUE(std::filesystem::exists(m_medium.path() / "notes.txt")) << "medium files stay";
}

TEST_F(ZULInstallSoftwareGuidePage, AReaderStillInTheGuideMayLeaveAtAnyPage)
{
    writeGuide(0);
    writeGuide(1);
    writeGuide(2);
    auto shown = startedPage();
    release(*shown);
    // The reader is still in the guide, so the end of the installation only reports a change and
    // does not carry them off the page. Next may then leave from page 0, with two pages unread.
    EXPECT_EQ(m_listener->finished, 0);
    EXPECT_GE(m_listener->changed, 1);
    EXPECT_FALSE(shown->isProgressMode());
    EXPECT_TRUE(shown->shouldGoNext());
}

TEST_F(ZULInstallSoftwareGuidePage, SkipBeforeTheEndShowsTheProgress)
{
    writeGuide(0);
    writeGuide(1);
    auto shown = startedPage();
    // Skip goes from guide page 0 straight to the progress view without showing page 1, and
    // leaving is refused until the installation ends.
    shown->setIsSkipMode(true);
    EXPECT_FALSE(shown->shouldGoNext());
    EXPECT_TRUE(shown->isProgressMode());
    release(*shown);
    EXPECT_TRUE(shown->shouldGoNext());
}

TEST_F(ZULInstallSoftwareGuidePage, WithoutAGuideTheProgressShowsAtOnce)
{
    // No guide was written, so there is nothing to read and the progress view is the first thing
    // shown.
    auto shown = startedPage();
    EXPECT_TRUE(shown->isProgressMode());
    release(*shown);
    EXPECT_EQ(m_listener->finished, 1);
}

TEST_F(ZULInstallSoftwareGuidePage, AReturnAfterTheInstallationShowsTheGuide)
{
    writeGuide(0);
    caches().isNecessarySoftwareInstalled = true;
    auto shown = startedPage();
    // The gate is still closed here, so the finished state comes from the cached flag and not from
    // a new installation.
    EXPECT_TRUE(shown->isInstallFinished());
    EXPECT_FALSE(shown->isProgressMode());
    EXPECT_TRUE(shown->shouldGoNext());
}

} // namespace
