// Loading a controller's layout once.
#include <platform/ui/LayoutOwner.h>

namespace platform::ui {

// Tries load once: while loaded() stays false, a failure is kept and returned to later callers
// without another attempt, and didLoad follows only a load that left loaded() true.
Expected<void> LayoutOwner::loadOnce(const std::function<bool()>& loaded, const std::function<Expected<void>()>& load,
    const std::function<void()>& didLoad)
{
    if (loaded())
        return {};
    if (m_loadError)
        return *m_loadError;
    // A request made from inside load would otherwise start a second load.
    if (m_loading)
        return Error(std::string(Layout::errorDomain), Layout::Malformed, "\"" + m_nibName + "\" was asked for while it loads");
    m_loading = true;
    auto result = load();
    m_loading = false;
    if (result && !loaded())
        result = Error(std::string(Layout::errorDomain), Layout::MissingOutlet, m_nibName + ": the load made nothing");
    if (!result) {
        m_loadError = result.error();
        return result;
    }
    didLoad();
    return {};
}

} // namespace platform::ui
