// Setting codes (DataIDs): up to eight characters packed big-endian and right-aligned into 64 bits, and
// their PPD option keys ("NVIJ_" and the code, with one special pair). Conversions never fail: what
// cannot be converted gives 0 or the empty text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using DataID = std::uint64_t;

// A setting code written in the source ("PSrc"), packed at compile time like getDataIDFromString().
consteval DataID drxDataID(std::string_view code)
{
    DataID value = 0;
    for (char c : code)
        value = (value << 8) + static_cast<unsigned char>(c);
    return code.size() > 8 ? 0 : value;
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
