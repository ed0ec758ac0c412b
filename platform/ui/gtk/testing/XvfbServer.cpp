// Xvfb for tests.
#include "XvfbServer.h"

#include <platform/core/File.h>
#include <platform/core/RunLoop.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>

#include <sys/wait.h>

extern char** environ;

namespace platform::ui::gtk {

namespace {

Error xvfbError(std::string message) { return Error(std::string(XvfbServer::errorDomain), 1, std::move(message)); }

// The window manager's settings, the same on every machine: new windows take the focus and are placed
// by the manager (a dialog over its parent), a press on a window focuses and raises it, a title bar
// drags its window, one desktop, an empty menu.
constexpr std::string_view windowManagerSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse><focusLast>yes</focusLast></focus>
  <placement><policy>Smart</policy><center>yes</center><monitor>Primary</monitor></placement>
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout></theme>
  <desktops><number>1</number></desktops>
  <menu><file>MENU</file></menu>
  <mouse>
    <context name="Client"><mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind></context>
    <context name="Titlebar"><mousebind button="Left" action="Drag"><action name="Move"/></mousebind></context>
  </mouse>
</openbox_config>
)";

// The window the root window names as the manager's check window, when that window names itself too.
::Window checkWindow(Display* display)
{
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    auto named = [&](::Window on) -> ::Window {
        Atom type;
        int format;
        unsigned long count, left;
        unsigned char* data = nullptr;
        ::Window found = 0;
        if (XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data) == Success && data
            && type == XA_WINDOW && format == 32 && count == 1)
            found = ::Window(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return found;
    };
    ::Window window = named(DefaultRootWindow(display));
    // A check window left behind by a manager that has gone no longer exists; its property reads none.
    return window && named(window) == window ? window : 0;
}

// Whether a window manager has taken the screen, reading every event the server has sent meanwhile, so
// the next change of the root window's properties wakes the loop (Xlib may have read it with a reply).
bool managesScreen(Display* display)
{
    for (;;) {
        if (checkWindow(display))
            return true;
        if (XEventsQueued(display, QueuedAfterReading) == 0)
            return false;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
}

} // namespace

Expected<std::unique_ptr<XvfbServer>> XvfbServer::start()
{
    std::unique_ptr<XvfbServer> server(new XvfbServer);
    // Shared with the handler, which stays set for Xvfb's whole life.
    auto line = std::make_shared<std::string>();
    auto& process = server->m_process;
    process.setExecutablePath("/usr/bin/Xvfb");
    // The display number comes on its standard output; its log goes to standard error.
    process.setArguments({ "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24", "-noreset" });
    process.setStandardInput(Task::Stream::Null);
    process.setStandardOutput(Task::Stream::Pipe);
    process.setOutputHandler([line](std::string_view chunk) {
        if (line->size() < 64)
            line->append(chunk);
    });
    // Killed with the test process, so a crashed test leaves no display behind holding its output open.
    process.setEndsWithParent(true);
    if (auto launched = process.launch(RunLoop::current()); !launched)
        return xvfbError("Xvfb cannot be started: " + launched.error().describe());
    // The limit only guards against an Xvfb that hangs.
    RunLoop::current().runUntil(
        [&] { return line->find('\n') != std::string::npos || process.hasTerminated(); }, std::chrono::minutes(2));
    auto end = line->find('\n');
    if (end == std::string::npos || end == 0 || line->find_first_not_of("0123456789") != end)
        return xvfbError("Xvfb ended before it took connections");
    server->m_display = ":" + line->substr(0, end);
    return server;
}

Expected<void> XvfbServer::startWindowManager()
{
    if (m_windowManager)
        return xvfbError("a window manager runs on " + m_display + " already");
    std::string pattern = (std::filesystem::temp_directory_path() / "window-manager-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return xvfbError("no folder for the window manager");
    m_windowManagerFolder = pattern;
    auto settings = m_windowManagerFolder / "rc.xml";
    auto menu = m_windowManagerFolder / "menu.xml";
    std::string text(windowManagerSettings);
    text.replace(text.find("MENU"), 4, menu.string());
    if (auto written = File::writeAtomically(settings, text); !written)
        return xvfbError("the window manager's settings cannot be written: " + written.error().describe());
    if (auto written = File::writeAtomically(menu, "<openbox_menu xmlns=\"http://openbox.org/3.4/menu\"/>\n"); !written)
        return xvfbError("the window manager's menu cannot be written: " + written.error().describe());

    Display* display = XOpenDisplay(m_display.c_str());
    if (!display)
        return xvfbError("the display " + m_display + " cannot be opened");
    // Watched before the manager starts, so no change of the root window is missed.
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);

    m_windowManager = std::make_unique<Task>();
    auto& manager = *m_windowManager;
    manager.setExecutablePath("/usr/bin/openbox");
    manager.setArguments({ "--sm-disable", "--config-file", settings.string() });
    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text(*entry);
        if (auto equals = text.find('='); equals != std::string_view::npos)
            environment[std::string(text.substr(0, equals))] = std::string(text.substr(equals + 1));
    }
    environment["DISPLAY"] = m_display;
    // Its log and caches stay in its own folder, away from the home folder and from other runs.
    environment["XDG_CACHE_HOME"] = (m_windowManagerFolder / "cache").string();
    environment["XDG_CONFIG_HOME"] = (m_windowManagerFolder / "config").string();
    manager.setEnvironment(std::move(environment));
    manager.setStandardInput(Task::Stream::Null);
    manager.setStandardOutput(Task::Stream::Null);
    manager.setEndsWithParent(true);
    if (auto launched = manager.launch(RunLoop::current()); !launched) {
        XCloseDisplay(display);
        return xvfbError("the window manager cannot be started: " + launched.error().describe());
    }
    auto events = RunLoop::current().addNotifier(ConnectionNumber(display), RunLoop::Readable, [](RunLoop::Events) {});
    // A check window named by a manager that is going away may be gone when it is read.
    auto previousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // The limit only guards against a manager that hangs.
    bool managed = RunLoop::current().runUntil([&] { return managesScreen(display) || manager.hasTerminated(); }, std::chrono::minutes(2))
        && !manager.hasTerminated();
    XSetErrorHandler(previousHandler);
    events.cancel();
    XCloseDisplay(display);
    if (!managed)
        return xvfbError("the window manager did not take the screen " + m_display);
    return {};
}

void XvfbServer::prepareEnvironment() const
{
    ::setenv("DISPLAY", m_display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("GDK_BACKEND", "x11", 1);
    ::setenv("GSK_RENDERER", "cairo", 1);
    // Nothing of GL is loaded at all (its drivers leave allocations behind that nobody can free).
    ::setenv("GDK_DEBUG", "gl-disable", 1);
    ::setenv("GTK_A11Y", "none", 1);
    ::setenv("NO_AT_BRIDGE", "1", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
}

XvfbServer::~XvfbServer()
{
    // Also runs at process exit (a test environment is deleted then), when the clock and the run loops
    // may be gone already: the ends are waited for directly, not on a loop. The manager goes first,
    // handing its windows back to the display.
    if (m_windowManager && m_windowManager->terminate()) {
        int status;
        while (::waitpid(m_windowManager->processIdentifier(), &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (!m_windowManagerFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_windowManagerFolder, ignored);
    }
    pid_t pid = m_process.processIdentifier();
    if (!m_process.terminate())
        return;
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace platform::ui::gtk
