// A virtual X display of a test's own: Xvfb started on a display number it picks itself, ready when it
// says so, ended with the object, and killed with the process that started it, however that ends.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Task.h>

#include <filesystem>
#include <memory>
#include <string>

namespace platform::ui::gtk {

class XvfbServer {
public:
    static constexpr std::string_view errorDomain = "platform.ui.xvfb";

    // Starts Xvfb with -displayfd: it writes its display number once it takes connections, and the start
    // waits for that line (or for Xvfb's end), not for a time, on the calling thread's run loop. Call it
    // on a thread that lives as long as the display is needed: Xvfb is tied to it.
    static Expected<std::unique_ptr<XvfbServer>> start();
    ~XvfbServer();

    // Starts a window manager on the display that frames, places, stacks and focuses windows as a
    // person's desktop does, and waits until it manages the screen: until its check window names itself
    // on the root window, which a window manager does once it has taken the screen over (an event on the
    // root window, never a time). It ends with the display. Its own files go to a folder of its own.
    Expected<void> startWindowManager();

    // ":N".
    const std::string& display() const { return m_display; }
    // Points this process (and what it starts) at the display, with what every windowed run of a test
    // wants: no accessibility or GL drivers to load, drawing in software.
    void prepareEnvironment() const;

private:
    XvfbServer() = default;
    Task m_process;
    std::string m_display;
    std::unique_ptr<Task> m_windowManager;
    std::filesystem::path m_windowManagerFolder;
};

} // namespace platform::ui::gtk
