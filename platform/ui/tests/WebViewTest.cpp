// The web view: loads on the run loop, navigation decisions, failures, and the reading of titles and links.
#include "TestSupport.h"

#include <platform/core/TestHook.h>
#include <platform/ui/WebView.h>

namespace platform::ui::test {
namespace {

// Follows page loads of the web view through a delegate that writes each call as one short string,
// so that a test can compare what was told and in which order. Loads are only posted to the run
// loop: a test starts one, calls settle, then reads the events and the view's state. The
// delegate's answers are plain fields a test sets beforehand. The last test needs no view and
// reads titles and links straight from HTML strings.
class Recorder : public WebViewDelegate {
public:
    // The answer to every navigation question. It is read when the question is asked, so it must
    // be set before settle.
    PolicyDecision decision = PolicyDecision::Use;
    // All bits set, so every kind of drag is allowed until a test changes it.
    unsigned dragActions = ~0u;
    std::vector<std::string> events;

    PolicyDecision decidePolicyForNavigation(WebView&, const NavigationAction& action) override
    {
        // Indexed by the number of the navigation type, so the words must stay in the order of
        // that enum.
        static const char* types[] = { "link", "form", "backForward", "reload", "resubmit", "other" };
        events.push_back(std::string("decide ") + types[static_cast<int>(action.type)] + " " + action.url.lastPathComponent());
        return decision;
    }
    void decidePolicyForNewWindow(WebView&, const NavigationAction& action) override { events.push_back("newWindow " + action.url.toString()); }
    void didStartLoad(WebView&) override { events.push_back("start"); }
    void didReceiveTitle(WebView&, const std::string& title) override { events.push_back("title " + title); }
    void didFinishLoad(WebView&) override { events.push_back("finish"); }
    // Keeps only the code, so the tests do not depend on the wording of errors.
    void didFailLoad(WebView&, const Error& error) override { events.push_back("fail " + std::to_string(error.code())); }
    unsigned dragDestinationActions(WebView&) override { return dragActions; }
};

class WebViewTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        web = std::make_shared<WebView>(Rect { 0, 0, 400, 300 });
        web->setDelegate(recorder);
    }
    void TearDown() override
    {
        // The base class runs the loop until it is idle, while the view and the recorder still
        // exist.
        KitTest::TearDown();
    }
    void settle() { RunLoop::current().runUntilIdle(); }

    // Declared before the view, so it is destroyed after it.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<WebView> web;
};

TEST_F(WebViewTest, LoadAsksThenTellsTitleAndEnd)
{
    web->loadFile(dataFolder() / "la.htm");
    settle();
    // The question must come before the start, and the title before the end.
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "decide other la.htm", "start", "title Licence Agreement & Terms", "finish" }));
    ASSERT_EQ(web->links().size(), 2u);
    EXPECT_EQ(web->links()[0].url, URL::fileURL(dataFolder() / "other.htm"));
    EXPECT_EQ(web->links()[1].target, "_blank");
    EXPECT_EQ(web->links()[1].text, "our privacy notes");

    // Drops the first load's events, so that front() belongs to the reload.
    recorder->events.clear();
    web->reload();
    settle();
    EXPECT_EQ(recorder->events.front(), "decide reload la.htm");
    EXPECT_EQ(web->loadCount(), 2u);
}

TEST_F(WebViewTest, AllowedLinkLoadsTheNextPage)
{
    web->loadFile(dataFolder() / "la.htm");
    settle();
    recorder->events.clear();
    ASSERT_TRUE(web->clickLink("other.htm"));
    settle();
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "decide link other.htm", "start", "title Other page", "finish" }));
    EXPECT_EQ(web->mainFrameURL().lastPathComponent(), "other.htm");
    // A link that is not on the page gives false and loads nothing.
    EXPECT_FALSE(web->clickLink("nothing"));
}

TEST_F(WebViewTest, RefusedFirstLoadLeavesTheViewEmpty)
{
    recorder->decision = PolicyDecision::Ignore;
    web->loadFile(dataFolder() / "la.htm");
    settle();
    // After a refusal nothing else is told, neither a start nor a failure.
    EXPECT_EQ(recorder->events, std::vector<std::string> { "decide other la.htm" });
    EXPECT_TRUE(web->mainFrameURL().empty());
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->loadCount(), 0u);
}

TEST_F(WebViewTest, FailuresAreToldAndKeepTheShownPage)
{
    // A page must be shown first, as each case below checks that a failure leaves it in place.
    web->loadFile(dataFolder() / "la.htm");
    settle();
    struct Case {
        const char* what;
        // Held as a function so that the load starts inside the loop, after the old events are
        // cleared.
        std::function<void()> load;
        WebView::ErrorCode code;
    };
    const Case cases[] = {
        { "missing file", [&] { web->loadFile(dataFolder() / "missing.htm"); }, WebView::NotFound },
        { "folder", [&] { web->loadFile(dataFolder()); }, WebView::Unreadable },
        { "no network loader", [&] { web->loadURL(*URL::parse("https://example.invalid/")); }, WebView::NoNetwork },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        recorder->events.clear();
        c.load();
        settle();
        // Only the last event is compared, so a case may be told more before it fails.
        EXPECT_EQ(recorder->events.back(), "fail " + std::to_string(c.code));
        EXPECT_EQ(web->mainFrameURL().lastPathComponent(), "la.htm");
        // Still 1 from the first page: a failed load is not counted.
        EXPECT_EQ(web->loadCount(), 1u);
    }
}

TEST_F(WebViewTest, NetworkLoaderServesOtherSchemes)
{
    // The loader is installed only while this object lives, so other tests still have none. It
    // puts the host into the page's title, which proves that the loader was given the URL and that
    // its text was read as the page.
    TestHook<WebView::NetworkLoader>::Scoped loader(std::make_shared<WebView::NetworkLoader>(
        [](const URL& url) -> Expected<std::string> { return "<title>" + url.host().value_or("") + "</title>"; }));
    web->loadURL(*URL::parse("https://banner.example.invalid/ad"));
    settle();
    EXPECT_EQ(web->title(), "banner.example.invalid");
}

TEST_F(WebViewTest, StringLoadResolvesLinksAgainstItsBase)
{
    // The base stands in for the address of a page that is never read from disk. From
    // pages/index.htm, "../la.htm" goes up one folder to la.htm in the data folder.
    auto base = URL::fileURL(dataFolder() / "pages" / "index.htm");
    web->loadHTMLString("<title>Inline</title><a href='../la.htm'>back</a>", base);
    settle();
    EXPECT_EQ(recorder->events.front(), "decide other index.htm");
    EXPECT_EQ(web->title(), "Inline");
    ASSERT_EQ(web->links().size(), 1u);
    EXPECT_EQ(web->links()[0].url, URL::fileURL(dataFolder() / "la.htm"));
}

TEST_F(WebViewTest, NewerLoadReplacesOneNotYetRun)
{
    web->loadFile(dataFolder() / "other.htm");
    // The loop has not run since the first call, so the first load is dropped before it asks the
    // delegate anything: the first event names la.htm and the count is 1.
    web->loadFile(dataFolder() / "la.htm");
    settle();
    EXPECT_EQ(recorder->events.front(), "decide other la.htm");
    EXPECT_EQ(web->loadCount(), 1u);

    web->loadFile(dataFolder() / "other.htm");
    // Stopped before the loop ran, so la.htm stays the shown page.
    web->stopLoading();
    settle();
    EXPECT_EQ(web->mainFrameURL().lastPathComponent(), "la.htm");

    web->loadFile(dataFolder() / "other.htm");
    web.reset(); // the posted load must not touch the freed view
    settle();
}

TEST_F(WebViewTest, Utf16PageIsRead)
{
    web->loadFile(dataFolder() / "utf16_title.htm");
    settle();
    // The page is stored as UTF-16 but the title is given as UTF-8, where the bytes c3 bc are one
    // letter, u with two dots.
    EXPECT_EQ(web->title(), "Einf\xc3\xbchrung");
    ASSERT_EQ(web->links().size(), 1u);
    EXPECT_EQ(web->links()[0].text, "weiter");
}

TEST_F(WebViewTest, DelegateDecidesAboutDrags)
{
    EXPECT_TRUE(web->acceptsDrop());
    // With no action allowed a drop is refused, but dragging out does not depend on this answer.
    recorder->dragActions = 0;
    EXPECT_FALSE(web->acceptsDrop());
    EXPECT_TRUE(web->allowsDragOut());
}

// Uses no fixture, as the reader works on a string without an application or a run loop.
TEST(HTMLSummaryTest, ReadsTitlesAndLinksOfLooseHTML)
{
    struct Case {
        const char* what;
        const char* html;
        const char* title;
        std::vector<std::string> hrefs;
    };
    // Broken markup must still give a result. An open comment hides all that follows it, so only
    // a.htm is found, while a tag cut off inside its href still counts as a link. An anchor with
    // an attribute that has no name gives a link with an empty href. Tags that merely begin with
    // a, such as abbr and area, give none.
    const Case cases[] = {
        { "upper case and unquoted", "<HTML><TITLE>A</TITLE><A HREF=x.htm>x</A></HTML>", "A", { "x.htm" } },
        { "white space and entities", "<title>\n  R&amp;D &lt;1&gt;  </title>", "R&D <1>", {} },
        { "first title only", "<title>One</title><title>Two</title>", "One", {} },
        { "commented link", "<!-- <a href=\"no.htm\">no</a> --><a href=\"yes.htm\">yes</a>", "", { "yes.htm" } },
        { "unterminated comment", "<a href='a.htm'>a</a><!-- <a href='b.htm'>", "", { "a.htm" } },
        { "not an anchor", "<abbr title=x>y</abbr><area href='z'>", "", {} },
        { "unterminated tag", "<a href=\"q.htm", "", { "q.htm" } },
        { "title without end", "<title>open", "open", {} },
        { "nameless value running to the end", "<a =ref=x", "", { "" } },
        { "nothing", "", "", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a base the links are compared as they are written in the page.
        auto summary = HTMLSummary::read(c.html, std::nullopt);
        EXPECT_EQ(summary.title, c.title);
        std::vector<std::string> hrefs;
        for (auto& link : summary.links)
            hrefs.push_back(link.href);
        // Compares order and number too, so a link that is missing, added or read twice fails.
        EXPECT_EQ(hrefs, c.hrefs);
    }
}

} // namespace
} // namespace platform::ui::test
