/*
 * Passes the panel object on to setUpWithPanelObject during initialization.
 */
#include <calderin/CDRXV2PDEView.h>

OSStatus CDRXV2PDEView::onInitialize(CDRXV2PDEPanelObject* panelObject)
{
    return setUpWithPanelObject(panelObject);
}
