// The web page bases: inner pages by number with gaps and variants, the comment options under the page,
// the band rule, the check box that gates Next, loading once, new windows, and the progress bases.
#include <testing/assistant/ShellUITestSupport.h>

#include <torvane/ZULAdvancedMultiPageProgressWebViewController.h>
#include <torvane/ZULAdvancedMultiPageWebViewController.h>
#include <torvane/ZULHTMLParser.h>
#include <torvane/ZULImageProgressViewController.h>
#include <torvane/ZULMainAreaViewController.h>
#include <torvane/ZULMainWindowController.h>
#include <torvane/ZULMultiPageWebViewController.h>
#include <torvane/ZULProgressSheetController.h>
#include <torvane/ZULProgressWebViewController.h>
#include <torvane/ZULSingleImageViewController.h>
#include <torvane/ZULSingleProgressViewController.h>
#include <torvane/ZULSplashWindowController.h>
#include <torvane/ZULStepAreaViewController.h>

#include <platform/ui/LayoutCheck.h>

namespace {

using shelltest::ShellUITest;
using shelltest::TemporaryFolder;
using shelltest::writeFile;
namespace fs = std::filesystem;

// Fixture for tests that turn real pages. writePages puts numbered files into the test's own
// folder and hands back their prefix, pageOver makes a controller over that prefix with its view
// loaded, and next and back turn it the way the main area would. The network that setNetwork
// describes sits in the shared sequence manager, not in the page, so a page that already exists
// can be shown a new network by updating its controls.
class ZULWebPages : public ShellUITest {
protected:
    // Writes <folder>/page<NN>.htm for each index with `body` as its text.
    std::string writePages(
        const std::vector<std::pair<unsigned, std::string>>& pages, const std::string& prefix = "page")
    {
        // The number is padded to two digits: index 3 under the prefix "page" becomes page03.htm.
        // The prefix returned below carries no number, so tests that need one file's path append
        // "03.htm" or the like themselves.
        for (const auto& [index, body] : pages)
            writeFile(ZULMultiPageWebViewController::numberedPath((m_folder.path() / prefix).string(), index),
                "<html><body>" + body + "</body></html>");
        return (m_folder.path() / prefix).string();
    }

    // Leaves the page on its first inner page with loading settled. It does not call
    // updateControls, so a test that looks at the fields under the first page has to do that
    // itself.
    template <class Page>
    std::shared_ptr<Page> pageOver(const std::string& prefix, const std::string& variantPrefix = {})
    {
        auto page = ZULBaseViewController::make<Page>();
        page->setHtmlPrefixPath(prefix);
        page->setMacSpecializedHTMLPrefixPath(variantPrefix);
        // Works out which numbers exist from the prefixes, so both must be set before it.
        page->initalizePageIndexSet();
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return
        // void. The message copes with a view that is missing without a load error.
        EXPECT_TRUE(page->view()) << (page->loadError() ? page->loadError()->describe() : "");
        // Loading goes on in the run loop. Without this wait a test could read the web view before
        // its page has arrived.
        platform::RunLoop::current().runUntilIdle();
        return page;
    }

    // What the main area does on Next: turn while not on the last inner page, else leave.
    template <class Page> bool next(Page& page)
    {
        // Asked before the turn, since the turn changes the answer: over pages 0 and 1, next from
        // 0 returns false although the page then stands on its last one.
        bool last = page.isLastPage();
        // Called on the last inner page too, where the index stays as it is.
        page.willGoNext();
        page.updateControls(nullptr);
        platform::RunLoop::current().runUntilIdle();
        return last;
    }
    template <class Page> bool back(Page& page)
    {
        // Read before the turn for the same reason as in next: going from page 1 to page 0 returns
        // false.
        bool first = page.isFirstPage();
        page.willGoPrevious();
        page.updateControls(nullptr);
        platform::RunLoop::current().runUntilIdle();
        return first;
    }

    // Describes the wireless network that the pages see: its band decides which marked pages are
    // passed, its name fills the SSID field. Without a name the SSID key is left out altogether
    // instead of being set to an empty text.
    static void setNetwork(bool is5GHz, std::optional<std::string> ssid = "HomeNet")
    {
        auto info = platform::Value::dictionary({ { "Is5GHz", is5GHz } });
        if (ssid)
            info.set("SSID", *ssid);
        ZULSequenceManager::sharedManager()->sequenceCaches().currentNetworkAvailability
            = ZULNetworkAvailability(platform::Value::dictionary({ { "GetWirelessSSIDInfo", info } }));
    }

    // Each test gets a fixture of its own and so a folder of its own; page00.htm of one test is
    // not seen by the next. Within one test, two sets of pages need different prefixes, or they
    // would merge into one.
    TemporaryFolder m_folder { "web-pages" };
};

// The check is bound to the controller type in each row. The name beside it is only the label
// shown when that row fails.
TEST_F(ZULWebPages, EveryShellLayoutLoadsForItsController)
{
    struct Case {
        const char* nib;
        std::function<platform::Expected<void>()> load;
    };
    const Case cases[] = {
        { "ZULBaseView", platform::ui::loadsItsLayout<ZULBaseViewController> },
        { "ZULSingleWebView", platform::ui::loadsItsLayout<ZULSingleWebViewController> },
        { "ZULAdvancedMultiPageWebView", platform::ui::loadsItsLayout<ZULAdvancedMultiPageWebViewController> },
        { "ZULAdvancedMultiPageProgressWebView",
            platform::ui::loadsItsLayout<ZULAdvancedMultiPageProgressWebViewController> },
        { "ZULProgressWebView", platform::ui::loadsItsLayout<ZULProgressWebViewController> },
        { "ZULSingleProgressView", platform::ui::loadsItsLayout<ZULSingleProgressViewController> },
        { "ZULImageProgressView", platform::ui::loadsItsLayout<ZULImageProgressViewController> },
        { "ZULSingleImageView", platform::ui::loadsItsLayout<ZULSingleImageViewController> },
        { "ZULMainAreaView", platform::ui::loadsItsLayout<ZULMainAreaViewController> },
        { "ZULStepAreaView", platform::ui::loadsItsLayout<ZULStepAreaViewController> },
        { "ZULProgressSheetWindow", platform::ui::loadsItsLayout<ZULProgressSheetController> },
        { "ZULSplashWindow", platform::ui::loadsItsLayout<ZULSplashWindowController> },
        { "ZULMainWindow", platform::ui::loadsItsLayout<ZULMainWindowController> },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nib);
        // The error is read only when the expectation fails, as the streamed message is not
        // evaluated otherwise.
        auto loaded = c.load();
        EXPECT_TRUE(loaded) << loaded.error().describe();
    }
}

// Number 2 is missing, so the turns go 0, 1, 3 and back from 3 to 1. A controller that merely
// added or took away one would ask for page02.htm.
TEST_F(ZULWebPages, InnerPagesSkipTheGapsBothWays)
{
    auto prefix = writePages({ { 0, "zero" }, { 1, "one" }, { 3, "three" } });
    auto page = pageOver<ZULMultiPageWebViewController>(prefix);
    EXPECT_EQ(page->pageIndexSet(), (std::set<unsigned> { 0, 1, 3 }));
    EXPECT_TRUE(page->isFirstPage());
    EXPECT_FALSE(next(*page));
    EXPECT_EQ(page->pageIndex(), 1u);
    EXPECT_FALSE(next(*page));
    EXPECT_EQ(page->pageIndex(), 3u);
    EXPECT_EQ(page->webView()->mainFrameURL(), platform::URL::fileURL(prefix + "03.htm"));
    // Reports that the page would be left, yet the index stays at 3; that is why the step back
    // below lands on 1 and not on 3.
    EXPECT_TRUE(next(*page)) << "the last inner page leaves";
    EXPECT_FALSE(back(*page));
    EXPECT_EQ(page->pageIndex(), 1u);
    EXPECT_EQ(page->webView()->defaultFontSize(), 13);
}

// Page 2 exists under both prefixes and page 10 only under the plain one. The variant is chosen
// page by page: the first turn shows mac02.htm, the second falls back to page10.htm. The jump from
// 2 to 10 also shows that pages are ordered by number.
TEST_F(ZULWebPages, NumberedFileNamesAndVariants)
{
    EXPECT_EQ(ZULMultiPageWebViewController::numberedPath("/m/guide", 9), "/m/guide09.htm");
    EXPECT_EQ(ZULMultiPageWebViewController::numberedPath("/m/guide", 10), "/m/guide10.htm");
    auto prefix = writePages({ { 0, "a" }, { 2, "b" }, { 10, "c" } });
    auto variant = writePages({ { 2, "mac" } }, "mac");
    auto page = pageOver<ZULMultiPageWebViewController>(prefix, variant);
    EXPECT_EQ(page->pageIndexSet(), (std::set<unsigned> { 0, 2, 10 }));
    EXPECT_EQ(page->macPageIndexSet(), (std::set<unsigned> { 2 }));
    next(*page);
    EXPECT_EQ(page->webView()->mainFrameURL(), platform::URL::fileURL(variant + "02.htm"));
    next(*page);
    EXPECT_EQ(page->webView()->mainFrameURL(), platform::URL::fileURL(prefix + "10.htm"));
}

// The page stays on index 0 of two the whole time and only the current sequence changes.
// isLastPage must therefore look at the sequence on every call; an answer kept from when the page
// was made would fail the second check.
TEST_F(ZULWebPages, TestModeThatSkipsThePageMakesItTheLastInnerPage)
{
    useSettings(shelltest::settingsWithMedium(shelltest::sampleMedium,
        platform::Value::dictionary({ { "WACGuide", platform::Value::dictionary({ { "Show", false } }) } })));
    ZULSequenceManager::sharedManager()->setCurrentSequence(17);
    auto page = pageOver<ZULMultiPageWebViewController>(writePages({ { 0, "a" }, { 1, "b" } }));
    EXPECT_TRUE(page->isLastPage());
    ZULSequenceManager::sharedManager()->setCurrentSequence(20);
    EXPECT_FALSE(page->isLastPage());
}

// Walks through one page for each set of fields. Both markers in one comment choose a tab of their
// own, "ssidpassword", and a page without markers hides the tab view.
TEST_F(ZULWebPages, CommentsChooseTheFieldsUnderThePage)
{
    setNetwork(false);
    auto prefix = writePages({
        { 0, "<!-- showssid -->" },
        { 1, "<!-- showpassword -->" },
        { 2, "<!-- showssid showpassword -->" },
        { 3, "<!-- checkbox \"I have read the guide\" -->" },
        { 4, "plain" },
    });
    auto page = pageOver<ZULAdvancedMultiPageWebViewController>(prefix);
    // Sets up the fields for page 0; the later pages get this from next.
    page->updateControls(nullptr);
    struct Step {
        const char* tab; // nullptr: hidden
    };
    // One step for each page, in page order; the numbers have no gaps, so the step's position
    // equals the page index.
    const Step steps[] = { { "ssid" }, { "password" }, { "ssidpassword" }, { "checkbox" }, { nullptr } };
    for (const auto& step : steps) {
        SCOPED_TRACE(page->pageIndex());
        if (step.tab) {
            EXPECT_FALSE(page->tabView()->isHidden());
            EXPECT_EQ(page->tabView()->selectedItem()->identifier(), step.tab);
        } else {
            EXPECT_TRUE(page->tabView()->isHidden());
        }
        // After the fifth step this runs on the last page, where it turns nothing.
        next(*page);
    }
    auto* window = page->view().get();
    // The tab view is hidden by now, but its labels are still part of the view tree and can be
    // found.
    EXPECT_EQ(window->findView<ZULTextField>("ssidLabel")->stringValue(), "Network name (SSID):");
}

// The same page is taken from knowing nothing to knowing both values. The name changes when the
// controls are updated, while the password is filled in by the button, so each has to be triggered
// again after the network is set.
TEST_F(ZULWebPages, NetworkNameAndPasswordOrTheUnknownText)
{
    auto prefix = writePages({ { 0, "<!-- showssid -->" } });
    auto page = pageOver<ZULAdvancedMultiPageWebViewController>(prefix);
    page->updateControls(nullptr);
    auto* ssid = page->view()->findView<ZULTextField>("ssidValue");
    EXPECT_EQ(ssid->stringValue(), "(unknown)") << "no network known";
    // The test has set no client yet, so there is no one to give a password and the field shows
    // the same text as a missing name.
    page->showPasswordButtonDidClick();
    EXPECT_EQ(page->view()->findView<ZULTextField>("passwordValue")->stringValue(), "(unknown)");

    // Stands in for the service that knows the password; only the one call used here is
    // overridden.
    class Client : public ZULNetSetupManager {
    public:
        std::optional<std::string> getCurrentSSIDPassword() override { return "secret"; }
    };
    // Registered under the base type, which is the type named here, and not under Client.
    ZULSequenceManager::sharedManager()->services().set<ZULNetSetupManager>(std::make_shared<Client>());
    setNetwork(false, "Office");
    page->updateControls(nullptr);
    EXPECT_EQ(ssid->stringValue(), "Office");
    page->showPasswordButtonDidClick();
    EXPECT_EQ(page->view()->findView<ZULTextField>("passwordValue")->stringValue(), "secret");
}

// The web view gives up exactly the height of the fields and gets it back when they hide. With y
// counted from the bottom, fields 60 high in a view 340 high would put the web view at y 60 with a
// height of 280, and at y 0 with 340 on the plain page.
TEST_F(ZULWebPages, TallWebViewMakesRoomForTheFieldsAndTakesItBack)
{
    auto page
        = pageOver<ZULAdvancedMultiPageWebViewController>(writePages({ { 0, "<!-- showssid -->" }, { 1, "plain" } }));
    page->updateControls(nullptr);
    platform::RunLoop::current().runUntilIdle();
    // Measured while the fields show and used for all three checks, so the return to page 0 must
    // restore the very same split.
    double tabs = page->tabView()->frame().height;
    double height = page->view()->frame().height;
    EXPECT_EQ(page->webView()->frame(), (platform::ui::Rect { 0, tabs, 560, height - tabs }))
        << "fields shown below the page";
    next(*page);
    EXPECT_TRUE(page->tabView()->isHidden());
    EXPECT_EQ(page->webView()->frame(), (platform::ui::Rect { 0, 0, 560, height }));
    back(*page);
    EXPECT_FALSE(page->tabView()->isHidden());
    EXPECT_EQ(page->webView()->frame(), (platform::ui::Rect { 0, tabs, 560, height - tabs }))
        << "the fields show again below the page";
}

// Only the view is kept; the pointer to its controller is gone when this returns. That is enough
// for the layout test, which reads nothing but frames and identifiers. As a plain function for
// each type it also fits into a table of function pointers.
template <class Page> std::shared_ptr<platform::ui::View> pageView() { return ZULBaseViewController::make<Page>()->view(); }

// A page's view is put as it is into the main area's page container, which shows nothing beyond its
// bounds: every page layout fits there, each view inside the one that holds it.
TEST_F(ZULWebPages, EveryPageLayoutFitsTheMainArea)
{
    auto area = std::make_shared<ZULMainAreaViewController>();
    ASSERT_TRUE(area->view());
    auto container = area->contentView()->frame();
    // A std::function and not a plain lambda, because it calls itself by name for the views inside
    // each view.
    std::function<void(const platform::ui::View&, const std::string&)> inside = [&](const platform::ui::View& holder,
                                                                                  const std::string& path) {
        auto bounds = holder.bounds();
        for (const auto& view : holder.subviews()) {
            auto frame = view->frame();
            auto name = path + "/" + (view->identifier().empty() ? "?" : view->identifier());
            // A frame is relative to the view that holds it, so it is compared with the holder's
            // size and not the page's. Touching the edge is allowed: x 500 with width 60 fits a
            // holder 560 wide, width 61 does not.
            EXPECT_TRUE(frame.x >= 0 && frame.y >= 0 && frame.x + frame.width <= bounds.width
                && frame.y + frame.height <= bounds.height)
                << name << " at " << frame.x << " " << frame.y << " " << frame.width << " " << frame.height
                << " reaches out of " << bounds.width << " x " << bounds.height;
            // The path grows with each level, so a failure names the whole chain of holders, with
            // "?" for a view without an identifier.
            inside(*view, name);
        }
    };
    const std::pair<const char*, std::shared_ptr<platform::ui::View> (*)()> pages[] = {
        { "ZULBaseView", pageView<ZULBaseViewController> },
        { "ZULSingleWebView", pageView<ZULSingleWebViewController> },
        { "ZULAdvancedMultiPageWebView", pageView<ZULAdvancedMultiPageWebViewController> },
        { "ZULAdvancedMultiPageProgressWebView", pageView<ZULAdvancedMultiPageProgressWebViewController> },
        { "ZULProgressWebView", pageView<ZULProgressWebViewController> },
        { "ZULSingleProgressView", pageView<ZULSingleProgressViewController> },
        { "ZULImageProgressView", pageView<ZULImageProgressViewController> },
        { "ZULSingleImageView", pageView<ZULSingleImageViewController> },
    };
    for (const auto& [nib, load] : pages) {
        SCOPED_TRACE(nib);
        auto view = load();
        ASSERT_TRUE(view);
        // The walk below checks only what lies inside the page's view, so the view's own size
        // needs a check against the container.
        EXPECT_LE(view->frame().width, container.width);
        EXPECT_LE(view->frame().height, container.height);
        inside(*view, nib);
    }
}

// Next follows the tick both ways, so clearing the box closes it again.
TEST_F(ZULWebPages, CheckBoxGatesNext)
{
    auto page = pageOver<ZULAdvancedMultiPageWebViewController>(writePages({ { 0, "<!-- checkbox \"Done\" -->" } }));
    page->updateControls(nullptr);
    EXPECT_EQ(page->checkboxButton()->title(), "Done");
    EXPECT_FALSE(page->canGoNext());
    page->checkboxButton()->performClick();
    EXPECT_TRUE(page->canGoNext());
    page->checkboxButton()->performClick();
    EXPECT_FALSE(page->canGoNext());
    // The second click has left the box unticked. Next opens all the same, since a disabled box
    // could not be ticked and would hold the user on the page.
    page->checkboxButton()->setEnabled(false);
    EXPECT_TRUE(page->canGoNext());
}

// On 5 GHz page 1 is passed and the turns reach 2 and 3; on 2.4 GHz page 2 is passed and they
// reach 1 and 3. Going back must skip the same page, or the user would meet it on the way to page
// 0.
TEST_F(ZULWebPages, PagesForTheOtherBandArePassedBothWays)
{
    auto prefix = writePages({
        { 0, "start" },
        { 1, "<!-- show2.4ghz -->" },
        { 2, "<!-- show5ghz -->" },
        { 3, "end" },
    });
    struct Case {
        bool is5GHz;
        std::vector<unsigned> forward;
    };
    const Case cases[] = { { true, { 2, 3 } }, { false, { 1, 3 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.is5GHz);
        // Set before the page is made, and a new page is made for each band so that both walks
        // start at page 0.
        setNetwork(c.is5GHz);
        auto page = pageOver<ZULAdvancedMultiPageWebViewController>(prefix);
        std::vector<unsigned> seen;
        // Two turns reach the end, as one of the three pages after the first is always passed.
        for (int i = 0; i < 2; ++i) {
            next(*page);
            seen.push_back(page->pageIndex());
        }
        EXPECT_EQ(seen, c.forward);
        back(*page);
        EXPECT_EQ(page->pageIndex(), c.forward[0]);
        back(*page);
        EXPECT_EQ(page->pageIndex(), 0u);
    }
}

// Page 1 is meant for the other band, but no page follows it. The rule then shows it instead of
// running past the end of the set.
TEST_F(ZULWebPages, BandRuleStopsAtTheLastInnerPage)
{
    setNetwork(true);
    auto page
        = pageOver<ZULAdvancedMultiPageWebViewController>(writePages({ { 0, "a" }, { 1, "<!-- show2.4ghz -->" } }));
    next(*page);
    EXPECT_EQ(page->pageIndex(), 1u);
    EXPECT_TRUE(page->isLastPage());
}

// The load count tells the two cases apart: a second request for the same path leaves it at 1, and
// so does the link, whose address goes to the workspace and not into this web view.
TEST_F(ZULWebPages, SamePathLoadsOnceAndNewWindowsOpenInTheBrowser)
{
    auto prefix = writePages({ { 0, "<a href=\"https://example.invalid/help\" target=\"_blank\">Help</a>" } });
    auto page = ZULBaseViewController::make<ZULSingleWebViewController>();
    ASSERT_TRUE(page->view());
    page->loadHTMLWithPath(prefix + "00.htm");
    platform::RunLoop::current().runUntilIdle();
    EXPECT_EQ(page->webView()->loadCount(), 1u);
    page->loadHTMLWithPath(prefix + "00.htm");
    platform::RunLoop::current().runUntilIdle();
    EXPECT_EQ(page->webView()->loadCount(), 1u);

    EXPECT_TRUE(page->webView()->clickLink("Help"));
    platform::RunLoop::current().runUntilIdle();
    EXPECT_EQ(
        platform::ui::Workspace::shared().openedURLs(), std::vector<std::string> { "https://example.invalid/help" });
    EXPECT_EQ(page->webView()->loadCount(), 1u);
    EXPECT_FALSE(page->webView()->acceptsDrop());
    EXPECT_FALSE(page->webView()->allowsDragOut());
}

// One text holds four cases: a marker in a comment, a marker in visible text, a check box title
// with quotes inside it, and a comment that is never closed.
TEST(ZULHTMLParser, MarkersAreExactCaseSubstringsOfComments)
{
    ZULHTMLParser parser(
        "<html><!-- showssid --><p>showpassword</p><!--checkbox \"Agree \"now\"\"--><!--DisplaySoftwareList");
    EXPECT_TRUE(parser.containsShowSSID());
    EXPECT_FALSE(parser.containsShowPassword()) << "only comments count";
    // The title runs from the first quote to the last one in the comment, so the inner quotes stay
    // part of it.
    EXPECT_EQ(parser.containsCheckBox(), "Agree \"now\"");
    EXPECT_TRUE(parser.containsShowInstallOptionDisplaySoftwareList()) << "an open comment runs to the end";
    EXPECT_FALSE(ZULHTMLParser("<!-- ShowSSID -->").containsShowSSID());
    // A single quote encloses nothing, which counts as no check box and not as one with an empty
    // title.
    EXPECT_EQ(ZULHTMLParser("<!-- checkbox \"lonely -->").containsCheckBox(), std::nullopt);
    EXPECT_EQ(ZULHTMLParser::initWithContentsOfFile("/nonexistent.htm", QBINIEncoding::UTF8), nullptr);

    TemporaryFolder folder("html-parser");
    // The bytes FF and FE never occur in UTF-8. The file holds a marker as well, but text that
    // cannot be decoded gives no parser at all, just like a missing file.
    writeFile(folder.path() / "bad.htm", "<!-- showssid \xFF\xFE -->");
    EXPECT_EQ(ZULHTMLParser::initWithContentsOfFile(folder.path() / "bad.htm", QBINIEncoding::UTF8), nullptr);
    auto medium = ZULHTMLParser::initWithContentsOfFile(
        shelltest::sampleMedium / "_cdres/_html/EN/sc_net_m.htm", QBINIEncoding::UTF16);
    ASSERT_TRUE(medium);
    EXPECT_TRUE(medium->containsShowInstallOptionDisplaySoftwareList());
}

// Counts the calls, so a test can tell a second finish from the first and not merely that one
// happened.
class FinishListener : public ZULBaseViewControllerDelegate {
public:
    void viewControllerDidFinish(ZULBaseViewController&) override { ++finished; }
    void viewControllerDidChange(ZULBaseViewController&) override { ++changed; }
    int finished = 0;
    int changed = 0;
};

// The bar runs on the test clock: 2.9 s of 3 s leave the count at 0, and the last 100 ms bring it
// to 1.
TEST_F(ZULWebPages, TimedBarMovesThePageOnAndLeavingStopsIt)
{
    auto listener = std::make_shared<FinishListener>();
    auto page = ZULBaseViewController::make<ZULSingleProgressViewController>();
    page->setDelegate(listener);
    ASSERT_TRUE(page->view());
    page->setMessageText("Installing [driver]");
    // The square brackets are taken out of the message and the text between them stays.
    EXPECT_EQ(page->messageTextField()->stringValue(), "Installing driver");
    page->startProgressIndicatorWithTimeInteral(3);
    m_clock->advance(std::chrono::milliseconds(2900));
    EXPECT_EQ(listener->finished, 0);
    m_clock->advance(std::chrono::milliseconds(100));
    EXPECT_EQ(listener->finished, 1);

    page->startProgressIndicatorWithTimeInteral(3);
    // Leaving must cancel the running time. The clock then goes well past the 3 s, and a timer
    // still alive would raise the count to 2.
    page->willGoNext();
    m_clock->advance(std::chrono::seconds(5));
    EXPECT_EQ(listener->finished, 1);

    page->startIndeterminateProgressIndicator();
    EXPECT_TRUE(page->progressIndicator()->isIndeterminate());
    EXPECT_TRUE(page->progressIndicator()->isAnimating());
}

// Having no path and having a path that cannot be loaded are different cases: only the second
// moves the bar, by 150, and upwards because y grows towards the top.
TEST_F(ZULWebPages, MissingPictureMovesTheBarUp)
{
    auto page = ZULBaseViewController::make<ZULImageProgressViewController>();
    ASSERT_TRUE(page->view());
    double y = page->progressIndicator()->frame().y;
    page->setImagePath((shelltest::sampleMedium / "_cdres/_icon/USBGuide.png").string());
    EXPECT_TRUE(page->imageView()->image());
    EXPECT_EQ(page->progressIndicator()->frame().y, y);
    page->setImagePath(std::nullopt);
    EXPECT_EQ(page->progressIndicator()->frame().y, y);
    page->setImagePath("/nonexistent.png");
    EXPECT_EQ(page->progressIndicator()->frame().y, y + 150);
}

// shouldGoNext and shouldGoPrevious are questions that also act: while inner pages remain they
// turn the page and answer false, and only at the end do they answer true. The order of the checks
// therefore matters, and repeating one would move the page again.
TEST_F(ZULWebPages, ProgressPageLeafsThroughInnerPagesAndLeavesFromTheLast)
{
    auto listener = std::make_shared<FinishListener>();
    auto page = pageOver<ZULAdvancedMultiPageProgressWebViewController>(writePages({ { 0, "a" }, { 1, "b" } }));
    page->setDelegate(listener);
    EXPECT_FALSE(page->canGoPrevious());
    EXPECT_FALSE(page->canCancel());
    EXPECT_FALSE(page->showAlertWhenTerminate());
    EXPECT_FALSE(page->shouldGoNext()) << "turns instead of leaving";
    EXPECT_EQ(page->pageIndex(), 1u);
    EXPECT_TRUE(page->canGoPrevious());
    EXPECT_TRUE(page->shouldGoNext());
    EXPECT_FALSE(page->shouldGoPrevious());
    EXPECT_EQ(page->pageIndex(), 0u);
    EXPECT_TRUE(page->shouldGoPrevious());
}

} // namespace
