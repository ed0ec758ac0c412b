// The printer-status alert dialog of the large-format print-setting pane: up to four warning rows of 40
// points above the table of the printer's, the driver's and the applicable values, with Apply and Cancel,
// or OK alone when nothing can be applied. Its layout is laid out for four rows; rows not in use are
// taken off the dialog's height at each opening. It floats above the print dialog's sheet.
#pragma once

#include <calderin/CDRXV2FloatingDialogView.h>

class CDRXV2PrinterStatusAlertDialogView : public CDRXV2FloatingDialogView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
    // Fills the alert rows and sizes the dialog for them; nothing without the alert dialog's controller.
    OSStatus setupAlertItems();

protected:
    std::string_view kitClassName() const override { return "CDRXV2PrinterStatusAlertDialogView"; }
};
