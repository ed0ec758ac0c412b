// The modal question of the panes: its buttons, the answer it reports and the hooks it calls.
#include <calderin/CDRXV2AlertPanel.h>

#include <platform/ui/Alert.h>
#include <platform/ui/Application.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>
#include <testing/FreshShared.h>

namespace {

// A fresh application whose alerts are answered with one button and whose shown buttons are kept.
class AlertPanelTest : public ::testing::Test {
protected:
    // The responder stands in for the user: it copies what the alert shows, then answers with
    // m_answer. It captures the fixture and not the value, so a test may set m_answer after SetUp
    // and change it between two showings.
    void SetUp() override
    {
        platform::testing::FreshShared<platform::ui::Application>::renew();
        platform::ui::Application::shared().setAlertResponder([this](const platform::ui::Alert& alert) {
            m_titles = alert.buttonTitles();
            m_message = alert.messageText();
            m_informative = alert.informativeText();
            m_style = alert.style();
            ++m_shown;
            return std::optional<int>(m_answer);
        });
    }
    // The responder holds a pointer to this fixture, so the application that keeps it is ended
    // before the fixture goes.
    void TearDown() override { platform::testing::FreshShared<platform::ui::Application>::end(); }

    int m_answer = platform::ui::ModalResponse::FirstButton;
    std::vector<std::string> m_titles;
    std::string m_message;
    std::string m_informative;
    platform::ui::AlertStyle m_style = platform::ui::AlertStyle::Warning;
    // Counts the alerts that really reached the application; 0 means the panel gave up before
    // showing one.
    int m_shown = 0;
};

// Replaces the three result hooks with ones that note their name and return m_status. A test can
// thus see which hook ran and whether its status comes back through showAlertPanel.
class RecordingPanel final : public CDRXV2AlertPanel {
public:
    OSStatus resultOKAction() override { return note("ok"); }
    OSStatus resultCancelAction() override { return note("cancel"); }
    OSStatus resultOtherAction() override { return note("other"); }

    std::vector<std::string> m_calls;
    OSStatus m_status = 0;

private:
    OSStatus note(const char* hook)
    {
        m_calls.push_back(hook);
        return m_status;
    }
};

TEST_F(AlertPanelTest, TheTitleIsTheMessageAndTheButtonsFollowInOrder)
{
    auto panel = platform::makeRef<CDRXV2AlertPanel>();
    panel->onInitialize(CDRXV2AlertPanel::kCriticalAlertStyle, "Print now?", "The layout is not saved.", "Print",
        "Cancel", "Save");
    m_answer = platform::ui::ModalResponse::ThirdButton;
    // The result is the zero-based position of the pressed button, so the third button gives 2.
    EXPECT_EQ(panel->showAlertPanelWithResult(), 2);
    EXPECT_EQ(m_message, "Print now?");
    EXPECT_EQ(m_informative, "The layout is not saved.");
    EXPECT_EQ(m_style, platform::ui::AlertStyle::Critical);
    EXPECT_EQ(m_titles, (std::vector<std::string> { "Print", "Cancel", "Save" }));
}

// The result counts the buttons shown, not the title slots. With "OK", no second title and
// "Other", the alert has two buttons, and pressing the second gives 1 although "Other" was passed
// third. An answer that belongs to no button, such as Stop, gives -1.
TEST_F(AlertPanelTest, MissingTitlesShiftTheButtonsUp)
{
    struct Case {
        std::optional<std::string> first, second, third;
        int answer;
        std::vector<std::string> shown;
        int result;
    };
    const Case cases[] = {
        { "OK", std::nullopt, std::nullopt, platform::ui::ModalResponse::FirstButton, { "OK" }, 0 },
        { "OK", std::nullopt, "Other", platform::ui::ModalResponse::SecondButton, { "OK", "Other" }, 1 },
        { std::nullopt, "Cancel", std::nullopt, platform::ui::ModalResponse::FirstButton, { "Cancel" }, 0 },
        { "OK", "Cancel", std::nullopt, platform::ui::ModalResponse::Stop, { "OK", "Cancel" }, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        auto panel = platform::makeRef<CDRXV2AlertPanel>();
        panel->onInitialize(0, "Title", "Message", c.first, c.second, c.third);
        m_answer = c.answer;
        EXPECT_EQ(panel->showAlertPanelWithResult(), c.result);
        EXPECT_EQ(m_titles, c.shown);
    }
}

// Style 3 is refused before any alert is made, and the two ways of showing report it differently:
// -1 where a button position is returned, -50 where a status is returned. No hook may run, because
// no button was pressed.
TEST_F(AlertPanelTest, AStyleBeyondCriticalShowsNothing)
{
    RecordingPanel panel;
    panel.onInitialize(3, "Title", "Message", "OK", "Cancel", "Other");
    EXPECT_EQ(panel.showAlertPanelWithResult(), -1);
    EXPECT_EQ(panel.showAlertPanel(), -50);
    EXPECT_EQ(panel.runModalAlertWithStyle(3), -1);
    EXPECT_EQ(m_shown, 0);
    EXPECT_TRUE(panel.m_calls.empty());
}

TEST_F(AlertPanelTest, ShowingCallsTheHookOfThePressedButton)
{
    const std::pair<int, const char*> cases[] = {
        { platform::ui::ModalResponse::FirstButton, "ok" },
        { platform::ui::ModalResponse::SecondButton, "cancel" },
        { platform::ui::ModalResponse::ThirdButton, "other" },
    };
    for (const auto& [answer, hook] : cases) {
        SCOPED_TRACE(hook);
        RecordingPanel panel;
        panel.onInitialize(1, "Title", "Message", "OK", "Cancel", "Other");
        m_answer = answer;
        EXPECT_EQ(panel.showAlertPanel(), 0);
        EXPECT_EQ(panel.m_calls, std::vector<std::string> { hook });
        // The calls are compared before this second showing, which adds another entry to m_calls.
        // The hook's own -50 must now become the result of showAlertPanel.
        panel.m_status = -50;
        EXPECT_EQ(panel.showAlertPanel(), -50);
    }
}

// Without overrides each hook returns 0, so a plain panel succeeds whichever of its three buttons
// is pressed.
TEST_F(AlertPanelTest, TheBaseHooksSucceedForEveryButton)
{
    for (int answer : { platform::ui::ModalResponse::FirstButton, platform::ui::ModalResponse::SecondButton,
             platform::ui::ModalResponse::ThirdButton }) {
        auto panel = platform::makeRef<CDRXV2AlertPanel>();
        panel->onInitialize(0, "Title", "Message", "OK", "Cancel", "Other");
        m_answer = answer;
        EXPECT_EQ(panel->showAlertPanel(), 0);
    }
    // Abort matches none of the three buttons, so no hook supplies a status and showAlertPanel
    // itself answers -50.
    m_answer = platform::ui::ModalResponse::Abort;
    auto panel = platform::makeRef<CDRXV2AlertPanel>();
    panel->onInitialize(0, "Title", "Message", "OK", "Cancel", "Other");
    EXPECT_EQ(panel->showAlertPanel(), -50);
}

} // namespace
