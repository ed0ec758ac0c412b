// The plain install page: its successor, finishing with nothing to install, what an earlier run left in
// the download folders, and the message's fall-back to the software name.
#include "PagesTestSupport.h"

#include <pagesinstall/ZULInstallSoftwareViewController.h>

#include <atomic>

namespace {

using pagestest::PageListener;
using pagestest::SandboxRoot;
using Page = ZULInstallSoftwareViewController;

// Each page here gets a listener that counts its callbacks and a serial work queue the test can
// also post to, so a test can start work off the main thread and then turn the main run loop until
// the page reports back.
class ZULInstallSoftwarePage : public pagestest::PagesUITest {
protected:
    std::shared_ptr<Page> page()
    {
        auto shown = loadedPage<Page>();
        shown->setDelegate(m_listener);
        shown->setWorkQueue(m_queue);
        return shown;
    }

    SandboxRoot m_root;
    std::shared_ptr<PageListener> m_listener = std::make_shared<PageListener>();
    std::shared_ptr<platform::DispatchQueue> m_queue = platform::DispatchQueue::createSerial("install test");
};

TEST_F(ZULInstallSoftwarePage, NothingToInstallFinishesAtOnce)
{
    auto shown = page();
    // One page object gives both answers, 10 normally and 65 once isAddSoftwareMode is set, so the
    // flag is read at each call and not kept from loading.
    EXPECT_EQ(shown->nextSequence(), 10u);
    caches().isAddSoftwareMode = true;
    EXPECT_EQ(shown->nextSequence(), 65u);
    EXPECT_FALSE(shown->canGoNext());
    shown->loadViewDidCall();
    // The finish arrives through the run loop, not inside loadViewDidCall. The hour is only an
    // upper bound; the wait ends when the condition holds.
    ASSERT_TRUE(platform::RunLoop::current().runUntil([&] { return m_listener->finished == 1; }, std::chrono::hours(1)));
}

TEST_F(ZULInstallSoftwarePage, TheEarlierRunsDownloadsThreeLevelsDown)
{
    // Two of the five files qualify, those exactly three levels below ZUL that are a dmg or a zip.
    // readme.txt has the right depth but the wrong type, shallow.dmg sits one level down and
    // deep.dmg four.
    for (const char* path : { "/private/tmp/Norvo/ZUL/PrinterDriver/Sample/driver.dmg", "/private/tmp/Norvo/ZUL/Manual/M1/manual.zip",
             "/private/tmp/Norvo/ZUL/Manual/M1/readme.txt", "/private/tmp/Norvo/ZUL/shallow.dmg",
             "/private/tmp/Norvo/ZUL/a/b/c/deep.dmg" })
        m_root.addFile(path, "x");
    auto found = Page::leftDownloads();
    ASSERT_EQ(found.size(), 2u);
    // Manual comes before PrinterDriver although the driver file was added first, so the order
    // does not follow creation.
    EXPECT_EQ(std::filesystem::path(found[0].get("downloadPath").asString()).filename(), "manual.zip");
    EXPECT_EQ(found[0].get("softwareName").asString(), "ManualData");
    EXPECT_EQ(std::filesystem::path(found[1].get("downloadPath").asString()).filename(), "driver.dmg");
    // Only the manual gets a software name. A caller has to cope with a null name for other
    // folders.
    EXPECT_TRUE(found[1].get("softwareName").isNull());
}

TEST_F(ZULInstallSoftwarePage, EveryDescriptionCountsItsSizeAndNamesItself)
{
    // The text goes in before the page is made, so it is already there whenever the page reads the
    // language file.
    pagestest::appendUtf16(m_medium.path() / "_cdres/_style/Language/string.ENG", "\n[InstallEssential]\nTXT_Body_IN=Installing %s...\n");
    auto shown = page();
    // Neither path exists, so the sizes can only come from the descriptions: 3 + 4 gives the bar's
    // maximum of 7.
    std::vector<platform::Value> descriptions {
        platform::Value::dictionary({ { "downloadPath", "/nowhere/a.txt" }, { "softwareName", "Helper" }, { "size", 3 } }),
        platform::Value::dictionary({ { "downloadPath", "/nowhere/b.txt" }, { "softwareName", "PrinterDriver" }, { "size", 4 } }),
    };
    std::atomic<bool> done = false;
    // The completion comes on the work queue: it is handed to the main loop so that the loop wakes for it.
    m_queue->async([&] {
        shown->installEssentialSoftwareAtPaths(descriptions, [&] { platform::DispatchQueue::main()->async([&] { done = true; }); });
    });
    ASSERT_TRUE(platform::RunLoop::current().runUntil([&] { return done.load(); }, std::chrono::hours(1)));
    // Runs whatever the page still has queued for the main loop, so the bar and the message have
    // their last values before they are read.
    platform::RunLoop::current().runUntilIdle();
    EXPECT_EQ(shown->progressIndicator()->maxValue(), 7);
    // The message left standing is that of the second description, with PrinterDriver turned into
    // the spaced form before it replaces %s.
    EXPECT_EQ(shown->messageTextField()->stringValue(), "Installing Printer Driver...");
}

// What could not be installed is shown under the bar, and the page waits for the user instead of going on.
TEST_F(ZULInstallSoftwarePage, AFailedInstallIsShownAndWaitsForNext)
{
    caches().downloadPaths = { "/nowhere/Driver.dmg" };
    auto shown = page();
    shown->loadViewDidCall();
    // Waits on canGoNext because a failed install never reports the page as finished; waiting for
    // the listener would run to the time limit.
    ASSERT_TRUE(platform::RunLoop::current().runUntil([&] { return shown->canGoNext(); }, std::chrono::hours(1)));
    platform::RunLoop::current().runUntilIdle();
    ASSERT_EQ(shown->installFailures().size(), 1u);
    // rfind with position 0 tests for a prefix: the entry must start with the file name, while the
    // reason after the colon may vary and is printed on failure.
    EXPECT_EQ(shown->installFailures()[0].rfind("Driver.dmg: ", 0), 0u) << shown->installFailures()[0];
    EXPECT_EQ(shown->messageTextField()->stringValue(), "Some software could not be installed:\n" + shown->installFailures()[0]);
    EXPECT_EQ(m_listener->finished, 0);
}

} // namespace
