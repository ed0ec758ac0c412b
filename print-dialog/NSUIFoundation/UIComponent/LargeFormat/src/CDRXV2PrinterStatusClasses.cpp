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

// The list runs as the initialiser of a namespace-scope constant, so it needs no caller; the
// constant holds no information, which is why it is marked maybe_unused. Each entry pairs a class
// with the class it extends, and a parent that is itself in the list stands before its child, as
// CDRXV2PrinterStatusTableView does before CDRXV2PrinterStatusOutlineView.
[[maybe_unused]] const bool registered = [] {
    CDRXV2_CONTROL_CLASS(CDRXV2PrinterStatusUpdateButton, CDRXV2DialogOpenButton);
    CDRXV2_CONTROL_CLASS(CDRXV2PrinterStatusMessageTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2PrinterStatusDisconnectedAlertIconImageView, CDRXV2SystemIconImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2PrinterStatusUpdateProgressSpinning, CDRXV2Control);
    CDRXV2_CONTROL_CLASS(CDRXV2SystemVersionMoveTabView, CDRXV2MoveTabView);
    CDRXV2_CONTROL_CLASS(CDRXV2PrinterStatusTableView, CDRXV2TableView);
    CDRXV2_CONTROL_CLASS(CDRXV2PrinterStatusOutlineView, CDRXV2PrinterStatusTableView);
    CDRXV2_CONTROL_CLASS(CDRXV2PrinterStatusAlertDialogApplyButton, CDRXV2DialogCloseButton);
    CDRXV2_CONTROL_CLASS(CDRXV2PrinterStatusAlertDialogCancelButton, CDRXV2DialogCancelButton);
    // OK shares its parent with Cancel, while Apply extends the close button.
    CDRXV2_CONTROL_CLASS(CDRXV2PrinterStatusAlertDialogOKButton, CDRXV2DialogCancelButton);
    // The view goes to the registry directly, with both names spelled out as strings, so a rename
    // of either class has to be repeated here by hand.
    platform::ui::ClassRegistry::shared().add<CDRXV2PrinterStatusAlertDialogView>(
        "CDRXV2PrinterStatusAlertDialogView", "CDRXV2PDEDialogView");
    return true;
}();

} // namespace
