// The connection pages on their base: the bar by stage, the outcome and the printer kept, the no-printer
// alert, and the successors of the Wi-Fi accessory, access-point and configured-printer pages.
#include <testing/assistant/ConnectTestSupport.h>

#include <connect/ZULConnectionPages.h>

#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULPrinter.h>

#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <platform/ui/Alert.h>

namespace {

using namespace connecttest;

// Tests single pages without the run around them. The tests call the pages' own handlers for
// stages and outcomes, and read the results from m_listener, m_alerts, the shared caches and the
// messages sent.
class ZULConnectionPages : public ConnectUITest {
protected:
    void SetUp() override
    {
        ConnectUITest::SetUp();
        answerAlerts();
        // One rule matches every message and replies with nothing, so no answer from the bundle
        // interferes with the stages and outcomes the tests pass in.
        script(Value::dictionary({ { "Rules", Value::array({ rule(match({}), {}, true) }) } }));
    }
    template <class Page> std::shared_ptr<Page> shown(unsigned sequence) { return shownPage<Page>(sequence); }
};

TEST_F(ZULConnectionPages, BarMovesByStageAndEveryStageRefreshesTheButtons)
{
    auto page = shown<ZULWiredLANConnectionViewController>(38);
    EXPECT_FALSE(page->canGoNext());
    EXPECT_FALSE(page->canGoPrevious());
    struct Case {
        int stage;
        double after; // the bar once the stage's animation has run
    };
    // The order matters: stage 1 comes after stage 2 and the bar must stay at 55 and not fall
    // back. Even the last stage stops at 99; 100 is left for the outcome.
    const Case cases[] = { { 2, 55 }, { 1, 55 }, { 3, 97 }, { 4, 99 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        // The count is taken before each stage, so the repeated and backward stages must also
        // refresh the buttons exactly once.
        auto changes = m_listener->changed;
        page->infoTaskDidRecieved(c.stage);
        EXPECT_EQ(page->connectionSequence(), c.stage);
        EXPECT_EQ(m_listener->changed, changes + 1);
        // Long enough for the animation of any stage to reach its end, so the final value can be
        // compared exactly.
        advance(200);
        EXPECT_DOUBLE_EQ(page->progressIndicator()->doubleValue(), c.after);
    }
}

TEST_F(ZULConnectionPages, OutcomeKeepsTheFirstPrinterAndNoPrinterIsAnnounced)
{
    auto page = shown<ZULWiredLANConnectionViewController>(38);
    ZULPrinterList printers { ZULPrinter::initWithProductName("A", 1, "001122334455", "10.0.0.2"),
        ZULPrinter::initWithProductName("B", 1, "AABBCCDDEEFF", "10.0.0.3") };
    page->completeDidRecieved(ZULNetSetupManager::NoPrinter, printers);
    ASSERT_TRUE(caches().selectedPrinter);
    EXPECT_EQ(caches().selectedPrinter->productName, "A") << "kept even though the run failed";
    ASSERT_EQ(m_alerts.size(), 1u);
    EXPECT_EQ(m_alerts[0], ZULBaseViewController::localizedString("MSG_ERROR_NO_PRINTER_EASYMODE", "NWSettingNotFoundProducts"));
    EXPECT_EQ(m_listener->finished, 1);
    EXPECT_DOUBLE_EQ(page->progressIndicator()->doubleValue(), 100);
    EXPECT_EQ(page->nextSequence(), 48u);
    // A second outcome, even a successful one, must not tell the listener again that the page has
    // finished.
    page->completeDidRecieved(0, {});
    EXPECT_EQ(m_listener->finished, 1) << "the page finishes once";
}

TEST_F(ZULConnectionPages, WiFiAccessorySetupRetriesInTheManualModeOnce)
{
    EXPECT_FALSE(caches().isManualWACMode);
    auto first = shown<ZULWACViewController>(37);
    EXPECT_EQ(sent().back().get("CablelessTimeout1"), Value("30"));
    // The first failure in the automatic mode leads to page 19 and sets the manual flag. The next
    // page 37 then asks for 180 seconds, and a failure there ends on 47.
    first->completeDidRecieved(ZULNetSetupManager::NoPrinter, {});
    EXPECT_EQ(first->nextSequence(), 19u) << "the panel guide, for the long time-outs";
    EXPECT_TRUE(caches().isManualWACMode);
    auto second = shown<ZULWACViewController>(37);
    EXPECT_EQ(sent().back().get("CablelessTimeout1"), Value("180"));
    second->completeDidRecieved(ZULNetSetupManager::NoPrinter, {});
    EXPECT_EQ(second->nextSequence(), 47u);
    // The manual flag is still set from the steps above, so these outcomes find no retry left and
    // lead to the error page.
    for (int outcome : { 1, 2 }) {
        auto page = shown<ZULWACViewController>(37);
        page->completeDidRecieved(outcome, {});
        EXPECT_EQ(page->nextSequence(), 47u);
    }
}

TEST_F(ZULConnectionPages, FiveGHzPagesStoreTheirTypeWhenMade)
{
    // Starts from another type so that the change is visible. The pages are only made and never
    // shown, which proves that making them stores the type.
    caches().connectionType = 3;
    ZULBaseViewController::make<ZULWAC5ViewController>();
    EXPECT_EQ(caches().connectionType, 15u);
    ZULBaseViewController::make<ZULUSBWAC5ConnectionViewController>();
    EXPECT_EQ(caches().connectionType, 16u);
}

TEST_F(ZULConnectionPages, HybridModelSearchesTheSecondGenerationNetworkFirst)
{
    // The second-generation search needs its own configuration file in the model folder; a copy of
    // the first one is enough for the test.
    std::filesystem::copy_file(m_medium.path() / "_model/klsconf.xml", m_medium.path() / "_model/klsconf2.xml");
    setModelFlags("FLG_HybridWAC=1\nHW_SearchTime_Auto=5");
    auto before = sent().size();
    auto page = shown<ZULWACViewController>(37);
    EXPECT_EQ(sent().size(), before) << "the request waits for the search";
    // The flag sets a search time of 5 seconds: nothing is sent at 4.9, and the request is out at
    // 5.1.
    advance(4.9);
    EXPECT_EQ(sent().size(), before);
    advance(0.2);
    ASSERT_EQ(sent().size(), before + 1);
    EXPECT_EQ(sent().back().get("ConnectionType"), Value("8"));
    EXPECT_FALSE(caches().isWAC2Found);
    // Brings the total to 43.9 seconds, just inside the first stage of 45; the next step reaches
    // 45.4, when the bar must stand at 15. The search time therefore counts as part of the stage.
    advance(38.8);
    EXPECT_LT(page->progressIndicator()->doubleValue(), 15);
    advance(1.5);
    EXPECT_DOUBLE_EQ(page->progressIndicator()->doubleValue(), 15) << "the first stage lasts 45 seconds";

    // With a return code of 0 the search finds its network, so the request goes out with no time
    // advanced and names klsconf2.xml.
    script(Value::dictionary({ { "WAC2ReturnCode", 0 }, { "Rules", Value::array({ rule(match({}), {}, true) }) } }));
    before = sent().size();
    auto found = shown<ZULWACViewController>(37);
    EXPECT_EQ(sent().size(), before + 1) << "a network on the air starts the request at once";
    EXPECT_TRUE(caches().isWAC2Found);
    EXPECT_NE(sent().back().get("DeviceInfoFilePath").toString().find("klsconf2.xml"), std::string::npos);
}

TEST_F(ZULConnectionPages, ConfiguredPrinterWithoutScannerNeedsNoSetup)
{
    caches().selectedPrinter = ZULPrinter::initWithProductName("A", 1, "001122334455", "10.0.0.2");
    setModelFlags("FLG_Scanner=0");
    auto before = sent().size();
    auto page = shown<ZULConfiguredConnectionViewController>(42);
    // Without a scanner the page finishes as soon as it is shown, and no request is sent.
    EXPECT_EQ(m_listener->finished, 1);
    EXPECT_EQ(page->nextSequence(), 52u);
    EXPECT_EQ(sent().size(), before);

    setModelFlags("FLG_Scanner=1");
    auto withScanner = shown<ZULConfiguredConnectionViewController>(42);
    // With a scanner the request follows after a delay of 2 seconds: none at 1.9, one at 2.1.
    advance(1.9);
    EXPECT_EQ(sent().size(), before);
    advance(0.2);
    ASSERT_EQ(sent().size(), before + 1);
    EXPECT_EQ(sent().back().get("ConnectionType"), Value("10004"));
}

TEST_F(ZULConnectionPages, AccessPointConfigurationPassesAndTheirSuccessors)
{
    struct Case {
        bool second;
        int outcome;
        unsigned next;
    };
    // Success leads to the second panel guide after the first pass and to the completion after the
    // second. Outcomes 1 and 3 lead to page 50, and 7 to the general error page.
    const Case cases[] = { { false, 0, 34 }, { true, 0, 52 }, { false, 1, 50 }, { true, 3, 50 }, { false, 7, 48 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.second) + "/" + std::to_string(c.outcome));
        // Set before the page is shown, because the page sends its request then and picks type 11
        // or 2 by this flag.
        caches().isAPConfigSecond = c.second;
        auto page = shown<ZULAPConfigConnectionViewController>(43);
        EXPECT_EQ(sent().back().get("ConnectionType"), Value(c.second ? "2" : "11"));
        page->completeDidRecieved(c.outcome, {});
        EXPECT_EQ(page->nextSequence(), c.next);
    }
}

TEST_F(ZULConnectionPages, TestModeOperationZeroFinishesTheConnectionPage)
{
    useMedium(Value::dictionary({ { "WiredLANConnection", Value::dictionary({ { "Operation", 0 } }) } }));
    auto before = sent().size();
    auto page = shown<ZULWiredLANConnectionViewController>(38);
    EXPECT_EQ(sent().size(), before) << "the simulated run sends nothing";
    // The simulated run takes 3 seconds: it is unfinished at 2.9 and finished at 3.1.
    advance(2.9);
    EXPECT_EQ(m_listener->finished, 0);
    advance(0.2);
    EXPECT_EQ(m_listener->finished, 1);
    EXPECT_EQ(page->nextSequence(), 52u);
}

// Stands in for the analytics service and keeps each event as "category/action/label", so nothing
// is sent and the tests can compare plain strings.
class RecordedAnalytics : public ZULGoogleAnalyticsManager {
public:
    void sendLog(std::uint64_t category, std::uint64_t action, std::uint64_t label) override
    {
        events.push_back(std::to_string(category) + "/" + std::to_string(action) + "/" + std::to_string(label));
    }
    std::vector<std::string> events;
};

TEST_F(ZULConnectionPages, LeavingSendsTheConnectionEvent)
{
    auto analytics = std::make_shared<RecordedAnalytics>();
    ZULSequenceManager::sharedManager()->services().set<ZULGoogleAnalyticsManager>(analytics);
    struct Case {
        unsigned type;
        int outcome;
        bool manualWAC;
        const char* event; // nullptr: none
    };
    // Success gives action 3 and failure action 4, with a label that depends on the type. For type
    // 3, outcome 3 gives label 53 in the automatic mode but 52 in the manual one, and types 1 and
    // 11 send nothing.
    const Case cases[] = { { 2, 0, false, "1/3/31" }, { 3, 0, false, "1/3/32" }, { 3, 3, false, "1/4/53" }, { 3, 3, true, "1/4/52" },
        { 3, 1, false, "1/4/52" }, { 7, 0, false, "1/3/37" }, { 8, 1, false, "1/4/37" }, { 15, 0, false, "1/3/33" },
        { 16, 0, false, "1/3/40" }, { 1, 0, false, nullptr }, { 11, 0, false, nullptr } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        analytics->events.clear();
        auto page = shown<ZULWiredLANConnectionViewController>(38);
        // The type is set after the page is shown, and the wired page serves for all types: the
        // event is taken from the caches on leaving, not from the page's class.
        caches().connectionType = c.type;
        caches().isManualWACMode = c.manualWAC;
        page->setConnectionError(c.outcome);
        page->willGoNext();
        EXPECT_EQ(analytics->events, c.event ? std::vector<std::string> { c.event } : std::vector<std::string> {});
    }
    // Removes the recorder from the shared services, so it gets no events after this test.
    ZULSequenceManager::sharedManager()->services().set<ZULGoogleAnalyticsManager>(nullptr);
}

// For the external caller the Wi-Fi accessory page shows the caller's help while the printer is being
// operated, and never the no-printer alert; the run always ends after it.
TEST_F(ZULConnectionPages, ExternalCallerHelpTabAndNoAlert)
{
    shelltest::TemporaryFolder root("connect-help-root");
    platform::ScopedSystemRoot scopedRoot(root.path());
    auto help = m_medium.path() / "help.htm";
    shelltest::writeFile(help, "<title>Help</title>");
    ASSERT_TRUE(ZULAppManager::createNorvoTempEIFolder());
    // The request must be in place before the page is shown, for it makes the page treat the run
    // as the external caller's and names the help to show.
    ASSERT_TRUE(platform::PropertyList::writeFile(Value::dictionary({ { "ConnectionType", 8 }, { "CablelessHelpPath", help.string() } }),
        platform::SystemRoot::resolve(ZULAppManager::norvoTempEIPlistPath())));
    auto page = shown<ZULWACViewController>(37);
    EXPECT_EQ(page->tabView()->selectedItem()->identifier(), "Progress");
    // Only stage 1 brings up the help; the next stage returns to the progress tab.
    page->infoTaskDidRecieved(1);
    EXPECT_EQ(page->tabView()->selectedItem()->identifier(), "Help");
    page->infoTaskDidRecieved(2);
    EXPECT_EQ(page->tabView()->selectedItem()->identifier(), "Progress");
    page->completeDidRecieved(ZULNetSetupManager::NoPrinter, {});
    EXPECT_TRUE(m_alerts.empty());
    // The same outcome in the automatic mode leads to the panel guide on 19 in an ordinary run;
    // for the external caller there is no retry and the run ends.
    EXPECT_EQ(page->nextSequence(), 71u);
}

} // namespace
