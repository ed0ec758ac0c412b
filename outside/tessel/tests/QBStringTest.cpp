// The text rules of Tessel that its callers leave open, as tables of cases.
#include <tessel/QBString.h>

#include <gtest/gtest.h>

namespace {

// Pins down the text helpers with tables of inputs and expected results. Comparisons that have two
// equal sides are run in both orders, so a rule that treats one side differently shows up. The
// later cases cover four-character codes, replacing inside a string and JSON, where a result is
// turned back or used again to show that nothing was lost.
TEST(QBString, LogicalANDReadsFlagTextsAsHexadecimalMasks)
{
    struct Case {
        const char* a;
        const char* b;
        std::uint64_t expected;
    };
    // Texts are hexadecimal with or without "0x", so "10" is sixteen and 0x0C & 4 is 4. Sixteen
    // digits fill the 64 bits. A text that is no mask gives 0, the same result as two masks
    // without a common bit.
    const Case cases[] = {
        {"1", "1", 1},
        {"3", "2", 2},
        {"0x0C", "4", 4},
        {"0xF0", "0x0F", 0},
        {"ff", "0X80", 0x80},
        {" \"10\" ", "10", 0x10},       // quotes and spaces around a flag text
        {"FFFFFFFFFFFFFFFF", "8000000000000000", 0x8000000000000000},
        {"10000000000000000", "1", 0},  // seventeen digits is no mask
        {"", "1", 0},
        {"0x", "1", 0},
        {"12G", "FFF", 0},              // not hexadecimal
        {"-1", "1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " & " + c.b);
        EXPECT_EQ(QBString::logicalANDWithString(c.a, c.b), c.expected);
        EXPECT_EQ(QBString::logicalANDWithString(c.b, c.a), c.expected);
    }
}

TEST(QBString, DeviceIDsCompareWithoutCaseAndSpacing)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Runs of spaces and tabs count as one space and those at the ends as none. An empty ID equals
    // nothing, not even another empty one, so two devices without an ID are not taken for the
    // same.
    const Case cases[] = {
        {"SampleInkjet", "SampleInkjet", true},
        {"SampleInkjet", "sampleinkjet", true},
        {"  Sample   Inkjet 100 ", "Sample Inkjet\t100", true},
        {"Sample Inkjet 100", "SampleInkjet100", false}, // a space is not nothing
        {"Sample Inkjet 100", "Sample Inkjet 1000", false},
        {"", "", false},
        {"  ", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.a + "' vs '" + c.b + "'");
        EXPECT_EQ(QBString::isEqualToDeviceID(c.a, c.b), c.equal);
        EXPECT_EQ(QBString::isEqualToDeviceID(c.b, c.a), c.equal);
    }
}

TEST(QBString, ContainsDeviceIDLooksThroughAList)
{
    struct Case {
        const char* list;
        const char* id;
        bool contained;
    };
    // Commas and semicolons both separate entries, and spaces around an entry do not count. The
    // empty ID is not found even where the list has empty entries.
    const Case cases[] = {
        {"Sample 100", "sample 100", true},
        {"Sample 100,Sample 200", "Sample 200", true},
        {"Sample 100; Sample 200 ;Sample 300", "SAMPLE 300", true},
        {"Sample 100,Sample 200", "Sample 20", false},   // whole entries only, no substring
        {"Sample 1000", "Sample 100", false},
        {"Sample 100,,", "", false},
        {"", "Sample 100", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " has " + c.id);
        EXPECT_EQ(QBString::containsDeviceID(c.list, c.id), c.contained);
    }
}

TEST(QBString, VersionsCompareByPiece)
{
    struct Case {
        const char* a;
        const char* b;
        bool isLengthMax;
        int expected;
    };
    // With isLengthMax the shorter version is filled up with zeros; without it only the pieces
    // both have are compared. So "1.2" against "1.2.1" is -1 in the first way and 0 in the second,
    // and an empty version equals everything in the second.
    const Case cases[] = {
        {"1.2.3", "1.2.3", true, 0},
        {"1.2.3", "1.2.4", true, -1},
        {"1.10", "1.9", true, 1},          // numbers, not text
        {"01.02", "1.2", true, 0},         // leading zeros do not count
        {"1.2", "1.2.0", true, 0},
        {"1.2", "1.2.1", true, -1},        // padded with 0
        {"1.2", "1.2.1", false, 0},        // shorter length only
        {"1.3", "1.2.9", false, 1},
        {"2.0b", "2.0a", true, 1},         // text after the digits
        {"2.0", "2.0a", true, -1},
        {"10.0", "9.99", true, 1},
        {"", "1", true, -1},
        {"", "1", false, 0},
        {"99999999999999999999.1", "99999999999999999998.9", true, 1}, // longer than 64 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b + (c.isLengthMax ? " max" : " min"));
        EXPECT_EQ(QBString::compareWithVersionString(c.a, c.b, c.isLengthMax), c.expected);
        // Swapping the sides must flip the sign, which keeps the function usable as an ordering.
        EXPECT_EQ(QBString::compareWithVersionString(c.b, c.a, c.isLengthMax), -c.expected);
    }
}

TEST(QBString, NorvoPrefixIsAddedOnce)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // The prefix is recognised without regard to case and the text is then left as it is, so NORVO
    // keeps its capitals. An empty text stays empty and does not become a lone prefix.
    const Case cases[] = {
        {"Sample 100", "Norvo Sample 100"},
        {"Norvo Sample 100", "Norvo Sample 100"},
        {"NORVO Sample 100", "NORVO Sample 100"},
        {"Norvo", "Norvo"},
        {"Norvoline 5", "Norvo Norvoline 5"}, // the word, not the letters
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QBString::stringWithNorvoOnPrefix(c.text), c.expected);
    }
}

TEST(QBString, FourCharCodesRoundTrip)
{
    // The first character is the highest byte: A, P, P, L are 0x41, 0x50, 0x50, 0x4C.
    EXPECT_EQ(QBString::fourCharCode("APPL"), 0x4150504Cu);
    EXPECT_EQ(QBString::stringWithFourCharCode(0x4150504Cu), "APPL");
    // Only texts of exactly four characters have a code; shorter and longer ones give 0.
    EXPECT_EQ(QBString::fourCharCode("APP"), 0u);
    EXPECT_EQ(QBString::fourCharCode("APPLE"), 0u);
    // Zero bytes at the end are left out of the text, so it has two characters and not four.
    EXPECT_EQ(QBString::stringWithFourCharCode(0x41420000u), "AB");
}

TEST(QBString, ReplaceDoesNotRescanReplacedText)
{
    std::string text = "aaa";
    // The replacement contains the search text, so a search that went back over it would not end.
    // Three matches of one letter give six letters.
    EXPECT_EQ(QBString::replaceOccurrencesOfStringInTarget(text, "a", "aa"), 3u);
    EXPECT_EQ(text, "aaaaaa");
    // An empty search text matches nowhere and leaves the target alone.
    EXPECT_EQ(QBString::replaceOccurrencesOfStringInTarget(text, "", "x"), 0u);
    EXPECT_EQ(text, "aaaaaa");

    std::string mixed = "%Next% or %NEXT% or %next";
    // The last argument ignores case, so both spellings match; the final "%next" lacks its closing
    // sign and stays.
    EXPECT_EQ(QBString::replaceOccurrencesOfStringInTarget(mixed, "%NEXT%", "Go", true), 2u);
    EXPECT_EQ(mixed, "Go or Go or %next");
    // Without that argument case counts, and "go" does not find "Go".
    EXPECT_EQ(QBString::replaceOccurrencesOfStringInTarget(mixed, "go", "x"), 0u);
}

TEST(QBString, JsonRoundTripOfDictionaries)
{
    auto dictionary = platform::Value::dictionary({ { "a", 1 }, { "b", "two" } });
    auto text = QBString::jsonString(dictionary);
    EXPECT_EQ(text, R"({"a":1,"b":"two"})");
    EXPECT_EQ(QBString::jsonDictionary(text), dictionary);
    // Well-formed JSON that is no dictionary gives null, just as broken JSON does on the next
    // line.
    EXPECT_TRUE(QBString::jsonDictionary("[1,2]").isNull());
    EXPECT_TRUE(QBString::jsonDictionary("{\"a\":").isNull());
    // Raw bytes have no JSON form, and the failure shows as an empty text.
    EXPECT_EQ(QBString::jsonString(platform::Value::data(platform::Value::Bytes { 1 })), "");
}

} // namespace
