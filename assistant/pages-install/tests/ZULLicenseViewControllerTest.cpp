// The licence page: buttons with and without the agree box, the link row, links that leave the licence.
#include "PagesTestSupport.h"

#include <pagesinstall/ZULLicenseViewController.h>

#include <platform/ui/Workspace.h>

namespace {

using platform::ui::ControlState;

// The licence page takes its layout and buttons from files on the sample medium, so each test
// edits those files first and loads the page afterwards.
class ZULLicensePage : public pagestest::PagesUITest {
protected:
    // Call this before loading the page. It replaces the FLG_Group line by itself plus a second
    // line, so true yields FLG_Group=1 followed by FLG_LACB=1.
    void setCheckBox(bool on)
    {
        pagestest::editUtf16(m_medium.path() / "_model/model.ini", "FLG_Group=1",
            std::string("FLG_Group=1\nFLG_LACB=") + (on ? "1" : "0"));
    }
    std::shared_ptr<ZULLicenseViewController> loadedLicence() { return loadedPage<ZULLicenseViewController>(); }
};

TEST_F(ZULLicensePage, WithoutTheAgreeBoxNextIsAcceptAndAlwaysEnabled)
{
    setCheckBox(false);
    auto page = loadedLicence();
    EXPECT_TRUE(page->licenseAgreementCheckBox()->isHidden());
    EXPECT_TRUE(page->canGoNext());
    EXPECT_EQ(page->nextButtonTitle(), ZULBaseViewController::localizedString("BTN_Accept", "Main"));
    EXPECT_EQ(page->cancelButtonTitle(), ZULBaseViewController::localizedString("BTN_Exit", "Main"));
    EXPECT_FALSE(page->canGoPrevious());
    EXPECT_EQ(page->nextSequence(), 4u);
    // The link moves down by the box's height and the web view takes the room.
    EXPECT_EQ(page->linkTextField()->frame().y, 4 - 24);
    EXPECT_EQ(page->webView()->frame().height, 360 + 24);
    EXPECT_EQ(page->webView()->mainFrameURL().lastPathComponent(), "la.htm");
}

TEST_F(ZULLicensePage, TheAgreeBoxGatesNext)
{
    setCheckBox(true);
    auto page = loadedLicence();
    auto& box = *page->licenseAgreementCheckBox();
    EXPECT_FALSE(box.isHidden());
    EXPECT_EQ(box.title(), "I agree to the licence agreement");
    // The box starts unticked, which keeps Next disabled; the same page allows it right after the
    // click below, without reloading.
    EXPECT_FALSE(page->canGoNext());
    EXPECT_EQ(page->nextButtonTitle(), ZULBaseViewController::localizedString("BTN_Next", "Main"));
    box.performClick();
    EXPECT_EQ(box.state(), ControlState::On);
    EXPECT_TRUE(page->canGoNext());
    EXPECT_EQ(page->webView()->frame().height, 360);
}

TEST_F(ZULLicensePage, AnEmptyLinkTextHidesTheLinkAndGrowsTheWebView)
{
    setCheckBox(true);
    // The key stays and only its value goes, so this covers an empty text and not an absent entry.
    pagestest::editUtf16(m_medium.path() / "_cdres/_style/Language/string.ENG", "LNK_PP=Privacy statement", "LNK_PP=");
    auto page = loadedLicence();
    EXPECT_TRUE(page->linkTextField()->isHidden());
    // The bottom edge drops by the same amount as the height grows, so the top edge stays at 60 +
    // 360 = 420 and nothing above the web view is overlapped.
    EXPECT_EQ(page->webView()->frame().y, 60 - ZULLicenseViewController::linkRowHeight);
    EXPECT_EQ(page->webView()->frame().height, 360 + ZULLicenseViewController::linkRowHeight);
}

TEST_F(ZULLicensePage, LinksToOtherPagesOpenInTheBrowser)
{
    auto page = loadedLicence();
    platform::ui::NavigationAction licence;
    // This address ends in la.htm, the same file name as the licence page the web view shows, and
    // is kept in the view.
    licence.url = platform::URL::fileURL("/medium/EN/la.htm");
    platform::ui::NavigationAction other;
    other.url = *platform::URL::parse("http://127.0.0.1/terms.htm");
    EXPECT_EQ(page->decidePolicyForNavigation(*page->webView(), licence), platform::ui::PolicyDecision::Use);
    // Ignore only stops the web view from following the link. The page itself must also pass the
    // address to the workspace, which the next checks confirm.
    EXPECT_EQ(page->decidePolicyForNavigation(*page->webView(), other), platform::ui::PolicyDecision::Ignore);
    // A count of one also shows that the licence link above was not sent to the browser.
    ASSERT_EQ(platform::ui::Workspace::shared().openedURLs().size(), 1u);
    EXPECT_EQ(platform::ui::Workspace::shared().openedURLs()[0], "http://127.0.0.1/terms.htm");
}

} // namespace
