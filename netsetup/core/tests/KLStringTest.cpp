// The character-set string and the string stream.
#include <netsetup/core/CKLString.h>
#include <netsetup/core/CKLStringStream.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Copies by the reported length, not up to the first NUL, so a zero byte inside the text takes
// part in the comparison.
std::string bytes(const CKLString& s)
{
    return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

// Reduces a comparison result to -1, 0 or 1, so the cases fix the order and not the size of the
// number returned.
int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

TEST(KLString, AssignCutsAtFirstNulCharacterOfTheSetAppendKeepsIt)
{
    // The zero sits at index 2, so Assign is expected to keep 2 bytes where Append keeps 5.
    const char five[] = {'a', 'b', 0, 'c', 'd'};
    CKLString assigned;
    assigned.Assign(five, 5, KL_CHARSET_UNKNOWN);
    EXPECT_EQ(assigned.GetLength(), 2);
    CKLString appended;
    appended.Append(five, 5);
    EXPECT_EQ(appended.GetLength(), 5);

    // Seen as two-byte units this is 41 00, 00 00, 42 00. The zero at index 1 is half of a letter
    // and must not end the text; the zero unit at index 2 does, which leaves 2 bytes.
    const char wideCut[] = {0x41, 0, 0, 0, 0x42, 0};
    CKLString le(KL_CHARSET_UTF16LE);
    le.Assign(wideCut, 6, KL_CHARSET_UNKNOWN);
    EXPECT_EQ(le.GetLength(), 2);
    // With no zero unit both letters stay. GetLength counts bytes (4), GetLetterLength counts
    // characters (2).
    const char wide[] = {0x41, 0, 0x42, 0};
    le.Assign(wide, 4, KL_CHARSET_UNKNOWN);
    EXPECT_EQ(le.GetLength(), 4);
    EXPECT_EQ(le.GetLetterLength(), 2);

    // Three of the four bytes are zero, yet they form one UTF-32 character, so a cut at a single
    // zero byte or a zero pair would lose it.
    const char one32[] = {0x41, 0, 0, 0};
    CKLString utf32(KL_CHARSET_UTF32LE);
    utf32.Assign(one32, 4, KL_CHARSET_UNKNOWN);
    EXPECT_EQ(utf32.GetLength(), 4);
    EXPECT_EQ(utf32.GetCharSize(), 4);
}

TEST(KLString, CompareIsBytewiseWithShorterPrefixFirst)
{
    // The two orders can differ. 'a' (0x61) is above '_' (0x5F), but the case-blind result is -1,
    // which fits folding to upper case: 'A' is 0x41, below '_'. Folding to lower case would give
    // 1.
    struct Case {
        const char* a;
        const char* b;
        int expected;
        int expectedNoCase;
    } cases[] = {
        {"ab", "abc", -1, -1}, {"b", "abc", 1, 1}, {"", "", 0, 0}, {"a", "", 1, 1},
        {"", "a", -1, -1},     {"a", "_", 1, -1},  {"ABC", "abc", -1, 0},
        // The first differing byte decides, late in a long text too, and bytes compare unsigned.
        {"k00003", "k00006", -1, -1}, {"\xE3\x81\x82", "a", 1, 1},
        {"abcdefghijklmnopqrstuvwxyz1", "abcdefghijklmnopqrstuvwxyz0", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        // For "\xE3..." against "a" the first bytes are 227 and 97. Compared as signed char the
        // first would be -29 and the order would flip.
        EXPECT_EQ(sign(CKLString(c.a).Compare(CKLString(c.b))), c.expected);
        EXPECT_EQ(sign(CKLString(c.a).CompareNoCase(c.b)), c.expectedNoCase);
    }
    EXPECT_TRUE(CKLString("x") == "x");
    EXPECT_TRUE(CKLString("a") < CKLString("b"));
}

TEST(KLString, FindAndRFind)
{
    // A match at index 0 has to stay distinct from -1, which means not found.
    EXPECT_EQ(CKLString("/abc").RFind("/"), 0);
    EXPECT_EQ(CKLString("ab").RFind("ab"), 0);
    // The position is the exclusive end of the searched part. With 1 just "a" is looked at, so
    // nothing is found; with 2 it is "ab", and the 'b' at index 1 is found although another
    // follows.
    EXPECT_EQ(CKLString("abb").RFind("b", 1), -1);
    EXPECT_EQ(CKLString("abb").RFind("b", 2), 1);
    // An empty pattern counts as not found, not as a match at 0.
    EXPECT_EQ(CKLString("abc").Find(""), -1);
    // A start equal to the length is accepted and finds nothing. In "abcabc" the same start skips
    // the 'c' at 2, and the result 5 is counted from the beginning of the text, not from the start
    // position.
    EXPECT_EQ(CKLString("abc").Find("c", 3), -1);
    EXPECT_EQ(CKLString("abcabc").Find("c", 3), 5);
    EXPECT_EQ(CKLString().Find('a'), -1);
}

TEST(KLString, NumbersFollowTheTable)
{
    // A leading sign, dots and commas pass as numeric, even with no digit at all. Conversion then
    // stops at the first dot or comma ("1.2.3" gives 1), and 4294967297, which is 2^32 + 1, keeps
    // its low 32 bits and gives 1.
    struct Case {
        const char* text;
        bool numeric;
        int32_t toInt;
    } cases[] = {
        {"+", true, 0},        {"-", true, 0},   {".", true, 0},      {"1.2.3", true, 1}, {"1,5", true, 1},
        {"12.9", true, 12},    {"1+", false, 77}, {"1 2", false, 77}, {" 1", false, 77},  {"abc", false, 77},
        {"4294967297", true, 1}, {"-12", true, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CKLString(c.text).IsNumeric(), c.numeric);
        // 77 is the fallback, so it must come back just for the texts that are not numeric; "+"
        // gives 0 instead.
        EXPECT_EQ(CKLString(c.text).ToInt32(77), c.toInt);
    }
    // The text is 2^64 - 1, but the result stops at the signed 64-bit maximum.
    EXPECT_EQ(CKLString("18446744073709551615").ToUInt64(), 9223372036854775807ull);
    EXPECT_TRUE(CKLString("TRUE").ToBoolean(false));
    EXPECT_FALSE(CKLString("False").ToBoolean(true));
    // Numbers are judged by their whole part: "2" is true, while "0.5" is false even with a
    // fallback of true.
    EXPECT_TRUE(CKLString("2").ToBoolean(false));
    EXPECT_FALSE(CKLString("0.5").ToBoolean(true));
    // Neither a number nor one of the two words, so the fallback is returned.
    EXPECT_TRUE(CKLString("yes").ToBoolean(true));
    EXPECT_DOUBLE_EQ(CKLString("2.5").ToDouble(0), 2.5);
}

TEST(KLString, HexTextToBytes)
{
    // An odd digit count gives the first digit a byte of its own: "ABC" becomes 0A BC. "0x" is
    // skipped but "0X" is not. A bad digit makes the result 0, though bytes before it stay
    // written, as "12G4" shows with 12.
    struct Case {
        const char* text;
        int maximum;
        int result;
        std::string expected;
    } cases[] = {
        {"0x1A2", 4, 2, std::string("\x01\xA2\0\0", 4)}, {"ABC", 2, 2, "\x0A\xBC"}, {"0X12", 2, 0, std::string(2, '\0')},
        {"12G4", 2, 0, std::string("\x12\0", 2)},        {"0x", 2, 0, std::string(2, '\0')},
        {"1234", 1, 1, "\x12"},                          {"", 2, 0, std::string(2, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        unsigned char out[8];
        // The filler tells bytes that were zeroed from bytes that were not touched. A new case
        // needs a maximum of at most 8 to fit the buffer.
        std::memset(out, 0x55, sizeof out);
        EXPECT_EQ(CKLString(c.text).HexStringToByteArray(out, c.maximum), c.result);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(c.maximum)), c.expected);
    }
    unsigned int value = 0;
    // Ten digits are five bytes; the first four make the value and 9A is dropped.
    EXPECT_TRUE(CKLString("123456789A").HexStringToUInt32(value));
    EXPECT_EQ(value, 0x12345678u);
    // A short text fills the value from the low end, giving 0x1A and not 0x1A000000.
    EXPECT_TRUE(CKLString("1A").HexStringToUInt32(value));
    EXPECT_EQ(value, 0x1Au);
    unsigned char byte = 0;
    EXPECT_FALSE(CKLString("zz").HexStringToByte(byte));
}

TEST(KLString, Formatting)
{
    CKLString s;
    // Little endian writes the lowest byte first, so 78 leads; the digits within a byte keep their
    // order.
    s.UInt32ToHexString(0x12345678, KL_BYTE_ORDER_LITTLE_ENDIAN, false);
    EXPECT_EQ(bytes(s), "78563412");
    s.UInt32ToHexString(0x12345678, KL_BYTE_ORDER_BIG_ENDIAN, false);
    EXPECT_EQ(bytes(s), "12345678");
    const unsigned char dead[] = {0xDE, 0xAD};
    s.ByteArrayToHexString(dead, 2, false);
    EXPECT_EQ(bytes(s), "dead");
    // The string still holds "dead" from the call above, so clearing it by mistake would show.
    s.ByteArrayToHexString(dead, 0, true);
    EXPECT_EQ(bytes(s), "dead") << "no bytes leave a UTF-8 string as it was";
    s.ByteArrayToHexString(dead, -3, true);
    EXPECT_EQ(bytes(s), "dead");
    CKLString wide;
    wide.SetCharset(KL_CHARSET_UTF16LE);
    wide = "ab";
    wide.ByteArrayToHexString(dead, 0, true);
    EXPECT_EQ(wide.GetLength(), 0) << "another set becomes the converted empty text";
    struct {
        double value;
        // Whole values keep one decimal, so the text still reads as a floating-point number.
        const char* text;
    } doubles[] = {{1.5, "1.5"}, {2.0, "2.0"}, {100.0, "100.0"}, {0.1, "0.1"}, {-3.0, "-3.0"}};
    for (auto& d : doubles) {
        s.DoubleToString(d.value);
        EXPECT_EQ(bytes(s), d.text);
    }
    s.Int64ToString(-5);
    EXPECT_EQ(bytes(s), "-5");
    // Integers of every width in decimal, their extremes included.
    s.Int32ToString(INT32_MIN);
    // Negating this value in 32 bits would overflow, since 2147483648 does not fit in int32_t.
    EXPECT_EQ(bytes(s), "-2147483648");
    s.Int32ToString(0);
    EXPECT_EQ(bytes(s), "0");
    s.UInt32ToString(UINT32_MAX);
    EXPECT_EQ(bytes(s), "4294967295");
    s.Int64ToString(INT64_MIN);
    EXPECT_EQ(bytes(s), "-9223372036854775808");
    s.UInt64ToString(UINT64_MAX);
    EXPECT_EQ(bytes(s), "18446744073709551615");
    // Three characters, "-12", at two bytes each.
    wide.Int32ToString(-12);
    EXPECT_EQ(wide.GetLength(), 6) << "another set holds the digits converted";
    s.BooleanToString(true);
    EXPECT_EQ(bytes(s), "true");
}

TEST(KLString, TrimReplaceSubString)
{
    CKLString s(" \tx \r\n");
    s.Trim();
    EXPECT_EQ(bytes(s), "x");
    CKLString blanks("  ");
    // On a text of blanks alone TrimLeft changes nothing, while Trim empties it.
    blanks.TrimLeft();
    EXPECT_EQ(bytes(blanks), "  ");
    blanks.Trim();
    EXPECT_EQ(bytes(blanks), "");
    // Bytes above 0x7F at both ends must not be taken for blanks.
    CKLString accented("\xC3\xA9t\xC3\xA9");
    accented.Trim();
    EXPECT_EQ(bytes(accented), "\xC3\xA9t\xC3\xA9");

    CKLString r("aaa");
    // Matches do not overlap: the pair at index 0 becomes "b", and the single "a" left over is too
    // short to match.
    EXPECT_EQ(r.Replace("aa", "b"), 1);
    EXPECT_EQ(bytes(r), "ba");
    EXPECT_EQ(r.Replace("", "x"), 0);

    CKLString abcd("abcd");
    // The count is cut to what remains after the start, here two characters. A start equal to the
    // length gives an empty string, not an error.
    EXPECT_EQ(bytes(abcd.SubString(2, 100)), "cd");
    CKLString empty = abcd.SubString(4, 1);
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_EQ(empty.GetCharset(), KL_CHARSET_UTF8);
    // Reading past the end gives 0.
    EXPECT_EQ(abcd[10], 0);
    EXPECT_EQ(bytes(CKLString("aBc\xC3\x89").GetAsciiToUpper()), "ABC\xC3\x89");
}

TEST(KLString, PiecewiseAppendKeepsEveryByte)
{
    CKLString built;
    std::string expected;
    // The cycling letters make a lost or doubled piece shift the rest of the text, so the
    // comparison catches it.
    for (int i = 0; i < 5000; ++i) {
        char piece[2] = {static_cast<char>('a' + i % 26), 0};
        built += piece;
        expected += piece[0];
    }
    EXPECT_EQ(bytes(built), expected);
    // Appending a piece of itself.
    built.Append(static_cast<const char*>(built), 3);
    // The source pointer lies in the string's own buffer, so it must stay readable until the bytes
    // are copied, even if the append has to grow the buffer.
    EXPECT_EQ(bytes(built).substr(5000), "abc");
}

// The NUL check an in-place append relies on sees every way a NUL gets in or goes away.
TEST(KLString, HasNulByteFollowsTheText)
{
    const char withNul[] = {'a', 0, 'b'};
    CKLString text("abc");
    EXPECT_FALSE(text.HasNulByte());
    text.Append("def", 3);
    EXPECT_FALSE(text.HasNulByte());
    text.Append(withNul, 3);
    EXPECT_TRUE(text.HasNulByte());
    // Asked twice, so that the repeated answer is checked too.
    EXPECT_TRUE(text.HasNulByte());
    CKLString moved(std::move(text));
    EXPECT_TRUE(moved.HasNulByte());
    // The move kept the NUL, but a copy ends at it: of the nine bytes "abcdefa", NUL, "b" the
    // first seven remain.
    CKLString copied(moved);
    EXPECT_FALSE(copied.HasNulByte());
    EXPECT_EQ(copied.GetLength(), 7);
    moved.Clear();
    EXPECT_FALSE(moved.HasNulByte());
    // Puts a NUL back first, so the false result below comes from the assignment.
    moved.Append(withNul, 3);
    moved = "plain";
    EXPECT_FALSE(moved.HasNulByte());
    // Two-byte characters hold zero bytes; back to one-byte characters, they are found.
    CKLString wide(KL_CHARSET_UTF16LE);
    const char letter[] = {0x41, 0};
    wide.Assign(letter, 2, KL_CHARSET_UNKNOWN);
    wide.SetCharset(KL_CHARSET_UTF8);
    EXPECT_TRUE(wide.HasNulByte());
}

TEST(KLStringStream, WritesAppendUpToZeroAndReadsFromPosition)
{
    CKLStringStream stream;
    stream.SetString("old");
    // Opening for writing discards the earlier text.
    stream.Open(KL_OPEN_MODE_WRITE);
    EXPECT_EQ(stream.GetDataLength(), 0);
    const unsigned char aZeroB[] = {'a', 0, 'b'};
    // Each write stops at its first zero, so 'b' is dropped, yet the next write still appends
    // after 'a'.
    stream.Write(aZeroB, 3);
    stream.Write(reinterpret_cast<const unsigned char*>("cd"), 2);
    EXPECT_EQ(bytes(stream.GetString()), "acd");
    unsigned char buffer[8];
    // Writing has not moved the read position: the three bytes are read from the start, fewer than
    // the eight asked for.
    EXPECT_EQ(stream.Read(buffer, 8), 3);
    // A position beyond the three bytes makes Read report an error, not an empty read.
    stream.Seek(10);
    EXPECT_LT(stream.Read(buffer, 8), 0);
    EXPECT_STREQ(stream.GetStreamType(), "CKLStringStream");
}
