#include <calderin/CDRXV2FloatingDialogView.h>

#include <platform/ui/Window.h>

void CDRXV2FloatingDialogView::viewWillDraw()
{
    if (auto* shown = window())
        shown->setLevel(platform::ui::WindowLevel::PopUpMenu);
}

void CDRXV2FloatingDialogView::drawRect(platform::ui::Rect dirtyRect)
{
    viewWillDraw();
    CDRXV2PDEDialogView::drawRect(dirtyRect);
}

void CDRXV2FloatingDialogView::viewDidMoveToWindow()
{
    CDRXV2PDEDialogView::viewDidMoveToWindow();
    viewWillDraw();
}
