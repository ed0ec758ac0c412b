// The print dialog's wrapper of a bundle whose code it loads and whose functions it looks up by name.
#pragma once

#include <calderin/CDRXV2BundleBinding.h>

#include <string>

class CDRXV2CFBundle : public CDRXV2BundleBinding {
public:
    // InitializeCleanupMethod: a system path resolved under the system root; a known identifier.
    OSStatus onInitializeWithPath(const std::string& systemPath) { return bindPath(systemPath); }
    OSStatus onInitializeWithIdentifier(const std::string& identifier) { return bindIdentifier(identifier); }

    // BundleFunctionUtilityMethod: 0 also when the name is not there (the address is then null).
    OSStatus getFunction(const char* name, void*& outFunction);
};
