// Wraps the print dialog's callback object; the rest of the plug-in reaches the dialog only through it.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>
#include <platform/print/PrintDialogPlugIn.h>

#include <string>

class CDRXV2CocoaPDEPlugInCallbackHost : public platform::Object {
public:
    explicit CDRXV2CocoaPDEPlugInCallbackHost(platform::Ref<platform::print::PlugInCallback> host)
    {
        initWithCocoaPDEPlugInCallbackHost(std::move(host));
    }
    ~CDRXV2CocoaPDEPlugInCallbackHost() override { cleanUpClass_CDRXCocoaPDEPlugInCallbackHost(); }

    // PrintObjectMethod: what the dialog answers, none included.
    platform::Ref<platform::print::PrintSession> getPrintSession() const;
    platform::Value getPageFormat() const;
    platform::Value getPrintSettings() const;
    platform::Value getPrinter() const;
    // The dialog's PPD, else the PPD data the print session keeps under "kPMPPDReference", else none.
    platform::Value getPPDFile() const;

    // NotifyMethod
    bool willChangePPDOptionKeyValue(const std::string& key, const std::string& choice) const;
    OSStatus panelViewDidResize() const;

    const platform::Ref<platform::print::PlugInCallback>& getCallbackHost() const
    {
        return mCocoaPDEPlugInCallbackHostP;
    }

protected:
    void initWithCocoaPDEPlugInCallbackHost(platform::Ref<platform::print::PlugInCallback> host);
    OSStatus initializeClass_CDRXCocoaPDEPlugInCallbackHost();
    OSStatus cleanUpClass_CDRXCocoaPDEPlugInCallbackHost();

private:
    platform::Ref<platform::print::PlugInCallback> mCocoaPDEPlugInCallbackHostP;
};
