// Character-set names, sizes and conversions through iconv.
#include <netsetup/core/CKLIconvWrapper.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks a character-set layer: names map to numbers and back, numbers give a unit size, and byte
// strings run through convert() and come back through bytes() for comparison. Both helpers pass an
// explicit length, because UTF-16 and UTF-32 text contains zero bytes that would end a C string
// early. A converted string carries its own charset number, and the tests read it to tell a
// conversion that failed from one that merely produced no text.
std::string bytes(const CKLString& s)
{
    return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

CKLString convert(KL_CHARSET from, const std::string& in, KL_CHARSET to, bool discard = false)
{
    return CKLIconvWrapper::ConvertString(from, in.data(), static_cast<int>(in.size()), to, discard);
}

} // namespace

TEST(KLIconvWrapper, NamesAreMatchedExactly)
{
    ASSERT_TRUE(CKLIconvWrapper::IsInitialized());
    EXPECT_EQ(CKLIconvWrapper::CharsetStringToEnum("UTF-8"), 72);
    // The lookup is case-sensitive: the lower-case spelling gives the unknown value, not 72.
    EXPECT_EQ(CKLIconvWrapper::CharsetStringToEnum("utf-8"), KL_CHARSET_UNKNOWN);
    EXPECT_EQ(CKLIconvWrapper::CharsetStringToEnum("SHIFT_JIS"), 42);
    EXPECT_EQ(CKLIconvWrapper::CharsetStringToEnum("ISO-8859-6"), 34);
    EXPECT_NE(CKLIconvWrapper::CharsetStringToEnum("MBCS"), KL_CHARSET_UNKNOWN);
    EXPECT_EQ(bytes(CKLIconvWrapper::CharsetEnumToString(72)), "UTF-8");
    // A number without a name yields an empty string, not an error.
    EXPECT_EQ(bytes(CKLIconvWrapper::CharsetEnumToString(110)), "");
}

TEST(KLIconvWrapper, CharacterSizesLeaveTheMarkOut)
{
    EXPECT_EQ(CKLIconvWrapper::GetCharSize(KL_CHARSET_UTF8), 1);
    EXPECT_EQ(CKLIconvWrapper::GetCharSize(KL_CHARSET_UTF16), 2);
    EXPECT_EQ(CKLIconvWrapper::GetCharSize(KL_CHARSET_UTF16BE), 2);
    EXPECT_EQ(CKLIconvWrapper::GetCharSize(KL_CHARSET_UTF32), 4);
    EXPECT_EQ(CKLIconvWrapper::GetCharSize(KL_CHARSET_SHIFT_JIS), 1);
    // A number outside the known sets counts as one byte per unit.
    EXPECT_EQ(CKLIconvWrapper::GetCharSize(500), 1);
}

TEST(KLIconvWrapper, ConversionsBetweenTheCommonSets)
{
    const std::string utf8Japanese = "\xE6\x97\xA5\xE6\x9C\xAC"; // two kanji
    // Entries with zero bytes need std::string with a length: "\0A\0\xE9" with 4 is the letter A
    // and an e-acute as two big-endian units.
    struct Case {
        const char* name;
        KL_CHARSET from;
        std::string in;
        KL_CHARSET to;
        std::string out;
    } cases[] = {
        {"latin1 to utf8", 1, "caf\xE9", 72, "caf\xC3\xA9"},
        {"utf8 to latin1", 72, "caf\xC3\xA9", 1, "caf\xE9"},
        {"utf8 to utf16be", 72, "A\xC3\xA9", 80, std::string("\0A\0\xE9", 4)},
        {"utf16le to utf8", 81, std::string("A\0\xE9\0", 4), 72, "A\xC3\xA9"},
        {"utf8 to sjis", 72, utf8Japanese, 42, "\x93\xFA\x96\x7B"},
        {"sjis to utf8", 42, "\x93\xFA\x96\x7B", 72, utf8Japanese},
        {"utf8 to euc-jp", 72, utf8Japanese, 41, "\xC6\xFC\xCB\xDC"},
        {"euc-jp to utf8", 41, "\xC6\xFC\xCB\xDC", 72, utf8Japanese},
        {"tilde and backslash through sjis", 72, "C:\\~", 42, "C:\\~"},
        {"and back", 42, "C:\\~", 72, "C:\\~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKLString result = convert(c.from, c.in, c.to);
        EXPECT_EQ(result.GetCharset(), c.to);
        EXPECT_EQ(bytes(result), c.out);
    }
}

TEST(KLIconvWrapper, SameSetsAndEmptyInputAreNotConverted)
{
    // FF FE is not valid UTF-8, so getting it back unchanged shows that equal source and target
    // sets bypass the converter and its checks.
    CKLString same = convert(72, "\xFF\xFE", 72);
    EXPECT_EQ(bytes(same), "\xFF\xFE");
    CKLString empty = convert(72, "", 42);
    EXPECT_EQ(empty.GetLength(), 0);
    // Empty input still takes the target's number, which keeps it distinct from a failure with its
    // unknown charset.
    EXPECT_EQ(empty.GetCharset(), 42);
    // Both numbers without a name: the names are equal (empty), so the bytes pass through.
    CKLString unknown = convert(300, "xy", 301);
    EXPECT_EQ(bytes(unknown), "xy");
    // Nothing was converted, so the result keeps the source number 300 and not the requested 301.
    EXPECT_EQ(unknown.GetCharset(), 300);
}

TEST(KLIconvWrapper, InvalidInputFailsUnlessDropped)
{
    // The literal is split before the b because a hex escape swallows the hex digits that follow
    // it; "\xA5b" would be read as one value.
    CKLString failed = convert(72, "a\xE6\x97\xA5" "b", 0);
    EXPECT_EQ(failed.GetCharset(), KL_CHARSET_UNKNOWN);
    EXPECT_EQ(failed.GetLength(), 0);
    CKLString dropped = convert(72, "a\xE6\x97\xA5" "b", 0, true);
    EXPECT_EQ(dropped.GetCharset(), 0);
    EXPECT_EQ(bytes(dropped), "ab");
}

// Regression: only the mark the converter writes is removed, never a U+FEFF of the text itself.
TEST(KLIconvWrapper, ByteOrderMarkOfTheTextSurvives)
{
    // The letter alone takes one 2-byte unit; a length of 4 would mean that the converter's own
    // mark was left in front.
    CKLString withMark = convert(72, "a", 79);
    EXPECT_EQ(withMark.GetLength(), 2);
    // EF BB BF is U+FEFF in UTF-8. As part of the text it becomes FE FF here, followed by 00 41
    // for the letter, four bytes in all.
    CKLString be = convert(72, "\xEF\xBB\xBF" "A", 80);
    EXPECT_EQ(bytes(be), std::string("\xFE\xFF\0A", 4));
    CKLString le = convert(72, "\xEF\xBB\xBF" "A", 81);
    EXPECT_EQ(bytes(le), std::string("\xFF\xFE" "A\0", 4));
    CKLString utf16 = convert(72, "\xEF\xBB\xBF", 79);
    EXPECT_EQ(utf16.GetLength(), 2);
    // A four-byte mark plus the letter no longer overflows the output.
    CKLString utf32 = convert(72, "a", 82);
    EXPECT_EQ(utf32.GetCharset(), 82);
    EXPECT_EQ(utf32.GetLength(), 4);
}

// Regression: a stateful target is returned to its initial state at the end.
TEST(KLIconvWrapper, StatefulTargetEndsInItsInitialState)
{
    CKLString jis = convert(72, "\xE6\x97\xA5", 44);
    ASSERT_EQ(jis.GetCharset(), 44);
    std::string out = bytes(jis);
    // Guards the substr below: with fewer than 3 bytes, size() - 3 would wrap around and substr
    // would throw.
    ASSERT_GE(out.size(), 3u);
    // ESC ( B switches back to ASCII; without it, text appended later would be read as double-byte
    // characters.
    EXPECT_EQ(out.substr(out.size() - 3), "\x1B(B");
}

TEST(KLString, ConvertAndLettersOfOtherSets)
{
    CKLString text("\xE6\x97\xA5" "a");
    // Letters are counted, not bytes: the kanji takes 3 bytes and the a takes 1, which makes 2
    // letters.
    EXPECT_EQ(text.GetLetterLength(), 2);
    CKLString sjis = text.Convert(KL_CHARSET_SHIFT_JIS, false);
    EXPECT_EQ(sjis.GetCharset(), KL_CHARSET_SHIFT_JIS);
    // The kanji is 2 bytes long in this set, so letter 1 begins at byte 2.
    EXPECT_EQ(bytes(sjis.SubStringLetter(1)), "a");
    CKLString number(KL_CHARSET_UTF16LE);
    // The digits 4 and 2 as little-endian units. Passing the unknown value leaves the
    // constructor's UTF-16LE in force, so the zero bytes belong to the digits and do not end the
    // number after the 4.
    number.Assign("4\0" "2\0", 4, KL_CHARSET_UNKNOWN);
    EXPECT_EQ(number.ToInt32(0), 42);
}
