// The font configuration: its file syntax, look-ups and the shared text helpers.
#include "FontTestSupport.h"

#include "fonts/CMap.h"
#include "fonts/CharCodeToUnicode.h"
#include "fonts/FontText.h"
#include "fonts/UnicodeMap.h"
#include "pdf/GList.h"
#include "pdf/GString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The cast keeps a byte such as 0xE2 from being sign-extended to FFFFFFE2. For n = 0 the result is
// empty, which is how a refused mapping shows up in the cases below.
std::string hexOf(const char* bytes, int n)
{
    std::string out;
    char b[4];
    for (int i = 0; i < n; ++i) {
        snprintf(b, sizeof(b), "%02X", static_cast<unsigned char>(bytes[i]));
        out += b;
    }
    return out;
}

std::string readLine(FILE* f)
{
    char buf[512];
    // getLine returns null at the end of the file, and the marker keeps that apart from a line
    // that was read.
    return getLine(buf, sizeof(buf), f) ? std::string(buf) : std::string("<eof>");
}

} // namespace

TEST(FontConfiguration, DefaultsServeOnlyBuiltInTables)
{
    CFont fonts;
    GString collection("Adobe-Korea1"), name("KSC-H"), fontName("Foo");
    EXPECT_EQ(fonts.getCMap(&collection, &name), nullptr);
    EXPECT_EQ(fonts.getCIDToUnicode(&collection), nullptr);
    const char* exts[] = {".pfb", nullptr};
    EXPECT_EQ(fonts.findFontFile(&fontName, exts), nullptr);
    EXPECT_EQ(fonts.getUnicodeToUnicode(&fontName), nullptr);
    // The default text encoding is no built-in map.
    EXPECT_EQ(fonts.getTextEncoding(), nullptr);

    EXPECT_EQ(fonts.mapNameToUnicode("Aacute"), 0xC1u);
    EXPECT_EQ(fonts.mapNameToUnicode("no-such-glyph"), 0u);
    EXPECT_EQ(fonts.getMacRomanCharCode("Adieresis"), 0x80u);
    EXPECT_EQ(fonts.getMapNumericCharNames(), 1);

    // Identity-H is built in, so it is found with no cMapDir; the caller has to drop the reference
    // it gets.
    GString identity("Identity-H");
    CMap* cMap = fonts.getCMap(&collection, &identity);
    ASSERT_NE(cMap, nullptr);
    cMap->decRefCnt();
}

TEST(FontConfiguration, ResidentUnicodeMapsAreSharedWithAReference)
{
    CFont fonts;
    for (const char* name : {"Latin1", "ASCII7", "Symbol", "ZapfDingbats", "UTF-8", "UCS-2"}) {
        SCOPED_TRACE(name);
        GString encoding(name);
        // The resident look-up lends its map, while getUnicodeMap returns the same object with a
        // reference added, so decRefCnt answers the second call alone.
        UnicodeMap* resident = fonts.getResidentUnicodeMap(&encoding);
        ASSERT_NE(resident, nullptr);
        UnicodeMap* map = fonts.getUnicodeMap(&encoding);
        EXPECT_EQ(map, resident);
        map->decRefCnt();
    }
    fonts.setTextEncoding("UTF-8");
    UnicodeMap* utf8 = fonts.getTextEncoding();
    ASSERT_NE(utf8, nullptr);
    char buf[4];
    EXPECT_EQ(hexOf(buf, utf8->mapUnicode(0x20AC, buf, sizeof(buf))), "E282AC");
    utf8->decRefCnt();
}

TEST(FontConfiguration, FileCommandsFillTheTables)
{
    FontScratch scratch;
    // The folder name contains a space, so the configuration has to quote it.
    scratch.write("cmaps one/Test-H", "/CIDInit /ProcSet findresource begin\n"
                                      "1 begincodespacerange <00> <ff> endcodespacerange\n"
                                      "1 begincidrange <41> <42> 7 endcidrange\n");
    std::string first = scratch.write("first.cid", "0041\n");
    std::string second = scratch.write("second.cid", "0061\n0062\n");
    // The second line has no hex code and the third no name; both are skipped and the fourth is
    // still read.
    std::string names = scratch.write("names.txt", "E000 myglyph\nnot-hex other\nE001\n0042 B\n");
    std::string extra = scratch.write("extra.conf", "toUnicodeDir " + scratch.path("tou") + "\n");
    scratch.write("tou/Extra", "x");
    // The malformed unicodeMap line and the unknown command stand before the include, so finding
    // the Extra file later shows that reading went on past them.
    AttachedFonts attached("# comment line\n\n"
                           "cMapDir Adobe-Test \"" + scratch.path("cmaps one") + "\"\n"
                           "cidToUnicode Adobe-Test " + first + "\n"
                           "cidToUnicode Adobe-Test " + second + "\n"
                           "nameToUnicode " + names + "\n"
                           "unicodeMap Adobe-Test too many tokens\n"
                           "bogusCommand x y\n"
                           "include " + extra + "\n",
        &scratch);
    CFont* fonts = attached.fonts();

    GString collection("Adobe-Test"), cMapName("Test-H");
    CMap* cMap = fonts->getCMap(&collection, &cMapName);
    ASSERT_NE(cMap, nullptr);
    int used;
    // 0x42 is the second code of a range that starts at CID 7, hence 8.
    EXPECT_EQ(cMap->getCID("B", 1, &used), 8u);
    cMap->decRefCnt();

    // The second cidToUnicode line wins.
    CharCodeToUnicode* ctu = fonts->getCIDToUnicode(&collection);
    ASSERT_NE(ctu, nullptr);
    unsigned int u[8];
    // Only second.cid has a line for CID 1, holding 0062, so the result shows which file is in
    // use.
    ASSERT_EQ(ctu->mapToUnicode(1, u, 8), 1);
    EXPECT_EQ(u[0], 0x62u);
    ctu->decRefCnt();

    EXPECT_EQ(fonts->mapNameToUnicode("myglyph"), 0xE000u);
    EXPECT_EQ(fonts->mapNameToUnicode("other"), 0u);
    EXPECT_EQ(fonts->mapNameToUnicode("B"), 0x42u);

    GString extraName("Extra");
    FILE* f = fonts->findToUnicodeFile(&extraName);
    ASSERT_NE(f, nullptr);
    fclose(f);
}

TEST(FontConfiguration, SelfIncludeIsBounded)
{
    FontScratch scratch;
    std::string path = scratch.path("fonts.conf");
    scratch.write("fonts.conf", "include " + path + "\ntoUnicodeDir /x\n");
    CFont fonts(path.c_str());
    // Each nesting level adds the folder once; the nesting stops at the bound.
    GString missing("missing");
    // Reaching this look-up shows that the constructor returned instead of including the file
    // without end.
    EXPECT_EQ(fonts.findToUnicodeFile(&missing), nullptr);
}

TEST(FontText, Utf8AndUcs2Encoders)
{
    // With too little room the encoder returns 0 rather than a partial sequence: 0x20AC needs
    // three bytes. A surrogate such as 0xD800 is encoded like other values, and 0x10FFFF is the
    // last code accepted.
    struct Case {
        unsigned int u;
        int room;
        const char* utf8;
    } cases[] = {
        {0x41, 1, "41"},
        {0xE9, 2, "C3A9"},
        {0x20AC, 2, ""},
        {0x20AC, 3, "E282AC"},
        {0xD800, 3, "EDA080"},
        {0x10FFFF, 4, "F48FBFBF"},
        {0x110000, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        char buf[8];
        EXPECT_EQ(hexOf(buf, mapUTF8(c.u, buf, c.room)), c.utf8);
    }
    char buf[2];
    EXPECT_EQ(hexOf(buf, mapUCS2(0x20AC, buf, 2)), "20AC");
    // UCS-2 output is exactly two bytes, so a code above 0xFFFF or a one-byte buffer yields 0.
    EXPECT_EQ(mapUCS2(0x10000, buf, 2), 0);
    EXPECT_EQ(mapUCS2(0x41, buf, 1), 0);
}

TEST(FontText, AppendToPath)
{
    // ".." cuts the last component and ignores a trailing slash, so "/a/b/" gives "/a". With no
    // slash to cut at the result is "..", and the root slash of "/abc" is kept. A plain name gets
    // one separator, unless the path is empty or already ends in one.
    struct Case {
        const char* path;
        const char* name;
        const char* result;
    } cases[] = {
        {"/a/b/", "..", "/a"},
        {"abc", "..", ".."},
        {"/abc", "..", "/"},
        {"a/b", "..", "a"},
        {"/a", ".", "/a"},
        {"/a", "b", "/a/b"},
        {"/a/", "b", "/a/b"},
        {"", "b", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " + " + c.name);
        GString path(c.path);
        EXPECT_STREQ(appendToPath(&path, c.name)->getCString(), c.result);
    }
}

TEST(FontText, GetLineKeepsLineEnds)
{
    FontScratch scratch;
    FILE* f = fopen(scratch.write("lines", "a\r\nb\rc\nd").c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readLine(f), "a\r\n");
    // A lone "\r" ends a line too, and the character after it has to stay for the next call.
    EXPECT_EQ(readLine(f), "b\r");
    EXPECT_EQ(readLine(f), "c\n");
    EXPECT_EQ(readLine(f), "d");
    EXPECT_EQ(readLine(f), "<eof>");
    fclose(f);

    // Without room for both, the "\n" of "\r\n" is read as the next line.
    f = fopen(scratch.write("crlf", "ab\r\n").c_str(), "r");
    // Three characters and the terminator fit, so the buffer is full after "ab\r".
    char buf[4];
    ASSERT_NE(getLine(buf, sizeof(buf), f), nullptr);
    EXPECT_STREQ(buf, "ab\r");
    ASSERT_NE(getLine(buf, sizeof(buf), f), nullptr);
    EXPECT_STREQ(buf, "\n");
    fclose(f);
}
