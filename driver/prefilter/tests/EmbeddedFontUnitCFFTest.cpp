// Compact embedded programs: charsets, glyph look-ups, the Font DICT rewrite and bounds.
#include "CFFProgramBuilder.h"

#include "fonts/EmbeddedFontUnitCIDType0C.h"
#include "fonts/EmbeddedFontUnitType1C.h"
#include "pdf/gmem.h"

#include <driver/utility/CException.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A writable gmalloc'd copy of the bytes, as the font object hands them over.
struct Program {
    // An empty program still asks for one byte, so data points to a real block when length is 0,
    // as in the first round of the truncation loop.
    explicit Program(const std::string& bytes)
        : length(int(bytes.size()))
    {
        data = static_cast<unsigned char*>(gmalloc(length > 0 ? length : 1));
        memcpy(data, bytes.data(), bytes.size());
    }
    // Frees whatever block data points to by then: GetCharsets receives the addresses of data and
    // length and can update both, as the Font DICT rewrite does. The block has one owner, so pass
    // a Program by reference.
    ~Program() { gfree(data); }
    std::string bytes() const { return std::string(reinterpret_cast<char*>(data), size_t(length)); }
    unsigned char* data;
    int length;
};

template <typename Unit> std::unique_ptr<Unit> read(Program& p)
{
    auto unit = std::make_unique<Unit>(fontTypeCIDType0C, nullptr, 1);
    unit->GetCharsets(&p.data, &p.length);
    return unit;
}

// charset and CharStrings at the tail: the charset first, then the CharStrings INDEX.
std::string withCharset(const std::string& charset, int nGlyphs, const std::vector<std::string>& strings = {},
    const std::string& extraTop = "")
{
    // cff::program gives the lambda the offset at which the tail will start, so the Top DICT can
    // point into data that follows it. Five-byte operands keep the DICT the same length whatever
    // that offset is.
    return cff::program(
        [&](int tail) {
            std::string top = extraTop;
            if (!charset.empty())
                top += cff::int5(tail) + char(15);
            top += cff::int5(tail + int(charset.size())) + char(17);
            return top;
        },
        strings, charset + cff::charStrings(nGlyphs));
}

} // namespace

TEST(CompactUnit, NameKeyedWithoutCharsetUsesISOAdobe)
{
    Program p(withCharset("", 40));
    auto unit = std::make_unique<EmbeddedFontUnitType1C>(fontTypeType1C, nullptr, 1);
    unit->GetCharsets(&p.data, &p.length);
    // GetIndex goes from code to name to glyph, so the names must be set before the look-ups.
    unit->setCodeName(0x41, "A");
    unit->setCodeName(0x42, "nosuchname");
    EXPECT_EQ(unit->getGlyphCount(), 40);
    EXPECT_EQ(unit->GetIndex(0x41, nullptr), 34); // "A" is SID 34: glyph 34
    EXPECT_EQ(unit->GetIndex(0x42, nullptr), 0);
    EXPECT_EQ(unit->GetIndex(0x43, nullptr), 0); // no name
}

TEST(CompactUnit, NameKeyedCustomStrings)
{
    // A format 0 charset lists one SID per glyph from glyph 1 on, as glyph 0 is implied. SIDs 0 to
    // 390 are the standard strings, so 391 is "myglyph" and 392 is "other": glyphs 1, 2 and 3
    // become myglyph, A and other.
    std::string charset = std::string(1, 0) + cff::u16(391) + cff::u16(34) + cff::u16(392);
    Program p(withCharset(charset, 4, {"myglyph", "other"}));
    auto unit = std::make_unique<EmbeddedFontUnitType1C>(fontTypeType1C, nullptr, 1);
    unit->GetCharsets(&p.data, &p.length);
    ASSERT_EQ(unit->getStringCount(), 2);
    EXPECT_STREQ(unit->getString(0), "myglyph");
    unit->setCodeName(1, "myglyph");
    unit->setCodeName(2, "A");
    unit->setCodeName(3, "other");
    EXPECT_EQ(unit->GetIndex(1, nullptr), 1);
    EXPECT_EQ(unit->GetIndex(2, nullptr), 2);
    EXPECT_EQ(unit->GetIndex(3, nullptr), 3);
}

TEST(CompactUnit, CIDKeyedCharsetFormats)
{
    // Ranges hold a first CID and the number of CIDs after it, and are dealt out from glyph 1. In
    // format 1, 10 with 2 left gives CIDs 10 to 12 to glyphs 1 to 3, so 500 lands on glyph 4. In
    // format 2, 1 with 99 left ends at CID 100, so 101 finds nothing and yields glyph 0.
    struct Case {
        const char* name;
        std::string charset;
        int nGlyphs;
        int cid;
        int glyph;
    } cases[] = {
        {"format 2 inside", std::string(1, 2) + cff::u16(1) + cff::u16(99), 100, 50, 50},
        {"format 2 beyond the glyphs", std::string(1, 2) + cff::u16(1) + cff::u16(99), 100, 101, 0},
        {"format 1", std::string(1, 1) + cff::u16(10) + char(2) + cff::u16(500) + char(0), 5, 500, 4},
        {"format 0", std::string(1, 0) + cff::u16(7) + cff::u16(9), 3, 9, 2},
        {"unknown format", std::string(1, 9) + cff::u16(7), 3, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program p(withCharset(c.charset, c.nGlyphs));
        auto unit = read<EmbeddedFontUnitCIDType0C>(p);
        EXPECT_EQ(unit->GetIndex(c.cid, nullptr), c.glyph);
    }
}

TEST(CompactUnit, MissingOperandRaises108)
{
    for (const char* op : {"\x0c\x24", "\x0f", "\x11", "\x05", "\x10"}) {
        SCOPED_TRACE(int(static_cast<unsigned char>(op[0])));
        Program p(cff::program([&](int) { return std::string(op); }, {}, ""));
        EmbeddedFontUnitCIDType0C unit(fontTypeCIDType0C, nullptr, 1);
        // The try block lets the error code be compared as well as the type, and ADD_FAILURE
        // catches a call that returns normally.
        try {
            unit.GetCharsets(&p.data, &p.length);
            ADD_FAILURE() << "no error";
        } catch (const CException& e) {
            EXPECT_EQ(e.GetErrorCode(), -108);
        }
    }
}

TEST(CompactUnit, FontDictRewrite)
{
    // Laid out explicitly so the Private offset is known: tail = FDArray INDEX + Private DICT.
    // With subrs, the Private DICT names local subroutines placed right after it.
    auto program = [](bool fdSelect, bool fontName, bool sixteenBit, bool subrs = false) {
        // Built with an empty tail, the probe is exactly as long as the offset where the tail
        // begins, so the Private offset can be computed before the final bytes exist.
        std::string probe = cff::program(
            [&](int tail) {
                std::string top = std::string(1, char(248)) + char(0) + char(14);
                top += cff::int5(tail) + "\x0c\x24";
                if (fdSelect)
                    top += cff::int5(0) + "\x0c\x25";
                return top;
            },
            {}, "");
        int tail = int(probe.size());
        std::string dictHead = fontName ? std::string(1, char(139)) + "\x0c\x26" : std::string();
        int dictLen = int(dictHead.size()) + 1 + (sixteenBit ? 3 : 1) + 1;
        // The INDEX puts five bytes before its data: a two-byte count, the offset size and two
        // one-byte offsets. With a five-byte Font DICT the Private DICT thus starts at tail + 10.
        int privateOffset = tail + 4 + dictLen + 1;
        std::string offsetOperand = sixteenBit ? cff::int3(privateOffset) : std::string(1, char(139 + 100));
        std::string dict = dictHead + std::string(1, char(141)) + offsetOperand + char(18);
        // INDEX offsets count from the byte before the data, so the first is 1 and the end is 1
        // plus the DICT size.
        std::string fdArray = std::string{0, 1, 1, 1, char(1 + dict.size())} + dict;
        // The Subrs operand 2 is relative to the start of the Private DICT, which is itself two
        // bytes long, so it points at the INDEX right behind it.
        if (subrs)
            return probe + fdArray + std::string{char(139 + 2), char(19)} + cff::index({"\x0b"});
        return probe + fdArray + std::string{char(139), char(139)};
    };

    {
        SCOPED_TRACE("with FDSelect: unchanged");
        std::string bytes = program(true, false, true);
        Program p(bytes);
        read<EmbeddedFontUnitCIDType0C>(p);
        EXPECT_EQ(p.bytes(), bytes);
    }
    {
        SCOPED_TRACE("every Font DICT has a FontName: unchanged");
        std::string bytes = program(false, true, true);
        Program p(bytes);
        read<EmbeddedFontUnitCIDType0C>(p);
        EXPECT_EQ(p.bytes(), bytes);
    }
    {
        SCOPED_TRACE("one Font DICT without FontName, 16-bit Private offset");
        std::string bytes = program(false, false, true);
        Program p(bytes);
        read<EmbeddedFontUnitCIDType0C>(p);
        ASSERT_EQ(p.length, int(bytes.size()) + 4);
        std::string out = p.bytes();
        // Counted back from the end: five bytes of INDEX header, five of Font DICT and two of
        // Private DICT.
        int tail = int(bytes.size()) - 5 - 5 - 2;
        // The Font DICT now starts with the FontName operand (SID 365 as two bytes) and 12 38.
        EXPECT_EQ(out.substr(size_t(tail), 5), (std::string{0, 1, 1, 1, 10}));
        std::string dict = out.substr(size_t(tail) + 5, 9);
        EXPECT_EQ(static_cast<unsigned char>(dict[0]), 248);
        // A two-byte operand is (b0 - 247) * 256 + b1 + 108; with b0 = 248, SID 365 leaves b1 = 1.
        EXPECT_EQ(static_cast<unsigned char>(dict[1]), 365 - 108 - 256);
        EXPECT_EQ(dict.substr(2, 2), "\x0c\x26");
        // In the old DICT the two value bytes follow the size operand and the 28 prefix, at
        // positions 2 and 3; the four inserted bytes move them to 6 and 7.
        int oldOffset = (static_cast<unsigned char>(bytes[size_t(tail) + 7]) << 8) | static_cast<unsigned char>(bytes[size_t(tail) + 8]);
        int newOffset = (static_cast<unsigned char>(dict[6]) << 8) | static_cast<unsigned char>(dict[7]);
        EXPECT_EQ(newOffset, oldOffset + 4);
        // The Private DICT follows the new INDEX.
        EXPECT_EQ(out.substr(size_t(tail) + 14, 2), (std::string{char(139), char(139)}));
    }
    {
        SCOPED_TRACE("local subroutines after the Private DICT are kept");
        std::string bytes = program(false, false, true, true);
        Program p(bytes);
        read<EmbeddedFontUnitCIDType0C>(p);
        ASSERT_EQ(p.length, int(bytes.size()) + 4);
        const std::string subrs = cff::index({"\x0b"});
        std::string out = p.bytes();
        EXPECT_EQ(out.substr(out.size() - subrs.size()), subrs);
        // The operand is still 2, because the Private DICT and its subroutines moved together by
        // four bytes.
        EXPECT_EQ(out.substr(out.size() - subrs.size() - 2, 2), (std::string{char(139 + 2), char(19)}));
    }
}

TEST(CompactUnit, TruncatedAndCorruptProgramsStayInBounds)
{
    std::string good = withCharset(std::string(1, 2) + cff::u16(1) + cff::u16(20), 21, {"abc"});
    // Runs from the empty program to the complete one. No exception is caught, so a cut must be
    // handled without raising; the count may drop but not exceed 21.
    for (size_t n = 0; n <= good.size(); ++n) {
        SCOPED_TRACE(n);
        Program p(good.substr(0, n));
        auto unit = read<EmbeddedFontUnitCIDType0C>(p);
        EXPECT_LE(unit->getGlyphCount(), 21);
    }
    // Offsets pointing far past the end.
    Program p(cff::program([](int) { return cff::int5(0x7fffff00) + char(15) + cff::int5(0x7fffff00) + char(17) + cff::int5(-5) + "\x0c\x24"; }, {}, ""));
    // Two offsets are close to the largest int, so adding to them before comparing with the length
    // could overflow; the FDArray offset is negative.
    auto unit = read<EmbeddedFontUnitCIDType0C>(p);
    EXPECT_EQ(unit->getGlyphCount(), 0);
}

TEST(CompactUnit, OperandEncodings)
{
    // The values sit near the edges where the encoding changes length: one byte for -107 to 107,
    // two up to 1131 either way, three with prefix 28 for 16 bits and five with prefix 29 beyond.
    // For example 250, 255 is 3 * 256 + 255 + 108 = 1131.
    struct Case {
        int value;
        std::string bytes;
    } cases[] = {
        {0, std::string(1, char(139))},
        {-107, std::string(1, char(32))},
        {108, std::string{char(247), 0}},
        {1131, std::string{char(250), char(255)}},
        {-1131, std::string{char(254), char(255)}},
        {32767, std::string{28, 0x7f, char(0xff)}},
        {-32768, std::string{28, char(0x80), 0}},
        {100000, std::string{29, 0, 1, char(0x86), char(0xa0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        unsigned char out[5];
        int n = EmbeddedFontUnitCIDType0C::OperandEncoding(c.value, out);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(n)), c.bytes);
        const unsigned char* b = reinterpret_cast<const unsigned char*>(c.bytes.data());
        EXPECT_EQ(EmbeddedFontUnitCIDType0C::MakeValue(b, b + c.bytes.size()), c.value);
        EXPECT_EQ(EmbeddedFontUnitCIDType0C::GetEncodeByte(b, b + c.bytes.size()), n);
    }
}
