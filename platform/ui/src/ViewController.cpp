// Loading a controller's view from its layout.
#include <platform/ui/ViewController.h>

namespace platform::ui {

// Loads a controller's view when it is first asked for, by handing loadOnce a test for an existing
// view, the loader and viewDidLoad. Without a nib name the view is a plain empty one.
ViewController::ViewController(std::string nibName, Ref<Bundle> bundle) : LayoutOwner(std::move(nibName), std::move(bundle)) { }

ViewController::~ViewController() = default;

std::shared_ptr<View> ViewController::view()
{
    (void)loadLayoutIfNeeded();
    return m_view;
}

Expected<void> ViewController::loadLayoutIfNeeded()
{
    auto result = loadOnce([this] { return m_view != nullptr; }, [this] { return loadView(); }, [this] { viewDidLoad(); });
    // Drops a view that was set before the load failed, so view() returns null then.
    if (!result)
        m_view.reset();
    return result;
}

Expected<void> ViewController::loadView()
{
    if (nibName().empty()) {
        setView(std::make_shared<View>());
        return {};
    }
    return loadTopLevel<View>("view", m_view, [this](OutletBinder& binder) { bindOutlets(binder); });
}

} // namespace platform::ui
