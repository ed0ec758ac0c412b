// The printer-status display's dialog view: an alert area of three rows of 52 points above the list of
// the printer's paper feeds and the OK button. It floats above the print dialog's sheet.
#pragma once

#include <calderin/CDRXV2PDEDialogView.h>

class CDRXV2PrinterStatusDisplayDialogView : public CDRXV2PDEDialogView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
    // Fills the alert rows and lays the dialog out for them; -50 without the display's controller.
    OSStatus setupAlertItems();
    // Raises its window to the pop-up-menu level; before each drawing and whenever the view enters a window,
    // which headless is never drawn.
    void viewWillDraw();
    void drawRect(platform::ui::Rect dirtyRect) override;
    void viewDidMoveToWindow() override;
    std::uint32_t priorityID() const override { return 0; }
    bool isParentDialogView(const CDRXV2PDEDialogView*) const override { return false; }

protected:
    std::string_view kitClassName() const override { return "CDRXV2PrinterStatusDisplayDialogView"; }
};
