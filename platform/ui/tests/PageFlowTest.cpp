// A page built from its layout, driven as the user would on the virtual clock: a check box gates Next,
// a sheet ends with a return code, and the web view shows a local page and refuses to leave it.
#include "TestSupport.h"

#include <platform/ui/Button.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/LayoutCheck.h>
#include <platform/ui/TextField.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/ViewTreeDump.h>
#include <platform/ui/WebView.h>
#include <platform/ui/WindowController.h>

#include <chrono>

using namespace std::chrono_literals;

namespace platform::ui::test {
namespace {

// Loads a page and a sheet from their layouts and drives them with simulated clicks, checking
// button states, return codes and web navigation. showPage loads the layout first, which fills the
// outlets, and only then makes the page the delegate of its web view and shows it. The page
// decides which navigations may go ahead and keeps counts and names for the tests to read. Web
// loads finish on the run loop and timers follow the virtual clock, so a test must drain the one
// or advance the other before it checks a result.
class CheckPage : public WindowController, public WebViewDelegate {
public:
    CheckPage() : WindowController("CheckPage") { }

    std::shared_ptr<View> contentArea;
    std::shared_ptr<WebView> webView;
    std::shared_ptr<Button> acceptBox;
    std::shared_ptr<Button> backButton;
    std::shared_ptr<Button> nextButton;
    std::shared_ptr<Button> cancelButton;
    int nextClicks = 0;
    int finishedLoads = 0;
    std::vector<std::string> refused;

protected:
    void bindOutlets(OutletBinder& binder) override
    {
        // The actions capture this unretained, so they must not run once the page is gone. Next is
        // set from the box's present state at each click, so unticking disables it again. Back and
        // Cancel have handlers that do nothing.
        binder.bind("contentArea", contentArea)
            .bind("webView", webView)
            .bind("acceptBox", acceptBox)
            .bind("backButton", backButton)
            .bind("nextButton", nextButton)
            .bind("cancelButton", cancelButton)
            .action("acceptDidClick", [this](UIObject&) { nextButton->setEnabled(acceptBox->state() == ControlState::On); })
            .action("nextDidClick", [this](UIObject&) { ++nextClicks; })
            .action("backDidClick", [](UIObject&) { })
            .action("cancelDidClick", [](UIObject&) { });
    }

    // The page stays on its own document: only loads it starts itself are let through.
    PolicyDecision decidePolicyForNavigation(WebView&, const NavigationAction& action) override
    {
        // A loadFile call arrives as Other and passes. A clicked link has another type, so it is
        // noted by its file name, such as "other.htm", and ignored.
        if (action.type == NavigationType::Other)
            return PolicyDecision::Use;
        refused.push_back(action.url.lastPathComponent());
        return PolicyDecision::Ignore;
    }
    // The address is handed to the shared Workspace, whose openedURLs the test reads, and the
    // page's own view loads nothing.
    void decidePolicyForNewWindow(WebView&, const NavigationAction& action) override { Workspace::shared().openURL(action.url); }
    void didFinishLoad(WebView&) override { ++finishedLoads; }
};

// A sheet whose two buttons end it with OK or Cancel. Each passes the sheet's own window to
// endSheet, not the window it is attached to, and the code reaches the callback given to
// beginSheet.
class ConfirmSheet : public WindowController {
public:
    ConfirmSheet() : WindowController("ConfirmSheet") { }
    std::shared_ptr<TextField> messageField;

protected:
    void bindOutlets(OutletBinder& binder) override
    {
        binder.bind("messageField", messageField)
            .action("okDidClick", [this](UIObject&) { Application::shared().endSheet(*window(), ModalResponse::OK); })
            .action("cancelDidClick", [this](UIObject&) { Application::shared().endSheet(*window(), ModalResponse::Cancel); });
    }
};

class PageFlowTest : public KitTest {
protected:
    // Returns null when the layout does not load, so callers assert on the result before using it.
    // EXPECT is used here because a fatal ASSERT needs a function that returns void.
    std::shared_ptr<CheckPage> showPage()
    {
        auto page = std::make_shared<CheckPage>();
        auto loaded = page->loadLayoutIfNeeded();
        EXPECT_TRUE(loaded) << loaded.error();
        if (!loaded)
            return nullptr;
        // This must follow the load, since webView is null until the outlets are bound.
        page->webView->setDelegate(page);
        page->showWindow();
        return page;
    }
};

TEST_F(PageFlowTest, CheckBoxGatesNextButton)
{
    auto page = showPage();
    ASSERT_TRUE(page);
    auto& window = *page->window();
    EXPECT_TRUE(window.isKeyWindow());

    // A click that cannot be made comes back as an error with a code, and the action does not run.
    auto refused = UserEvents::click(window, "next");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code(), UserEvents::Disabled);
    EXPECT_EQ(page->nextClicks, 0);

    ASSERT_TRUE(UserEvents::click(window, "accept"));
    EXPECT_EQ(page->acceptBox->state(), ControlState::On);
    EXPECT_TRUE(page->nextButton->isEnabled());
    // The second click turns the box off and Next with it; the third turns it on again so that the
    // last click can count.
    ASSERT_TRUE(UserEvents::click(window, "accept"));
    EXPECT_FALSE(page->nextButton->isEnabled());
    ASSERT_TRUE(UserEvents::click(window, "accept"));
    ASSERT_TRUE(UserEvents::click(window, "next"));
    EXPECT_EQ(page->nextClicks, 1);
}

TEST_F(PageFlowTest, SheetEndsWithItsReturnCodeAndBlocksThePageMeanwhile)
{
    auto page = showPage();
    ASSERT_TRUE(page);
    auto& window = *page->window();
    auto sheet = std::make_shared<ConfirmSheet>();
    ASSERT_TRUE(sheet->loadLayoutIfNeeded()) << sheet->loadError()->describe();
    std::vector<int> codes;
    ASSERT_TRUE(Application::shared().beginSheet(sheet->window(), window, [&](int code) { codes.push_back(code); }));
    EXPECT_EQ(window.attachedSheet(), sheet->window());
    EXPECT_TRUE(sheet->window()->isKeyWindow());
    EXPECT_FALSE(window.beginSheet(std::make_shared<Window>())) << "one sheet at a time";

    auto blocked = UserEvents::click(window, "cancel");
    ASSERT_FALSE(blocked);
    // The reason is Blocked and not Disabled: the sheet over the window stops the click, whatever
    // the button's own state.
    EXPECT_EQ(blocked.error().code(), UserEvents::Blocked);

    ASSERT_TRUE(UserEvents::click(*sheet->window(), "ok"));
    // The callback has already run when the click returns, with no turn of the run loop needed.
    EXPECT_EQ(codes, std::vector<int> { ModalResponse::OK });
    EXPECT_EQ(window.attachedSheet(), nullptr);
    EXPECT_FALSE(sheet->window()->isVisible());
    EXPECT_TRUE(window.isKeyWindow());

    // The same sheet again, ended from outside.
    ASSERT_TRUE(window.beginSheet(sheet->window(), [&](int code) { codes.push_back(code); }));
    // The code is passed on as it is, so a number outside the named responses, here 7, reaches the
    // callback too.
    ASSERT_TRUE(UserEvents::endSheet(window, 7));
    EXPECT_EQ(codes, (std::vector<int> { ModalResponse::OK, 7 }));
    EXPECT_FALSE(UserEvents::endSheet(window, 1)) << "no sheet is attached any more";
}

TEST_F(PageFlowTest, SheetThatEndsItselfOnATimerOfTheVirtualClock)
{
    auto page = showPage();
    ASSERT_TRUE(page);
    auto& window = *page->window();
    auto sheet = std::make_shared<ConfirmSheet>();
    // Stays empty until the callback runs, which tells a sheet still open from one that ended with
    // some code.
    std::optional<int> code;
    ASSERT_TRUE(window.beginSheet(sheet->window(), [&](int c) { code = c; }));
    // The timer's function refers to the local sheet, so it must fire before the test returns; the
    // two advances below see to that.
    RunLoop::current().addSingleShotTimer(2s, [&] { Application::shared().endSheet(*sheet->window(), ModalResponse::OK); });

    // One millisecond short of the two seconds nothing has fired; the next one makes 2000 and the
    // sheet ends.
    m_clock->advance(1999ms);
    EXPECT_FALSE(code);
    m_clock->advance(1ms);
    EXPECT_EQ(code, ModalResponse::OK);
}

TEST_F(PageFlowTest, WebViewShowsLocalPageAndRefusesToLeaveIt)
{
    auto page = showPage();
    ASSERT_TRUE(page);
    auto& window = *page->window();
    auto& web = *page->webView;
    web.loadFile(dataFolder() / "la.htm");
    EXPECT_TRUE(web.isLoading());
    EXPECT_EQ(page->finishedLoads, 0) << "a load finishes on the run loop";
    RunLoop::current().runUntilIdle();
    EXPECT_EQ(page->finishedLoads, 1);
    EXPECT_EQ(web.title(), "Licence Agreement & Terms");
    EXPECT_EQ(web.mainFrameURL(), URL::fileURL(dataFolder() / "la.htm"));

    // The click succeeds because the link was found and pressed; the delegate's refusal shows only
    // in refused and in the unchanged address and load count.
    ASSERT_TRUE(UserEvents::clickLink(window, "web", "next"));
    RunLoop::current().runUntilIdle();
    EXPECT_EQ(page->refused, std::vector<std::string> { "other.htm" });
    EXPECT_EQ(web.mainFrameURL(), URL::fileURL(dataFolder() / "la.htm"));
    EXPECT_EQ(web.loadCount(), 1u);
    EXPECT_EQ(page->finishedLoads, 1);

    // A link that asks for a new window goes to the browser; the view stays.
    ASSERT_TRUE(UserEvents::clickLink(window, "web", "our privacy notes"));
    RunLoop::current().runUntilIdle();
    // The whole list is compared, so this also shows that the refused "other.htm" was not sent to
    // the browser.
    EXPECT_EQ(Workspace::shared().openedURLs(), std::vector<std::string> { "https://example.invalid/privacy" });
    EXPECT_EQ(web.loadCount(), 1u);
    EXPECT_FALSE(UserEvents::clickLink(window, "web", "commented.htm")) << "links inside comments are no links";
}

TEST_F(PageFlowTest, DumpOfTheWindowMatchesTheExpectedFile)
{
    auto page = showPage();
    ASSERT_TRUE(page);
    page->webView->loadFile(dataFolder() / "la.htm");
    // The load has to finish and the box has to be ticked before the dump, as both are part of the
    // state compared with the file.
    RunLoop::current().runUntilIdle();
    ASSERT_TRUE(UserEvents::click(*page->window(), "accept"));
    EXPECT_EQ(dumpViewTree(*page->window()), readData("CheckPage.dump"));
}

TEST_F(PageFlowTest, EveryControllerLoadsItsLayout)
{
    // Each case pairs a name for the failure trace with the template instance for one controller,
    // so a new controller needs one more entry.
    struct Case {
        const char* nib;
        Expected<void> (*load)();
    };
    const Case cases[] = {
        { "CheckPage", loadsItsLayout<CheckPage> },
        { "ConfirmSheet", loadsItsLayout<ConfirmSheet> },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nib);
        auto loaded = c.load();
        // A check that is not fatal lets the remaining controllers be tried after one fails.
        EXPECT_TRUE(loaded) << loaded.error();
    }
}

} // namespace
} // namespace platform::ui::test
