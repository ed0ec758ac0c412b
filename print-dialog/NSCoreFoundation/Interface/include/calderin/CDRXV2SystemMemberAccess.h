// The member accessors of every object of the pane system: it keeps the system (not owned) and reaches
// the system's members and the settings model's helpers through it; none where a link is missing.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <string>
#include <string_view>

class CDRXV2CalderinBundle;
class CDRXV2CalderinResBundle;
class CDRXV2MachineBundle;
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
    CDRXV2CalderinBundle* getCalderinBundle() const;
    CDRXV2CalderinResBundle* getCalderinResBundle() const;
    CDRXV2MachineBundle* getMachineBundle() const;
    // The file (a base name with extension) in "UIPluginResources" of the machine bundle, the resource
    // plug-in bundle and the plug-in bundle, first found first; -50 when none has it.
    OSStatus findUIPluginResourceFilePath(std::string_view fileName, std::string& outPath) const;

protected:
    CDRXV2CocoaPDESystem* mPDESystemP = nullptr;
};
