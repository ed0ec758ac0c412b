// Loading a controller's view from its layout.
#include <platform/ui/ViewController.h>

namespace platform::ui {

ViewController::ViewController(std::string nibName, Ref<Bundle> bundle) : m_nibName(std::move(nibName)), m_bundle(std::move(bundle)) { }

ViewController::~ViewController() = default;

std::shared_ptr<View> ViewController::view()
{
    (void)loadLayoutIfNeeded();
    return m_view;
}

Expected<void> ViewController::loadLayoutIfNeeded()
{
    if (m_view)
        return {};
    if (m_loadError)
        return *m_loadError;
    if (m_loading)
        return Error(std::string(Layout::errorDomain), Layout::Malformed, "the view of \"" + m_nibName + "\" was asked for while it loads");
    m_loading = true;
    auto loaded = loadView();
    m_loading = false;
    if (loaded && !m_view)
        loaded = Error(std::string(Layout::errorDomain), Layout::MissingOutlet, m_nibName + ": loadView() set no view");
    if (!loaded) {
        m_view.reset();
        m_loadError = loaded.error();
        return loaded;
    }
    viewDidLoad();
    return {};
}

Expected<void> ViewController::loadView()
{
    if (m_nibName.empty()) {
        setView(std::make_shared<View>());
        return {};
    }
    auto layout = Layout::loadNamed(m_nibName, m_bundle);
    if (!layout)
        return layout.error();
    m_layout = std::move(*layout);
    OutletBinder binder(*m_layout);
    std::shared_ptr<View> view;
    binder.bind("view", view);
    bindOutlets(binder);
    auto bound = binder.finish();
    if (!bound)
        return bound;
    setView(std::move(view));
    return {};
}

} // namespace platform::ui
