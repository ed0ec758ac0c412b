// The pane system: one per use of the print dialog.
//
// It answers the three system messages, owns what every pane shares (the dialog's callback wrapper, the
// UI manager, the settings model, the path table and the three resource bundles), builds the pane
// objects and syncs the settings model with the dialog's print session. Its members are made once, at
// the first panes request, and released with it, the callback wrapper first and the machine bundle last.
// Every member receives the system with onInitialize() and keeps it without owning it. Main thread only.
#pragma once

#include <platform/core/Bundle.h>

#include <calderin/CDRXV2PDESystem.h>
#include <calderin/SystemMessages.h>

#include <platform/core/Value.h>

class CDRXV2CalderinBundle;
class CDRXV2CalderinResBundle;
class CDRXV2CocoaPDEPlugInCallbackHost;
class CDRXV2MachineBundle;
class CDRXV2PDEDataManager;
class CDRXV2SystemPath;
class CDRXV2UIManager;

class CDRXV2CocoaPDESystem : public CDRXV2PDESystem {
public:
    CDRXV2CocoaPDESystem();
    ~CDRXV2CocoaPDESystem() override;

    OSStatus onSystemMessage(std::uint32_t code, void* data, void* param) override;
    OSStatus onCocoaPDEInitialize(SNSCocoaPDEInitializeData* data);
    OSStatus onCocoaPDEPDEPanelsForType(SNSCocoaPDEPanelsForTypeData* data);
    OSStatus onCocoaPDETerminate(SNSCocoaPDETerminateData* data);

    OSStatus setupSystemType() override;
    OSStatus setupPrintingSystemType() override;
    // Creates the members that are still missing.
    OSStatus initializeSystem() override;
    // One pane object per entry of the model's pane list, in list order; an array into `outPanels`.
    OSStatus createNSPDEPanelObjects(platform::Value& outPanels);
    // 0 writes the settings into the print session, 1 loads them from it.
    OSStatus doPDEDataSync(std::uint32_t direction);
    // Re-attaches the dialog's current session objects, then syncs (0 save, 1 restore).
    OSStatus pDEPanelObjectSaveOrRestoreValues(std::uint32_t direction);

    CDRXV2CocoaPDEPlugInCallbackHost* getCocoaPDEPlugInCallbackHost() const
    {
        return mNSCocoaPDEPlugInCallbackHostP.get();
    }
    CDRXV2UIManager* getNSUIManager() const { return mNSUIManagerP.get(); }
    CDRXV2PDEDataManager* getPDEDataManager() const { return mNSPDEDataManagerP.get(); }
    CDRXV2SystemPath* getSystemPath() const { return mNSSystemPathP.get(); }
    CDRXV2CalderinBundle* getCalderinBundle() const { return mNSCalderinBundleP.get(); }
    CDRXV2CalderinResBundle* getCalderinResBundle() const { return mNSCalderinResBundleP.get(); }
    CDRXV2MachineBundle* getMachineBundle() const { return mNSMachineBundleP.get(); }
    // The bundle the print dialog loaded the plug-in from (none when it handed over none); there before
    // the members, whose own bundle wrapper comes only after the settings model.
    platform::Bundle* getCocoaPDEPluginBundle() const { return mCocoaPDEPluginBundleP.get(); }

    // Sent by the UI manager when its last pane object has gone: ends the system with message 5002.
    static OSStatus onDeallocAllNSPDEPanelObject(CDRXV2CocoaPDESystem* system);

protected:
    OSStatus initializeClass_CDRXCocoaPDESystem();
    OSStatus cleanUpClass_CDRXCocoaPDESystem();

private:
    platform::Ref<CDRXV2CocoaPDEPlugInCallbackHost> mNSCocoaPDEPlugInCallbackHostP;
    platform::Ref<CDRXV2UIManager> mNSUIManagerP;
    platform::Ref<CDRXV2PDEDataManager> mNSPDEDataManagerP;
    platform::Ref<CDRXV2SystemPath> mNSSystemPathP;
    platform::Ref<CDRXV2CalderinBundle> mNSCalderinBundleP;
    platform::Ref<CDRXV2CalderinResBundle> mNSCalderinResBundleP;
    platform::Ref<CDRXV2MachineBundle> mNSMachineBundleP;
    platform::Ref<platform::Bundle> mCocoaPDEPluginBundleP;
};
