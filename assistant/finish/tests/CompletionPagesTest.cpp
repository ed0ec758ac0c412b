// The completion page and the pages that start a companion application and wait for its end.
#include "FinishTestSupport.h"

#include <finish/ZULCompletionPages.h>
#include <finish/ZULFinishPages.h>

#include <install/ZULTaskController.h>

#include <platform/core/NotificationCenter.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/TestHook.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/Workspace.h>

namespace {

using namespace connecttest;

// Fixture for tests that show these pages in a real main window. Whatever the pages hand to the
// workspace to open is recorded in m_opened instead of being launched, so a test can check both
// that something was opened and that nothing was.
class CompletionPages : public finishtest::SandboxedRoot, public ConnectUITest {
protected:
    void SetUp() override
    {
        ConnectUITest::SetUp();
        platform::ui::Layout::addSearchFolder(FINISH_LAYOUTS);
        ZULFinishPages::registerPages();
        // Returning true tells the caller that the open succeeded, so the pages carry on as after
        // a real launch.
        m_opener.emplace(std::make_shared<platform::ui::Workspace::Opener>([this](const std::string& url) {
            m_opened.push_back(url);
            return true;
        }));
        showMainWindow();
    }
    void TearDown() override
    {
        // The hook's lambda captures this fixture, so it is removed before anything else is taken
        // down.
        m_opener.reset();
        platform::ui::Layout::removeSearchFolder(FINISH_LAYOUTS);
        ConnectUITest::TearDown();
    }
    std::vector<std::string> m_opened;
    // Optional, so that the hook lasts from SetUp to TearDown and not for the whole life of the
    // fixture.
    std::optional<platform::TestHook<platform::ui::Workspace::Opener>::Scoped> m_opener;
};

TEST_F(CompletionPages, AnUntickedBoxFinishesAndOpensTheCompletionURL)
{
    // The closing page is written before the view is shown, because the web view's address is
    // checked straight after loading. No banner URL is set here.
    auto closing = ZULCDResourceManager::sharedManager()->preferredHTMLPathForName("ts_end.htm");
    ASSERT_TRUE(closing);
    shelltest::writeFile(*closing, "<html><body>Done</body></html>\n");
    auto page = shownPage<ZULCompletionViewController>(67);
    EXPECT_NE(page->webView()->mainFrameURL().toString().find("ts_end.htm"), std::string::npos) << "no banner: the closing page";
    EXPECT_EQ(page->nextButtonTitle(), ZULBaseViewController::localizedString("BTN_Next", "Main"));
    // Counted after the page is shown, so notifications sent while it loads don't matter: the
    // click must add exactly one.
    auto changes = m_listener->changed;
    // The box starts ticked, so a single click unticks it.
    ASSERT_TRUE(platform::ui::UserEvents::click(*m_window, "softwareUpdate"));
    EXPECT_EQ(m_listener->changed, changes + 1) << "the Next title follows the box";
    EXPECT_EQ(page->nextButtonTitle(), ZULBaseViewController::localizedString("BTN_Finish", "Main"));
    // Set to the opposite of the expected result, so the check below proves that willGoNext clears
    // the flag and did not just find it false.
    caches().checkUpdatedSoftware = true;
    page->willGoNext();
    EXPECT_FALSE(caches().checkUpdatedSoftware);
    ASSERT_EQ(m_opened.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(m_opened[0].rfind("http://127.0.0.1:8080/", 0), 0u) << m_opened[0];
    EXPECT_EQ(page->nextSequence(), 68u);
}

TEST_F(CompletionPages, ATickedBoxGoesOnToTheUpdateCheckWithoutTheBrowser)
{
    // Answers each request with an empty page, so the banner address needs no server behind it. It
    // must stay in scope while the page lives on in this test.
    platform::TestHook<platform::ui::WebView::NetworkLoader>::Scoped loader(std::make_shared<platform::ui::WebView::NetworkLoader>(
        [](const platform::URL&) -> platform::Expected<std::string> { return std::string("<html></html>"); }));
    caches().tintflowBannerURL = platform::URL::parse("http://127.0.0.1:9/banner");
    auto page = shownPage<ZULCompletionViewController>(67);
    EXPECT_EQ(page->webView()->mainFrameURL().toString(), "http://127.0.0.1:9/banner");
    page->willGoNext();
    EXPECT_TRUE(caches().checkUpdatedSoftware);
    EXPECT_TRUE(m_opened.empty());
}

TEST(RegistrationProgramPath, StaysInsideTheResourceRoot)
{
    shelltest::TemporaryFolder root("reg-root");
    shelltest::TemporaryFolder outside("reg-outside");
    std::filesystem::create_directories(root.path() / "Reg");
    // A link inside the root that leads out of it. "Link/Registration.app" contains no "..", so
    // only a check that follows links can refuse it.
    std::filesystem::create_directory_symlink(outside.path(), root.path() / "Link");
    struct Case { const char* text; std::optional<std::string> expected; };
    // A leading slash still means relative to the root, although joining an absolute path with
    // operator/ would replace the root. "Reg/../../Registration.app" enters Reg, returns to the
    // root and then climbs above it. No Registration.app is created, so acceptance does not depend
    // on the program existing.
    for (const auto& [text, expected] : std::vector<Case> {
             { "Reg/Registration.app", "Reg/Registration.app" },
             { "/Reg/Registration.app", "Reg/Registration.app" },
             { "", std::nullopt },
             { "../Registration.app", std::nullopt },
             { "Reg/../../Registration.app", std::nullopt },
             { "Link/Registration.app", std::nullopt },
         }) {
        SCOPED_TRACE(text);
        auto path = ZULNorvoRegViewController::registrationProgramPath(root.path(), text);
        // Fatal on a mismatch, so the dereference below is reached only when a path was returned.
        ASSERT_EQ(path.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(*path, root.path() / *expected);
        }
    }
}

TEST_F(CompletionPages, ThePhotoScannerApplicationRunsWithTheWindowHiddenUntilItQuits)
{
    // The same page object is asked three times while the conditions change, so isSkipView has to
    // look at the disk and the model flags afresh on each call.
    auto page = ZULBaseViewController::make<ZULSnapwellViewController>();
    page->setSequence(69);
    EXPECT_TRUE(page->isSkipView()) << "no application installed";

    auto contents = platform::SystemRoot::resolve(ZULSnapwellViewController::applicationPath) / "Contents";
    std::filesystem::create_directories(contents / "MacOS");
    // The identifier here is the one the later termination notification carries. The named
    // executable is never created, since the opener hook only records the request.
    auto info = Value::dictionary({ { "CFBundleIdentifier", "com.norvo.Snapwell" }, { "CFBundleExecutable", "Snapwell" } });
    ASSERT_TRUE(platform::PropertyList::writeFile(info, contents / "Info.plist", platform::PropertyListFormat::Xml));
    EXPECT_TRUE(page->isSkipView()) << "only for the scanner model that asks for it";
    setModelFlags("FLG_SCNSP=2");
    EXPECT_FALSE(page->isSkipView());

    // The delegate is set before loading, because the listener is what counts the page's finish.
    page->setDelegate(m_listener);
    page->loadViewDidCall();
    platform::RunLoop::current().runUntilIdle();
    EXPECT_FALSE(m_window->isVisible());
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_NE(m_opened[0].find("Snapwell.app"), std::string::npos);
    // The foreign identifier is posted first, while the count is still 0. After the matching one,
    // a wrongly accepted notification would be harder to tell apart.
    platform::NotificationCenter::defaultCenter().post(ZULTaskController::didTerminateApplicationNotification, {},
        Value::dictionary({ { ZULTaskController::bundleIdentifierKey, "com.norvo.Other" } }));
    platform::RunLoop::current().runUntilIdle();
    EXPECT_EQ(m_listener->finished, 0) << "another application's end is not the one waited for";
    platform::NotificationCenter::defaultCenter().post(ZULTaskController::didTerminateApplicationNotification, {},
        Value::dictionary({ { ZULTaskController::bundleIdentifierKey, "com.norvo.Snapwell" } }));
    platform::RunLoop::current().runUntilIdle();
    EXPECT_EQ(m_listener->finished, 1);
    EXPECT_EQ(page->nextSequence(), 70u);
}

} // namespace
