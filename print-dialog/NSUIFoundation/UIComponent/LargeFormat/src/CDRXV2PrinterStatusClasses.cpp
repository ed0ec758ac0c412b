// The large-format printer-status controls and the alert dialog's view enter the class registries when
// the framework loads.
#include <calderin/CDRXV2PrinterStatusAlertDialogButtons.h>
#include <calderin/CDRXV2PrinterStatusAlertDialogView.h>
#include <calderin/CDRXV2PrinterStatusDisconnectedAlertIconImageView.h>
#include <calderin/CDRXV2PrinterStatusMessageTextField.h>
#include <calderin/CDRXV2PrinterStatusOutlineView.h>
#include <calderin/CDRXV2PrinterStatusUpdateButton.h>
#include <calderin/CDRXV2PrinterStatusUpdateProgressSpinning.h>
#include <calderin/CDRXV2SystemVersionMoveTabView.h>

#include <platform/ui/ClassRegistry.h>

namespace {

template <class T> void addControl(const char* name, const char* base)
{
    CDRXV2Control::registerControlClass(
        name, base, [] { return platform::Ref<CDRXV2Control>(platform::makeRef<T>()); });
}

[[maybe_unused]] const bool registered = [] {
    addControl<CDRXV2PrinterStatusUpdateButton>("CDRXV2PrinterStatusUpdateButton", "CDRXV2DialogOpenButton");
    addControl<CDRXV2PrinterStatusMessageTextField>("CDRXV2PrinterStatusMessageTextField", "CDRXV2TextField");
    addControl<CDRXV2PrinterStatusDisconnectedAlertIconImageView>(
        "CDRXV2PrinterStatusDisconnectedAlertIconImageView", "CDRXV2SystemIconImageView");
    addControl<CDRXV2PrinterStatusUpdateProgressSpinning>("CDRXV2PrinterStatusUpdateProgressSpinning", "CDRXV2Control");
    addControl<CDRXV2SystemVersionMoveTabView>("CDRXV2SystemVersionMoveTabView", "CDRXV2MoveTabView");
    addControl<CDRXV2PrinterStatusTableView>("CDRXV2PrinterStatusTableView", "CDRXV2TableView");
    addControl<CDRXV2PrinterStatusOutlineView>("CDRXV2PrinterStatusOutlineView", "CDRXV2PrinterStatusTableView");
    addControl<CDRXV2PrinterStatusAlertDialogApplyButton>(
        "CDRXV2PrinterStatusAlertDialogApplyButton", "CDRXV2DialogCloseButton");
    addControl<CDRXV2PrinterStatusAlertDialogCancelButton>(
        "CDRXV2PrinterStatusAlertDialogCancelButton", "CDRXV2DialogCancelButton");
    addControl<CDRXV2PrinterStatusAlertDialogOKButton>("CDRXV2PrinterStatusAlertDialogOKButton", "CDRXV2DialogCancelButton");
    platform::ui::ClassRegistry::shared().add<CDRXV2PrinterStatusAlertDialogView>(
        "CDRXV2PrinterStatusAlertDialogView", "CDRXV2PDEDialogView");
    return true;
}();

} // namespace
