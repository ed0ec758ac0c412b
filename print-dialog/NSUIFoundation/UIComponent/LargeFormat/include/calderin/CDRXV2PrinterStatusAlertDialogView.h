// The printer-status alert dialog of the large-format print-setting pane: up to four warning rows of 40
// points above the table of the printer's, the driver's and the applicable values, with Apply and Cancel,
// or OK alone when nothing can be applied. Its layout is laid out for four rows; rows not in use are
// taken off the dialog's height at each opening. It floats above the print dialog's sheet.
#pragma once

#include <calderin/CDRXV2PDEDialogView.h>

class CDRXV2PrinterStatusAlertDialogView : public CDRXV2PDEDialogView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
    // Fills the alert rows and sizes the dialog for them; nothing without the alert dialog's controller.
    OSStatus setupAlertItems();
    // Raises its window to the pop-up-menu level; before each drawing and whenever the view enters a
    // window, which headless is never drawn.
    void viewWillDraw();
    void drawRect(platform::ui::Rect dirtyRect) override;
    void viewDidMoveToWindow() override;
    std::uint32_t priorityID() const override { return 0; }
    bool isParentDialogView(const CDRXV2PDEDialogView*) const override { return false; }

protected:
    std::string_view kitClassName() const override { return "CDRXV2PrinterStatusAlertDialogView"; }
};
