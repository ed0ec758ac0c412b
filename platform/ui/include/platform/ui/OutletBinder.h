// Binds a controller's named views to the objects of its layout, once, right after loading.
//
//   OutletBinder binder(layout);
//   binder.bind("nextButton", m_nextButton).bind("webView", m_webView)
//         .action("nextButtonDidClick", [this](UIObject&) { next(); });
//   return binder.finish();
//
// Each missing outlet, each outlet of another type than the slot's, and each action the layout names
// that no action() call bound is an error; finish() reports them all in one Error (the first one's code,
// every message joined). Actions should capture the controller by plain pointer or weakly: the views
// are owned by the layout, which the controller holds.
#pragma once

#include <platform/core/Error.h>
#include <platform/ui/Layout.h>
#include <platform/ui/UIObject.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace platform::ui {

class OutletBinder {
public:
    explicit OutletBinder(const Layout& layout) : m_layout(layout) { }

    template <class T>
    OutletBinder& bind(std::string_view name, std::shared_ptr<T>& slot)
    {
        return bindAs<T>(name, slot, true);
    }
    // For an outlet that only some layouts of a controller have.
    template <class T>
    OutletBinder& bindOptional(std::string_view name, std::shared_ptr<T>& slot)
    {
        return bindAs<T>(name, slot, false);
    }

    OutletBinder& action(std::string_view name, std::function<void(UIObject& sender)> handler);

    Expected<void> finish();

    // "Button" for platform::ui::Button, "ZULControlButton" for a class of the global namespace.
    static std::string typeName(const std::type_info& type);

private:
    template <class T>
    OutletBinder& bindAs(std::string_view name, std::shared_ptr<T>& slot, bool required)
    {
        auto object = m_layout.outlet(name);
        if (!object) {
            if (required)
                missing(name, typeName(typeid(T)));
            return *this;
        }
        auto typed = std::dynamic_pointer_cast<T>(object);
        if (!typed) {
            wrongType(name, object->className(), typeName(typeid(T)));
            return *this;
        }
        slot = std::move(typed);
        return *this;
    }
    void missing(std::string_view name, const std::string& type);
    void wrongType(std::string_view name, const std::string& actual, const std::string& expected);

    const Layout& m_layout;
    std::vector<Error> m_errors;
    std::set<std::string, std::less<>> m_boundActions;
};

} // namespace platform::ui
