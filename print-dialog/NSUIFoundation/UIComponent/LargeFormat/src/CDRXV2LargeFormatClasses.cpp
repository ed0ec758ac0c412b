// The large-format panes' wrapper and layout classes enter their registries when the framework loads.
#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2ConnectionIllustrationPreview.h>
#include <calderin/CDRXV2LFPPurposeSettingColorStaticTextField.h>
#include <calderin/CDRXV2LFPV2_PrintSettingPDEViewController.h>

#include <platform/ui/ClassRegistry.h>

namespace {

template <class T> void addControl(const char* name, const char* base)
{
    CDRXV2Control::registerControlClass(
        name, base, [] { return platform::Ref<CDRXV2Control>(platform::makeRef<T>()); });
}

[[maybe_unused]] const bool registered = [] {
    addControl<CDRXV2ConnectionIllustrationPreview>("CDRXV2ConnectionIllustrationPreview", "CDRXV2ImageView");
    addControl<CDRXV2LFPPurposeSettingColorStaticTextField>(
        "CDRXV2LFPPurposeSettingColorStaticTextField", "CDRXV2TextField");
    CDRXV2LFPV2_PrintSettingPDEViewController::registerTabViewClassTest(
        "CDRXV2LFPV2ColorControlOptionTabView", &CDRXV2LFPV2ColorControlOptionTabView::isMyClassView);
    auto& layouts = platform::ui::ClassRegistry::shared();
    layouts.add<CDRXV2LFPV2_PrintSettingView>("CDRXV2LFPV2_PrintSettingView", "CDRXV2PDEView");
    return true;
}();

} // namespace
