// The large-format panes' wrapper classes enter the wrapper class registry when the framework loads.
#include <calderin/CDRXV2ConnectionIllustrationPreview.h>
#include <calderin/CDRXV2LFPV2ColorControlOptionTabView.h>

#include <calderin/CDRXV2ColorManagementTabViews.h>

namespace {

template <class T> void addControl(const char* name, const char* base)
{
    CDRXV2Control::registerControlClass(
        name, base, [] { return platform::Ref<CDRXV2Control>(platform::makeRef<T>()); });
}

[[maybe_unused]] const bool registered = [] {
    addControl<CDRXV2ConnectionIllustrationPreview>("CDRXV2ConnectionIllustrationPreview", "CDRXV2ImageView");
    addControl<CDRXV2LFPV2ColorControlOptionTabView>("CDRXV2LFPV2ColorControlOptionTabView", "CDRXV2TabView");
    return true;
}();

} // namespace

bool CDRXV2LFPV2ColorControlOptionTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "NLIn.0", "NLIn.0.5", "NLIn.1", "NLIn.1.6", "NLIn.3" });
}
