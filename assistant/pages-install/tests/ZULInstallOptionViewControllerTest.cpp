// The install-option page: the software list in the HTML, the opt-in row and its three-state box, the
// details sheet, and what leaving the page stores and sends.
#include "PagesTestSupport.h"

#include <pagesinstall/ZULInstallOptionViewController.h>
#include <pagesinstall/ZULSurveyDetailsSheetController.h>

#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULSequenceManager.h>

#include <platform/core/PropertyList.h>

namespace {

using pagestest::SandboxRoot;
using platform::ui::ControlState;

// The details sheet as the test answers it.
struct AnsweredSheet : ZULSurveyDetailsPresenter {
    // Has to be set before the sheet is presented, because calling an empty std::function throws.
    std::function<void(unsigned mode, ZULSurveyDetailsSheetController::Completion completion)> answer;
    // Hands the completion over to the answer, which decides when to call it and with what result.
    void present(unsigned mode, ZULSurveyDetailsSheetController::Completion completion) override
    {
        answer(mode, std::move(completion));
    }
};

// Keeps events instead of sending them. Both overloads write to one list in the same form, so a
// test can compare numeric and text labels together, in the order they were sent.
class RecordedAnalytics : public ZULGoogleAnalyticsManager {
public:
    void sendLog(std::uint64_t category, std::uint64_t action, std::uint64_t label) override
    {
        // Category 1, action 1 and label 14 become "1/1/14".
        events.push_back(std::to_string(category) + "/" + std::to_string(action) + "/" + std::to_string(label));
    }
    void sendLog(std::uint64_t category, std::uint64_t action, const std::string& label) override
    {
        events.push_back(std::to_string(category) + "/" + std::to_string(action) + "/" + label);
    }
    std::vector<std::string> events;
};

class ReportedNetwork : public ZULNetSetupManager {
public:
    // Gives no network information until a test fills in the reply.
    std::optional<platform::Value> getCurrentNWInfo() override { return reply; }
    std::optional<platform::Value> reply;
};

// Puts recorders and an answered sheet into the shared sequence manager's services, where the page
// finds them. Tests steer the page through the caches, the model file and m_sheetChoice, then read
// the results from the caches, m_sheetModes and the recorded events.
class ZULInstallOptionPage : public pagestest::PagesUITest {
protected:
    void SetUp() override
    {
        PagesUITest::SetUp();
        ZULSequenceManager::sharedManager()->services().set<ZULGoogleAnalyticsManager>(m_analytics);
        ZULSequenceManager::sharedManager()->services().set<ZULNetSetupManager>(m_network);
        // Adds the analytics flag, switched off, right after the group flag. This gives offerGA a
        // line whose value it can swap.
        pagestest::editUtf16(m_medium.path() / "_model/model.ini", "FLG_Group=1", "FLG_Group=1\nFLG_OptGA=0");
        auto sheet = std::make_shared<AnsweredSheet>();
        sheet->answer = [this](unsigned mode, ZULSurveyDetailsSheetController::Completion done) {
            // The mode is recorded before the choice is looked at, so a cancelled sheet leaves its
            // mode in the list too.
            m_sheetModes.push_back(mode);
            if (m_sheetChoice) {
                // The choice goes into the caches before the completion runs, so the page finds
                // the new values when it is told of result 1. A cancelled sheet reports 0 and
                // leaves the caches alone.
                caches().isAcceptTQ = m_sheetChoice->first;
                caches().isAcceptGA = m_sheetChoice->second;
                done(1);
            } else {
                done(0);
            }
        };
        ZULSequenceManager::sharedManager()->services().set<ZULSurveyDetailsPresenter>(sheet);
    }
    void TearDown() override
    {
        ZULSequenceManager::sharedManager()->services().set<ZULGoogleAnalyticsManager>(nullptr);
        PagesUITest::TearDown();
    }
    // The medium's defaults offer analytics; the model here does not until a test says so.
    void offerGA(bool offer = true)
    {
        // The search text is the opposite of the value wanted, so an offer changes 0 to 1 and a
        // withdrawal changes 1 to 0. Asking for the value already in place finds nothing to swap.
        pagestest::editUtf16(m_medium.path() / "_model/model.ini", offer ? "FLG_OptGA=0" : "FLG_OptGA=1",
            offer ? "FLG_OptGA=1" : "FLG_OptGA=0");
    }
    // Call this after changing the caches or the model, so that the page is loaded with those
    // values.
    std::shared_ptr<ZULInstallOptionViewController> page() { return loadedPage<ZULInstallOptionViewController>(); }
    // Needs a page with an opt-in row. The row pointer is null when neither usage data nor
    // analytics is offered, and it is dereferenced here unchecked.
    static platform::ui::Button& box(ZULInstallOptionViewController& page)
    {
        return *page.surveyOptionViewController()->titleCheckBoxButton();
    }

    std::shared_ptr<RecordedAnalytics> m_analytics = std::make_shared<RecordedAnalytics>();
    std::shared_ptr<ReportedNetwork> m_network = std::make_shared<ReportedNetwork>();
    std::vector<unsigned> m_sheetModes;
    // {isAcceptTQ, isAcceptGA} the sheet stores; none: the sheet is cancelled.
    std::optional<std::pair<bool, bool>> m_sheetChoice;
};

TEST_F(ZULInstallOptionPage, TheSoftwareListReplacesItsMarker)
{
    auto shown = page();
    const auto& html = shown->webView()->html();
    // Keys 1 and 2 only: the list ends at the first missing key.
    EXPECT_NE(html.find("<div class=\"bullet\">Printer Driver</div>\n<div class=\"bullet\">Scanner Driver</div>\n"), std::string::npos)
        << html;
    // The marker itself must be gone from the HTML, not merely have the list added beside it.
    EXPECT_EQ(html.find("DisplaySoftwareList"), std::string::npos);
    EXPECT_EQ(shown->webView()->mainFrameURL().lastPathComponent(), "sc_net_m.htm");
}

TEST_F(ZULInstallOptionPage, SoftwareWithoutALocalizedNameIsLeftOut)
{
    // Key 3 closes the gap that ended the list after key 2, so key 4 is now reached. Manual has no
    // localized name and drops out without ending the list, which puts Software Updater directly
    // after Scanner Driver.
    pagestest::editUtf16(m_medium.path() / "_model/model.ini", "4=Updater", "3=Manual\n4=Updater");
    useMedium();
    auto html = ZULInstallOptionViewController::htmlWithSoftwareList(m_medium.path() / "_cdres/_html/EN/sc_net_m.htm");
    ASSERT_TRUE(html);
    EXPECT_NE(html->find("Scanner Driver</div>\n<div class=\"bullet\">Software Updater</div>\n"), std::string::npos) << *html;
}

TEST_F(ZULInstallOptionPage, AFileWithoutTheMarkerIsShownAsItIs)
{
    shelltest::writeFile(m_medium.path() / "plain.htm", shelltest::utf16("<html><body>plain</body></html>"));
    // An empty result covers both a file that has no marker and a file that does not exist.
    EXPECT_FALSE(ZULInstallOptionViewController::htmlWithSoftwareList(m_medium.path() / "plain.htm"));
    EXPECT_FALSE(ZULInstallOptionViewController::htmlWithSoftwareList(m_medium.path() / "missing.htm"));
}

TEST_F(ZULInstallOptionPage, TheOptInRowComesWithEitherOffer)
{
    // With the analytics flag at 0 and no usage data target there is nothing to opt in to, so no
    // row is made.
    EXPECT_FALSE(page()->surveyOptionViewController());
    caches().isTargetTQ = true;
    auto invited = page();
    ASSERT_TRUE(invited->surveyOptionViewController());
    auto& row = *invited->surveyOptionViewController();
    EXPECT_EQ(row.titleCheckBoxButton()->title(), "Send usage data");
    EXPECT_EQ(row.descriptionTextField()->stringValue(), "Helps us improve the software.");
    EXPECT_FALSE(row.linkTextField()->isHidden());
    EXPECT_EQ(row.view()->superview(), invited->view()->findView("firstOption"));
}

TEST_F(ZULInstallOptionPage, TheBoxShowsAndStoresTheStateBag)
{
    // The box looks only at what is offered: On when all of it is accepted, Off when none is,
    // Mixed in between. In the sixth case only analytics is offered and it is refused, so the box
    // is Off although acceptTQ is true.
    struct Case {
        bool targetTQ, offerGA, acceptTQ, acceptGA;
        ControlState shown;
    } cases[] = {
        { true, true, true, true, ControlState::On },
        { true, true, true, false, ControlState::Mixed },
        { true, true, false, true, ControlState::Mixed },
        { true, true, false, false, ControlState::Off },
        { false, true, true, true, ControlState::On },
        { false, true, true, false, ControlState::Off },
        { true, false, true, false, ControlState::On },
        { true, false, false, true, ControlState::Off },
    };
    offerGA();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.targetTQ << c.offerGA << c.acceptTQ << c.acceptGA);
        // Nothing in the loop turns the offer back on, so cases without analytics have to stay at
        // the end of the table.
        if (!c.offerGA)
            offerGA(false);
        caches().isTargetTQ = c.targetTQ;
        caches().isAcceptTQ = c.acceptTQ;
        caches().isAcceptGA = c.acceptGA;
        auto shown = page();
        EXPECT_EQ(box(*shown).state(), c.shown);
        // Reading the box back: mixed changes nothing, off clears both, on sets what is offered.
        shown->updateCheckBoxState();
        if (c.shown == ControlState::Mixed) {
            EXPECT_EQ(caches().isAcceptTQ, c.acceptTQ);
            EXPECT_EQ(caches().isAcceptGA, c.acceptGA);
        } else if (c.shown == ControlState::Off) {
            // Off also clears a consent that is not on offer: the last case starts with acceptGA
            // true and ends with it false.
            EXPECT_FALSE(caches().isAcceptTQ);
            EXPECT_FALSE(caches().isAcceptGA);
        } else {
            // On sets each offered consent and leaves the other as it was. In the fifth case usage
            // data is not offered, yet its earlier true value stays.
            EXPECT_EQ(caches().isAcceptTQ, c.targetTQ || c.acceptTQ);
            EXPECT_EQ(caches().isAcceptGA, c.offerGA || c.acceptGA);
        }
    }
}

TEST_F(ZULInstallOptionPage, OnlyAnalyticsAcceptedInTheSheetShowsMixedThenClicksToggleOnAndOff)
{
    offerGA();
    caches().isTargetTQ = true;
    auto shown = page();
    // Usage data refused, analytics accepted: one of two offers, which is what makes the box
    // Mixed.
    m_sheetChoice = std::make_pair(false, true);
    // The answered sheet completes inside this call, so the new state can be checked at once.
    shown->linkTextDidClicked(*shown->surveyOptionViewController());
    ASSERT_EQ(m_sheetModes, std::vector<unsigned>({ 1 }));
    EXPECT_EQ(box(*shown).state(), ControlState::Mixed);
    // A click on a mixed box accepts everything. Later clicks move between Off and On and do not
    // come back to Mixed.
    box(*shown).performClick();
    EXPECT_EQ(box(*shown).state(), ControlState::On);
    box(*shown).performClick();
    EXPECT_EQ(box(*shown).state(), ControlState::Off);
    box(*shown).performClick();
    EXPECT_EQ(box(*shown).state(), ControlState::On);
}

TEST_F(ZULInstallOptionPage, TheSheetModeFollowsTheOffers)
{
    offerGA();
    auto analyticsOnly = page();
    analyticsOnly->showSurveyDeitailsSheet();
    offerGA(false);
    caches().isTargetTQ = true;
    auto collectionOnly = page();
    collectionOnly->showSurveyDeitailsSheet();
    // Mode 0 is analytics alone and mode 2 usage data alone; the test above gets mode 1 with both
    // on offer.
    EXPECT_EQ(m_sheetModes, std::vector<unsigned>({ 0, 2 }));
}

TEST_F(ZULInstallOptionPage, LeavingWritesTheCacheAndSendsTheEvents)
{
    // Has to exist before the page writes, so that the cache paths resolve inside the sandbox.
    SandboxRoot root;
    offerGA();
    // Wired and wireless together at 5 GHz lead to label 14, the last part of the first event
    // expected below.
    m_network->reply = platform::Value::dictionary({ { "GetNICAvailability",
                                                          platform::Value::dictionary({ { "HasEnableWirelessNIC", true },
                                                              { "HasEnableWiredNIC", true } }) },
        { "GetWirelessSSIDInfo", platform::Value::dictionary({ { "Is5GHz", true } }) } });
    auto shown = page();
    // Nothing is accepted yet, so the box goes from Off to On and accepts the one offer,
    // analytics.
    box(*shown).performClick();
    shown->willGoNext();
    EXPECT_TRUE(caches().isAcceptGA);
    EXPECT_TRUE(caches().isSoftwareUpdaterEnabled);
    EXPECT_TRUE(m_analytics->isGAEnabled());
    // In the user's own application support, which needs no root.
    auto plist = platform::PropertyList::readFile(
        platform::SystemRoot::resolve("~/Library/Application Support/Norvo/Torvane/com.norvo.torvane.cache.plist"));
    ASSERT_TRUE(plist);
    EXPECT_TRUE(plist->get("Research Analytics").asBoolean());
    EXPECT_EQ(shown->cacheWriteError(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(platform::SystemRoot::resolve("/Library/Application Support/Norvo/Torvane")));
    EXPECT_EQ(m_analytics->events, std::vector<std::string>({ "1/1/14", "0/2/NORVO NV-Demo 300" }));
    // A folder in the way of the cache file: the failed write is reported, not lost.
    std::filesystem::remove(platform::SystemRoot::resolve("~/Library/Application Support/Norvo/Torvane/com.norvo.torvane.cache.plist"));
    // The folder gets a child because a folder with content cannot simply be replaced by a file.
    std::filesystem::create_directories(platform::SystemRoot::resolve("~/Library/Application Support/Norvo/Torvane/com.norvo.torvane.cache.plist/x"));
    shown->willGoNext();
    EXPECT_TRUE(shown->cacheWriteError());
    EXPECT_EQ(shown->nextSequence(), 7u);
    // The same page leads to step 6 instead of 7 while settings are being redone.
    caches().isReSetting = true;
    EXPECT_EQ(shown->nextSequence(), 6u);
}

TEST_F(ZULInstallOptionPage, TheUpdaterRowDecidesWhetherTheUpdaterRuns)
{
    SandboxRoot root;
    auto shown = page();
    auto updater = ZULInstallOptionItemViewController::initWithTitle("Updater", "Keeps software current");
    ASSERT_TRUE(updater->view());
    EXPECT_TRUE(updater->linkTextField()->isHidden());
    shown->setSoftwareUpdaterOptionViewController(updater);
    // The updater's box was not ticked, so leaving the page turns the updater off. In the test
    // above no such row was set and the updater ended up enabled.
    shown->willGoNext();
    EXPECT_FALSE(caches().isSoftwareUpdaterEnabled);
    EXPECT_FALSE(m_analytics->isGAEnabled());
}

TEST(ZULInstallOptionNetworkLabel, InterfaceMaskAndBandGiveTheLabel)
{
    // The mask is matched as a whole, not bit by bit: 1 and 5 give 10, while 6 and 7 fall to 16
    // with 0. The band matters for masks 2 and 3, where 5 GHz raises the label by one, as from 13
    // to 14.
    struct Case {
        unsigned mask;
        bool is5GHz;
        unsigned label;
    } cases[] = { { 1, false, 10 }, { 5, true, 10 }, { 2, false, 11 }, { 2, true, 12 }, { 3, false, 13 }, { 3, true, 14 },
        { 4, true, 15 }, { 0, false, 16 }, { 6, false, 16 }, { 7, true, 16 } };
    for (const auto& c : cases)
        EXPECT_EQ(ZULInstallOptionViewController::networkLabel(c.mask, c.is5GHz), c.label) << c.mask << c.is5GHz;
}

} // namespace
