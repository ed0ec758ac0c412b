// The base of controllers that own one view loaded from a layout (pages, areas, panes).
//
// view() loads on first use: loadView() reads the layout of nibName(), takes its "view" outlet as the
// view, lets bindOutlets() fetch the named views and checks them, then viewDidLoad() runs. A controller
// without nib name gets an empty view of zero size. A failed load leaves view() null and keeps the error
// in loadError(); loadLayoutIfNeeded() gives it directly, so a table-driven test can load every
// controller's layout in one line each.
#pragma once

#include <platform/core/Bundle.h>
#include <platform/core/Error.h>
#include <platform/core/Value.h>
#include <platform/ui/LayoutOwner.h>
#include <platform/ui/View.h>

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

class ViewController : public LayoutOwner {
public:
    explicit ViewController(std::string nibName = {}, Ref<Bundle> bundle = {});
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // Loads the view when needed; nullptr when loading failed.
    std::shared_ptr<View> view();
    void setView(std::shared_ptr<View> view) { m_view = std::move(view); }
    bool isViewLoaded() const { return m_view != nullptr; }
    Expected<void> loadLayoutIfNeeded();

    const std::string& title() const { return m_title; }
    virtual void setTitle(std::string title) { m_title = std::move(title); }
    const Value& representedObject() const { return m_represented; }
    void setRepresentedObject(Value value) { m_represented = std::move(value); }

protected:
    // Overrides that build their view themselves call setView(); those that extend the load call this
    // first.
    virtual Expected<void> loadView();
    virtual void bindOutlets(OutletBinder&) { }
    virtual void viewDidLoad() { }

private:
    std::shared_ptr<View> m_view;
    std::string m_title;
    Value m_represented;
};

} // namespace platform::ui
