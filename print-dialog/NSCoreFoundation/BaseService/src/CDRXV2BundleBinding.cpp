#include <calderin/CDRXV2BundleBinding.h>

#include <platform/core/SystemRoot.h>

OSStatus CDRXV2BundleBinding::bindPath(const std::string& systemPath)
{
    return drxStatus([&] {
        DRX_REQUIRE(!systemPath.empty(), kDRXParamErr);
        auto hostPath = platform::SystemRoot::tryResolve(systemPath);
        DRX_REQUIRE(hostPath.has_value(), kDRXParamErr);
        auto bundle = platform::Bundle::withPath(*hostPath);
        DRX_REQUIRE(bundle, kDRXMemFullErr);
        mBoundBundle = std::move(bundle);
    });
}

OSStatus CDRXV2BundleBinding::bindIdentifier(const std::string& identifier)
{
    return drxStatus([&] {
        auto bundle = platform::Bundle::withIdentifier(identifier);
        DRX_REQUIRE(bundle, kDRXMemFullErr);
        mBoundBundle = std::move(bundle);
    });
}

bool CDRXV2BundleBinding::isLoaded() const
{
    return mBoundBundle && mBoundBundle->isLoaded();
}

OSStatus CDRXV2BundleBinding::load()
{
    return drxStatus([&] {
        DRX_REQUIRE(mBoundBundle, kDRXMemFullErr);
        DRX_REQUIRE(mBoundBundle->load().hasValue(), kDRXParamErr);
    });
}

OSStatus CDRXV2BundleBinding::getBundleIdentifier(std::string& outIdentifier) const
{
    return drxStatus([&] {
        DRX_REQUIRE(mBoundBundle, kDRXMemFullErr);
        auto identifier = mBoundBundle->identifier();
        DRX_REQUIRE(!identifier.empty(), kDRXMemFullErr);
        outIdentifier = std::move(identifier);
    });
}
