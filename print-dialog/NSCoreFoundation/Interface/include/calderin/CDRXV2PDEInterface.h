// The plug-in's principal class: the print dialog's entry into the plug-in. It does no work itself and
// turns each call of the dialog into a system message.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Bundle.h>
#include <platform/core/Object.h>
#include <platform/print/PrintDialogPlugIn.h>

#include <cstdint>

class CDRXV2CocoaPDESystem;

class CDRXV2PDEInterface : public platform::Object, public platform::print::PDEPlugIn {
public:
    CDRXV2PDEInterface() { initializeClass_CDRXPDEInterface(); }
    ~CDRXV2PDEInterface() override { cleanUpClass_CDRXPDEInterface(); }

    // PDEPlugInOverrideMethod
    bool initWithBundle(platform::Ref<platform::Bundle> bundle) override;
    // None for a type other than the print dialog's pane type, and on any failure.
    platform::Value PDEPanelsForType(
        std::string_view type, platform::Ref<platform::print::PlugInCallback> host) override;

    // The system, or none once message 5002 has ended it.
    CDRXV2CocoaPDESystem* getCocoaPDESystem() const;
    void setCocoaPDESystem(CDRXV2CocoaPDESystem* system);

protected:
    OSStatus initializeClass_CDRXPDEInterface();
    OSStatus cleanUpClass_CDRXPDEInterface();

private:
    CDRXV2CocoaPDESystem* mCocoaPDESystemP = nullptr;
    std::uint64_t mCocoaPDESystemSerial = 0;
    platform::Ref<platform::Bundle> mCocoaPDEPluginBundleP;
    platform::Ref<platform::print::PlugInCallback> mCocoaPDEPlugInCallbackHostP;
};
