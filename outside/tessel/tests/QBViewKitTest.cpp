// Tessel over the view kit: alerts and their answers, styled text, and the progress bar on the virtual clock.
#include <tessel/QBAlert.h>
#include <tessel/QBAttributedString.h>
#include <tessel/QBColor.h>
#include <tessel/QBProgressIndicator.h>
#include <tessel/QBWindowController.h>

#include <platform/core/Clock.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Alert.h>
#include <platform/ui/Application.h>

#include <gtest/gtest.h>
#include <testing/FreshShared.h>

namespace {

using platform::ui::Application;
namespace ModalResponse = platform::ui::ModalResponse;

// Gives each alert case a fresh shared application, so that the responder and the list of shown
// alerts of one case do not reach the next.
class QBAlertTest : public testing::Test {
protected:
    void SetUp() override { platform::testing::FreshShared<platform::ui::Application>::renew(); }
    void TearDown() override { platform::testing::FreshShared<platform::ui::Application>::end(); }
};

TEST_F(QBAlertTest, DefaultButtonAnswersOne)
{
    struct Case {
        const char* alternate;
        int code;
        long expected;
        std::vector<std::string> buttons;
    };
    // The answer is 1 for the first button and 0 for the second, not the kit's own codes. An empty
    // alternate title leaves the second button out.
    const Case cases[] = {
        {"No", ModalResponse::FirstButton, 1, {"Yes", "No"}},
        {"No", ModalResponse::SecondButton, 0, {"Yes", "No"}},
        {"", ModalResponse::FirstButton, 1, {"Yes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<std::string> shownButtons;
        // The responder answers in place of a user. It holds references to this pass's variables,
        // so every pass sets a new one before it shows its alert.
        Application::shared().setAlertResponder([&](const platform::ui::Alert& alert) -> std::optional<int> {
            shownButtons = alert.buttonTitles();
            return c.code;
        });
        // -1 is neither of the expected answers, so a handler that was not called is noticed.
        long heard = -1;
        long answer = QBAlert::alertWithMessageText("Quit?", "", "Yes", c.alternate, [&](long response) { heard = response; });
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(heard, c.expected);
        EXPECT_EQ(shownButtons, c.buttons);
    }
    EXPECT_EQ(Application::shared().shownAlerts().back(), "Quit?");
}

TEST(QBAttributedString, FontsAndLinks)
{
    auto plain = QBAttributedString::attributedStringWithString("Hello", 12);
    EXPECT_EQ(plain.attributesAt(0).font, platform::ui::Font::system(12));
    auto bold = QBAttributedString::attributedStringWithBoldString("Title", 18);
    EXPECT_EQ(bold.attributesAt(0).font, platform::ui::Font::boldSystem(18));

    auto link = QBAttributedString::hyperlinkFromString("Details", platform::URL::parse("http://127.0.0.1/details"));
    ASSERT_EQ(link.links().size(), 1u);
    EXPECT_EQ(link.attributesAt(0).link, "http://127.0.0.1/details");
    EXPECT_TRUE(link.attributesAt(0).underline);
    // Without an address the text is still made, with an empty link.
    auto bare = QBAttributedString::hyperlinkFromString("Privacy", std::nullopt);
    EXPECT_EQ(bare.attributesAt(0).link, "");
    EXPECT_EQ(QBColor::norvoColor().describe(), "#1a4f8b");
}

// Counts its calls instead of setting a flag, so that a second report of the same run would be
// seen.
class Listener : public QBProgressIndicatorDelegate {
public:
    void didIndicatorMaxValue(QBProgressIndicator&) override { ++calls; }
    int calls = 0;
};

// Time moves only through clock->advance, which makes the value at each moment exact.
TEST(QBProgressIndicator, RunsToTheMaximumOverTheTimeThenTellsItsDelegate)
{
    platform::ScopedVirtualClock clock;
    auto bar = std::make_shared<QBProgressIndicator>();
    auto listener = std::make_shared<Listener>();
    bar->setDelegate(listener);
    bar->startProgressIndicatorWithMaxValue(300, 10);
    EXPECT_EQ(bar->maxValue(), 300);
    EXPECT_EQ(bar->doubleValue(), 0);

    clock->advance(std::chrono::seconds(5));
    // 300 over 10 seconds is 30 a second, so half the time gives 150.
    EXPECT_DOUBLE_EQ(bar->doubleValue(), 150);
    clock->advance(std::chrono::milliseconds(4999));
    // At 9.999 seconds the bar is still short of the maximum and the delegate has heard nothing;
    // the last millisecond brings both.
    EXPECT_LT(bar->doubleValue(), 300);
    EXPECT_EQ(listener->calls, 0);
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(bar->doubleValue(), 300);
    EXPECT_EQ(listener->calls, 1);
    // Time after the end must not report the finished run again.
    clock->advance(std::chrono::seconds(5));
    EXPECT_EQ(listener->calls, 1);
}

TEST(QBProgressIndicator, StoppedRunsAndTimedMoves)
{
    platform::ScopedVirtualClock clock;
    auto bar = std::make_shared<QBProgressIndicator>();
    auto listener = std::make_shared<Listener>();
    bar->setDelegate(listener);

    bar->startProgressIndicatorWithMaxValue(100, 10);
    clock->advance(std::chrono::seconds(2));
    // Cancelling the run's timer freezes the bar where it is: 2 of 10 seconds towards 100 is 20.
    // The delegate is not told, since the maximum was not reached.
    bar->waitUntilMaxValueTimer().cancel();
    clock->advance(std::chrono::seconds(20));
    EXPECT_DOUBLE_EQ(bar->doubleValue(), 20);
    EXPECT_EQ(listener->calls, 0);

    // A timed move starts from the present value: from 20 to 60 in one second passes 40 at the
    // half.
    bar->setDoubleValue(60, 1);
    clock->advance(std::chrono::milliseconds(500));
    EXPECT_DOUBLE_EQ(bar->doubleValue(), 40);
    clock->advance(std::chrono::milliseconds(500));
    EXPECT_DOUBLE_EQ(bar->doubleValue(), 60);
    // A time of 0 moves the bar at once, without the clock being advanced.
    bar->incrementBy(10, 0);
    EXPECT_DOUBLE_EQ(bar->doubleValue(), 70);
    bar->incrementBy(500, 1); // held at the maximum
    clock->advance(std::chrono::seconds(1));
    EXPECT_DOUBLE_EQ(bar->doubleValue(), 100);

    bar->startProgressIndicatorWithMaxValue(100, 10);
    // Ending a run early jumps to the maximum but does not count as reaching it, so the delegate
    // stays silent even after the run's time has passed.
    bar->endProgressIndicator();
    EXPECT_EQ(bar->doubleValue(), 100);
    clock->advance(std::chrono::seconds(20));
    EXPECT_EQ(listener->calls, 0);
}

TEST(QBProgressIndicator, ABarThatGoesAwayStopsItsRun)
{
    platform::ScopedVirtualClock clock;
    auto listener = std::make_shared<Listener>();
    {
        // The inner block holds the only shared pointer the test has to the bar, while the
        // listener lives on and would count a late call.
        auto bar = std::make_shared<QBProgressIndicator>();
        bar->setDelegate(listener);
        bar->startProgressIndicatorWithMaxValue(10, 1);
    }
    clock->advance(std::chrono::seconds(2));
    EXPECT_EQ(listener->calls, 0);
}

} // namespace

namespace {

// Makes its window in code, so the sheet test has something to attach.
class SheetController : public QBWindowController {
public:
    SheetController() { setWindow(std::make_shared<platform::ui::Window>()); }
};

TEST(QBWindowController, SheetEndsWithItsReturnCode)
{
    // This test has no fixture, so it renews the shared application itself and ends it on its last
    // line.
    platform::testing::FreshShared<platform::ui::Application>::renew();
    auto main = std::make_shared<platform::ui::Window>();
    struct Case {
        bool withCode;
        long code;
        long expected;
    };
    // The third row ends the sheet without a code, which the handler must hear as 0.
    const Case cases[] = { { true, 1, 1 }, { true, 0, 0 }, { false, 0, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SheetController sheet;
        // An optional tells a handler that was not called from one that heard code 0.
        std::optional<long> heard;
        ASSERT_TRUE(sheet.showSheetOnWindow(*main, [&](long code) { heard = code; }));
        EXPECT_EQ(main->attachedSheet(), sheet.window());
        SheetController second;
        // The refusal must leave the first sheet attached, since the next line ends it and expects
        // its code.
        EXPECT_FALSE(second.showSheetOnWindow(*main, {})); // one sheet at a time
        EXPECT_TRUE(c.withCode ? sheet.endSheetWithReturnCode(c.code) : sheet.endSheet());
        // Read right after the sheet is ended, so the handler must have run by then.
        EXPECT_EQ(heard, c.expected);
        EXPECT_FALSE(main->attachedSheet());
        EXPECT_FALSE(sheet.endSheet()); // not shown any more
    }
    platform::testing::FreshShared<platform::ui::Application>::end();
}

} // namespace
