// The print dialog's wrapper of a bundle whose code it loads and whose functions and data it looks up
// by name.
#pragma once

#include <calderin/CDRXV2BundleBinding.h>

#include <platform/core/URL.h>

#include <string>

class CDRXV2CFBundle : public CDRXV2BundleBinding {
public:
    CDRXV2CFBundle() { initializeClass_CDRXCFBundle(); }
    ~CDRXV2CFBundle() override { cleanUpClass_CDRXCFBundle(); }

    // InitializeCleanupMethod: a system path resolved under the system root; a known identifier.
    OSStatus onInitializeWithPath(const std::string& systemPath) { return bindPath(systemPath); }
    OSStatus onInitializeWithIdentifier(const std::string& identifier) { return bindIdentifier(identifier); }

    // BundleFunctionUtilityMethod: 0 also when the name is not there (the address is then null, and the
    // caller must test it); -50 only without a bundle or a name.
    OSStatus getFunction(const char* name, void*& outFunction);
    OSStatus getData(const char* name, void*& outData);

    // BundleInfomationMethod: a file URL of the bundle's folder.
    OSStatus getBundleURL(platform::URL& outURL) const;

protected:
    void initializeClass_CDRXCFBundle() { unbind(); }
    void cleanUpClass_CDRXCFBundle() { unbind(); }
};
