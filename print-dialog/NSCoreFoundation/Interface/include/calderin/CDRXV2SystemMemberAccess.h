// The member accessors of every object of the pane system: it keeps the system (not owned) and reaches
// the system's members and the settings model's helpers through it; none where a link is missing.
#pragma once

class CDRXV2CocoaPDEPlugInCallbackHost;
class CDRXV2CocoaPDESystem;
class CDRXV2LocalizeManager;
class CDRXV2PDEDataManager;
class CDRXV2SystemPath;
class CDRXV2UIManager;

class CDRXV2SystemMemberAccess {
public:
    CDRXV2CocoaPDESystem* getPDESystem() const { return mPDESystemP; }
    CDRXV2SystemPath* getSystemPath() const;
    CDRXV2PDEDataManager* getPDEDataManager() const;
    CDRXV2UIManager* getUIManager() const;
    CDRXV2CocoaPDEPlugInCallbackHost* getCocoaPDEPlugInCallbackHost() const;
    CDRXV2LocalizeManager* getLocalizeManager() const;

protected:
    CDRXV2CocoaPDESystem* mPDESystemP = nullptr;
};
