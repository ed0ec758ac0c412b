/*
 * Gives the linked text field's view the keyboard focus, unless it has it already or a view or the
 * window is missing.
 */
#include <calderin/CDRXV2LinkedTextFieldControl.h>

#include <platform/ui/Window.h>

void CDRXV2LinkedTextFieldControl::focusLinkTextField() const
{
    auto* field = getLinkTextField();
    auto* fieldView = field ? field->getNibControl() : nullptr;
    auto* window = getNibControl() ? getNibControl()->window() : nullptr;
    if (fieldView && window && window->firstResponder() != fieldView)
        window->makeFirstResponder(fieldView);
}
