#include <calderin/UDRXV2Env.h>

#include <platform/core/Bundle.h>
#include <platform/core/CompatibilityVersion.h>
#include <platform/core/UserDefaults.h>

#include <cctype>
#include <cstdlib>

namespace {

// Reads a decimal number at `pos`; false when no digit stands there.
bool readNumber(std::string_view text, std::size_t& pos, std::uint32_t& number)
{
    std::size_t start = pos;
    std::uint64_t value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        if (value < 0x100000000ull)
            value = value * 10 + static_cast<unsigned>(text[pos] - '0');
        ++pos;
    }
    number = static_cast<std::uint32_t>(value);
    return pos > start;
}

struct RemoveList {
    std::string_view application;
    std::vector<std::string_view> keys;
};

const std::vector<RemoveList>& removeListOf(bool sixOrLater)
{
    static const std::vector<RemoveList> leopard = {
        { "Photoshop", { "PageSize", "number-up", "orientation-requested", "PageRegion" } },
    };
    static const std::vector<RemoveList> later = {
        { "Photoshop", { "PageSize", "number-up", "orientation-requested", "copies", "collated" } },
    };
    return sixOrLater ? later : leopard;
}

struct MinimumVersion {
    std::string_view application;
    std::uint32_t packedVersion;
};
constexpr MinimumVersion removeMinimumVersions[] = { { "Photoshop", 0x1200 } };

std::optional<std::string> mainBundleText(std::string_view key)
{
    auto bundle = platform::Bundle::main();
    if (!bundle)
        return std::nullopt;
    auto value = bundle->infoValue(key);
    if (!value.isString())
        return std::nullopt;
    return value.asString();
}

std::optional<std::string> appInfoText(std::string_view key)
{
    auto value = UDRXV2Env::getCurrentAppInfoDictionary().get(key);
    if (!value.isString())
        return std::nullopt;
    return value.asString();
}

} // namespace

std::uint32_t UDRXV2Env::gestaltValueWithVersionString(std::string_view text)
{
    std::size_t pos = 0;
    std::uint32_t result = 0;
    std::uint32_t number = 0;
    if (readNumber(text, pos, number))
        result = number * 256 + (number / 10) * 4096 - 2560;
    for (std::uint32_t weight : { 16u, 1u }) {
        if (pos >= text.size() || text[pos] != '.')
            break;
        ++pos;
        if (!readNumber(text, pos, number))
            break;
        result += number * weight;
    }
    return result;
}

std::uint32_t UDRXV2Env::getOSVersion()
{
    return gestaltValueWithVersionString(platform::compatibilityOSVersion());
}

bool UDRXV2Env::isAboveOSVersion(std::uint32_t packedVersion)
{
    return getOSVersion() >= packedVersion;
}

platform::Value UDRXV2Env::getCurrentAppInfoDictionary()
{
    auto bundle = platform::Bundle::main();
    if (!bundle)
        return {};
    auto description = platform::Value::dictionary();
    if (auto identifier = bundle->identifier(); !identifier.empty())
        description.set("NSApplicationBundleIdentifier", identifier);
    description.set("NSApplicationPath", bundle->path().string());
    if (auto name = mainBundleText("CFBundleName"))
        description.set("NSApplicationName", *name);
    return description;
}

std::optional<std::string> UDRXV2Env::getCurrentApplicationName()
{
    return mainBundleText("CFBundleName");
}

std::optional<std::string> UDRXV2Env::getCurrentApplicationBundleIdentifier()
{
    return appInfoText("NSApplicationBundleIdentifier");
}

std::optional<std::string> UDRXV2Env::getCurrentApplicationPath()
{
    return appInfoText("NSApplicationPath");
}

bool UDRXV2Env::isCurrentApplicationName(std::string_view text)
{
    auto name = getCurrentApplicationName();
    return name && name->find(text) != std::string::npos;
}

bool UDRXV2Env::isCurrentAppBundleIdentifier(std::string_view identifier)
{
    auto current = getCurrentApplicationBundleIdentifier();
    return current && *current == identifier;
}

bool UDRXV2Env::hasCurrentAppBundleIdentifierPrefix(std::string_view text)
{
    auto current = getCurrentApplicationBundleIdentifier();
    return current && current->find(text) != std::string::npos;
}

platform::Value UDRXV2Env::getCurrentAppMainBundleInfoDictionary()
{
    auto bundle = platform::Bundle::main();
    return bundle ? bundle->infoDictionary() : platform::Value {};
}

std::optional<std::string> UDRXV2Env::getCurrentAppMainBundleName()
{
    return mainBundleText("CFBundleName");
}

std::optional<std::string> UDRXV2Env::getCurrentAppMainBundleShortVersion()
{
    return mainBundleText("CFBundleShortVersionString");
}

bool UDRXV2Env::isSandboxSupportOS()
{
    return isAboveOSVersion(0x1070);
}

bool UDRXV2Env::isSandboxApplication()
{
    return isSandboxSupportOS() && std::getenv("APP_SANDBOX_CONTAINER_ID") != nullptr;
}

std::optional<std::string> UDRXV2Env::getAppleMeasurementUnits()
{
    auto value = platform::UserDefaults::standard().object("AppleMeasurementUnits");
    if (!value.isString())
        return std::nullopt;
    return value.asString();
}

bool UDRXV2Env::isInchesAppleMeasurementUnits()
{
    return getAppleMeasurementUnits() == "Inches";
}

bool UDRXV2Env::isCentimetersAppleMeasurementUnits()
{
    return getAppleMeasurementUnits() == "Centimeters";
}

platform::Value UDRXV2Env::getRemovePMObjectsDictionaryOfOSVersion()
{
    if (!isAboveOSVersion(0x1050))
        return {};
    auto table = platform::Value::dictionary();
    for (const auto& entry : removeListOf(isAboveOSVersion(0x1060))) {
        auto keys = platform::Value::array();
        for (auto key : entry.keys)
            keys.append(std::string(key));
        table.set(std::string(entry.application), keys);
    }
    return table;
}

std::optional<std::vector<std::string>> UDRXV2Env::getRemovePMObjectsKeyList()
{
    auto name = getCurrentAppMainBundleName();
    auto table = getRemovePMObjectsDictionaryOfOSVersion();
    if (!name || !table.isDictionary())
        return std::nullopt;
    auto keys = table.get(*name);
    if (!keys.isArray())
        return std::nullopt;
    std::vector<std::string> list;
    for (const auto& key : keys.asArray())
        list.push_back(key.toString());
    return list;
}

bool UDRXV2Env::isNeedRemovePMObjectsOfLaunchingApplication()
{
    return getRemovePMObjectsKeyList().has_value();
}

bool UDRXV2Env::isNeedRemovePMObjectsOfLaunchingApplicationVersion()
{
    auto name = getCurrentAppMainBundleName();
    auto version = getCurrentAppMainBundleShortVersion();
    if (!name || !version)
        return false;
    for (const auto& minimum : removeMinimumVersions)
        if (minimum.application == *name)
            return gestaltValueWithVersionString(*version) >= minimum.packedVersion;
    return false;
}
