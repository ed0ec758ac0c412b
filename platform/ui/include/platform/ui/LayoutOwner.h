// What view and window controllers share: a nib name, the layout loaded for it, and loading once.
#pragma once

#include <platform/core/Bundle.h>
#include <platform/core/Error.h>
#include <platform/ui/Layout.h>
#include <platform/ui/OutletBinder.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

class LayoutOwner {
public:
    const std::string& nibName() const { return m_nibName; }
    void setNibName(std::string name) { m_nibName = std::move(name); }
    const Ref<Bundle>& nibBundle() const { return m_bundle; }
    const std::optional<Error>& loadError() const { return m_loadError; }
    // The layout loaded (it holds the layout's top-level objects).
    const Layout* layout() const { return m_layout ? &*m_layout : nullptr; }

protected:
    LayoutOwner(std::string nibName, Ref<Bundle> bundle) : m_nibName(std::move(nibName)), m_bundle(std::move(bundle)) { }
    ~LayoutOwner() = default;

    // Runs `load` unless `loaded()` already holds; a failure (or a load that left `loaded()` false) is
    // kept and given again on every later call, a success is followed by `didLoad`.
    Expected<void> loadOnce(const std::function<bool()>& loaded, const std::function<Expected<void>()>& load,
        const std::function<void()>& didLoad);

    // Loads the layout of the nib name and binds its `outletName` object into `slot`, after
    // `bindOutlets` bound and checked the owner's own outlets.
    template <class T>
    Expected<void> loadTopLevel(std::string_view outletName, std::shared_ptr<T>& slot, const std::function<void(OutletBinder&)>& bindOutlets)
    {
        auto layout = Layout::loadNamed(m_nibName, m_bundle);
        if (!layout)
            return layout.error();
        m_layout = std::move(*layout);
        OutletBinder binder(*m_layout);
        std::shared_ptr<T> top;
        binder.bind(outletName, top);
        bindOutlets(binder);
        auto bound = binder.finish();
        if (!bound)
            return bound;
        slot = std::move(top);
        return {};
    }

private:
    std::string m_nibName;
    Ref<Bundle> m_bundle;
    std::optional<Layout> m_layout;
    std::optional<Error> m_loadError;
    bool m_loading = false;
};

} // namespace platform::ui
