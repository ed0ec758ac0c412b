// The re-setting page: its rows, one selection at a time by button or row, the next page each choice
// leads to with the flags it sets, the prescribed result of the test mode, and the analytics event.
#include "PagesTestSupport.h"

#include <pagesinstall/ZULReSettingViewController.h>
#include <pagesinstall/ZULSoftwareUpdaterLocation.h>

#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULSequenceManager.h>
#include <torvane/ZULSoftwareInfoManager.h>

namespace {

using pagestest::PageListener;
using pagestest::SandboxRoot;
using platform::ui::ControlState;

// Keeps events in memory instead of passing them on: the override does not call the base class, so
// a test can read exactly what the page sent.
class CountedAnalytics : public ZULGoogleAnalyticsManager {
public:
    void sendLog(std::uint64_t category, std::uint64_t action, std::uint64_t label) override
    {
        events.push_back({ category, action, label });
    }
    // One entry for each call, in the order category, action, label.
    std::vector<std::array<std::uint64_t, 3>> events;
};

// The page finds its analytics through the services of the shared sequence manager, so the fixture
// puts its recorder there and takes it out again around each test.
class ZULReSettingPage : public pagestest::PagesUITest {
protected:
    void SetUp() override
    {
        PagesUITest::SetUp();
        ZULSequenceManager::sharedManager()->services().set<ZULGoogleAnalyticsManager>(m_analytics);
    }
    void TearDown() override
    {
        // The shared manager outlives the fixture. Without this the recorder of a finished test
        // would stay registered and receive the events of later ones.
        ZULSequenceManager::sharedManager()->services().set<ZULGoogleAnalyticsManager>(nullptr);
        PagesUITest::TearDown();
    }
    std::shared_ptr<ZULReSettingViewController> page()
    {
        auto shown = loadedPage<ZULReSettingViewController>();
        shown->setDelegate(m_listener);
        return shown;
    }
    // Rows are numbered from 1. The result is dereferenced unchecked, so ask only for a row that
    // exists: on a model with two rows, index 3 gives null.
    static ZULReSettingItemViewController& row(ZULReSettingViewController& page, unsigned index)
    {
        return *page.reSettingItemsViewController()->reSettingItemViewControllerWithIndex(index);
    }

    std::shared_ptr<CountedAnalytics> m_analytics = std::make_shared<CountedAnalytics>();
    std::shared_ptr<PageListener> m_listener = std::make_shared<PageListener>();
};

TEST_F(ZULReSettingPage, ThreeRowsForANetworkModelNoneSelected)
{
    auto shown = page();
    auto& items = *shown->reSettingItemsViewController();
    EXPECT_EQ(items.rowCount(), 3u);
    // Zero means no selection, which cannot clash with a row because the first one is 1. In that
    // state there is no next page either, and nextSequence also gives 0.
    EXPECT_EQ(items.selectedReSetting(), 0u);
    EXPECT_FALSE(shown->canGoNext());
    EXPECT_EQ(shown->nextSequence(), 0u);
    EXPECT_EQ(shown->title(), "What would you like to do?");
    auto& exchange = row(*shown, 3);
    EXPECT_EQ(exchange.titleRadioButton()->title(), "Change connection");
    EXPECT_EQ(exchange.descriptionTextField()->stringValue(), "Another way to connect");
    EXPECT_TRUE(exchange.imageView()->image());
    // The third row's view has to hang inside the placeholder named thirdItem; created but not
    // attached, it would pass the checks above and stay invisible.
    EXPECT_EQ(exchange.view()->superview(), shown->view()->findView("thirdItem"));
}

TEST_F(ZULReSettingPage, AUSBOnlyModelHasTwoRowsAndAFourthRowIsIgnored)
{
    // Both network flags must be off to lose the row for changing the connection, which leaves
    // two.
    pagestest::editUtf16(m_medium.path() / "_model/model.ini", "FLG_Wifi=1\nFLG_Ether=1", "FLG_Wifi=0\nFLG_Ether=0");
    auto shown = page();
    auto& items = *shown->reSettingItemsViewController();
    EXPECT_EQ(items.rowCount(), 2u);
    EXPECT_FALSE(items.reSettingItemViewControllerWithIndex(3));
    // The first call fills the free third place and the second finds none left, so the count goes
    // from 2 to 3 and stays there.
    items.addExchangeItem();
    items.addExchangeItem();
    EXPECT_EQ(items.rowCount(), 3u);
}

TEST_F(ZULReSettingPage, AClickOnTheRowOrItsButtonSelectsOnlyThatRow)
{
    auto shown = page();
    // The point lies on the row's own view, and the later click goes to the radio button. Both
    // ways must end in the same selection.
    row(*shown, 2).view()->mouseDown({ 300, 20 });
    EXPECT_EQ(shown->reSettingItemsViewController()->selectedReSetting(), 2u);
    EXPECT_EQ(m_listener->changed, 1);
    EXPECT_TRUE(shown->canGoNext());
    row(*shown, 1).titleRadioButton()->mouseDown({ 2, 2 });
    EXPECT_EQ(shown->reSettingItemsViewController()->selectedReSetting(), 1u);
    EXPECT_EQ(row(*shown, 2).titleButtonState(), ControlState::Off);
    // Switching from row 2 to row 1 turns one button off and another on but is announced once, so
    // the count goes from 1 to 2 and not to 3.
    EXPECT_EQ(m_listener->changed, 2);
}

TEST_F(ZULReSettingPage, EachChoiceLeadsToItsPage)
{
    // A fresh root without the updater application, which the last part of this test depends on.
    SandboxRoot root;
    auto shown = page();
    auto& items = *shown->reSettingItemsViewController();
    // Set beforehand so that the check after the first choice proves the flag is cleared and not
    // merely left alone.
    caches().isAddSoftwareMode = true;
    items.selectReSettingItemViewControllerAtIndex(1);
    EXPECT_EQ(shown->nextSequence(), 7u);
    EXPECT_FALSE(caches().isAddSoftwareMode);

    items.selectReSettingItemViewControllerAtIndex(3);
    EXPECT_EQ(shown->nextSequence(), 11u);

    // Adding software without the updater: the download page fetches it first.
    caches().isSoftwareUpdaterEnabled = true;
    items.selectReSettingItemViewControllerAtIndex(2);
    // Choices 1 and 2 both lead to page 7. What tells them apart afterwards is isAddSoftwareMode,
    // false for the first and true for the second.
    EXPECT_EQ(shown->nextSequence(), 7u);
    EXPECT_TRUE(caches().isAddSoftwareMode);
    EXPECT_FALSE(caches().checkUpdatedSoftware);
}

TEST_F(ZULReSettingPage, AddingSoftwareWithTheUpdaterInstalledGoesToTheUpdaterPage)
{
    SandboxRoot root;
    const std::string updater = "/Applications/Norvo Software/Freshwick.app";
    // The updater counts as installed when the path listed under SoftwarePaths exists, so the test
    // supplies both the entry and, below, the application itself.
    ZULSequenceManager::sharedManager()->services().set(std::make_shared<ZULSoftwareInfoManager>(
        platform::Value::dictionary({ { "SoftwarePaths", platform::Value::dictionary({ { "Freshwick", updater } }) } })));
    root.add(updater);
    auto shown = page();
    caches().isSoftwareUpdaterEnabled = true;
    shown->reSettingItemsViewController()->selectReSettingItemViewControllerAtIndex(2);
    EXPECT_EQ(shown->nextSequence(), 70u);
    EXPECT_TRUE(caches().checkUpdatedSoftware);
    EXPECT_FALSE(caches().isAddSoftwareMode);
    // The fixture's tear-down resets only the analytics service, so this one is removed here. The
    // checks above are EXPECTs, which do not leave the test early; an ASSERT that failed would
    // skip this line.
    ZULSequenceManager::sharedManager()->services().set<ZULSoftwareInfoManager>(nullptr);
}

TEST_F(ZULReSettingPage, AddingSoftwareWithTheUpdaterSwitchedOffGoesToTheUpdaterPage)
{
    // isSoftwareUpdaterEnabled is left as it was set up. Choice 2 then goes to page 70 without any
    // updater installed, unlike the switched-on case, which goes to 7.
    auto shown = page();
    shown->reSettingItemsViewController()->selectReSettingItemViewControllerAtIndex(2);
    EXPECT_EQ(shown->nextSequence(), 70u);
    EXPECT_TRUE(caches().checkUpdatedSoftware);
}

TEST_F(ZULReSettingPage, APrescribedResultPicksFromTheList)
{
    // Results count from 0, unlike the rows: 0 gives page 7 and 3 gives page 70. The value 4 lies
    // past the end of the list and gives 0, meaning no next page.
    const std::pair<int, unsigned> cases[] = { { 0, 7 }, { 1, 11 }, { 2, 21 }, { 3, 70 }, { 4, 0 } };
    for (auto [result, sequence] : cases) {
        SCOPED_TRACE(result);
        useMedium(platform::Value::dictionary({ { "ReSetting", platform::Value::dictionary({ { "Result", result } }) } }));
        // The page is made without loading its view and nothing is selected, so the sequence can
        // come only from the prescribed result.
        auto shown = ZULBaseViewController::make<ZULReSettingViewController>();
        EXPECT_EQ(shown->nextSequence(), sequence);
    }
}

TEST_F(ZULReSettingPage, LeavingSendsTheChosenRow)
{
    auto shown = page();
    shown->reSettingItemsViewController()->selectReSettingItemViewControllerAtIndex(3);
    shown->willGoNext();
    ASSERT_EQ(m_analytics->events.size(), 1u);
    // One event for choosing and leaving together, so selecting alone sends nothing. The inner
    // parentheses keep the macro from splitting the braced values at their commas.
    EXPECT_EQ(m_analytics->events[0], (std::array<std::uint64_t, 3> { 0, 5, 72 }));
}

} // namespace
