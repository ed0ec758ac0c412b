// The colour-management classes enter the wrapper and layout class registries when the framework loads.
#include <calderin/CDRXV2ZELOColorCircle.h>
#include <calderin/CDRXV2ZELOPreview.h>

#include <platform/ui/ClassRegistry.h>

namespace {

template <class T> void addControl(const char* name, const char* base)
{
    CDRXV2Control::registerControlClass(name, base, [] { return platform::Ref<CDRXV2Control>(platform::makeRef<T>()); });
}

[[maybe_unused]] const bool registered = [] {
    addControl<CDRXV2ZELOColorCircle>("CDRXV2ZELOColorCircle", "CDRXV2Control");
    addControl<CDRXV2ZELOColorCircleEditTextField>("CDRXV2ZELOColorCircleEditTextField", "CDRXV2EditTextField");
    addControl<CDRXV2ZELOColorCircleStepper>("CDRXV2ZELOColorCircleStepper", "CDRXV2Stepper");
    addControl<CDRXV2ZELODefaultButton>("CDRXV2ZELODefaultButton", "CDRXV2Button");
    addControl<CDRXV2ZELOPreview>("CDRXV2ZELOPreview", "CDRXV2View");
    auto& layouts = platform::ui::ClassRegistry::shared();
    layouts.add<CDRXV2NibZELOColorCircle>("CDRXV2NibZELOColorCircle", "Control");
    layouts.add<CDRXV2NibZELOPreview>("CDRXV2NibZELOPreview", "View");
    return true;
}();

} // namespace
