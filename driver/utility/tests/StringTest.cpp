// String wrappers: creators, conversions, searching, the searcher, Pascal strings and hex parsing.
#include <driver/utility/CCFData.h>
#include <driver/utility/CException.h>
#include <driver/utility/CCFMutableString.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFStringSearcher.h>
#include <driver/utility/CCString.h>
#include <driver/utility/UString.h>

#include <testing/driver/TestSupport.h>

#include <gtest/gtest.h>

#include <cstring>

using test_support::Str;

TEST(CCFStringTest, NumberCreators)
{
    CCFString s;
    struct Case {
        std::function<DriverStatus(CCFString&)> create;
        const char* text;
    };
    // The cast in each lambda selects one Create overload. The values sit at the edges of their
    // types: 4294967295 would come out as -1 if it passed through a signed 32-bit integer. Doubles
    // get six decimals, as with %f.
    const Case cases[] = {
        {[](CCFString& t) { return t.Create(std::uint32_t(4294967295u)); }, "4294967295"},
        {[](CCFString& t) { return t.Create(0.5); }, "0.500000"},
        {[](CCFString& t) { return t.Create(std::int32_t(-12)); }, "-12"},
        {[](CCFString& t) { return t.Create(std::int64_t(-9000000000)); }, "-9000000000"},
        {[](CCFString& t) { return t.Create(std::uint64_t(18446744073709551615ull)); }, "18446744073709551615"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(c.create(s), kDriverNoErr);
        EXPECT_EQ(s.GetUTF8(), c.text);
    }
    Str value("v");
    // The string is cast to a plain pointer because a variadic call does no conversion to the type
    // that %@ expects. %5.1f pads 2.5 to five characters, %qi takes a 64-bit integer and %% prints
    // one percent sign.
    ASSERT_EQ(s.CreateWithFormat("%s=%@ (%5.1f) %qi%%", "key", static_cast<void const*>(value), 2.5, 7LL), kDriverNoErr);
    EXPECT_EQ(s.GetUTF8(), "key=v (  2.5) 7%");
    EXPECT_EQ(CCFString(std::int32_t(42)).GetUTF8(), "42");
    // A constructor has no status to return, so a null reference is reported by an exception here.
    EXPECT_THROW(CCFString(static_cast<void const*>(nullptr)), CException);
}

TEST(CCFStringTest, EncodingsOfZeroTerminatedText)
{
    // The explicit char is needed because 0x8E doesn't fit a signed char, and brace initialisation
    // refuses narrowing.
    const char macRoman[] = {'C', char(0x8E), 'r', 0}; // "Cér" in Mac Roman
    CCFString s;
    ASSERT_EQ(s.Create(macRoman), kDriverNoErr);
    EXPECT_EQ(s.GetUTF8(), "C\xC3\xA9r");
    EXPECT_EQ(s.GetLength(), 3);
    // The encoding belongs to the wrapper and applies to later Create calls; until it is set,
    // bytes are read as Mac Roman. In UTF-8, 0x8E can only continue a character, so the same text
    // is now refused and the old string is dropped.
    s.SetStringEncoding(kTextEncodingUTF8);
    EXPECT_EQ(s.Create(macRoman), kDriverParamErr) << "not valid UTF-8";
    EXPECT_FALSE(s.IsValid());
    // A Pascal string starts with its length and has no terminator. The unsigned char type is what
    // selects this form of Create.
    const unsigned char pascal[] = {3, 'a', 'b', 'c'};
    ASSERT_EQ(s.Create(pascal), kDriverNoErr);
    EXPECT_EQ(s.GetUTF8(), "abc");
    const UTF16Unit units[] = {u'h', u'\u00E9'};
    ASSERT_EQ(s.Create(units, 2), kDriverNoErr);
    EXPECT_EQ(s.GetUTF8(), "h\xC3\xA9");
    unsigned char out[16] = {};
    ASSERT_EQ(s.GetString(out, kTextEncodingMacRoman, sizeof out), kDriverNoErr);
    // The output is a Pascal string too: length 2, then 'h', then the accented letter as Mac Roman
    // 0x8E. GetAt returns that same byte, not the Unicode value 0xE9, although the wrapper is set
    // to UTF-8.
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[2], 0x8E);
    EXPECT_EQ(s.GetAt(1), 0x8E);
}

TEST(CCFStringTest, BytesIntoDataAndCStrings)
{
    CCFString s;
    s.SetStringEncoding(kTextEncodingUTF8);
    ASSERT_EQ(s.Create("abc"), kDriverNoErr);
    CCFData data;
    EXPECT_EQ(data.CreateData(s, 0), kDriverNoErr);
    ASSERT_EQ(data.GetLength(), 3) << "the external representation has no terminator";
    EXPECT_EQ(std::memcmp(data.GetBytePtr(), "abc", 3), 0);
    // The return value counts only the text, 3 bytes, while the data object also receives two zero
    // bytes and is 5 long.
    EXPECT_EQ(s.GetBytes(kTextEncodingUTF8, &data, nullptr, 0, 0), 3);
    ASSERT_EQ(data.GetLength(), 5);
    EXPECT_EQ(data.GetBytePtr()[3], 0);
    EXPECT_EQ(data.GetBytePtr()[4], 0);
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // A size of 3 is enough for three characters, so success does not promise a terminator. With a
    // size of 2 the call fails.
    EXPECT_EQ(s.GetCString(buffer, kTextEncodingUTF8, 3), kDriverNoErr);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(buffer[3], 'x') << "nothing written past the size";
    EXPECT_EQ(s.GetCString(buffer, kTextEncodingUTF8, 2), kDriverParamErr);
    CCFString japanese;
    japanese.SetStringEncoding(kTextEncodingUTF8);
    japanese.Create("\xE6\x97\xA5");
    EXPECT_EQ(japanese.GetByteLength(kTextEncodingMacRoman, nullptr, 0, 0), 0) << "not convertible";
    EXPECT_EQ(japanese.GetByteLength(kTextEncodingMacRoman, nullptr, '?', 0), 1) << "the loss byte stands in";
}

TEST(CCFStringTest, CompareFindAndValues)
{
    CCFString s;
    s.Create("Hello World 42");
    // Upper case sorts first, 'H' being 0x48 and 'h' 0x68, hence -1 without the case option.
    EXPECT_EQ(s.Compare(Str("hello world 42"), nullptr, 0), -1);
    EXPECT_TRUE(s.IsEqual(Str("hello world 42"), nullptr, kCompareCaseInsensitive));
    TextRange range{};
    // The letter occurs at 4 and 7, and searching backwards gives the later one. A failed search
    // overwrites the range with location -1.
    EXPECT_TRUE(s.Find(Str("o"), &range, kCompareBackwards));
    EXPECT_EQ(range.location, 7);
    EXPECT_FALSE(s.Find(Str("zzz"), &range));
    EXPECT_EQ(range.location, -1);
    EXPECT_TRUE(s.HasSuffix(Str("42")));
    CCFString number;
    // Leading blanks are skipped and parsing stops at the first character that is not part of the
    // number.
    number.Create(" 123abc");
    EXPECT_EQ(number.GetIntValue(), 123);
    number.Create("2.75x");
    EXPECT_DOUBLE_EQ(number.GetDoubleValue(), 2.75);
    CCFString file9, file10;
    file9.Create("file9");
    // Digits are compared as whole numbers, 9 before 10. Character by character, '9' would sort
    // after '1'.
    EXPECT_EQ(file9.Compare(Str("file10"), nullptr, kCompareNumerically), -1);
}

TEST(CCFStringTest, PercentEscapes)
{
    CCFString s;
    // The second argument names characters whose escapes stay as they are, so %20 is decoded but
    // %2F is kept. An escape that is cut short fails the whole call.
    ASSERT_EQ(s.CreateStringByReplacingPercentEscapes(Str("a%20b%2Fc"), Str("/")), kDriverNoErr);
    EXPECT_EQ(s.GetUTF8(), "a b%2Fc");
    EXPECT_EQ(s.CreateStringByReplacingPercentEscapes(Str("bad%2"), Str("")), kDriverParamErr);
    EXPECT_EQ(s.CreateStringByReplacingPercentEscapes(Str("%FF"), Str("")), kDriverParamErr) << "not UTF-8";
}

TEST(UStringTest, HexStringToNum)
{
    struct Case {
        const char* text;
        DriverStatus status;
        std::uint64_t value;
    };
    // The value starts at 7 to show what a failure does to it: a bad digit sets it to 0, while
    // empty or nine-digit text leaves it alone. Eight digits are the most accepted. "1aF" is 256 +
    // 160 + 15 = 431.
    const Case cases[] = {{"1aF", 0, 431}, {"12G4", -50, 0}, {"0x10", -50, 0}, {"123456789", -50, 7}, {"", -50, 7}, {"FFFFFFFF", 0, 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::uint64_t value = 7;
        EXPECT_EQ(UString::HexStringToNum(c.text, &value), c.status);
        EXPECT_EQ(value, c.value);
    }
    std::uint64_t value = 0;
    EXPECT_EQ(UString::HexStringToNum(nullptr, &value), kDriverMemFullErr);
}

TEST(CCFMutableStringTest, EditsInPlace)
{
    CCFMutableString s;
    ASSERT_EQ(s.Create(), kDriverNoErr);
    s.Append("abc");
    // Asking for more characters than there are changes nothing; the string is not shortened to
    // empty.
    EXPECT_EQ(s.DeleteEnd(4), kDriverParamErr);
    EXPECT_EQ(s.GetUTF8(), "abc");
    s.Append(std::int32_t(12));
    EXPECT_EQ(s.GetUTF8(), "abc12");
    EXPECT_EQ(s.DeleteEnd(2), kDriverNoErr);
    s.SetString("(NORVO Model 7 (Rev2))");
    // Every occurrence is replaced, as the text holds two opening and two closing brackets and
    // none remain.
    s.FindAndReplace(Str("("), Str(""), 0);
    s.FindAndReplace(Str(")"), Str(""), 0);
    EXPECT_EQ(s.GetUTF8(), "NORVO Model 7 Rev2");
    s.DeleteAfter(5);
    EXPECT_EQ(s.GetUTF8(), "NORVO");
    s.Clear();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CCFStringSearcherTest, WalksOccurrences)
{
    // Positions are a=0, a=3, b=5. The match covers 1 to 4, which leaves the front range 0 to 0
    // and the next range starting at 5.
    CCFStringSearcher searcher(Str("a..a.b"));
    TextRange found{};
    ASSERT_TRUE(searcher.FindFront(Str("..a."), &found));
    EXPECT_EQ(found.location, 1);
    EXPECT_EQ(found.length, 4);
    EXPECT_EQ(searcher.GetNextSearchRange().location, 5);
    EXPECT_EQ(searcher.GetNextSearchRange().length, 1);
    EXPECT_EQ(searcher.GetFrontRange().location, 0);
    EXPECT_EQ(searcher.GetFrontRange().length, 1);
    CCFString rest;
    EXPECT_EQ(searcher.CreateNextSearchRangeString(&rest), kDriverNoErr);
    EXPECT_EQ(rest.GetUTF8(), "b");
    // FindNext looks only at the remaining "b". The miss uses up the range, which becomes empty at
    // the end of the text, and no string can be made from it. FindBack still finds the last "a".
    EXPECT_FALSE(searcher.FindNext(Str("..a."), &found));
    EXPECT_EQ(searcher.GetNextSearchRange().location, 6);
    EXPECT_EQ(searcher.GetNextSearchRange().length, 0);
    EXPECT_EQ(searcher.CreateNextSearchRangeString(&rest), kDriverParamErr);
    EXPECT_TRUE(searcher.FindBack(Str("a"), &found));
    EXPECT_EQ(found.location, 3);
}

TEST(CCStringTest, PascalCopyIsCut)
{
    // The length of a Pascal string is a single byte, so 300 characters are cut to 255.
    CCString text(std::string(300, 'x').c_str());
    const unsigned char* pascal = text.p_str();
    EXPECT_EQ(pascal[0], 255);
    CCString number("77abc");
    EXPECT_EQ(number.atoi(), 77);
    char destination[3] = {'a', 'b', 'c'};
    UString::CopyString("xyz", destination, 3);
    // The three characters fill the array completely, so the length is passed explicitly instead
    // of looking for a terminator.
    EXPECT_EQ(std::string(destination, 3), "xyz");
}
