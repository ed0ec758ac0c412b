#include <calderin/CDRXV2PDEDialogView.h>

#include <calderin/CDRXV2PDEDialogViewController.h>

bool CDRXV2PDEDialogView::isParentDialogView(const CDRXV2PDEDialogView*) const
{
    return false;
}

CDRXV2PDEDialogViewController* CDRXV2PDEDialogView::getPDEDialogViewController() const
{
    return dynamic_cast<CDRXV2PDEDialogViewController*>(getPDEViewController());
}

OSStatus CDRXV2PDEDialogView::onInitialize(CDRXV2PDEPanelObject* panelObject)
{
    return setUpWithPanelObject(panelObject);
}
