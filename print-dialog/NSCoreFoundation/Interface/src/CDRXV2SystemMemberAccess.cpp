/*
 * Gives access to the parts of one system through a single stored pointer. The getters answer null
 * when there is no system, so callers have to test the result. The resource file search builds on
 * the bundle getters.
 */
#include <calderin/CDRXV2SystemMemberAccess.h>

#include <calderin/CDRXV2CalderinBundle.h>
#include <calderin/CDRXV2CalderinResBundle.h>
#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2MachineBundle.h>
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

// Takes one step more than the other getters and gives null if either the system or its data
// manager is absent.
CDRXV2LocalizeManager* CDRXV2SystemMemberAccess::getLocalizeManager() const
{
    auto* dataManager = getPDEDataManager();
    return dataManager ? dataManager->getLocalizeManager() : nullptr;
}

CDRXV2CalderinBundle* CDRXV2SystemMemberAccess::getCalderinBundle() const
{
    return mPDESystemP ? mPDESystemP->getCalderinBundle() : nullptr;
}

CDRXV2CalderinResBundle* CDRXV2SystemMemberAccess::getCalderinResBundle() const
{
    return mPDESystemP ? mPDESystemP->getCalderinResBundle() : nullptr;
}

CDRXV2MachineBundle* CDRXV2SystemMemberAccess::getMachineBundle() const
{
    return mPDESystemP ? mPDESystemP->getMachineBundle() : nullptr;
}

OSStatus CDRXV2SystemMemberAccess::findUIPluginResourceFilePath(std::string_view fileName, std::string& outPath) const
{
    // The order sets precedence: machine, resource, then main bundle. A file found in both the
    // resource and main bundles comes from the resource bundle. Absent bundles are skipped.
    const CDRXV2CalderinBundle* bundles[] = { getMachineBundle(), getCalderinResBundle(), getCalderinBundle() };
    for (const auto* bundle : bundles)
        if (bundle && bundle->getUIPluginResourceFilePath(fileName, outPath) == kDRXNoErr)
            return kDRXNoErr;
    return kDRXParamErr;
}
