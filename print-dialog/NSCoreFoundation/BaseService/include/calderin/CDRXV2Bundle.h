// The print dialog's wrapper of a bundle: its information, resources, localized texts and classes,
// behind the dialog's status convention. Paths given to it are system paths, resolved under the system root.
#pragma once

#include <calderin/CDRXV2BundleBinding.h>

#include <functional>
#include <string>
#include <string_view>

class CDRXV2Bundle : public CDRXV2BundleBinding {
public:
    // Makes a new object of one class of the bundle's code.
    using ClassFactory = std::function<platform::Ref<platform::Object>()>;

    CDRXV2Bundle() { initializeClass_CDRXBundle(); }
    ~CDRXV2Bundle() override { cleanUpClass_CDRXBundle(); }

    // InitializeCleanupMethod
    // Binds the bundle at the folder; fails when there is none.
    OSStatus onInitializeWithPath(const std::string& systemPath) { return bindPath(systemPath); }
    // Binds a known bundle by identifier; fails when there is none.
    OSStatus onInitializeWithIdentifier(const std::string& identifier) { return bindIdentifier(identifier); }

    // BundleFunctionUtilityMethod: the class of that name in the bundle's code (loading it first); -50
    // when the code cannot be loaded or its factory does not know the name.
    OSStatus getClass(std::string_view className, ClassFactory& outClass);

    // BundleInfomationMethod
    OSStatus getBundlePath(std::string& outPath) const;
    // -50 when the table lacks the key, or its text is literally "NOT FOUND" (then handed out as is).
    OSStatus getLocalizedStringForKey(std::string_view key, std::string_view fileName, std::string& outString) const;
    // The resource "name.type" (split at the last dot) in `subFolder` of the resources; -50 when missing.
    OSStatus getPathForSubFile(std::string_view fileName, std::string_view subFolder, std::string& outPath) const;

protected:
    void initializeClass_CDRXBundle() { unbind(); }
    void cleanUpClass_CDRXBundle() { unbind(); }
};
