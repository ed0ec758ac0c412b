// The base of controllers that own one window loaded from a layout (sheets, the main window, splash).
//
// window() loads on first use: the layout of windowNibName(), its "window" outlet, bindOutlets(), then
// windowDidLoad(). A failed load leaves window() null with the error in loadError().
#pragma once

#include <platform/core/Bundle.h>
#include <platform/core/Error.h>
#include <platform/ui/LayoutOwner.h>
#include <platform/ui/Window.h>

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

class WindowController : public LayoutOwner {
public:
    explicit WindowController(std::string windowNibName = {}, Ref<Bundle> bundle = {});
    virtual ~WindowController();
    WindowController(const WindowController&) = delete;
    WindowController& operator=(const WindowController&) = delete;

    const std::string& windowNibName() const { return nibName(); }
    std::shared_ptr<Window> window();
    void setWindow(std::shared_ptr<Window> window) { m_window = std::move(window); }
    bool isWindowLoaded() const { return m_window != nullptr; }
    Expected<void> loadLayoutIfNeeded();

    // Makes the window key and brings it to the front.
    void showWindow();
    void close();

protected:
    virtual Expected<void> loadWindow();
    virtual void bindOutlets(OutletBinder&) { }
    virtual void windowDidLoad() { }

private:
    std::shared_ptr<Window> m_window;
};

} // namespace platform::ui
