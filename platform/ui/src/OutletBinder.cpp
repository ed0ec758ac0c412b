// Binding and checking a controller's outlets and actions.
#include <platform/ui/OutletBinder.h>

#include <platform/ui/Control.h>
#include <platform/ui/MenuItem.h>

#include <cxxabi.h>

#include <cstdlib>

namespace platform::ui {

// Collects binding errors instead of stopping at the first, so that one finish call reports them
// together. missing and wrongType add outlet errors, while action connects a handler to the
// layout's uses of its name and records that name. finish must come after the last action call,
// since a use whose name is not recorded by then counts as an error.
std::string OutletBinder::typeName(const std::type_info& type)
{
    int status = 0;
    // Given null buffers, __cxa_demangle allocates its result with malloc, so it is released with
    // free, which accepts null after a failure.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Only the part after the last separator is kept: platform::ui::Button becomes Button.
    if (auto colon = name.rfind("::"); colon != std::string::npos)
        name = name.substr(colon + 2);
    return name;
}

void OutletBinder::missing(std::string_view name, const std::string& type)
{
    m_errors.push_back(Error(std::string(Layout::errorDomain), Layout::MissingOutlet,
        m_layout.name() + ": no outlet \"" + std::string(name) + "\" (" + type + ")"));
}

void OutletBinder::wrongType(std::string_view name, const std::string& actual, const std::string& expected)
{
    auto position = m_layout.outletPosition(name).value_or(Layout::Position {});
    m_errors.push_back(m_layout.errorAt(Layout::WrongOutletType, position,
        "outlet \"" + std::string(name) + "\" is a \"" + actual + "\", not a \"" + expected + "\""));
}

OutletBinder& OutletBinder::action(std::string_view name, std::function<void(UIObject& sender)> handler)
{
    m_boundActions.insert(std::string(name));
    for (auto& use : m_layout.actions()) {
        if (use.name != name)
            continue;
        // The object is held weakly; if it is gone, both casts give null and the use is passed
        // over.
        auto object = use.object.lock();
        if (auto* control = dynamic_cast<Control*>(object.get()))
            control->setAction([handler](Control& sender) { handler(sender); });
        else if (auto* item = dynamic_cast<MenuItem*>(object.get()))
            item->setAction([handler](MenuItem& sender) { handler(sender); });
    }
    return *this;
}

Expected<void> OutletBinder::finish()
{
    for (auto& use : m_layout.actions())
        if (!m_boundActions.count(use.name))
            m_errors.push_back(m_layout.errorAt(Layout::UnboundAction, use.position, "action \"" + use.name + "\" is not bound by the owner"));
    if (m_errors.empty())
        return {};
    std::string message;
    for (auto& e : m_errors)
        message += (message.empty() ? "" : "; ") + e.message();
    // The code is that of the first error, while the message joins them all. It is read before the
    // list is cleared.
    auto code = m_errors.front().code();
    m_errors.clear();
    return Error(std::string(Layout::errorDomain), code, message);
}

} // namespace platform::ui
