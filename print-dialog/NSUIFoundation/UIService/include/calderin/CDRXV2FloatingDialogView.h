// A dialog view whose window floats above the print dialog's sheet, a dialog of its own (no parent, the
// first priority): the printer-status dialogs.
#pragma once

#include <calderin/CDRXV2PDEDialogView.h>

class CDRXV2FloatingDialogView : public CDRXV2PDEDialogView {
public:
    // Raises its window to the pop-up-menu level; before each drawing and whenever the view enters a window,
    // which headless is never drawn.
    void viewWillDraw();
    void drawRect(platform::ui::Rect dirtyRect) override;
    void viewDidMoveToWindow() override;
    std::uint32_t priorityID() const override { return 0; }
    bool isParentDialogView(const CDRXV2PDEDialogView*) const override { return false; }
};
