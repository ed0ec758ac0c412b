// What both bundle wrappers of the print dialog share: binding a bundle by system path or identifier,
// its code and its identifier.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Bundle.h>
#include <platform/core/Object.h>

#include <string>

class CDRXV2BundleBinding : public platform::Object {
public:
    // BundleLoadingMethod
    bool isLoaded() const;
    OSStatus load();
    // BundleInfomationMethod: -50 when no bundle is bound or it has no identifier.
    OSStatus getBundleIdentifier(std::string& outIdentifier) const;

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
