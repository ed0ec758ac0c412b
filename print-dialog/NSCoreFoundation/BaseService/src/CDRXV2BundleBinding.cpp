#include <calderin/CDRXV2BundleBinding.h>

#include <calderin/UDRXV2Env.h>

#include <platform/core/SystemRoot.h>

#include <cstdlib>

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

OSStatus CDRXV2BundleBinding::getValueForInfoDictionaryKey(std::string_view key, platform::Value& outValue) const
{
    return drxStatus([&] {
        DRX_REQUIRE(mBoundBundle, kDRXMemFullErr);
        auto value = mBoundBundle->infoValue(key);
        DRX_REQUIRE(!value.isNull(), kDRXMemFullErr);
        outValue = std::move(value);
    });
}

OSStatus CDRXV2BundleBinding::getBundleVersionString(std::string& outVersion) const
{
    return drxStatus([&] {
        platform::Value value;
        DRX_CHECK(getValueForInfoDictionaryKey("CFBundleVersion", value));
        DRX_REQUIRE(value.isString(), kDRXParamErr);
        outVersion = value.asString();
    });
}

OSStatus CDRXV2BundleBinding::getBundleVersion(double& outVersion) const
{
    return drxStatus([&] {
        std::string text;
        DRX_CHECK(getBundleVersionString(text));
        outVersion = std::strtod(text.c_str(), nullptr);
    });
}

OSStatus CDRXV2BundleBinding::getFSRef(std::filesystem::path& outRef) const
{
    return drxStatus([&] {
        DRX_REQUIRE(!UDRXV2Env::isAboveOSVersion(0x1090), kDRXParamErr);
        DRX_REQUIRE(mBoundBundle, kDRXMemFullErr);
        outRef = mBoundBundle->path();
    });
}
