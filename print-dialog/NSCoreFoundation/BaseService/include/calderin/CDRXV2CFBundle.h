// The print dialog's wrapper of a bundle whose code it loads and whose functions it looks up by name.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Bundle.h>
#include <platform/core/Object.h>

#include <string>

class CDRXV2CFBundle : public platform::Object {
public:
    CDRXV2CFBundle() { initializeClass_CDRXCFBundle(); }
    ~CDRXV2CFBundle() override { cleanUpClass_CDRXCFBundle(); }

    // InitializeCleanupMethod: a system path resolved under the system root; a known identifier.
    OSStatus onInitializeWithPath(const std::string& systemPath);
    OSStatus onInitializeWithIdentifier(const std::string& identifier);

    // BundleLoadingMethod
    bool isLoaded() const;
    OSStatus load();

    // BundleFunctionUtilityMethod: 0 also when the name is not there (the address is then null).
    OSStatus getFunction(const char* name, void*& outFunction);

    // BundleInfomationMethod
    OSStatus getBundleIdentifier(std::string& outIdentifier) const;

    // MemberAccessorMethod
    bool isExist() const { return static_cast<bool>(mBundleRef); }
    const platform::Ref<platform::Bundle>& getBundle() const { return mBundleRef; }

protected:
    OSStatus initializeClass_CDRXCFBundle();
    OSStatus cleanUpClass_CDRXCFBundle();

private:
    platform::Ref<platform::Bundle> mBundleRef;
};
