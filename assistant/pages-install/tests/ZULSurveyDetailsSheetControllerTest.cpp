// The opt-in details sheet: which options it shows for each mode, what OK stores, where the links lead.
#include "PagesTestSupport.h"

#include <pagesinstall/ZULSurveyDetailsSheetController.h>

#include <torvane/ZULAppManager.h>
#include <torvane/ZULSequenceManager.h>

#include <platform/core/TestHook.h>
#include <platform/ui/Application.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/Window.h>
#include <platform/ui/Workspace.h>

namespace {

// The sheet needs a window to attach to, so each test gets a fresh key window that the shared
// application manager knows. Opened addresses are collected in m_opened instead of reaching a
// browser.
class ZULSurveyDetailsSheetTest : public pagestest::PagesUITest {
protected:
    void SetUp() override
    {
        PagesUITest::SetUp();
        m_window = std::make_shared<platform::ui::Window>(platform::ui::Rect { 0, 0, 600, 540 });
        m_window->makeKeyAndOrderFront();
        ZULAppManager::sharedManager()->setWindow(m_window);
        // Returning true tells the caller that the address was opened. The replacement holds for
        // as long as m_opener has a value.
        m_opener.emplace(std::make_shared<platform::ui::Workspace::Opener>([this](const std::string& url) {
            m_opened.push_back(url);
            return true;
        }));
    }
    void TearDown() override
    {
        // The opener captures the fixture, so it is taken out while the fixture still exists.
        m_opener.reset();
        m_window.reset();
        PagesUITest::TearDown();
    }
    ZULSequenceCaches& caches() { return ZULSequenceManager::sharedManager()->sequenceCaches(); }
    // The state is set directly, without a click. A failed ASSERT leaves only this helper, so the
    // calling test goes on after it.
    static void tick(const std::shared_ptr<ZULInstallOptionItemViewController>& item, bool on)
    {
        ASSERT_TRUE(item && item->titleCheckBoxButton());
        item->titleCheckBoxButton()->setState(on ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
    }

    std::shared_ptr<platform::ui::Window> m_window;
    std::vector<std::string> m_opened;
    std::optional<platform::TestHook<platform::ui::Workspace::Opener>::Scoped> m_opener;
};

TEST_F(ZULSurveyDetailsSheetTest, OKStoresTheChoicesOfTheShownOptions)
{
    // The fields first and second are the ticks given to the items by position, while ga and tq
    // are the values expected in the caches. With DataCollectionOnly the first item is the
    // data-collection option, so first = true ends as ga = false and tq = true.
    struct Case { unsigned mode; bool first, second; bool ga, tq; };
    const Case cases[] = {
        { ZULSurveyDetailsSheetController::AnalyticsOnly, true, false, true, false },
        { ZULSurveyDetailsSheetController::Both, false, true, false, true },
        { ZULSurveyDetailsSheetController::Both, true, true, true, true },
        { ZULSurveyDetailsSheetController::DataCollectionOnly, true, false, false, true },
    };
    for (const auto& [mode, first, second, ga, tq] : cases) {
        SCOPED_TRACE(mode);
        caches().isAcceptGA = true; // mode 2 never keeps an earlier analytics choice
        // Starting from the opposite of the expected value means that only a real store can pass.
        // In the analytics-only row it starts as true and has to become false, although no
        // data-collection box is shown.
        caches().isAcceptTQ = !tq;
        auto sheet = ZULSurveyDetailsSheetController::initWithMode(mode);
        long result = -1;
        ASSERT_TRUE(sheet->showSheetWithCompletionHandler([&](long code) { result = code; }));
        ASSERT_TRUE(sheet->firstItem());
        // The second item exists only when both options are shown. The other modes leave it null,
        // which is why the tick below is conditional.
        EXPECT_EQ(bool(sheet->secondItem()), mode == ZULSurveyDetailsSheetController::Both);
        EXPECT_EQ(sheet->firstItem()->titleString(),
            ZULBaseViewController::localizedString(mode == 2 ? "CBX_TQ" : "CBX_GA", "InstallOption_GASub"));
        tick(sheet->firstItem(), first);
        if (sheet->secondItem())
            tick(sheet->secondItem(), second);
        // The click goes to the sheet attached to the window, and the loop then runs until idle so
        // that the completion handler has been called before its code is compared. OK gives 1; the
        // initial -1 would mean that no handler ran.
        ASSERT_TRUE(platform::ui::UserEvents::click(*m_window->attachedSheet(), "ok"));
        platform::RunLoop::current().runUntilIdle();
        EXPECT_EQ(result, 1);
        EXPECT_EQ(caches().isAcceptGA, ga);
        EXPECT_EQ(caches().isAcceptTQ, tq);
    }
}

TEST_F(ZULSurveyDetailsSheetTest, LinksOpenTheAnalyticsPageOrTheGroupsAddress)
{
    auto sheet = ZULSurveyDetailsSheetController::initWithMode(ZULSurveyDetailsSheetController::Both);
    ASSERT_TRUE(sheet->showSheetWithCompletionHandler([](long) { }));
    sheet->linkTextDidClicked(*sheet->firstItem());
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_NE(m_opened[0].find("ga.htm"), std::string::npos) << m_opened[0];
    sheet->linkTextDidClicked(*sheet->secondItem());
    auto expected = ZULBaseViewController::localizedString("LNK_URL_2", "InstallOption_TQURL");
    // The second address comes from the localized strings and may be empty. An empty one must open
    // nothing, so the count stays at 1 instead of growing to 2.
    EXPECT_EQ(m_opened.size(), expected.empty() ? 1u : 2u);
    sheet->endSheetWithReturnCode(0);

    // The group is changed in the model file first and the medium is loaded again after that, so
    // the second sheet sees group 0. The first sheet has been ended by then, which leaves the
    // window free for the next one.
    pagestest::editUtf16(m_medium.path() / "_model/model.ini", "FLG_TQGroup=2", "FLG_TQGroup=0");
    useMedium();
    m_opened.clear();
    auto other = ZULSurveyDetailsSheetController::initWithMode(ZULSurveyDetailsSheetController::DataCollectionOnly);
    ASSERT_TRUE(other->showSheetWithCompletionHandler([](long) { }));
    other->linkTextDidClicked(*other->firstItem());
    EXPECT_TRUE(m_opened.empty()) << "group 0 has no address";
}

TEST_F(ZULSurveyDetailsSheetTest, WithoutAWindowTheSheetEndsAtOnce)
{
    ZULAppManager::sharedManager()->setWindow(nullptr);
    long result = -1;
    // No loop runs between this call and the check, so the handler has to be called before
    // beginSheetWithMode() returns. The initial -1 tells a real 0 from a handler that was never
    // called.
    ZULSurveyDetailsSheetController::beginSheetWithMode(0, [&](long code) { result = code; });
    EXPECT_EQ(result, 0);
}

} // namespace
