// The hardware set-up guide page: skipping without guide files, turning pages, Skip gated by the
// confirmation box, and the title from the guide page.
#include "PagesTestSupport.h"

#include <pagesinstall/ZULHardwareSetupGuideViewController.h>

namespace {

using platform::ui::ControlState;

// Starts each test with no setup_ pages in the EN guide folder. A test then writes the numbered
// pages or medium settings it needs, and only after that makes the page under test.
class ZULHardwareSetupGuidePage : public pagestest::PagesUITest {
protected:
    // Each test writes the guide it needs.
    void SetUp() override
    {
        PagesUITest::SetUp();
        shelltest::removeFiles(m_medium.path() / "Manual/SetupGuide/EN", "setup_");
    }
    // Without a title argument the file still gets an empty title element. The page-turning test
    // relies on this for its second guide page.
    void writeGuide(unsigned index, const std::string& body, const std::string& title = {})
    {
        auto prefix = (m_medium.path() / "Manual/SetupGuide/EN/setup_").string();
        shelltest::writeFile(ZULMultiPageWebViewController::numberedPath(prefix, index),
            "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>");
    }
    // Turns the page as the Next button would, refreshes the controls, then drains the run loop so
    // that queued work is done before the test checks anything.
    template <class Page> void next(Page& page)
    {
        page.willGoNext();
        page.updateControls(nullptr);
        platform::RunLoop::current().runUntilIdle();
    }
};

TEST_F(ZULHardwareSetupGuidePage, AMediumWithoutGuideFilesPassesOn)
{
    auto page = ZULBaseViewController::make<ZULHardwareSetupGuideViewController>();
    EXPECT_TRUE(page->isSkipView());
    EXPECT_EQ(page->nextSequence(), 11u);
}

TEST_F(ZULHardwareSetupGuidePage, GuidePagesTurnAndSkipEndsOnTheLast)
{
    // Indexes 0 and 2 are left out on purpose: the page must open on 1 and turn straight to 3, so
    // gaps in the numbering are passed over.
    writeGuide(1, "unpack", "Unpacking");
    writeGuide(3, "ink");
    auto page = loadedPage<ZULHardwareSetupGuideViewController>();
    EXPECT_FALSE(page->isSkipView());
    EXPECT_EQ(page->pageIndex(), 1u);
    EXPECT_EQ(page->title(), "Unpacking");
    EXPECT_FALSE(page->canGoPrevious());
    EXPECT_TRUE(page->canSkip());
    EXPECT_FALSE(page->canCancel());
    next(*page);
    EXPECT_EQ(page->pageIndex(), 3u);
    // Guide page 3 has an empty title, so the localized title takes its place.
    EXPECT_EQ(page->title(), ZULBaseViewController::localizedString("TITLE", "HardwareSetup"));
    EXPECT_TRUE(page->canGoPrevious());
    EXPECT_FALSE(page->canSkip());
}

TEST_F(ZULHardwareSetupGuidePage, SkipWaitsForTheConfirmationBox)
{
    // The checkbox comment inside the HTML asks for the confirmation box, and the quoted text
    // follows it there.
    writeGuide(0, "<!-- checkbox \"The paper is loaded\" -->load paper");
    writeGuide(1, "done");
    auto page = loadedPage<ZULHardwareSetupGuideViewController>();
    page->updateControls(nullptr);
    platform::RunLoop::current().runUntilIdle();
    ASSERT_FALSE(page->tabView()->isHidden());
    EXPECT_FALSE(page->enableSkip());
    page->checkboxButton()->performClick();
    EXPECT_EQ(page->checkboxButton()->state(), ControlState::On);
    EXPECT_TRUE(page->enableSkip());
}

TEST_F(ZULHardwareSetupGuidePage, TheTestModeSkipsThePage)
{
    // A guide file is present, so only the Show setting can make this page skip.
    writeGuide(0, "unpack");
    useMedium(platform::Value::dictionary(
        { { "HardwareSetupGuide", platform::Value::dictionary({ { "Show", false } }) } }));
    auto page = ZULBaseViewController::make<ZULHardwareSetupGuideViewController>();
    EXPECT_TRUE(page->isSkipView());
}

} // namespace
