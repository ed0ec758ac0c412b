// The application object: launch, run, the termination rules, the window list and key window, the main
// menu, application-level sheets and modal sessions.
//
// One per process (shared()), kept in a platform::SharedSlot<Application>; a test makes it afresh with
// platform::testing::FreshShared<Application> (<testing/FreshShared.h>). It runs on the main run loop of
// the platform core. terminate() asks the delegate: Now ends the run (the delegate hears
// applicationWillTerminate, run() returns; the process is not exited), Cancel keeps it going, Later waits
// for replyToApplicationShouldTerminate(). Closing the last visible window terminates when the delegate
// asks for it.
//
// Modal sessions (runModalForWindow, Alert::runModal) spin the main run loop until stopModal() or an
// answer arrives, so a test answers from a call it posted, a timer, or the alert responder.
#pragma once

#include <platform/ui/Menu.h>
#include <platform/ui/Window.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

enum class LayoutDirection { LeftToRight, RightToLeft };

enum class TerminateReply { Cancel = 0, Now = 1, Later = 2 };

// Return codes of modal sessions, sheets and alerts.
namespace ModalResponse {
inline constexpr int Cancel = 0;
inline constexpr int OK = 1;
inline constexpr int Stop = -1000;
inline constexpr int Abort = -1001;
inline constexpr int Continue = -1002;
inline constexpr int FirstButton = 1000;
inline constexpr int SecondButton = 1001;
inline constexpr int ThirdButton = 1002;
} // namespace ModalResponse

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationWillFinishLaunching(Application&) { }
    virtual void applicationDidFinishLaunching(Application&) { }
    virtual TerminateReply applicationShouldTerminate(Application&) { return TerminateReply::Now; }
    virtual void applicationWillTerminate(Application&) { }
    virtual bool applicationShouldTerminateAfterLastWindowClosed(Application&) { return false; }
};

class Application {
public:
    // Answers an alert shown modally: a return code, or nullopt to leave it open (the modal loop then
    // waits for answerAlert()). Without a responder an alert is answered with its first button at once,
    // so a headless run never hangs on a question nobody can see.
    using AlertResponder = std::function<std::optional<int>(const Alert&)>;

    static Application& shared();

    void setDelegate(std::weak_ptr<ApplicationDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<ApplicationDelegate> delegate() const { return m_delegate.lock(); }

    // Runs the two launch callbacks once.
    void finishLaunching();
    bool isLaunched() const { return m_launched; }
    // Finishes launching, then runs the main run loop until the application terminates.
    void run();
    // See the top of this file. True when the application terminated now.
    bool terminate();
    void replyToApplicationShouldTerminate(bool terminate);
    bool isTerminated() const { return m_terminated; }
    bool isTerminationPending() const { return m_terminationPending; }

    bool isActive() const { return m_active; }
    void activate(bool ignoringOtherApps = true);
    void deactivate() { m_active = false; }

    // The application's name as a person reads it: the main bundle's name, else the program's file name.
    std::string name() const;
    // The title of a window of the application's own that has none, such as an alert's: the shown title
    // of the frontmost visible window, else the application's name.
    std::string titleForDialogs() const;

    // Windows ordered in so far, front to back (visible or not).
    std::vector<std::shared_ptr<Window>> windows() const;
    std::vector<std::shared_ptr<Window>> visibleWindows() const;
    Window* keyWindow() const;

    // The direction of the interface's language; right to left mirrors layouts and alignments.
    LayoutDirection layoutDirection() const { return m_layoutDirection; }
    void setLayoutDirection(LayoutDirection direction) { m_layoutDirection = direction; }

    const std::shared_ptr<Menu>& mainMenu() const { return m_mainMenu; }
    void setMainMenu(std::shared_ptr<Menu> menu) { m_mainMenu = std::move(menu); }

    // Application-level sheets, as older callers use them.
    bool beginSheet(const std::shared_ptr<Window>& sheet, Window& window, Window::SheetHandler handler = {});
    // Ends `sheet` on whatever window it is attached to; false when it is not attached.
    bool endSheet(Window& sheet, int returnCode = ModalResponse::Stop);

    // Shows `window` and spins the main run loop until stopModal(); returns the code given there.
    int runModalForWindow(const std::shared_ptr<Window>& window);
    void stopModal(int code = ModalResponse::Stop);
    void abortModal() { stopModal(ModalResponse::Abort); }
    Window* modalWindow() const;

    // Alerts: the responder (tests), the alert being shown modally, and the answer to it.
    void setAlertResponder(AlertResponder responder) { m_alertResponder = std::move(responder); }
    Alert* currentAlert() const { return m_currentAlert; }
    bool answerAlert(int code);
    // Message texts of every alert shown so far, in order.
    const std::vector<std::string>& shownAlerts() const { return m_shownAlerts; }

    struct Internal;

private:
    friend class Window;
    friend class Alert;
    Application() = default;

    void windowOrderedIn(const std::shared_ptr<Window>& window);
    void windowBecameKey(Window* window);
    void windowOrderedOut(Window& window);
    void windowClosed(Window& window);
    int runAlert(Alert& alert);

    std::weak_ptr<ApplicationDelegate> m_delegate;
    bool m_launched = false;
    bool m_terminated = false;
    bool m_terminationPending = false;
    bool m_active = false;
    LayoutDirection m_layoutDirection = LayoutDirection::LeftToRight;
    std::vector<std::weak_ptr<Window>> m_windows;
    std::weak_ptr<UIObject> m_keyWindow;
    std::shared_ptr<Menu> m_mainMenu;
    struct ModalSession {
        std::shared_ptr<Window> window;
        std::optional<int> code;
    };
    std::vector<ModalSession*> m_modalSessions;
    AlertResponder m_alertResponder;
    Alert* m_currentAlert = nullptr;
    std::vector<std::string> m_shownAlerts;
};

} // namespace platform::ui
