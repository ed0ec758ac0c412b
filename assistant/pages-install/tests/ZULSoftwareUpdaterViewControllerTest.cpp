// The page that starts the separate updater: when it skips itself, the two-second launch that enables
// Next, and leaving before the launch.
#include "PagesTestSupport.h"

#include <pagesinstall/ZULSoftwareUpdaterLocation.h>
#include <pagesinstall/ZULSoftwareUpdaterViewController.h>

#include <torvane/ZULSequenceManager.h>
#include <torvane/ZULSoftwareInfoManager.h>

namespace {

using pagestest::SandboxRoot;
using Page = ZULSoftwareUpdaterViewController;

// The fixture sets up the one state in which the page is not skipped: the option is on and the
// updater lies in the sandbox. Each test then takes away or changes what it is about.
class ZULSoftwareUpdaterPage : public pagestest::PagesUITest {
protected:
    static constexpr const char* updater = "/Applications/Norvo Software/Freshwick.app";

    void SetUp() override
    {
        PagesUITest::SetUp();
        // The registered path and the one added to the sandbox come from the same constant, so the
        // place the page looks up is also the place that exists.
        ZULSequenceManager::sharedManager()->services().set(std::make_shared<ZULSoftwareInfoManager>(
            platform::Value::dictionary({ { "SoftwarePaths", platform::Value::dictionary({ { "Freshwick", updater } }) } })));
        m_root.add(updater);
        caches().isSoftwareUpdaterEnabled = true;
    }
    void TearDown() override
    {
        // The shared manager outlives the test, so the service is taken out again and the next
        // test does not find these paths.
        ZULSequenceManager::sharedManager()->services().set<ZULSoftwareInfoManager>(nullptr);
        PagesUITest::TearDown();
    }
    std::shared_ptr<Page> startedPage()
    {
        auto shown = loadedPage<Page>();
        shown->loadViewDidCall();
        return shown;
    }

    SandboxRoot m_root;
};

TEST_F(ZULSoftwareUpdaterPage, SkipsWithoutTheUpdaterOrItsOption)
{
    EXPECT_FALSE(ZULBaseViewController::make<Page>()->isSkipView());
    caches().connectionType = 7;
    EXPECT_TRUE(ZULBaseViewController::make<Page>()->isSkipView());
    // Each case puts the previous condition back before it breaks the next one, so that a skip is
    // owed to a single cause. The updater is removed last because nothing restores it.
    caches().connectionType = 1;
    caches().isSoftwareUpdaterEnabled = false;
    EXPECT_TRUE(ZULBaseViewController::make<Page>()->isSkipView());
    caches().isSoftwareUpdaterEnabled = true;
    std::filesystem::remove_all(platform::SystemRoot::resolve(updater));
    EXPECT_TRUE(ZULBaseViewController::make<Page>()->isSkipView());
}

TEST_F(ZULSoftwareUpdaterPage, TheUpdaterStartsAfterTwoSecondsAndEnablesNext)
{
    auto shown = startedPage();
    EXPECT_FALSE(shown->canGoNext());
    EXPECT_EQ(shown->nextSequence(), 66u);
    // The clock is moved by hand: 1999 ms must not launch yet, and one more makes exactly 2000 ms,
    // which must.
    m_clock->advance(std::chrono::milliseconds(1999));
    EXPECT_FALSE(shown->isLaunchedSoftwareUpdater());
    m_clock->advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(shown->isLaunchedSoftwareUpdater());
    EXPECT_TRUE(shown->canGoNext());
}

TEST_F(ZULSoftwareUpdaterPage, LeavingBeforeTheLaunchStopsIt)
{
    auto shown = startedPage();
    shown->willGoNext();
    // Five seconds is well past the two-second delay, so a launch that was still pending after
    // willGoNext() would show here.
    m_clock->advance(std::chrono::seconds(5));
    EXPECT_FALSE(shown->isLaunchedSoftwareUpdater());
}

TEST_F(ZULSoftwareUpdaterPage, TheTestModeCanHoldTheLaunch)
{
    // An Operation of 0 under SoftwareUpdater keeps the page from launching, although nobody
    // leaves it and the delay runs out.
    useMedium(platform::Value::dictionary({ { "SoftwareUpdater", platform::Value::dictionary({ { "Operation", 0 } }) } }));
    auto shown = ZULBaseViewController::make<Page>();
    ASSERT_TRUE(shown->view());
    shown->loadViewDidCall();
    m_clock->advance(std::chrono::seconds(5));
    EXPECT_FALSE(shown->isLaunchedSoftwareUpdater());
}

} // namespace
