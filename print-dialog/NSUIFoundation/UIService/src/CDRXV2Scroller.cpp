/*
 * Gives the control's view as a scroller, or null if it is another kind.
 */
#include <calderin/CDRXV2Scroller.h>

#include <platform/ui/Scroller.h>

platform::ui::Scroller* CDRXV2Scroller::getScroller() const
{
    return dynamic_cast<platform::ui::Scroller*>(getNibControl());
}
