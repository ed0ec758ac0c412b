#include <calderin/CDRXV2Bundle.h>

#include <calderin/UDRXV2Env.h>

#include <platform/core/SystemRoot.h>

#include <cstdlib>

namespace {
constexpr std::string_view notFoundText = "NOT FOUND";
}

OSStatus CDRXV2Bundle::initializeClass_CDRXBundle()
{
    mBundleP = nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2Bundle::cleanUpClass_CDRXBundle()
{
    mBundleP = nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2Bundle::onInitializeWithPath(const std::string& systemPath)
{
    return drxStatus([&] {
        DRX_REQUIRE(!systemPath.empty(), kDRXParamErr);
        auto hostPath = platform::SystemRoot::tryResolve(systemPath);
        DRX_REQUIRE(hostPath.has_value(), kDRXParamErr);
        auto bundle = platform::Bundle::withPath(*hostPath);
        DRX_REQUIRE(bundle, kDRXMemFullErr);
        mBundleP = std::move(bundle);
    });
}

OSStatus CDRXV2Bundle::onInitializeWithIdentifier(const std::string& identifier)
{
    return drxStatus([&] {
        auto bundle = platform::Bundle::withIdentifier(identifier);
        DRX_REQUIRE(bundle, kDRXMemFullErr);
        mBundleP = std::move(bundle);
    });
}

bool CDRXV2Bundle::isLoaded() const
{
    return mBundleP && mBundleP->isLoaded();
}

OSStatus CDRXV2Bundle::load()
{
    return drxStatus([&] {
        DRX_REQUIRE(mBundleP, kDRXMemFullErr);
        DRX_REQUIRE(mBundleP->load().hasValue(), kDRXParamErr);
    });
}

OSStatus CDRXV2Bundle::getValueForInfoDictionaryKey(std::string_view key, platform::Value& outValue) const
{
    return drxStatus([&] {
        DRX_REQUIRE(mBundleP, kDRXMemFullErr);
        auto value = mBundleP->infoValue(key);
        DRX_REQUIRE(!value.isNull(), kDRXMemFullErr);
        outValue = std::move(value);
    });
}

OSStatus CDRXV2Bundle::getBundleVersionString(std::string& outVersion) const
{
    return drxStatus([&] {
        platform::Value value;
        DRX_CHECK(getValueForInfoDictionaryKey("CFBundleVersion", value));
        DRX_REQUIRE(value.isString(), kDRXParamErr);
        outVersion = value.asString();
    });
}

OSStatus CDRXV2Bundle::getBundleVersion(double& outVersion) const
{
    return drxStatus([&] {
        std::string text;
        DRX_CHECK(getBundleVersionString(text));
        outVersion = std::strtod(text.c_str(), nullptr);
    });
}

OSStatus CDRXV2Bundle::getBundleIdentifier(std::string& outIdentifier) const
{
    return drxStatus([&] {
        DRX_REQUIRE(mBundleP, kDRXMemFullErr);
        auto identifier = mBundleP->identifier();
        DRX_REQUIRE(!identifier.empty(), kDRXMemFullErr);
        outIdentifier = std::move(identifier);
    });
}

OSStatus CDRXV2Bundle::getBundlePath(std::string& outPath) const
{
    return drxStatus([&] {
        DRX_REQUIRE(mBundleP, kDRXMemFullErr);
        outPath = mBundleP->path().string();
    });
}

OSStatus CDRXV2Bundle::getLocalizedStringForKey(std::string_view key, std::string_view fileName, std::string& outString) const
{
    return drxStatus([&] {
        DRX_REQUIRE(mBundleP, kDRXMemFullErr);
        outString = mBundleP->localizedString(key, notFoundText, fileName);
        DRX_REQUIRE(outString != notFoundText, kDRXParamErr);
    });
}

OSStatus CDRXV2Bundle::getPathForSubFile(std::string_view fileName, std::string_view subFolder, std::string& outPath) const
{
    return drxStatus([&] {
        DRX_REQUIRE(mBundleP, kDRXMemFullErr);
        std::string_view name = fileName;
        std::string_view type;
        if (auto dot = fileName.rfind('.'); dot != std::string_view::npos) {
            name = fileName.substr(0, dot);
            type = fileName.substr(dot + 1);
        }
        auto path = mBundleP->pathForResource(name, type, subFolder);
        DRX_REQUIRE(path.has_value(), kDRXParamErr);
        outPath = path->string();
    });
}

OSStatus CDRXV2Bundle::getFSRef(std::filesystem::path& outRef) const
{
    return drxStatus([&] {
        DRX_REQUIRE(!UDRXV2Env::isAboveOSVersion(0x1090), kDRXParamErr);
        DRX_REQUIRE(mBundleP, kDRXMemFullErr);
        outRef = mBundleP->path();
    });
}
