// Loading a controller's window from its layout.
#include <platform/ui/WindowController.h>

namespace platform::ui {

WindowController::WindowController(std::string windowNibName, Ref<Bundle> bundle)
    : LayoutOwner(std::move(windowNibName), std::move(bundle))
{
}

WindowController::~WindowController() = default;

// Loads on first use and drops the error, so a failed load shows up as null; loadLayoutIfNeeded()
// returns the reason.
std::shared_ptr<Window> WindowController::window()
{
    (void)loadLayoutIfNeeded();
    return m_window;
}

Expected<void> WindowController::loadLayoutIfNeeded()
{
    auto result = loadOnce([this] { return m_window != nullptr; }, [this] { return loadWindow(); }, [this] { windowDidLoad(); });
    // A load can fail after the window was set, so it is let go and a half-built one is not handed
    // out.
    if (!result)
        m_window.reset();
    return result;
}

Expected<void> WindowController::loadWindow()
{
    // Without a layout name the controller gets a plain empty window.
    if (nibName().empty()) {
        setWindow(std::make_shared<Window>());
        return {};
    }
    return loadTopLevel<Window>("window", m_window, [this](OutletBinder& binder) { bindOutlets(binder); });
}

void WindowController::showWindow()
{
    if (auto w = window())
        w->makeKeyAndOrderFront();
}

void WindowController::close()
{
    // Uses the member, not window(), so closing does not load a layout.
    if (m_window)
        m_window->close();
}

} // namespace platform::ui
