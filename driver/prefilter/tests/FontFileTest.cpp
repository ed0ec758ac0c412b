// The font program readers: Type 1 headers, compact programs and TrueType programs.
#include "CFFProgramBuilder.h"

#include "fonts/TrueTypeFontFile.h"
#include "fonts/Type1CFontFile.h"
#include "fonts/Type1FontFile.h"
#include "pdf/GHash.h"
#include "pdf/GString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tables = std::vector<std::pair<std::string, std::string>>;

std::string be16(unsigned v) { return {char((v >> 8) & 0xff), char(v & 0xff)}; }
std::string be32(unsigned v) { return be16(v >> 16) + be16(v & 0xffff); }

// A TrueType program with the tables in the given order, each padded to 4 bytes.
std::string trueType(const Tables& tables)
{
    // The header takes 12 bytes, with the three search fields left at 0, and each directory entry
    // 16: tag, checksum, offset and length. Checksums stay 0, which the reader accepts.
    std::string dir = be32(0x00010000) + be16(unsigned(tables.size())) + be16(0) + be16(0) + be16(0);
    std::string data;
    unsigned offset = unsigned(12 + 16 * tables.size());
    for (const auto& [tag, body] : tables) {
        // The offset is taken before the body is appended, and the length leaves out the padding:
        // a 6-byte maxp is recorded as 6 but fills 8.
        dir += tag + be32(0) + be32(offset + unsigned(data.size())) + be32(unsigned(body.size()));
        data += body;
        while (data.size() % 4)
            data.push_back('\0');
    }
    return dir + data;
}

// The loca format sits at byte 50 of the 54-byte table; 0 means 16-bit entries that hold half the
// byte offset.
std::string head(int locaFormat) { return std::string(50, '\0') + be16(unsigned(locaFormat)) + be16(0); }
std::string maxp(unsigned nGlyphs) { return be32(0x00010000) + be16(nGlyphs); }

// cmap with one format 0 subtable (platform 1, encoding 0) mapping code c to glyph c % 3.
std::string cmapFormat0()
{
    std::string sub = be16(0) + be16(262) + be16(0);
    for (int c = 0; c < 256; ++c)
        sub.push_back(char(c % 3));
    // The subtable starts at 12, after a 4-byte table header and one 8-byte record; its own length
    // of 262 is a 6-byte header and 256 glyph bytes.
    return be16(0) + be16(1) + be16(1) + be16(0) + be32(12) + sub;
}

// The default loca 0, 2, 4, 6 stands for bytes 0, 4, 8 and 12: three glyphs of four bytes in the
// 12-byte glyf table. Tests change tables by position (1 glyf, 3 hhea, 6 maxp, last name), so the
// order matters.
Tables vectorTables(const std::string& loca = be16(0) + be16(2) + be16(4) + be16(6))
{
    return {{"cmap", cmapFormat0()}, {"glyf", std::string(12, 'g')}, {"head", head(0)}, {"hhea", std::string(36, '\0')},
        {"hmtx", std::string(12, '\0')}, {"loca", loca}, {"maxp", maxp(3)}, {"name", be16(0) + be16(0) + be16(6)}};
}

std::vector<std::string> tagsOf(const std::string& program)
{
    std::vector<std::string> tags;
    unsigned n = (unsigned(static_cast<unsigned char>(program[4])) << 8) | static_cast<unsigned char>(program[5]);
    for (unsigned i = 0; i < n; ++i)
        tags.push_back(program.substr(12 + 16 * i, 4));
    return tags;
}

} // namespace

TEST(Type1Header, NameAndEncodingLines)
{
    std::string text = "%!FontType1\n/FontName /Foo def\n/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n"
                       "dup 65 /A put\n  dup 66 /B put\ndup 300 /big put\ndup 67/C put\nreadonly def\ndup 68 /D put\n";
    Type1FontFile ff(text.data(), int(text.size()));
    EXPECT_STREQ(ff.getName(), "Foo");
    EXPECT_STREQ(ff.getEncoding()[65], "A");
    EXPECT_STREQ(ff.getEncoding()[66], "B");
    EXPECT_EQ(ff.getEncoding()[68], nullptr); // after "readonly def"

    std::string standard = "/FontName /Bar\r\n\r\n/Encoding StandardEncoding def\n";
    Type1FontFile std1(standard.data(), int(standard.size()));
    // Code 0x27 tells StandardEncoding from ASCII, where it is the straight quote.
    EXPECT_STREQ(std1.getEncoding()[0x27], "quoteright");

    // A hundred filler lines push the Encoding line beyond the part of the header that is scanned,
    // so the table stays empty.
    std::string late;
    for (int i = 0; i < 100; ++i)
        late += "% filler\n";
    late += "/Encoding StandardEncoding def\n";
    Type1FontFile ff2(late.data(), int(late.size()));
    EXPECT_EQ(ff2.getEncoding()[65], nullptr);
}

TEST(CompactReader, NameEncodingAndLeadingByte)
{
    std::string charset = std::string(1, 0) + cff::u16(391) + cff::u16(34);
    std::string program = cff::program(
        [&](int tail) { return cff::int5(tail) + char(15) + cff::int5(tail + int(charset.size())) + char(17); },
        {"myglyph"}, charset + cff::charStrings(3));
    // The Name INDEX holds "Test"; encoding 0 is StandardEncoding.
    Type1CFontFile ff(program.data(), int(program.size()));
    ASSERT_TRUE(ff.isOk());
    EXPECT_STREQ(ff.getName(), "Test");
    EXPECT_STREQ(ff.getEncoding()[65], "A");
    char buf[256];
    EXPECT_STREQ(ff.getString(391, buf, sizeof(buf)), "myglyph");
    // SID 391 is the single custom string; 392 is past the end and gives an empty string.
    EXPECT_STREQ(ff.getString(392, buf, sizeof(buf)), "");
    EXPECT_STREQ(ff.getString(34, buf, sizeof(buf)), "A");

    // The stray byte moves the header by one, so the name is found only if positions count from
    // the header and not from the start of the buffer.
    std::string shifted = "%" + program;
    Type1CFontFile ff2(shifted.data(), int(shifted.size()));
    ASSERT_TRUE(ff2.isOk());
    EXPECT_STREQ(ff2.getName(), "Test");

    Type1CFontFile tiny("\x01\x00\x04", 3);
    EXPECT_FALSE(tiny.isOk());
    // Where the cut falls decides whether the reader is usable, so no outcome is asserted;
    // getEncoding is called only when isOk holds.
    for (size_t n = 0; n < program.size(); ++n) {
        Type1CFontFile cut(program.data(), int(n));
        if (cut.isOk())
            cut.getEncoding();
    }
}

TEST(CompactReader, EncodingFormatsWithSupplement)
{
    std::string charset = std::string(1, 0) + cff::u16(34) + cff::u16(35);
    // Format 0x80 | 1: one range of codes 97..98 for glyphs 1 and 2, then a supplement (99 -> SID 36).
    std::string encoding = std::string{char(0x81), 1, 97, 1, 1, 99} + cff::u16(36);
    std::string program = cff::program(
        [&](int tail) {
            // The charset is 5 bytes long and the encoding 8, so the encoding starts at tail + 5
            // and the CharStrings at tail + 13.
            return cff::int5(tail) + char(15) + cff::int5(tail + int(charset.size())) + char(16)
                + cff::int5(tail + int(charset.size() + encoding.size())) + char(17);
        },
        {}, charset + encoding + cff::charStrings(3));
    Type1CFontFile ff(program.data(), int(program.size()));
    ASSERT_TRUE(ff.isOk());
    const char* const* enc = ff.getEncoding();
    // The encoding range gives glyphs 1 and 2 the codes 97 and 98; their names come through the
    // charset, SIDs 34 and 35.
    EXPECT_STREQ(enc[97], "A");
    EXPECT_STREQ(enc[98], "B");
    EXPECT_STREQ(enc[99], "C");
    // A custom encoding replaces StandardEncoding and is not merged with it, so 65 has no name
    // although glyph 1 is "A".
    EXPECT_EQ(enc[65], nullptr);
}

TEST(TrueTypeReader, RequiredTablesAndBitmapPrograms)
{
    std::string good = trueType(vectorTables());
    TrueTypeFontFile ok(good.data(), int(good.size()));
    EXPECT_TRUE(ok.isOk());
    EXPECT_FALSE(ok.isBitMap());

    Tables noHhea = vectorTables();
    noHhea.erase(noHhea.begin() + 3);
    std::string bad = trueType(noHhea);
    EXPECT_FALSE(TrueTypeFontFile(bad.data(), int(bad.size())).isOk());

    // A bitmap font has bhed in place of head and neither glyf nor loca, so a different set of
    // tables is required of it.
    std::string bitmap = trueType({{"bdat", "x"}, {"bhed", head(0)}, {"bloc", "y"}, {"maxp", maxp(1)}});
    TrueTypeFontFile bm(bitmap.data(), int(bitmap.size()));
    EXPECT_TRUE(bm.isOk());
    EXPECT_TRUE(bm.isBitMap());

    // The directory ends at 12 + 16 * 8 = 140, so cuts fall both inside it and in the table data.
    // mapCodeToGID is called even on a reader that is not ok and has to cope; writeTTF is not.
    for (size_t n = 0; n < good.size(); n += 7) {
        std::string cut = good.substr(0, n);
        TrueTypeFontFile ff(cut.data(), int(cut.size()));
        ff.mapCodeToGID(0, 65);
        GString out;
        if (ff.isOk())
            ff.writeTTF(&out);
    }
}

TEST(TrueTypeReader, CmapSubtables)
{
    std::string program = trueType(vectorTables());
    TrueTypeFontFile ff(program.data(), int(program.size()));
    ASSERT_EQ(ff.getNumCmaps(), 1);
    EXPECT_EQ(ff.getCmapPlatform(0), 1);
    EXPECT_EQ(ff.getCmapEncoding(0), 0);
    EXPECT_EQ(ff.mapCodeToGID(0, 4), 1);
    // Format 0 covers codes 0 to 255, so 0x100 maps to glyph 0, as does a cmap index that does not
    // exist.
    EXPECT_EQ(ff.mapCodeToGID(0, 0x100), 0);
    EXPECT_EQ(ff.mapCodeToGID(1, 4), 0);
}

TEST(TrueTypeReader, WriteKeepsCompleteProgramsAndInsertsMissingTables)
{
    std::string program = trueType(vectorTables());
    std::string before = program;
    TrueTypeFontFile ff(program.data(), int(program.size()));
    GString out;
    ff.writeTTF(&out);
    EXPECT_EQ(std::string(out.getCString(), size_t(out.getLength())), program);

    Tables noName = vectorTables();
    noName.pop_back();
    std::string withoutName = trueType(noName);
    TrueTypeFontFile ff2(withoutName.data(), int(withoutName.size()));
    GString out2;
    ff2.writeTTF(&out2);
    std::string written(out2.getCString(), size_t(out2.getLength()));
    EXPECT_EQ(tagsOf(written), (std::vector<std::string>{"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name"}));
    for (size_t i = 0; i < 8; ++i) {
        // The offset is bytes 8 to 11 of the 16-byte entry, and tables must start on a 4-byte
        // boundary.
        unsigned offset = (unsigned(static_cast<unsigned char>(written[12 + 16 * i + 8])) << 24)
            | (unsigned(static_cast<unsigned char>(written[12 + 16 * i + 9])) << 16)
            | (unsigned(static_cast<unsigned char>(written[12 + 16 * i + 10])) << 8)
            | static_cast<unsigned char>(written[12 + 16 * i + 11]);
        EXPECT_EQ(offset % 4, 0u);
    }
    // The inserted name table has six bytes, with no records and string offset 6, then two bytes
    // of padding. The length is given because the literal holds NULs.
    EXPECT_EQ(written.substr(written.size() - 8), std::string("\0\0\0\0\0\x06\0\0", 8));
}

TEST(TrueTypeReader, UnsortedLocaIsRebuilt)
{
    // Glyph 1 lies after glyph 2 in glyf.
    Tables tables = vectorTables(be16(0) + be16(4) + be16(2) + be16(6));
    // The loca entries are bytes 0, 8, 4 and 12, so glyph 1 starts at "cccc" and glyph 2 at
    // "bbbb", and glyph 1 would end before it starts. The rewrite has to lay the data out in glyph
    // order.
    tables[1].second = "aaaabbbbcccc";
    std::string program = trueType(tables);
    TrueTypeFontFile ff(program.data(), int(program.size()));
    GString out;
    ff.writeTTF(&out);
    std::string written(out.getCString(), size_t(out.getLength()));
    TrueTypeFontFile again(written.data(), int(written.size()));
    ASSERT_TRUE(again.isOk());
    int glyf = again.seekTable("glyf");
    int loca = again.seekTable("loca");
    ASSERT_GE(glyf, 0);
    EXPECT_EQ(written.substr(size_t(glyf), 12), "aaaaccccbbbb");
    EXPECT_EQ(written.substr(size_t(loca), 8), be16(0) + be16(2) + be16(4) + be16(6));
}

TEST(TrueTypeReader, PostTableNames)
{
    // Version 2.0: glyph 1 is "A" (standard 36), glyph 2 the third string, glyph 3 the first.
    std::string post = be32(0x00020000) + std::string(28, '\0') + be16(4) + be16(0) + be16(36) + be16(260) + be16(258)
        + "\x03one\x03two\x05three";
    // Indexes from 258 on select the strings behind the index array: 260 - 258 = 2 is "three", 258
    // is "one", and "two" is used by no glyph.
    Tables tables = vectorTables();
    tables[6].second = maxp(4);
    tables.push_back({"post", post});
    std::string program = trueType(tables);
    TrueTypeFontFile ff(program.data(), int(program.size()));
    GHash* names = ff.getNameToGID();
    ASSERT_NE(names, nullptr);
    // Glyph numbers are stored as the pointer values of the hash, so a null result cannot tell a
    // name without an entry from glyph 0.
    EXPECT_EQ(reinterpret_cast<intptr_t>(names->lookup("A")), 1);
    EXPECT_EQ(reinterpret_cast<intptr_t>(names->lookup("three")), 2);
    EXPECT_EQ(reinterpret_cast<intptr_t>(names->lookup("one")), 3);
    EXPECT_EQ(names->lookup("two"), nullptr);
    delete names;

    // Forty bytes hold the header and one complete directory entry, so post cannot be reached.
    EXPECT_EQ(TrueTypeFontFile(program.data(), 40).getNameToGID(), nullptr);
}

TEST(TrueTypeReader, PostTableFormat25OffsetsFollowTheGlyphCount)
{
    // Version 2.5: numGlyphs at 32, then one offset per glyph into the standard names: glyph 0
    // ".notdef" (0), glyph 1 "A" (36: offset 35), glyph 2 "B" (37: offset 35), glyph 3 "space" (3: offset 0).
    std::string post = be32(0x00028000) + std::string(28, '\0') + be16(4) + std::string("\x00\x23\x23\x00", 4);
    Tables tables = vectorTables();
    tables[6].second = maxp(4);
    tables.push_back({"post", post});
    std::string program = trueType(tables);
    TrueTypeFontFile ff(program.data(), int(program.size()));
    GHash* names = ff.getNameToGID();
    ASSERT_NE(names, nullptr);
    // The name index is the glyph number plus its offset, 1 + 35 = 36. The offsets begin at byte
    // 34, behind the count; starting at 32 would shift them by two glyphs.
    EXPECT_EQ(reinterpret_cast<intptr_t>(names->lookup("A")), 1);
    EXPECT_EQ(reinterpret_cast<intptr_t>(names->lookup("B")), 2);
    EXPECT_EQ(reinterpret_cast<intptr_t>(names->lookup("space")), 3);
    delete names;
}
