// The print dialog's wrapper of a bundle: its information, resources, localized texts and code, behind
// the dialog's status convention. Paths given to it are system paths, resolved under the system root.
#pragma once

#include <calderin/CDRXV2BundleBinding.h>

#include <platform/core/Value.h>

#include <filesystem>
#include <string>
#include <string_view>

class CDRXV2Bundle : public CDRXV2BundleBinding {
public:
    // InitializeCleanupMethod
    // Binds the bundle at the folder; fails when there is none.
    OSStatus onInitializeWithPath(const std::string& systemPath) { return bindPath(systemPath); }
    // Binds a known bundle by identifier; fails when there is none.
    OSStatus onInitializeWithIdentifier(const std::string& identifier) { return bindIdentifier(identifier); }

    // BundleInfomationMethod
    OSStatus getValueForInfoDictionaryKey(std::string_view key, platform::Value& outValue) const;
    OSStatus getBundleVersionString(std::string& outVersion) const;
    // The leading decimal number of the version text ("3.10" gives 3.1).
    OSStatus getBundleVersion(double& outVersion) const;
    OSStatus getBundlePath(std::string& outPath) const;
    // -50 when the table lacks the key, or its text is literally "NOT FOUND" (then handed out as is).
    OSStatus getLocalizedStringForKey(std::string_view key, std::string_view fileName, std::string& outString) const;
    // The resource "name.type" (split at the last dot) in `subFolder` of the resources; -50 when missing.
    OSStatus getPathForSubFile(std::string_view fileName, std::string_view subFolder, std::string& outPath) const;
    // The bundle folder on this machine; always -50 on systems from 10.9 on.
    OSStatus getFSRef(std::filesystem::path& outRef) const;
};
