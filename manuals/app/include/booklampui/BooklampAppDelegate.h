// The launcher's application delegate and main-window delegate: localizes the application menu, records
// the launch in the usage log, and ends the application when the main window closes.
#pragma once

#include <platform/ui/Application.h>
#include <platform/ui/Window.h>

#include <array>
#include <memory>
#include <string_view>

class BooklampAppDelegate : public platform::ui::ApplicationDelegate, public platform::ui::WindowDelegate {
public:
    // The standard items of the application menu whose titles are localized at launch.
    static constexpr std::array<std::string_view, 5> localizedMenuTitles = {
        "About Booklamp", "Hide Booklamp", "Hide Others", "Show All", "Quit Booklamp"};

    void applicationWillFinishLaunching(platform::ui::Application& application) override;
    void applicationDidFinishLaunching(platform::ui::Application& application) override;
    void windowWillClose(platform::ui::Window& window) override;

    const std::shared_ptr<platform::ui::Window>& window() const { return m_window; }
    void setWindow(std::shared_ptr<platform::ui::Window> window) { m_window = std::move(window); }

private:
    std::shared_ptr<platform::ui::Window> m_window;
};
