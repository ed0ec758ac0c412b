#include <calderin/UDRXV2DataTranslation.h>

#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2String.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr std::string_view optionKeyPrefix = "NVIJ_";

struct SpecialPair {
    DataID dataID;
    std::string_view key;
};
constexpr SpecialPair stSpecialTranslationDataIDTable[] = {
    { drxDataID("QualReID"), "NVIJ_IconQual" },
};

// The code points of UTF-8 text as UTF-16 code units; characters beyond the basic plane give two.
std::u16string utf16Units(std::string_view text)
{
    std::u16string units;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = lead;
        std::size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
            cp = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        }
        if (i + length > text.size()) {
            length = 1;
            cp = lead;
        } else {
            for (std::size_t k = 1; k < length; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return units;
}

} // namespace

DataID UDRXV2DataTranslation::getDataIDFromString(std::string_view text)
{
    auto units = utf16Units(text);
    if (units.empty() || units.size() > 8)
        return 0;
    DataID value = 0;
    for (char16_t unit : units)
        value = (value << 8) + unit;
    return value;
}

std::string UDRXV2DataTranslation::getStringFromDataID(DataID dataID)
{
    std::string text;
    bool leading = true;
    for (int shift = 56; shift >= 0; shift -= 8) {
        auto byte = static_cast<char>((dataID >> shift) & 0xFF);
        if (leading && byte == 0)
            continue;
        leading = false;
        if (byte == 0)
            break;
        text.push_back(byte);
    }
    return text;
}

std::optional<std::string> UDRXV2DataTranslation::getSpecialTranslationPPDOptionKeyFromDataID(DataID dataID)
{
    for (const auto& pair : stSpecialTranslationDataIDTable)
        if (pair.dataID == dataID)
            return std::string(pair.key);
    return std::nullopt;
}

DataID UDRXV2DataTranslation::getSpecialTranslationDataIDFromPPDOptionkey(std::string_view key)
{
    for (const auto& pair : stSpecialTranslationDataIDTable)
        if (pair.key == key)
            return pair.dataID;
    return 0;
}

std::string UDRXV2DataTranslation::getPPDOptionKeyFromDataID(DataID dataID)
{
    if (dataID == 0)
        return {};
    if (auto special = getSpecialTranslationPPDOptionKeyFromDataID(dataID))
        return *special;
    return std::string(optionKeyPrefix) + getStringFromDataID(dataID);
}

DataID UDRXV2DataTranslation::getDataIDFromPPDOptionkey(std::string_view key)
{
    if (auto special = getSpecialTranslationDataIDFromPPDOptionkey(key))
        return special;
    auto found = key.find(optionKeyPrefix);
    if (found == std::string_view::npos)
        return 0;
    std::string rest(key.substr(0, found));
    rest += key.substr(found + optionKeyPrefix.size());
    return getDataIDFromString(rest);
}

std::int64_t UDRXV2DataTranslation::getDataValueFromString(std::string_view text)
{
    // strtoll needs a terminated text; a text is never longer than the caller's own string.
    const std::string terminated(text);
    errno = 0;
    const long long value = std::strtoll(terminated.c_str(), nullptr, 10);
    if (UDRXV2Env::isAboveOSVersion(0x1050))
        return value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

std::string UDRXV2DataTranslation::getStringFromDataValue(std::int64_t value)
{
    return UDRXV2String::stringWithSInt64(value);
}
