// The printer-status display's dialog view: an alert area of three rows of 52 points above the list of
// the printer's paper feeds and the OK button. It floats above the print dialog's sheet.
#pragma once

#include <calderin/CDRXV2FloatingDialogView.h>

class CDRXV2PrinterStatusDisplayDialogView : public CDRXV2FloatingDialogView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
    // Fills the alert rows and lays the dialog out for them; -50 without the display's controller.
    OSStatus setupAlertItems();

protected:
    std::string_view kitClassName() const override { return "CDRXV2PrinterStatusDisplayDialogView"; }
};
