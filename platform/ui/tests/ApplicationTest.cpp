// The application's termination rules, windows and key state, alerts and modal sessions.
#include "TestSupport.h"

#include <platform/ui/Alert.h>
#include <platform/ui/Application.h>
#include <platform/ui/Backend.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/ViewTreeDump.h>

#include <chrono>
#include <limits>
#include <thread>

using namespace std::chrono_literals;

namespace platform::ui::test {
namespace {

// Puts the shared application through launching, terminating, window ordering, alerts and modal
// sessions, and compares the outcome with what its delegate heard. One delegate object serves the
// application and the windows, so its event list holds the callbacks of both in the order they
// came. The fixture makes titled windows that report to that delegate, but the application hears
// of it in the tests that call setDelegate. User actions go through UserEvents, whose result is
// success or an error with a code. Tests that wait for time let a second thread advance the
// fixture's clock once the run loop waits on it.
class AppDelegate : public ApplicationDelegate, public WindowDelegate {
public:
    // The answer to the next question about terminating; a test changes it between calls to
    // terminate.
    TerminateReply reply = TerminateReply::Now;
    bool quitAfterLastWindow = false;
    bool allowClose = true;
    std::vector<std::string> events;

    void applicationWillFinishLaunching(Application&) override { events.push_back("willFinish"); }
    void applicationDidFinishLaunching(Application&) override { events.push_back("didFinish"); }
    // The question is logged before the answer is given, so a cancelled or postponed termination
    // leaves its trace in the list too.
    TerminateReply applicationShouldTerminate(Application&) override
    {
        events.push_back("shouldTerminate");
        return reply;
    }
    void applicationWillTerminate(Application&) override { events.push_back("willTerminate"); }
    // This question is not logged, so the expected event lists show no entry for it.
    bool applicationShouldTerminateAfterLastWindowClosed(Application&) override { return quitAfterLastWindow; }

    // Logged whether or not the close is allowed: a refused click and an allowed one make two
    // entries.
    bool windowShouldClose(Window&) override
    {
        events.push_back("shouldClose");
        return allowClose;
    }
    void windowWillClose(Window& w) override { events.push_back("willClose " + w.title()); }
    void windowDidBecomeKey(Window& w) override { events.push_back("key " + w.title()); }
    void windowDidMiniaturize(Window&) override { events.push_back("miniaturized"); }
};

class ApplicationTest : public KitTest {
protected:
    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
    Application& app() { return Application::shared(); }
    // The window is returned unshown; a test that needs it on screen orders it front itself. The
    // title is what tells windows apart in the event list.
    std::shared_ptr<Window> window(const char* title)
    {
        auto w = std::make_shared<Window>();
        w->setTitle(title);
        w->setDelegate(delegate);
        return w;
    }
};

TEST_F(ApplicationTest, TerminateFollowsTheDelegatesReply)
{
    app().setDelegate(delegate);
    app().finishLaunching();
    // The second call must do nothing: the expected list holds willFinish and didFinish once.
    app().finishLaunching();
    delegate->reply = TerminateReply::Cancel;
    EXPECT_FALSE(app().terminate());
    EXPECT_FALSE(app().isTerminated());
    // With Later, terminate returns false and the question stays open until
    // replyToApplicationShouldTerminate settles it.
    delegate->reply = TerminateReply::Later;
    EXPECT_FALSE(app().terminate());
    EXPECT_TRUE(app().isTerminationPending());
    app().replyToApplicationShouldTerminate(false);
    EXPECT_FALSE(app().isTerminated());
    // The false reply closed the open question, so this call asks the delegate again. The reply is
    // still Later, which leaves the application pending for the true reply that follows.
    EXPECT_FALSE(app().terminate());
    app().replyToApplicationShouldTerminate(true);
    EXPECT_TRUE(app().isTerminated());
    EXPECT_TRUE(app().terminate()) << "a terminated application stays terminated without asking again";
    // Three questions stand for the Cancel and the two Later answers. The last terminate call adds
    // none, and willTerminate appears once, from the true reply.
    EXPECT_EQ(delegate->events,
        (std::vector<std::string> { "willFinish", "didFinish", "shouldTerminate", "shouldTerminate", "shouldTerminate", "willTerminate" }));
}

TEST_F(ApplicationTest, RunReturnsWhenATimerTerminates)
{
    app().setDelegate(delegate);
    // The delegate's reply is Now by default, so terminate completes inside the timer and makes
    // run return. The timer has to be set before run, which blocks this thread.
    RunLoop::main().addSingleShotTimer(3s, [&] { app().terminate(); });
    std::thread advancer([&] {
        // Time moves on only after the run loop has gone to sleep on the clock, so the test proves
        // that the step wakes a waiting loop.
        m_clock->awaitWaiters(1);
        m_clock->advance(3s);
    });
    app().run();
    // A std::thread that is still joinable when destroyed ends the whole process, so the join
    // comes before the checks.
    advancer.join();
    EXPECT_TRUE(app().isTerminated());
    EXPECT_EQ(delegate->events.back(), "willTerminate");
}

TEST_F(ApplicationTest, ClosingTheLastWindowTerminatesWhenAsked)
{
    app().setDelegate(delegate);
    delegate->quitAfterLastWindow = true;
    auto a = window("A"), b = window("B");
    a->makeKeyAndOrderFront();
    // Ordered front after A, B lies in front of it and takes the key state.
    b->makeKeyAndOrderFront();
    EXPECT_EQ(app().keyWindow(), b.get());
    EXPECT_EQ(app().windows().front(), b) << "front to back";

    delegate->allowClose = false;
    // The click counts as delivered even though the delegate refuses the close; the refusal shows
    // in the window staying visible, not in the result.
    EXPECT_TRUE(UserEvents::clickCloseButton(*b));
    EXPECT_TRUE(b->isVisible()) << "the delegate refused";
    delegate->allowClose = true;
    ASSERT_TRUE(UserEvents::clickCloseButton(*b));
    EXPECT_TRUE(b->isClosed());
    EXPECT_EQ(app().keyWindow(), a.get()) << "the key state passes on";
    EXPECT_FALSE(app().isTerminated());
    // close does not ask windowShouldClose: the list has two shouldClose entries, both from the
    // clicks on B. As no window is left after A, the application now asks quitAfterLastWindow and
    // terminates.
    a->close();
    EXPECT_TRUE(app().isTerminated());
    // The order matters: B announces its closing before A becomes key again, and A announces its
    // own before the application asks about terminating.
    EXPECT_EQ(delegate->events, (std::vector<std::string> { "key A", "key B", "shouldClose", "shouldClose", "willClose B", "key A",
                                    "willClose A", "shouldTerminate", "willTerminate" }));
}

TEST_F(ApplicationTest, CloseButtonCanBeRedirectedAndDisabled)
{
    auto w = window("Main");
    w->makeKeyAndOrderFront();
    int cancels = 0;
    // An action set on the close button takes the place of closing, so the click is counted and
    // the window stays.
    w->closeButton()->setAction([&](Control&) { ++cancels; });
    ASSERT_TRUE(UserEvents::clickCloseButton(*w));
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(w->isVisible());
    w->closeButton()->setEnabled(false);
    EXPECT_EQ(UserEvents::clickCloseButton(*w).error().code(), UserEvents::Disabled);
    EXPECT_NE(dumpViewTree(*w).find("closeDisabled"), std::string::npos);

    // A window of this style has no close button. closeButton gives null, which callers must
    // expect, and performClose returns false.
    auto panel = std::make_shared<Window>(Rect { 0, 0, 10, 10 }, WindowStyle { true, false, false, false });
    EXPECT_EQ(panel->closeButton(), nullptr);
    EXPECT_FALSE(panel->performClose());
}

TEST_F(ApplicationTest, MiniaturizedWindowTakesNoEvents)
{
    auto w = window("Main");
    auto button = std::make_shared<Button>(Rect { 0, 0, 10, 10 }, "b");
    button->setIdentifier("b");
    w->contentView()->addSubview(button);
    w->makeKeyAndOrderFront();
    w->miniaturize();
    EXPECT_TRUE(w->isMiniaturized());
    // The button is found but cannot be clicked while its window is miniaturized, hence NotShown
    // rather than NotFound.
    EXPECT_EQ(UserEvents::click(*w, "b").error().code(), UserEvents::NotShown);
    w->deminiaturize();
    EXPECT_TRUE(UserEvents::click(*w, "b"));
}

TEST_F(ApplicationTest, TheUserResizesWithinTheLimitsAndTheProgramAsItLikes)
{
    auto w = window("Dialog");
    w->setFrame({ 100, 200, 400, 300 });
    w->makeKeyAndOrderFront();
    EXPECT_EQ(UserEvents::resize(*w, { 500, 300 }).error().code(), UserEvents::Refused) << "not resizable";
    EXPECT_EQ(w->frame(), (Rect { 100, 200, 400, 300 }));

    // Only resizable is named here; the other members of the style take their declared defaults.
    w->setStyle({ .resizable = true });
    // Minimum and maximum height are both 300, which fixes the height, while the width may run
    // from 200 to 800.
    w->setMinSize({ 200, 300 });
    w->setMaxSize({ 800, 300 });
    // The cases run on one window, each starting from the frame the last one left. A width of 1000
    // is cut to 800 and one of 100 raised to 200; heights of 450 and 50 both end at 300.
    const struct {
        Size asked;
        Rect frame;
    } cases[] = {
        // The top-left corner stays where it is (y + height is 500 throughout).
        { { 600, 300 }, { 100, 200, 600, 300 } },
        { { 1000, 300 }, { 100, 200, 800, 300 } },
        { { 100, 300 }, { 100, 200, 200, 300 } },
        { { 400, 450 }, { 100, 200, 400, 300 } },
        { { 400, 50 }, { 100, 200, 400, 300 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.asked.width << " x " << c.asked.height);
        // resize succeeds even when the limits change the size asked for, so the frame has to be
        // checked as well.
        ASSERT_TRUE(UserEvents::resize(*w, c.asked));
        EXPECT_EQ(w->frame(), c.frame);
        EXPECT_EQ(w->contentView()->frame(), (Rect { 0, 0, c.frame.width, c.frame.height }));
    }
    // Without a height limit the height follows the user too.
    w->setMaxSize({ 800, std::numeric_limits<double>::infinity() });
    w->setMinSize({ 200, 0 });
    ASSERT_TRUE(UserEvents::resize(*w, { 400, 450 }));
    // The top edge stays at 200 + 300 = 500, so a height of 450 puts the origin at y = 50.
    EXPECT_EQ(w->frame(), (Rect { 100, 50, 400, 450 }));

    // The program sizes the window past its limits, then sets new ones.
    w->setContentSize({ 900, 100 });
    // Unlike the user's resize, setContentSize ignores the maximum width of 800 and keeps the
    // origin, so the top edge moves from 500 down to 150.
    EXPECT_EQ(w->frame(), (Rect { 100, 50, 900, 100 }));
    w->setMinSize({ 450, 100 });
    w->setMaxSize({ 1800, 100 });
    EXPECT_EQ(w->minSize(), (Size { 450, 100 }));
    EXPECT_EQ(w->maxSize(), (Size { 1800, 100 }));
    w->orderOut();
    EXPECT_EQ(UserEvents::resize(*w, { 500, 100 }).error().code(), UserEvents::NotShown);
}

TEST_F(ApplicationTest, TheContentViewIsSwappedAndAWindowCentredOnAnother)
{
    auto w = window("Dialog");
    w->setFrame({ 0, 0, 300, 200 });
    auto content = std::make_shared<View>(Rect { 0, 0, 300, 200 });
    auto inner = std::make_shared<Button>(Rect { 10, 10, 50, 20 }, "OK");
    inner->setIdentifier("ok");
    content->addSubview(inner);
    w->setContentView(content);
    // findView searches the content view's tree by identifier, so it finds the button nested in
    // the new content.
    EXPECT_EQ(w->findView("ok"), inner.get());

    // Detached, the view keeps its frame while it is laid out anew; taken back, it fills the window.
    w->setContentView(nullptr);
    EXPECT_EQ(content->window(), nullptr);
    EXPECT_EQ(w->findView("ok"), nullptr);
    // Setting null does not leave the window without a content view: contentView still gives a
    // view that fills the window.
    EXPECT_EQ(w->contentView()->frame(), (Rect { 0, 0, 300, 200 }));
    content->setFrame({ 0, 0, 300, 96 });
    // The window takes the height the detached view was given, so putting the view back does not
    // stretch it.
    w->setContentSize({ 300, 96 });
    w->setContentView(content);
    EXPECT_EQ(content->window(), w.get());
    EXPECT_EQ(content->frame(), (Rect { 0, 0, 300, 96 }));
    EXPECT_EQ(w->findView("ok"), inner.get());

    auto pane = window("Print");
    pane->setFrame({ 100, 100, 600, 500 });
    w->centerOnWindow(*pane);
    // Half the difference in size is added to the other window's origin: x = 100 + (600 - 300) / 2
    // = 250 and y = 100 + (500 - 96) / 2 = 302. Neither window is shown; the frames are enough.
    EXPECT_EQ(w->frame(), (Rect { 250, 302, 300, 96 }));
    // A window larger than the other one overhangs it evenly.
    pane->setFrame({ 100, 100, 100, 50 });
    w->centerOnWindow(*pane);
    // The differences are negative now: x = 100 + (100 - 300) / 2 = 0 and y = 100 + (50 - 96) / 2
    // = 77.
    EXPECT_EQ(w->frame(), (Rect { 0, 77, 300, 96 }));
}

// A container hears each view added to it once the view has joined its window.
TEST_F(ApplicationTest, AContainerHearsEachViewAddedToIt)
{
    struct Container : View {
        using View::View;
        std::vector<std::string> heard;
        void didAddSubview(View& subview) override
        {
            // Called before the subview had joined the window, this would record "elsewhere".
            heard.push_back(subview.identifier() + (subview.window() == window() ? " in the window" : " elsewhere"));
        }
    };
    auto w = window("Main");
    auto container = std::make_shared<Container>(Rect { 0, 0, 300, 200 });
    // The container joins a window first. Without one, both sides of the comparison in
    // didAddSubview would be null and the check would prove nothing.
    w->contentView()->addSubview(container);
    auto page = std::make_shared<View>(Rect { 0, 0, 100, 100 });
    page->setIdentifier("page");
    container->addSubview(page);
    // Adding a view to itself must be ignored: the container hears nothing of it, nor of the
    // removal that follows.
    container->addSubview(container);
    container->removeAllSubviews();
    auto next = std::make_shared<View>(Rect { 0, 0, 100, 100 });
    next->setIdentifier("next");
    container->addSubview(next);
    EXPECT_EQ(container->heard, (std::vector<std::string> { "page in the window", "next in the window" }));
}

// A window manager titles every window: one without a title of its own shows its window's (a sheet) or the
// application's name, and an alert the title of the window in front.
TEST_F(ApplicationTest, EveryWindowShowsATitle)
{
    auto main = window("Sample Setup");
    auto sheet = std::make_shared<Window>(Rect { 0, 0, 200, 100 });
    EXPECT_FALSE(app().name().empty());
    EXPECT_EQ(sheet->shownTitle(), app().name());
    // The main window exists already, but until it is ordered front the application's name is
    // used.
    EXPECT_EQ(app().titleForDialogs(), app().name()) << "no window is shown yet";
    main->makeKeyAndOrderFront();
    EXPECT_EQ(app().titleForDialogs(), "Sample Setup");
    ASSERT_TRUE(main->beginSheet(sheet));
    EXPECT_EQ(sheet->shownTitle(), "Sample Setup");
    EXPECT_EQ(app().titleForDialogs(), "Sample Setup") << "a sheet is no window in front of its own";
    // A title of the sheet's own takes precedence over that of the window it is attached to.
    sheet->setTitle("Printers");
    EXPECT_EQ(sheet->shownTitle(), "Printers");
    // The first 27 characters end at the closing quote of the title, which leaves the rest of the
    // outline out of the comparison.
    EXPECT_EQ(outlineViewTree(*main).substr(0, 27), "Window title=\"Sample Setup\"");
    main->endSheet(*sheet);
}

TEST_F(ApplicationTest, AlertReturnsTheCodeOfTheButtonAnswered)
{
    // An empty button list stands for an alert to which no button was added; the kit then supplies
    // one titled OK.
    struct Case {
        const char* what;
        std::vector<std::string> buttons;
        int answer;
    };
    const Case cases[] = {
        { "default button", { "Yes", "No" }, ModalResponse::FirstButton },
        { "alternate button", { "Yes", "No" }, ModalResponse::SecondButton },
        { "no buttons given", {}, ModalResponse::FirstButton },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> seen;
        // The responder answers at once, so runModal does not wait. It refers to seen, which lives
        // for one round of the loop, and so must be replaced before another alert is run.
        app().setAlertResponder([&](const Alert& alert) -> std::optional<int> {
            seen = alert.buttonTitles();
            return c.answer;
        });
        Alert alert;
        alert.setMessageText("Quit the setup?");
        for (auto& title : c.buttons)
            alert.addButton(title);
        EXPECT_EQ(alert.runModal(), c.answer);
        EXPECT_EQ(seen, c.buttons.empty() ? std::vector<std::string> { "OK" } : c.buttons);
    }
    // Taking the responder away also drops its reference to the loop's variables.
    app().setAlertResponder({});
    Alert unanswered;
    unanswered.addButton("Quit");
    unanswered.addButton("Stay");
    EXPECT_EQ(unanswered.runModal(), ModalResponse::FirstButton) << "nobody to ask: the default button";
    // Three alerts from the cases and the unanswered one make four; an alert nobody was asked
    // about is still recorded.
    EXPECT_EQ(app().shownAlerts().size(), 4u);
}

TEST_F(ApplicationTest, AlertWaitsOnTheRunLoopForAnAnswer)
{
    auto w = window("Main");
    auto button = std::make_shared<Button>(Rect { 0, 0, 10, 10 }, "b");
    button->setIdentifier("b");
    w->contentView()->addSubview(button);
    w->makeKeyAndOrderFront();
    std::optional<Error> duringAlert;
    // An empty optional means no answer yet, so the alert stays up and runModal keeps the run loop
    // going until answerAlert is called.
    app().setAlertResponder([](const Alert&) { return std::optional<int>(); });
    // Set before runModal, which blocks; the timer then fires while the alert is waiting.
    RunLoop::current().addSingleShotTimer(5s, [&] {
        auto blocked = UserEvents::click(*w, "b");
        // error is read only when the click failed. Had the click got through, duringAlert would
        // stay empty and the ASSERT after the alert would catch it.
        if (!blocked)
            duringAlert = blocked.error();
        EXPECT_TRUE(UserEvents::answerAlert(ModalResponse::SecondButton));
    });
    std::thread advancer([&] {
        m_clock->awaitWaiters(1);
        m_clock->advance(5s);
    });
    Alert alert;
    alert.addButton("Yes");
    alert.addButton("No");
    EXPECT_EQ(alert.runModal(), ModalResponse::SecondButton);
    advancer.join();
    ASSERT_TRUE(duringAlert);
    EXPECT_EQ(duringAlert->code(), UserEvents::Blocked);
    EXPECT_FALSE(UserEvents::answerAlert(1)) << "no alert is shown any more";
}

TEST_F(ApplicationTest, AlertAsSheetEndsWithTheButtonClicked)
{
    auto w = window("Main");
    w->makeKeyAndOrderFront();
    Alert alert;
    alert.setMessageText("Replace the queue?");
    alert.addButton("Replace");
    alert.addButton("Keep");
    std::optional<int> code;
    // beginSheet returns without waiting; the code arrives through the callback when a button is
    // clicked.
    ASSERT_TRUE(alert.beginSheet(*w, [&](int c) { code = c; }));
    // Buttons are laid out from the right: the first added stands at x = 300 and the second 100
    // points to its left. The informative field is there even without a text.
    EXPECT_EQ(dumpViewTree(*alert.window()),
        "Window #alert title=\"\" frame=(30, 210, 420, 150) visible key\n"
        "  View frame=(0, 0, 420, 150)\n"
        "    TextField #message frame=(20, 100, 380, 20) text=\"Replace the queue?\" label\n"
        "    TextField #informative frame=(20, 60, 380, 36) text=\"\" label\n"
        "    Button #button1 frame=(300, 14, 90, 32) title=\"Replace\" type=push\n"
        "    Button #button2 frame=(200, 14, 90, 32) title=\"Keep\" type=push\n");
    ASSERT_TRUE(UserEvents::click(*alert.window(), "button2"));
    // The callback has already run when click returns, so no turn of the run loop is needed.
    EXPECT_EQ(code, ModalResponse::SecondButton);
    EXPECT_EQ(w->attachedSheet(), nullptr);
}

TEST_F(ApplicationTest, ModalSessionEndsWithStopModal)
{
    auto dialog = window("Dialog");
    auto other = window("Other");
    auto button = std::make_shared<Button>(Rect { 0, 0, 10, 10 }, "b");
    button->setIdentifier("b");
    other->contentView()->addSubview(button);
    other->makeKeyAndOrderFront();
    // A panel that works while the session runs takes its clicks.
    auto panel = window("Panel");
    auto panelButton = std::make_shared<Button>(Rect { 0, 0, 10, 10 }, "p");
    panelButton->setIdentifier("p");
    panel->contentView()->addSubview(panelButton);
    // Without this the panel would be blocked like any other window outside the session.
    panel->setWorksWhenModal(true);
    panel->orderFront();
    bool otherBlocked = false;
    bool panelWorked = false;
    // Posted before the session starts, because runModalForWindow does not return until it ends.
    // The block runs inside the session and is what ends it.
    RunLoop::current().post([&] {
        otherBlocked = !UserEvents::click(*other, "b");
        panelWorked = static_cast<bool>(UserEvents::click(*panel, "p"));
        EXPECT_EQ(app().modalWindow(), dialog.get());
        // The code given here becomes the result of runModalForWindow.
        app().stopModal(ModalResponse::OK);
    });
    EXPECT_EQ(app().runModalForWindow(dialog), ModalResponse::OK);
    EXPECT_TRUE(otherBlocked);
    EXPECT_TRUE(panelWorked);
    EXPECT_EQ(app().modalWindow(), nullptr);
}

} // namespace
} // namespace platform::ui::test
