// The large-format panes' wrapper classes enter the wrapper class registry when the framework loads.
#include <calderin/CDRXV2ConnectionIllustrationPreview.h>

namespace {

template <class T> void addControl(const char* name, const char* base)
{
    CDRXV2Control::registerControlClass(
        name, base, [] { return platform::Ref<CDRXV2Control>(platform::makeRef<T>()); });
}

[[maybe_unused]] const bool registered = [] {
    addControl<CDRXV2ConnectionIllustrationPreview>("CDRXV2ConnectionIllustrationPreview", "CDRXV2ImageView");
    return true;
}();

} // namespace
