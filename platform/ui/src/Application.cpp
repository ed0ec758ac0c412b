// The application object: launch, termination, windows, sheets, modal sessions and alerts.
#include <platform/ui/Application.h>

#include <platform/core/Bundle.h>
#include <platform/core/RunLoop.h>
#include <platform/core/SharedSlot.h>
#include <platform/ui/Alert.h>

#include <algorithm>
#include <filesystem>

namespace platform::ui {

// Carries the program from launch to termination and keeps the state its windows share: their
// front-to-back order, the key window and the stack of modal sessions. Windows report being
// ordered in or out, becoming key and closing, and the delegate is told or asked in turn. Waiting
// is done by running the run loop until a flag or code is set: m_terminated for run(), the
// session's code for a modal window, m_answer for an alert. Windows are held weakly here, apart
// from those in a running modal session.
Application& Application::shared()
{
    return *SharedSlot<Application>::current()->get([] { return std::shared_ptr<Application>(new Application()); });
}

void Application::finishLaunching()
{
    if (m_launched)
        return;
    // Set before the delegate is called, so that a nested call from either callback returns at
    // once.
    m_launched = true;
    if (auto d = delegate())
        d->applicationWillFinishLaunching(*this);
    // Fetched afresh, since the first callback may have changed the delegate.
    if (auto d = delegate())
        d->applicationDidFinishLaunching(*this);
}

void Application::run()
{
    finishLaunching();
    RunLoop::main().runUntil([this] { return m_terminated; }, Clock::Duration::max());
}

bool Application::terminate()
{
    if (m_terminated)
        return true;
    // Without a delegate the reply stays Now and termination goes ahead.
    auto reply = TerminateReply::Now;
    if (auto d = delegate())
        reply = d->applicationShouldTerminate(*this);
    if (reply == TerminateReply::Later) {
        // Nothing ends yet: m_terminated stays false until replyToApplicationShouldTerminate(true)
        // is called.
        m_terminationPending = true;
        return false;
    }
    if (reply == TerminateReply::Cancel)
        return false;
    replyToApplicationShouldTerminate(true);
    return true;
}

void Application::replyToApplicationShouldTerminate(bool terminate)
{
    m_terminationPending = false;
    if (!terminate || m_terminated)
        return;
    if (auto d = delegate())
        d->applicationWillTerminate(*this);
    // run() sees this before its next pass; stopping the loop here would leave a stop request behind
    // for a loop that is not running.
    m_terminated = true;
}

void Application::activate(bool) { m_active = true; }

std::string Application::name() const
{
    if (auto main = Bundle::main())
        return main->name();
    std::error_code ignored;
    // If the link cannot be read, the path is empty and so is the name.
    return std::filesystem::read_symlink("/proc/self/exe", ignored).filename().string();
}

std::string Application::titleForDialogs() const
{
    // The list runs front to back, so this finds the frontmost visible window that is not a sheet.
    for (const auto& window : visibleWindows())
        if (!window->isSheet())
            return window->shownTitle();
    return name();
}

std::vector<std::shared_ptr<Window>> Application::windows() const
{
    std::vector<std::shared_ptr<Window>> out;
    for (auto& weak : m_windows)
        if (auto w = weak.lock())
            out.push_back(std::move(w));
    return out;
}

std::vector<std::shared_ptr<Window>> Application::visibleWindows() const
{
    auto all = windows();
    all.erase(std::remove_if(all.begin(), all.end(), [](const auto& w) { return !w->isVisible(); }), all.end());
    return all;
}

Window* Application::keyWindow() const
{
    auto key = m_keyWindow.lock();
    // The cast holds because windowBecameKey() stores only windows. A destroyed key window reads
    // as null.
    return key ? static_cast<Window*>(key.get()) : nullptr;
}

void Application::windowOrderedIn(const std::shared_ptr<Window>& window)
{
    // Drops the window's earlier entry along with expired ones, so that it appears once, at the
    // front.
    m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(),
                        [&](const auto& weak) { auto w = weak.lock(); return !w || w == window; }),
        m_windows.end());
    m_windows.insert(m_windows.begin(), window);
}

void Application::windowBecameKey(Window* window)
{
    Window* previous = keyWindow();
    if (previous == window)
        return;
    // Changed before either delegate is told, so keyWindow() already gives the new window in both
    // callbacks.
    m_keyWindow = window ? window->weak_from_this() : std::weak_ptr<UIObject>();
    if (previous)
        if (auto d = previous->delegate())
            d->windowDidResignKey(*previous);
    if (window)
        if (auto d = window->delegate())
            d->windowDidBecomeKey(*window);
}

void Application::windowOrderedOut(Window& window)
{
    if (keyWindow() != &window)
        return;
    // The key state passes to the frontmost visible window, as when a window closes on screen.
    for (auto& w : visibleWindows())
        if (w.get() != &window) {
            windowBecameKey(w.get());
            return;
        }
    windowBecameKey(nullptr);
}

void Application::windowClosed(Window& window)
{
    if (window.isSheet() || m_terminated)
        return;
    auto d = delegate();
    // The closing window must already be invisible here, or it would itself count as one still
    // open.
    if (d && visibleWindows().empty() && d->applicationShouldTerminateAfterLastWindowClosed(*this))
        terminate();
}

bool Application::beginSheet(const std::shared_ptr<Window>& sheet, Window& window, Window::SheetHandler handler)
{
    return window.beginSheet(sheet, std::move(handler));
}

bool Application::endSheet(Window& sheet, int returnCode)
{
    auto* parent = sheet.sheetParent();
    return parent && parent->endSheet(sheet, returnCode);
}

int Application::runModalForWindow(const std::shared_ptr<Window>& window)
{
    // The session lives on this stack frame and the list holds its address, so it must be taken
    // out before returning.
    ModalSession session { window, std::nullopt };
    m_modalSessions.push_back(&session);
    window->makeKeyAndOrderFront();
    RunLoop::current().runUntil([&] { return session.code.has_value(); }, Clock::Duration::max());
    m_modalSessions.erase(std::find(m_modalSessions.begin(), m_modalSessions.end(), &session));
    return session.code.value_or(ModalResponse::Abort);
}

void Application::stopModal(int code)
{
    // Reaches the innermost session only, and its first code stands: a second call before that
    // session unwinds is ignored, not passed to the outer one.
    if (!m_modalSessions.empty() && !m_modalSessions.back()->code)
        m_modalSessions.back()->code = code;
}

Window* Application::modalWindow() const { return m_modalSessions.empty() ? nullptr : m_modalSessions.back()->window.get(); }

int Application::runAlert(Alert& alert)
{
    m_shownAlerts.push_back(alert.messageText());
    // Remembers the alert around this one, so that answerAlert() goes to the innermost and returns
    // to the outer afterwards.
    Alert* outer = std::exchange(m_currentAlert, &alert);
    // With no responder the alert is answered at once as if by its first button. A responder that
    // returns no code leaves it waiting for answer().
    if (!m_alertResponder)
        alert.m_answer = ModalResponse::FirstButton;
    else if (auto code = m_alertResponder(alert))
        alert.m_answer = *code;
    if (!alert.m_answer)
        RunLoop::current().runUntil([&] { return alert.m_answer.has_value(); }, Clock::Duration::max());
    m_currentAlert = outer;
    return *alert.m_answer;
}

bool Application::answerAlert(int code)
{
    return m_currentAlert && m_currentAlert->answer(code);
}

} // namespace platform::ui
