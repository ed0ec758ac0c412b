// Reading ".strings" tables in text, UTF-16 and property-list forms, and refusing broken ones.
#include <platform/core/StringsTable.h>

#include <platform/core/PropertyList.h>

#include <gtest/gtest.h>

using platform::StringsTable;
using platform::Value;

namespace {

// Widens ASCII by pairing each byte with a zero byte: "A" becomes 00 41 in big-endian order and 41
// 00 in little-endian. Other text would come out wrong, since a UTF-8 character of several bytes
// would be split into several units. `mark` puts FE FF or FF FE in front.
std::string utf16(std::string_view ascii, bool bigEndian, bool mark)
{
    std::string out;
    if (mark)
        out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        if (bigEndian)
            out += '\0', out += c;
        else
            out += c, out += '\0';
    }
    return out;
}

} // namespace

TEST(StringsTable, ReadsEveryAcceptedForm)
{
    const Value hello = Value::dictionary({ { "greeting", "Hello" } });
    const std::string plain = "\"greeting\" = \"Hello\";\n";
    struct Case {
        const char* name;
        std::string document;
        Value expected;
    };
    // In the escapes row the raw string hands the backslashes to the reader unchanged. \101 is
    // octal for "A", and the pair D83D DE00 joins to 10000 + (3D << 10) + 200 = 1F600 in hex,
    // which is F0 9F 98 80 in UTF-8. A key alone is its own value, and a document without entries
    // gives an empty dictionary, not an error.
    const Case cases[] = {
        { "plain", plain, hello },
        { "comments", "/* a\n * block */ \"greeting\" /* here too */ = \"Hello\"; // line\n// last", hello },
        { "unquoted key", "greeting = \"Hello\";", hello },
        { "key alone", "\"Cancel\";", Value::dictionary({ { "Cancel", "Cancel" } }) },
        { "braces", "{ \"greeting\" = \"Hello\"; }\n", hello },
        { "later key wins", "\"greeting\" = \"Hi\";\n\"greeting\" = \"Hello\";", hello },
        { "escapes", R"("k" = "q\"b\\s\'n\nt\tA\101\U00e9\u20AC\UD83D\UDE00x";)",
            Value::dictionary({ { "k", "q\"b\\s'n\nt\tAA\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80x" } }) },
        { "multi-line value", "\"k\" = \"one\ntwo\";", Value::dictionary({ { "k", "one\ntwo" } }) },
        { "UTF-8 text", "\"k\" = \"Gr\xC3\xBC\xC3\x9F\";", Value::dictionary({ { "k", "Gr\xC3\xBC\xC3\x9F" } }) },
        { "UTF-8 mark", "\xEF\xBB\xBF" + plain, hello },
        { "UTF-16LE mark", utf16(plain, false, true), hello },
        { "UTF-16BE mark", utf16(plain, true, true), hello },
        { "UTF-16LE no mark", utf16(plain, false, false), hello },
        { "UTF-16BE no mark", utf16(plain, true, false), hello },
        { "XML property list", *platform::PropertyList::write(hello, platform::PropertyListFormat::Xml), hello },
        { "binary property list", *platform::PropertyList::write(hello, platform::PropertyListFormat::Binary), hello },
        { "empty", "", Value::dictionary() },
        { "only comments", "/* nothing */\n", Value::dictionary() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = StringsTable::read(c.document);
        // ASSERT leaves the whole test, so rows after the first unreadable one are not tried;
        // error() is evaluated only when the read failed.
        ASSERT_TRUE(table) << table.error();
        EXPECT_EQ(*table, c.expected) << table->describe();
    }
}

TEST(StringsTable, RefusesBrokenTablesWhole)
{
    struct Case {
        const char* name;
        std::string document;
        StringsTable::ErrorCode code;
        // Byte offset the error must carry; nullopt leaves it unchecked and does not claim that
        // the error has none.
        std::optional<std::uint64_t> offset;
    };
    // Offsets count bytes from 0. An unclosed string or comment is reported at its opening mark,
    // so the backslash at the end gives 6, the quote, and not 7. A missing semicolon is reported
    // where it was looked for, after white space: the second entry starts at 11, its value ends at
    // 19 and the newline is 20, hence 21. Rows with zero bytes pass a length, as a plain literal
    // would be cut at the first zero.
    const Case cases[] = {
        { "missing semicolon", "\"a\" = \"1\";\n\"b\" = \"2\"\n", StringsTable::Malformed, 21 },
        { "unterminated string", "\"a\" = \"1;", StringsTable::Malformed, 6 },
        { "unterminated comment", "\"a\" = \"1\"; /* open", StringsTable::Malformed, 11 },
        { "no value after =", "\"a\" = ;", StringsTable::Malformed, 6 },
        { "stray brace", "\"a\" = \"1\"; }", StringsTable::Malformed, 11 },
        { "unclosed brace", "{ \"a\" = \"1\";", StringsTable::Malformed, 12 },
        { "text after brace", "{ \"a\" = \"1\"; } x", StringsTable::Malformed, 15 },
        { "lone high surrogate", R"("a" = "\UD800";)", StringsTable::Malformed, 7 },
        { "lone low surrogate", R"("a" = "\UDC00";)", StringsTable::Malformed, 7 },
        { "backslash at end", "\"a\" = \"\\", StringsTable::Malformed, 6 },
        { "invalid UTF-8", "\"a\" = \"\xFF\";", StringsTable::InvalidEncoding, 7 },
        { "odd UTF-16", "\xFF\xFE\x22", StringsTable::InvalidEncoding, std::nullopt },
        { "UTF-16 unpaired surrogate", std::string("\xFF\xFE\x00\xD8", 4), StringsTable::InvalidEncoding, std::nullopt },
        { "NUL in text", std::string("\"a\" = \"1\";\0", 11), StringsTable::InvalidEncoding, 10 },
        { "property list of an array", "<plist version=\"1.0\"><array/></plist>", StringsTable::Malformed, std::nullopt },
        { "property list with a number",
            "<plist version=\"1.0\"><dict><key>a</key><integer>1</integer></dict></plist>", StringsTable::Malformed,
            std::nullopt },
        { "truncated property list", "<?xml version=\"1.0\"?><plist><dict><key>a</key>", StringsTable::Malformed,
            std::nullopt },
        { "truncated binary property list", "bplist00\x01\x02", StringsTable::Malformed, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = StringsTable::read(c.document);
        ASSERT_FALSE(table) << table->describe();
        EXPECT_EQ(table.error().domain(), StringsTable::errorDomain);
        EXPECT_EQ(table.error().code(), c.code) << table.error();
        if (c.offset) {
            EXPECT_EQ(table.error().offset(), c.offset) << table.error();
        }
    }
}

TEST(StringsTable, RefusesTablesAboveTheSizeLimit)
{
    // One byte over the limit. Spaces alone hold nothing malformed, so the size is the only ground
    // for refusal.
    std::string huge(StringsTable::maxDocumentSize + 1, ' ');
    auto table = StringsTable::read(huge);
    ASSERT_FALSE(table);
    EXPECT_EQ(table.error().code(), StringsTable::TooLarge);
}
