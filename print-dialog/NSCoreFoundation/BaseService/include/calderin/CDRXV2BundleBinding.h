// What both bundle wrappers of the print dialog share: binding a bundle by system path or identifier,
// its code, its identifier and its information dictionary.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Bundle.h>
#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <filesystem>
#include <string>
#include <string_view>

class CDRXV2BundleBinding : public platform::Object {
public:
    // BundleLoadingMethod
    bool isLoaded() const;
    OSStatus load();

    // BundleInfomationMethod
    // -50 when no bundle is bound or it has no identifier.
    OSStatus getBundleIdentifier(std::string& outIdentifier) const;
    // -50 when no bundle is bound or the dictionary has no value under the key.
    OSStatus getValueForInfoDictionaryKey(std::string_view key, platform::Value& outValue) const;
    OSStatus getBundleVersionString(std::string& outVersion) const;
    // The leading decimal number of the version text ("3.10" gives 3.1).
    OSStatus getBundleVersion(double& outVersion) const;
    // The bundle folder on this machine; always -50 on systems from 10.9 on, without touching the bundle.
    OSStatus getFSRef(std::filesystem::path& outRef) const;

    // MemberAccessorMethod
    bool isExist() const { return static_cast<bool>(mBoundBundle); }
    const platform::Ref<platform::Bundle>& getBundle() const { return mBoundBundle; }

protected:
    // A system path, resolved under the system root; fails when there is no bundle there.
    OSStatus bindPath(const std::string& systemPath);
    // A bundle known by identifier; fails when there is none.
    OSStatus bindIdentifier(const std::string& identifier);
    void unbind() { mBoundBundle = nullptr; }

private:
    platform::Ref<platform::Bundle> mBoundBundle;
};
