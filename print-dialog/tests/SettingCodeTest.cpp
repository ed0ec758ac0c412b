// Setting codes, their PPD option keys and the text form of setting values.
#include "CalderinTestSupport.h"

#include <calderin/UDRXV2DataTranslation.h>

#include <cstdint>
#include <limits>

using namespace calderin_test;

namespace {

// A code packs its characters into 64 bits with the first one highest, so "PSrc" is 50 53 72 63 in
// hex. Zero means no code: the bare prefix, nine characters after it and a key without the prefix
// all give it.
TEST(SettingCode, CodesKeysAndTextsConvertBothWays)
{
    struct Case {
        const char* key;
        DataID dataID;
    };
    const Case cases[] = {
        { "NVIJ_PSrc", 0x50537263ull },
        { "NVIJ_IconQual", 0x5175616C52654944ull },
        { "NVIJ_", 0 },
        { "NVIJ_ABCDEFGHI", 0 },
        { "PageSize", 0 },
        // The prefix goes wherever it first stands: "x" + "ab".
        { "xNVIJ_ab", 0x786162ull },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(UDRXV2DataTranslation::getDataIDFromPPDOptionkey(c.key), c.dataID);
    }
    EXPECT_EQ(UDRXV2DataTranslation::getStringFromDataID(0x50537263ull), "PSrc");
    EXPECT_EQ(UDRXV2DataTranslation::getPPDOptionKeyFromDataID(0x50537263ull), "NVIJ_PSrc");
    // Eight characters fill the 64 bits exactly; a ninth gives 0 instead of a shortened code.
    EXPECT_EQ(UDRXV2DataTranslation::getDataIDFromString("ABCDEFGH"), 0x4142434445464748ull);
    EXPECT_EQ(UDRXV2DataTranslation::getDataIDFromString(""), 0u);
    EXPECT_EQ(UDRXV2DataTranslation::getDataIDFromString("ABCDEFGHI"), 0u);
    EXPECT_EQ(UDRXV2DataTranslation::getStringFromDataID(0), "");
    EXPECT_EQ(UDRXV2DataTranslation::getPPDOptionKeyFromDataID(0), "");
    // A zero byte inside the code ends its text.
    EXPECT_EQ(UDRXV2DataTranslation::getStringFromDataID(0x0000000041004200ull), "A");
}

// Two codes share one key, so the way back can name only one of them: "IconQual" becomes
// "NVIJ_IconQual", which reads back as "QualReID". Only "QualReID" has an entry in the special
// translation; "IconQual" gets the same key by plain prefixing.
TEST(SettingCode, TheSpecialPairDoesNotSurviveARoundTripFromIconQual)
{
    const DataID qualReID = UDRXV2DataTranslation::getDataIDFromString("QualReID");
    const DataID iconQual = UDRXV2DataTranslation::getDataIDFromString("IconQual");
    EXPECT_EQ(UDRXV2DataTranslation::getPPDOptionKeyFromDataID(qualReID), "NVIJ_IconQual");
    EXPECT_EQ(UDRXV2DataTranslation::getPPDOptionKeyFromDataID(iconQual), "NVIJ_IconQual");
    EXPECT_EQ(UDRXV2DataTranslation::getDataIDFromPPDOptionkey("NVIJ_IconQual"), qualReID);
    EXPECT_EQ(UDRXV2DataTranslation::getSpecialTranslationPPDOptionKeyFromDataID(qualReID), "NVIJ_IconQual");
    EXPECT_EQ(UDRXV2DataTranslation::getSpecialTranslationPPDOptionKeyFromDataID(iconQual), std::nullopt);
}

TEST(SettingCode, ValuesAreReadFromTheirLeadingDecimalNumber)
{
    // The range of values depends on the system version, so the test fixes one that reads all 64
    // bits.
    ScopedOSVersion version("10.6.8");
    struct Case {
        const char* text;
        std::int64_t value;
    };
    const Case cases[] = {
        { "-1", -1 },
        { "12abc", 12 },
        { "abc", 0 },
        { "  +7", 7 },
        { "", 0 },
        { "5000000000", 5000000000ll },
        { "-9223372036854775808", std::numeric_limits<std::int64_t>::min() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UDRXV2DataTranslation::getDataValueFromString(c.text), c.value);
    }
}

TEST(SettingCode, BeforeTenFiveValuesAreLimitedToThirtyTwoBits)
{
    ScopedOSVersion version("10.4.11");
    // The value is clamped, not wrapped: cutting 5000000000 to its low 32 bits would give
    // 705032704 instead of 2147483647.
    EXPECT_EQ(UDRXV2DataTranslation::getDataValueFromString("5000000000"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(UDRXV2DataTranslation::getDataValueFromString("-5000000000"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(UDRXV2DataTranslation::getDataValueFromString("-12"), -12);
}

// The smallest 64-bit value has no positive counterpart in its own type, so formatting that
// negates it first would overflow.
TEST(SettingCode, TheInvalidValueFormatsWithItsFullMagnitude)
{
    EXPECT_EQ(UDRXV2DataTranslation::getStringFromDataValue(std::numeric_limits<std::int64_t>::min()),
        "-9223372036854775808");
    EXPECT_EQ(UDRXV2DataTranslation::getStringFromDataValue(42), "42");
}

} // namespace
