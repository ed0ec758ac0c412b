// Setting codes (DataIDs): up to eight characters packed big-endian and right-aligned into 64 bits, and
// their PPD option keys ("NVIJ_" and the code, with one special pair). Conversions never fail: what
// cannot be converted gives 0 or the empty text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using DataID = std::uint64_t;

// The one packing of codes written in the source: one to eight characters, big-endian and right-aligned,
// like getDataIDFromString(). Any other length does not compile.
consteval DataID drxDataID(std::string_view code)
{
    if (code.empty() || code.size() > 8)
        throw "a code written in the source has one to eight characters";
    DataID value = 0;
    for (char c : code)
        value = (value << 8) + static_cast<unsigned char>(c);
    return value;
}

// A four-character type ("caut", "list"); any other length does not compile.
consteval std::uint32_t drxOSType(std::string_view code)
{
    if (code.size() != 4)
        throw "a type code has four characters";
    return static_cast<std::uint32_t>(drxDataID(code));
}

class UDRXV2DataTranslation {
public:
    static DataID getDataIDFromString(std::string_view text);
    static std::string getStringFromDataID(DataID dataID);
    static std::string getPPDOptionKeyFromDataID(DataID dataID);
    static DataID getDataIDFromPPDOptionkey(std::string_view key);
    static std::optional<std::string> getSpecialTranslationPPDOptionKeyFromDataID(DataID dataID);
    static DataID getSpecialTranslationDataIDFromPPDOptionkey(std::string_view key);

    // DataValueTranslationMethod
    // The leading decimal integer (blanks and a sign allowed), 0 without one; before 10.5 read as a signed
    // 32-bit number and widened. Out-of-range numbers stop at the type's limit.
    static std::int64_t getDataValueFromString(std::string_view text);
    static std::string getStringFromDataValue(std::int64_t value);
};
