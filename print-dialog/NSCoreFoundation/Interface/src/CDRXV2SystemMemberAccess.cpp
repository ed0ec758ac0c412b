#include <calderin/CDRXV2SystemMemberAccess.h>

#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2PDEDataManager.h>

CDRXV2SystemPath* CDRXV2SystemMemberAccess::getSystemPath() const
{
    return mPDESystemP ? mPDESystemP->getSystemPath() : nullptr;
}

CDRXV2PDEDataManager* CDRXV2SystemMemberAccess::getPDEDataManager() const
{
    return mPDESystemP ? mPDESystemP->getPDEDataManager() : nullptr;
}

CDRXV2UIManager* CDRXV2SystemMemberAccess::getUIManager() const
{
    return mPDESystemP ? mPDESystemP->getNSUIManager() : nullptr;
}

CDRXV2CocoaPDEPlugInCallbackHost* CDRXV2SystemMemberAccess::getCocoaPDEPlugInCallbackHost() const
{
    return mPDESystemP ? mPDESystemP->getCocoaPDEPlugInCallbackHost() : nullptr;
}

CDRXV2LocalizeManager* CDRXV2SystemMemberAccess::getLocalizeManager() const
{
    auto* dataManager = getPDEDataManager();
    return dataManager ? dataManager->getLocalizeManager() : nullptr;
}
