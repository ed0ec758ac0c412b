#include <calderin/CDRXV2CFBundle.h>

#include <platform/core/SystemRoot.h>

OSStatus CDRXV2CFBundle::initializeClass_CDRXCFBundle()
{
    mBundleRef = nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2CFBundle::cleanUpClass_CDRXCFBundle()
{
    mBundleRef = nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2CFBundle::onInitializeWithPath(const std::string& systemPath)
{
    return drxStatus([&] {
        DRX_REQUIRE(!systemPath.empty(), kDRXParamErr);
        auto hostPath = platform::SystemRoot::tryResolve(systemPath);
        DRX_REQUIRE(hostPath.has_value(), kDRXParamErr);
        auto bundle = platform::Bundle::withPath(*hostPath);
        DRX_REQUIRE(bundle, kDRXMemFullErr);
        mBundleRef = std::move(bundle);
    });
}

OSStatus CDRXV2CFBundle::onInitializeWithIdentifier(const std::string& identifier)
{
    return drxStatus([&] {
        auto bundle = platform::Bundle::withIdentifier(identifier);
        DRX_REQUIRE(bundle, kDRXMemFullErr);
        mBundleRef = std::move(bundle);
    });
}

bool CDRXV2CFBundle::isLoaded() const
{
    return mBundleRef && mBundleRef->isLoaded();
}

OSStatus CDRXV2CFBundle::load()
{
    return drxStatus([&] {
        DRX_REQUIRE(mBundleRef, kDRXMemFullErr);
        DRX_REQUIRE(mBundleRef->load().hasValue(), kDRXParamErr);
    });
}

OSStatus CDRXV2CFBundle::getFunction(const char* name, void*& outFunction)
{
    return drxStatus([&] {
        DRX_REQUIRE(mBundleRef && name, kDRXMemFullErr);
        outFunction = mBundleRef->symbol(name);
    });
}

OSStatus CDRXV2CFBundle::getBundleIdentifier(std::string& outIdentifier) const
{
    return drxStatus([&] {
        DRX_REQUIRE(mBundleRef, kDRXMemFullErr);
        auto identifier = mBundleRef->identifier();
        DRX_REQUIRE(!identifier.empty(), kDRXMemFullErr);
        outIdentifier = std::move(identifier);
    });
}
