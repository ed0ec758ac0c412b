// How the route pages choose: the connection method for Wi-Fi from the computer's interfaces and the
// model's flags, and the page each connection type leads to.
#include <testing/assistant/ConnectTestSupport.h>

#include <connect/ZULConnectionGuidePages.h>
#include <connect/ZULConnectionRoutePages.h>

#include <torvane/ZULAVPlayerView.h>
#include <torvane/ZULMoviePlayerView.h>
#include <torvane/ZULTextField.h>

namespace {

using namespace connecttest;

class ZULConnectionRoute : public ConnectUITest {
protected:
    void model(std::string_view lines) { setModelFlags(lines); }
};

// Masks 6 and 7 (Wi-Fi Direct beside a LAN interface) are treated as 2 and 3, not as "no interface".
TEST_F(ZULConnectionRoute, WiFiMethodByInterfacesAndModel)
{
    struct Case {
        const char* name;
        const char* flags;
        unsigned mask;
        bool cableless;
        bool is5GHz;
        bool simpleAP;
        std::optional<unsigned> type;
    };
    const Case cases[] = {
        { "cableless over the computer's Wi-Fi", "FLG_WiFi2Way=0", 2, true, false, false, 3u },
        { "5 GHz without the flag, no wired", "FLG_WiFi2Way=0", 2, true, true, false, 15u },
        { "5 GHz with the flag", "FLG_WiFi2Way=0\nFLG_FGH=1", 2, true, true, false, 3u },
        { "forced USB with Wi-Fi", "FLG_ForceUSBWAC=1", 2, false, false, false, 6u },
        { "forced USB without Wi-Fi", "FLG_ForceUSBWAC=1", 1, false, false, false, 0u },
        { "two-way choice", "", 3, false, false, false, 14u },
        { "panel fallback", "FLG_WiFi2Way=0", 3, false, false, false, 5u },
        { "interface switch fallback", "FLG_WiFi2Way=0\nFLG_Panel=0\nFLG_IFSwitch=1", 3, false, false, false, 4u },
        { "USB cable fallback", "FLG_WiFi2Way=0\nFLG_Panel=0", 3, false, false, false, 6u },
        { "wired only, two-way with panel", "", 1, false, false, false, 14u },
        { "wired only, two-way without panel", "FLG_Panel=0", 5, false, false, false, 4u },
        { "Wi-Fi Direct only, direct 1", "", 4, false, false, true, 7u },
        { "Wi-Fi Direct only, direct -1", "FLG_Direct=-1", 4, false, false, true, 8u },
        { "no interface", "", 0, false, false, false, 0u },
        { "Wi-Fi Direct and wireless", "", 6, true, false, false, 3u },
        { "all three", "FLG_WiFi2Way=0", 7, false, false, false, 5u },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model(c.flags);
        ZULNetworkAvailability availability(networkInfo(c.mask, c.cableless, c.is5GHz, c.simpleAP));
        EXPECT_EQ(ZULNetworkCheckViewController::connectionTypeForWiFi(availability), c.type);
    }
}

// Once the search's progress sheet has ended, the medium's movie (here its still) is shown with the
// assistant's line about the computer's network; neither shows without the still or with the model's
// switch off, and going on hides them.
TEST_F(ZULConnectionRoute, TheMoviesStillAndTheAssistantLineShowAfterTheSearch)
{
    auto icons = m_medium.path() / "_cdres/_icon";
    struct Case { const char* name; bool still; bool assistant; bool shown; };
    const Case cases[] = {
        { "still on the medium", true, true, true },
        { "no still", false, true, false },
        { "the model shows no assistant", true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.still)
            std::filesystem::rename(icons / "vi_ass.png", icons / "vi_ass.png.off");
        if (!c.assistant)
            shelltest::editFile(m_medium.path() / "_cdres/default.ini", "FLG_AssistantDisp=1", "FLG_AssistantDisp=0");
        useMedium();
        auto page = ZULBaseViewController::make<ZULAccessDestinationViewController>();
        ASSERT_TRUE(page->view());
        page->loadViewDidCall();
        page->networkInfoDidReceived(ZULNetworkAvailability(networkInfo(2, true)));
        auto* still = page->view()->findView("movieStill");
        auto* line = dynamic_cast<ZULTextField*>(page->view()->findView("assistant"));
        ASSERT_TRUE(still && line);
        EXPECT_TRUE(still->isHidden()) << "not before the sheet ends";
        EXPECT_EQ(line->stringValue(), "");
        advance(ZULAccessDestinationViewController::probeSheetSeconds);
        EXPECT_EQ(page->isMovieShown(), c.shown);
        EXPECT_EQ(!still->isHidden(), c.shown);
        EXPECT_EQ(line->stringValue(), c.shown ? ZULBaseViewController::localizedString("ASS_OkWAC_Full", "Assistant") : "");
        page->willGoNext();
        EXPECT_TRUE(still->isHidden());
        if (!c.still)
            std::filesystem::rename(icons / "vi_ass.png.off", icons / "vi_ass.png");
        if (!c.assistant)
            shelltest::editFile(m_medium.path() / "_cdres/default.ini", "FLG_AssistantDisp=0", "FLG_AssistantDisp=1");
    }
}

// A medium with the movie and no still: once the search's sheet has ended the movie is loaded from the
// icon folder and plays in its view, again from the start each time it ends, with the assistant's line
// beside it; a later report neither loads nor starts it again, and going on stops and hides it.
TEST_F(ZULConnectionRoute, TheMediumsMoviePlaysInItsViewWhenTheMediumHasNoStill)
{
    using namespace std::chrono_literals;
    auto icons = m_medium.path() / "_cdres/_icon";
    std::filesystem::remove(icons / "vi_ass.png");
    auto box = [](const std::string& type, const std::string& body) {
        std::uint32_t size = static_cast<std::uint32_t>(8 + body.size());
        return std::string { char(size >> 24), char(size >> 16), char(size >> 8), char(size) } + type + body;
    };
    auto be32 = [](std::uint32_t v) { return std::string { char(v >> 24), char(v >> 16), char(v >> 8), char(v) }; };
    // 1500 units of 1/600 s: a movie of 2.5 s.
    shelltest::writeFile(icons / "vi_ass.mov",
        box("ftyp", "qt  ") + box("moov", box("mvhd", std::string(4, '\0') + be32(0) + be32(0) + be32(600) + be32(1500))));
    useMedium();
    auto page = ZULBaseViewController::make<ZULAccessDestinationViewController>();
    ASSERT_TRUE(page->view());
    page->loadViewDidCall();
    page->networkInfoDidReceived(ZULNetworkAvailability(networkInfo(2, true)));
    auto* movie = dynamic_cast<ZULMoviePlayerView*>(page->view()->findView("movie"));
    auto* still = page->view()->findView("movieStill");
    auto* line = dynamic_cast<ZULTextField*>(page->view()->findView("assistant"));
    ASSERT_TRUE(movie && still && line);
    ASSERT_TRUE(movie->playerView());
    const ZULAVPlayerView& player = *movie->playerView();
    EXPECT_FALSE(movie->isStart()) << "not before the sheet ends";
    EXPECT_TRUE(player.moviePath().empty());

    advance(ZULAccessDestinationViewController::probeSheetSeconds);
    EXPECT_TRUE(page->isMovieShown());
    EXPECT_TRUE(movie->isStart());
    EXPECT_EQ(std::filesystem::path(player.moviePath()), icons / "vi_ass.mov");
    EXPECT_EQ(player.duration(), std::optional<std::chrono::milliseconds>(2500ms));
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.passCount(), 1u);
    EXPECT_FALSE(player.playerView()->isHidden());
    EXPECT_TRUE(still->isHidden()) << "no still stands in its place";
    EXPECT_EQ(line->stringValue(), ZULBaseViewController::localizedString("ASS_OkWAC_Full", "Assistant"));

    advance(2.5);
    EXPECT_EQ(player.passCount(), 2u) << "the movie plays again from the start";
    page->networkInfoDidReceived(ZULNetworkAvailability(networkInfo(2, true)));
    EXPECT_EQ(player.passCount(), 2u) << "a later report does not start it again";

    page->willGoNext();
    EXPECT_FALSE(movie->isStart());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.playerView()->isHidden());
    EXPECT_FALSE(page->isMovieShown());
}

// The connection-error page shows the medium's own error page when it has one, else the general help
// page, and offers the network check only with the medium's check page: a missing page is never loaded.
TEST_F(ZULConnectionRoute, TheConnectionErrorPageShowsOnlyPagesTheMediumHas)
{
    auto panel = m_medium.path() / "Manual/PanelGuide/EN";
    struct Case { const char* name; std::vector<const char*> files; const char* shown; bool check; };
    const Case cases[] = {
        { "the general help page", {}, "ts_net.htm", false },
        { "the medium's error page", { "nwerror.htm" }, "nwerror.htm", false },
        { "with a network check page", { "nwchk.htm" }, "ts_net.htm", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : { "nwerror.htm", "nwchk.htm" })
            std::filesystem::remove(panel / name);
        for (const char* name : c.files)
            shelltest::writeFile(panel / name, "<html><body><p>Check the printer.</p></body></html>");
        useMedium();
        auto page = ZULBaseViewController::make<ZULConnectionErrorViewController>();
        ASSERT_TRUE(page->view());
        page->loadViewDidCall();
        platform::RunLoop::current().runUntilIdle();
        EXPECT_EQ(std::filesystem::path(page->webView()->mainFrameURL().path()).filename(), c.shown);
        EXPECT_FALSE(page->webView()->html().empty());
        EXPECT_EQ(page->canGoNext(), c.check);
    }
}

TEST_F(ZULConnectionRoute, PageByConnectionType)
{
    struct Case {
        unsigned type;
        unsigned afterAccessDestination;
        unsigned afterNetworkCheck;
        unsigned afterFirewall;
    };
    const Case cases[] = {
        { 0, 46, 46, 0 }, { 1, 21, 46, 0 }, { 2, 15, 15, 20 }, { 3, 15, 15, 17 }, { 4, 15, 15, 22 }, { 5, 15, 15, 24 },
        { 6, 15, 15, 16 }, { 7, 15, 14, 28 }, { 8, 15, 14, 30 }, { 9, 46, 46, 0 }, { 10, 15, 15, 42 }, { 11, 12, 46, 0 },
        { 12, 12, 46, 0 }, { 14, 15, 15, 18 }, { 15, 46, 15, 35 }, { 16, 46, 46, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        caches().connectionType = c.type;
        EXPECT_EQ(ZULBaseViewController::make<ZULAccessDestinationViewController>()->nextSequence(), c.afterAccessDestination);
        caches().connectionType = c.type;
        EXPECT_EQ(ZULBaseViewController::make<ZULNetworkCheckViewController>()->nextSequence(), c.afterNetworkCheck);
        caches().connectionType = c.type;
        EXPECT_EQ(ZULBaseViewController::make<ZULFirewallWarningViewController>()->nextSequence(), c.afterFirewall);
    }
}

TEST_F(ZULConnectionRoute, CompletionPageTitleAndSuccessor)
{
    struct Case {
        const char* flags;
        unsigned type;
        bool ticked;
        const char* section;
        bool goEndLayout;
        unsigned next;
    };
    const Case cases[] = {
        { "", 1, false, "LocalConnected", false, 57 },
        { "", 2, false, "NetworkConnected", false, 57 },
        { "FLG_Group=4", 1, false, "LocalConnected", false, 66 },
        { "FLG_Group=4\nFLG_GoEnd_CheckBox=1\nFLG_SCNSP=1", 1, false, "LocalConnected", false, 61 },
        { "FLG_Group=4\nFLG_GoEnd=1", 2, true, "NetworkConnected", true, 53 },
        { "FLG_Group=4\nFLG_GoEnd=1", 2, false, "NetworkConnected", true, 66 },
        { "FLG_Group=4\nFLG_GoEnd=1", 7, false, "NetworkConnected", false, 66 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flags) + " type " + std::to_string(c.type));
        model(c.flags);
        caches().connectionType = c.type;
        auto page = ZULBaseViewController::make<ZULNWSettingCompletionViewController>();
        EXPECT_EQ(page->title(), ZULBaseViewController::localizedString("TITLE", c.section));
        ASSERT_TRUE(page->view());
        page->loadViewDidCall();
        EXPECT_EQ(page->checkBoxButton()->isHidden(), !c.goEndLayout);
        EXPECT_EQ(page->titleTextField()->isHidden(), !c.goEndLayout);
        if (c.ticked)
            page->checkBoxButton()->setState(platform::ui::ControlState::On);
        page->willGoNext();
        EXPECT_EQ(page->nextSequence(), c.next);
    }
}

TEST_F(ZULConnectionRoute, GuideLinksAndSkips)
{
    struct Case {
        const char* flags;
        unsigned alternative;
        unsigned afterLink;
    };
    const Case cases[] = { { "", 1, 24 }, { "FLG_Panel=0\nFLG_IFSwitch=1", 2, 22 }, { "FLG_Panel=0", 3, 26 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        model(c.flags);
        EXPECT_EQ(ZULPrinterConnectionGuideBaseViewController::alternativeSequenceOfWAC(), c.alternative);
        auto page = ZULBaseViewController::make<ZULWACGuideViewController>();
        page->setSequence(17);
        EXPECT_TRUE(page->isSkipView()) << "the sample model offers the two-way choice";
        ASSERT_TRUE(page->view());
        ZULLinkTextField link;
        page->linkTextDidClicked(link);
        EXPECT_EQ(page->nextSequence(), c.afterLink);
        EXPECT_EQ(page->nextSequence(), 37u) << "a link choice is used once";
    }
    model("FLG_Group=4");
    auto scanner = ZULBaseViewController::make<ZULWACGuideViewController>();
    EXPECT_EQ(scanner->nextSequence(), 19u);
}

TEST_F(ZULConnectionRoute, USBOnlyModelPassesTheChoiceToTheUSBGuide)
{
    model("FLG_Wifi=0\nFLG_Ether=0");
    auto page = ZULBaseViewController::make<ZULAccessDestinationViewController>();
    EXPECT_TRUE(page->isSkipView());
    ASSERT_TRUE(page->view());
    page->willGoNext();
    EXPECT_EQ(caches().connectionType, 1u);
    EXPECT_EQ(page->nextSequence(), 21u);
    EXPECT_FALSE(page->canGoPrevious()) << "Back only after pages 9 and 10";
}

// Each way to connect says under its name what it means; one the model cannot do is hidden with its
// line and picture.
TEST_F(ZULConnectionRoute, EachConnectionItemShowsItsDescriptionAndOnlyTheModelsItemsShow)
{
    model("FLG_Wifi=0");
    auto page = ZULBaseViewController::make<ZULAccessDestinationViewController>();
    ASSERT_TRUE(page->view());
    struct Item { const char* view; const char* description; bool shown; };
    const Item items[] = {
        { "wifi", "HLP_Wifi", false },
        { "lan", "HLP_LAN", true },
        { "usb", "HLP_USB", true },
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.view);
        auto* line = dynamic_cast<ZULTextField*>(page->view()->findView(std::string(item.view) + "Description"));
        auto* picture = page->view()->findView(std::string(item.view) + "Summary");
        ASSERT_TRUE(line && picture);
        EXPECT_EQ(line->stringValue(), ZULBaseViewController::localizedString(item.description, "SelectConnect"));
        EXPECT_FALSE(line->stringValue().empty()) << "the medium has the line";
        EXPECT_EQ(line->isHidden(), !item.shown);
        EXPECT_EQ(picture->isHidden(), !item.shown);
        EXPECT_EQ(page->view()->findView(item.view)->isHidden(), !item.shown);
    }
}

TEST_F(ZULConnectionRoute, WiFiDirectOnlyComputerGetsTheWiFiDirectPicturesWhenTheMediumHasThem)
{
    auto icons = m_medium.path() / "_cdres/_icon";
    for (const char* name : { "cx_wifi.png", "cx_wifix.png", "cx_wfd.png" })
        std::filesystem::copy_file(icons / "_main.png", icons / name, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(icons / "cx_wfdx.png");
    useMedium();
    auto page = ZULBaseViewController::make<ZULAccessDestinationViewController>();
    ASSERT_TRUE(page->view());
    page->networkInfoDidReceived(ZULNetworkAvailability(networkInfo(4)));
    EXPECT_EQ(page->summaryImagePaths(1), std::make_pair((icons / "cx_wfd.png").string(), (icons / "cx_wifix.png").string()))
        << "the selected Wi-Fi Direct picture is missing: the Wi-Fi one stands in";
    page->networkInfoDidReceived(ZULNetworkAvailability(networkInfo(3)));
    EXPECT_EQ(page->summaryImagePaths(1).first, (icons / "cx_wifi.png").string());
    EXPECT_EQ(page->assistantMessage(), ZULBaseViewController::localizedString("ASS_NoWAC_Full", "Assistant"));
}

} // namespace
