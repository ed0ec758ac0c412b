// Loading a controller's window from its layout.
#include <platform/ui/WindowController.h>

namespace platform::ui {

WindowController::WindowController(std::string windowNibName, Ref<Bundle> bundle)
    : m_nibName(std::move(windowNibName))
    , m_bundle(std::move(bundle))
{
}

WindowController::~WindowController() = default;

std::shared_ptr<Window> WindowController::window()
{
    (void)loadLayoutIfNeeded();
    return m_window;
}

Expected<void> WindowController::loadLayoutIfNeeded()
{
    if (m_window)
        return {};
    if (m_loadError)
        return *m_loadError;
    if (m_loading)
        return Error(std::string(Layout::errorDomain), Layout::Malformed, "the window of \"" + m_nibName + "\" was asked for while it loads");
    m_loading = true;
    auto loaded = loadWindow();
    m_loading = false;
    if (loaded && !m_window)
        loaded = Error(std::string(Layout::errorDomain), Layout::MissingOutlet, m_nibName + ": loadWindow() set no window");
    if (!loaded) {
        m_window.reset();
        m_loadError = loaded.error();
        return loaded;
    }
    windowDidLoad();
    return {};
}

Expected<void> WindowController::loadWindow()
{
    if (m_nibName.empty()) {
        setWindow(std::make_shared<Window>());
        return {};
    }
    auto layout = Layout::loadNamed(m_nibName, m_bundle);
    if (!layout)
        return layout.error();
    m_layout = std::move(*layout);
    OutletBinder binder(*m_layout);
    std::shared_ptr<Window> window;
    binder.bind("window", window);
    bindOutlets(binder);
    auto bound = binder.finish();
    if (!bound)
        return bound;
    setWindow(std::move(window));
    return {};
}

void WindowController::showWindow()
{
    if (auto w = window())
        w->makeKeyAndOrderFront();
}

void WindowController::close()
{
    if (m_window)
        m_window->close();
}

} // namespace platform::ui
