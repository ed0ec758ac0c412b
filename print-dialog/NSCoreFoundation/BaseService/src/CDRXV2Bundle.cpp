#include <calderin/CDRXV2Bundle.h>

namespace {
constexpr std::string_view notFoundText = "NOT FOUND";
}

OSStatus CDRXV2Bundle::getClass(std::string_view className, ClassFactory& outClass)
{
    return drxStatus([&] {
        auto bundle = getBundle();
        DRX_REQUIRE(bundle && !className.empty(), kDRXMemFullErr);
        // The factory is asked once here, so that a name the code does not know fails now and not at
        // the caller's first use.
        auto probe = bundle->createPrincipalObject(className);
        DRX_REQUIRE(probe.hasValue() && *probe, kDRXMemFullErr);
        outClass = [bundle, name = std::string(className)]() -> platform::Ref<platform::Object> {
            auto made = bundle->createPrincipalObject(name);
            return made ? *made : nullptr;
        };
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
