// The guide page bases: which summary shows, the model's alternate-device picture, and the USB wait for
// the printer or, for a scanner-only product, the scanner.
#include "ScriptedConnectDevices.h"

#include <testing/assistant/ConnectTestSupport.h>

#include <connect/ZULConnectionGuidePages.h>
#include <connect/ZULPanelGuidePages.h>

namespace {

using namespace connecttest;

// It overrides nothing, so the first test sees the base class's own behaviour.
class Guide : public ZULPrinterConnectionGuideBaseViewController {
};

class ZULGuidePages : public ConnectUITest {
protected:
    // Returns the full path of the new file; the name is relative to the test medium and may hold
    // folders, as in "_cdres/_icon/dx_test.png".
    std::filesystem::path file(const char* name, std::string_view bytes)
    {
        auto path = m_medium.path() / name;
        shelltest::writeFile(path, bytes);
        return path;
    }
};

TEST_F(ZULGuidePages, SummaryIsTheHTMLPageThePictureOrNothing)
{
    // The loop below expects the alternate-device picture to stay hidden, which holds only while
    // the model has no re_pon.png. The end of the test puts one back.
    std::filesystem::remove(m_medium.path() / "_model/re_pon.png");
    auto picture = file("_cdres/_icon/dx_test.png", std::string());
    // The target already exists as an empty file, so without overwrite_existing the copy would
    // fail.
    std::filesystem::copy_file(m_medium.path() / "_cdres/_icon/_main.png", picture, std::filesystem::copy_options::overwrite_existing);
    auto page = file("guide.htm", "<title>Guide</title>");
    struct Case {
        const char* name;
        std::string image;
        std::string html;
        const char* tab;
        bool pictureShown;
    };
    // The HTML page shows only when its file exists and a picture path is set. In the second row
    // the file is gone and the picture's tab stays; in the third the file is there, but without a
    // picture path the page is not used.
    const Case cases[] = {
        { "HTML page", picture.string(), page.string(), "WebView", true },
        { "missing HTML page", picture.string(), (m_medium.path() / "gone.htm").string(), "ImageView", true },
        { "no picture, no HTML", "", page.string(), "ImageView", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto guide = ZULBaseViewController::make<Guide>();
        guide->summaryImagePath = c.image;
        // Both paths are in place before the test first asks for the view, and the run loop is
        // drained before the checks.
        guide->summaryHTMLPath = c.html;
        ASSERT_TRUE(guide->view());
        platform::RunLoop::current().runUntilIdle();
        EXPECT_EQ(guide->tabView()->selectedItem()->identifier(), c.tab);
        EXPECT_EQ(!guide->summaryImageView()->isHidden(), c.pictureShown);
        // Checks that nothing was loaded behind the picture tab either: the frame has a file URL
        // in the HTML row alone.
        EXPECT_EQ(guide->summaryWebView()->mainFrameURL().isFileURL(), std::string(c.tab) == "WebView");
        EXPECT_TRUE(guide->alternateDeviceImageView()->isHidden()) << "the model has no re_pon.png";
        EXPECT_TRUE(guide->summaryTextField()->isHidden());
        EXPECT_TRUE(guide->linkTextField()->isHidden());
    }
    // This copy has no overwrite option and would fail if the picture were still there, so it
    // relies on the removal at the top.
    std::filesystem::copy_file(picture, m_medium.path() / "_model/re_pon.png");
    auto guide = ZULBaseViewController::make<Guide>();
    ASSERT_TRUE(guide->view());
    EXPECT_FALSE(guide->alternateDeviceImageView()->isHidden());
}

TEST_F(ZULGuidePages, TheSetupMethodChoiceShowsItsSummaryWithoutTheModelsPicture)
{
    // A missing picture would also hide the view, so its presence is asserted first; otherwise the
    // hidden check below could pass for the wrong reason.
    ASSERT_TRUE(std::filesystem::exists(m_medium.path() / "_model/re_pon.png"));
    auto page = ZULBaseViewController::make<ZULNoWACSelectionGuideViewController>();
    ASSERT_TRUE(page->view());
    EXPECT_FALSE(page->summaryImageView()->isHidden());
    EXPECT_FALSE(page->summaryTextField()->isHidden());
    EXPECT_TRUE(page->alternateDeviceImageView()->isHidden());
    EXPECT_EQ(page->selectedNoWACSelectionGuide(), 1u);
}

TEST_F(ZULGuidePages, USBWaitLooksForTheScannerOfAScannerOnlyProduct)
{
    std::vector<std::string> searches;
    std::function<void(std::size_t)> answer;
    bool stopped = false;
    // The hook keeps the page's callback instead of calling it, so the test decides when the
    // search answers and with what count. The function it returns is how the page stops the
    // search.
    injectConnectDevices()->usbSearch =
        [&](const std::string& deviceID, bool scanner, const std::string& productID, std::function<void(std::size_t)> found) {
            searches.push_back((scanner ? "scanner " : "printer ") + deviceID + " " + productID);
            answer = found;
            return std::function<void()>([&] { stopped = true; });
        };
    for (const char* flags : { "FLG_Group=1", "FLG_Group=4" }) {
        SCOPED_TRACE(flags);
        // The flags are set before the page is made: group 1 must lead to a printer search and
        // group 4 to a scanner search.
        setModelFlags(flags);
        auto page = ZULBaseViewController::make<ZULUSBConnectionGuideViewController>();
        page->setSequence(21);
        ASSERT_TRUE(page->view());
        page->loadViewDidCall();
        EXPECT_TRUE(page->canGoPrevious() || ZULSequenceManager::sharedManager()->previousSequence() == 0);
        answer(0);
        EXPECT_FALSE(page->isRegistered()) << "an empty answer is ignored";
        // The same callback is used again, so the count of 0 must have left the search running.
        answer(1);
        EXPECT_TRUE(page->isRegistered());
        EXPECT_TRUE(stopped);
        EXPECT_FALSE(page->canCancel());
        EXPECT_FALSE(page->canStashViewController());
        // Both passes share the flag; left set, it would let the second pass succeed without
        // stopping anything.
        stopped = false;
    }
    // Comparing the whole list also proves that each page searched once.
    EXPECT_EQ(searches, (std::vector<std::string> { "printer NORVO NV-Demo 300 0x1234", "scanner NORVO NV-Demo 300 0x1234" }));
}

// An AirPrint model waits for its queue; without one it moves on 13 seconds after registration.
TEST_F(ZULGuidePages, USBGuideOfAnAirPrintModelWaitsForTheQueue)
{
    std::function<void(std::size_t)> answer;
    auto devices = injectConnectDevices();
    devices->usbSearch = [&](const std::string&, bool, const std::string&, std::function<void(std::size_t)> found) {
        answer = found;
        // There is nothing to stop here: the returned function is empty, and calling an empty
        // std::function throws.
        return std::function<void()>();
    };
    bool queue = false;
    // The hook reads the variable at each call, so the queue can turn up in the middle of the
    // wait.
    devices->airPrintQueue = [&](const std::string&) { return queue; };
    setModelFlags("FLG_AirPrint=1");
    for (bool appears : { false, true }) {
        SCOPED_TRACE(appears);
        queue = false;
        auto listener = std::make_shared<PageListener>();
        auto page = ZULBaseViewController::make<ZULUSBConnectionGuideViewController>();
        page->setDelegate(listener);
        ASSERT_TRUE(page->view());
        page->loadViewDidCall();
        answer(1);
        if (appears) {
            // Counted from registration, the queue turns up at 4.5 s, the page is still waiting at
            // 5.5 s and has finished by 6.5 s. The extra second thus runs from when the page
            // notices the queue, not from when it appears.
            advance(4.5);
            queue = true;
            advance(1);
            EXPECT_EQ(listener->finished, 0);
            advance(1);
            EXPECT_EQ(listener->finished, 1) << "a second after the queue appeared";
        } else {
            // 12.9 s and then 13.1 s bracket the 13-second limit.
            advance(12.9);
            EXPECT_EQ(listener->finished, 0);
            advance(0.2);
            EXPECT_EQ(listener->finished, 1);
        }
        EXPECT_EQ(page->nextSequence(), 52u);
    }
}

TEST_F(ZULGuidePages, SecondAccessPointPanelGuideMarksTheSecondPass)
{
    auto first = ZULBaseViewController::make<ZULAPConfigPanelGuideViewController>();
    ASSERT_TRUE(first->view());
    first->loadViewDidCall();
    // The flag lives in the shared caches and changes a later request:
    // RequestsCarryTheKeysOfTheirPage shows page 43 sending type 11 while it is false and type 2
    // once it is true.
    EXPECT_FALSE(caches().isAPConfigSecond);
    EXPECT_EQ(caches().connectionType, 9u);
    auto second = ZULBaseViewController::make<ZULAPConfigPanelGuide2ViewController>();
    ASSERT_TRUE(second->view());
    second->loadViewDidCall();
    EXPECT_TRUE(caches().isAPConfigSecond);
    EXPECT_EQ(second->nextSequence(), 43u);
}

} // namespace
