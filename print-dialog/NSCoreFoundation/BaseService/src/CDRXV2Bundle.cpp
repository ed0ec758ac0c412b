#include <calderin/CDRXV2Bundle.h>

#include <calderin/UDRXV2Env.h>

#include <cstdlib>

namespace {
constexpr std::string_view notFoundText = "NOT FOUND";
}

OSStatus CDRXV2Bundle::getValueForInfoDictionaryKey(std::string_view key, platform::Value& outValue) const
{
    return drxStatus([&] {
        DRX_REQUIRE(getBundle(), kDRXMemFullErr);
        auto value = getBundle()->infoValue(key);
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

OSStatus CDRXV2Bundle::getBundlePath(std::string& outPath) const
{
    return drxStatus([&] {
        DRX_REQUIRE(getBundle(), kDRXMemFullErr);
        outPath = getBundle()->path().string();
    });
}

OSStatus CDRXV2Bundle::getLocalizedStringForKey(
    std::string_view key, std::string_view fileName, std::string& outString) const
{
    return drxStatus([&] {
        DRX_REQUIRE(getBundle(), kDRXMemFullErr);
        outString = getBundle()->localizedString(key, notFoundText, fileName);
        DRX_REQUIRE(outString != notFoundText, kDRXParamErr);
    });
}

OSStatus CDRXV2Bundle::getPathForSubFile(
    std::string_view fileName, std::string_view subFolder, std::string& outPath) const
{
    return drxStatus([&] {
        DRX_REQUIRE(getBundle(), kDRXMemFullErr);
        std::string_view name = fileName;
        std::string_view type;
        if (auto dot = fileName.rfind('.'); dot != std::string_view::npos) {
            name = fileName.substr(0, dot);
            type = fileName.substr(dot + 1);
        }
        auto path = getBundle()->pathForResource(name, type, subFolder);
        DRX_REQUIRE(path.has_value(), kDRXParamErr);
        outPath = path->string();
    });
}

OSStatus CDRXV2Bundle::getFSRef(std::filesystem::path& outRef) const
{
    return drxStatus([&] {
        DRX_REQUIRE(!UDRXV2Env::isAboveOSVersion(0x1090), kDRXParamErr);
        DRX_REQUIRE(getBundle(), kDRXMemFullErr);
        outRef = getBundle()->path();
    });
}
