// Code-to-Unicode tables, CMaps and Unicode output maps, with their readers and caches.
#include "FontTestSupport.h"

#include "fonts/CMap.h"
#include "fonts/CMapCache.h"
#include "fonts/CharCodeToUnicode.h"
#include "fonts/CharCodeToUnicodeCache.h"
#include "fonts/UnicodeMap.h"
#include "fonts/UnicodeMapCache.h"
#include "pdf/GString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// At most eight values come back, the size of the local array; an unmapped code gives an empty
// vector.
std::vector<unsigned int> unicodeOf(CharCodeToUnicode* ctu, unsigned int code)
{
    unsigned int u[8];
    int n = ctu->mapToUnicode(code, u, 8);
    return std::vector<unsigned int>(u, u + n);
}

using U = std::vector<unsigned int>;

// The caller gets a reference to release. With null parameters there is no configuration in which
// to look up a usecmap name.
CharCodeToUnicode* toUnicode(const std::string& text, int nBits, PrintParameter* parameters = nullptr)
{
    GString buf(text.c_str());
    return CharCodeToUnicode::parseCMap(&buf, nBits, parameters);
}

struct CID {
    unsigned int cid;
    int used;
};

// The length is passed along, so the bytes may contain NULs; used reports how many bytes the code
// took.
CID cidOf(CMap* cMap, const std::string& bytes)
{
    CID r{};
    r.cid = cMap->getCID(bytes.data(), int(bytes.size()), &r.used);
    return r;
}

} // namespace

TEST(ToUnicodeCMap, BfcharAndBfrangeForms)
{
    CharCodeToUnicode* ctu = toUnicode("2 beginbfchar <41> <0042> <0043> <0044> <45> 0046 endbfchar\n"
                                       "3 beginbfrange <20> <22> <0041> <01> <03> [<0061> <0062>]\n"
                                       "<05> <06> /notastring endbfrange\n"
                                       "1 beginbfchar <50> <00660069> <51> <0001000200030004000500060007000800090010> endbfchar",
        8);
    // Skipped forms leave their code unmapped and the rest is still read. Codes need two digits
    // for 8 bits, <45> has no hex string as its target, and the two-element array leaves the last
    // of its three codes, 0x03, empty. <0041> counts up, so 0x22 gives 0x43. The target of 0x51
    // has ten values, of which eight come back, also the limit in unicodeOf.
    struct Case {
        unsigned int code;
        U values;
    } cases[] = {
        {0x41, {0x42}},
        {0x43, {}}, // four digits where two are expected
        {0x45, {}},
        {0x20, {0x41}},
        {0x21, {0x42}},
        {0x22, {0x43}},
        {0x01, {0x61}},
        {0x02, {0x62}},
        {0x03, {}},
        {0x05, {}},
        {0x50, {0x66, 0x69}},
        {0x51, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(unicodeOf(ctu, c.code), c.values);
    }
    ctu->decRefCnt();
}

TEST(ToUnicodeCMap, SixteenBitCodesAndBytesAbove0x7F)
{
    // Read as a signed char, 0xFF equals the usual EOF value of -1, so the second section is found
    // only if the two bytes are not taken for the end of the text. 0xFFFF is the last code of a
    // 16-bit table.
    CharCodeToUnicode* ctu = toUnicode("beginbfchar <0102> <20AC> endbfchar \xff\xfe beginbfchar <ffff> <0041> endbfchar", 16);
    EXPECT_EQ(unicodeOf(ctu, 0x0102), (U{0x20AC}));
    EXPECT_EQ(unicodeOf(ctu, 0xFFFF), (U{0x41}));
    EXPECT_EQ(unicodeOf(ctu, 0x10000), U{});
    ctu->decRefCnt();
}

TEST(ToUnicodeCMap, UsecmapReadsKnownFilesAndIgnoresUnknownOnes)
{
    FontScratch scratch;
    // The file uses itself: the nesting is cut off.
    scratch.write("tou/Base", "/Base usecmap beginbfchar <30> <0031> endbfchar");
    AttachedFonts attached("toUnicodeDir " + scratch.path("tou") + "\n", &scratch);
    // An unknown name is skipped without losing what follows. 0x30 comes from Base and 0x41 from
    // this text, both in one table.
    CharCodeToUnicode* ctu = toUnicode("/Unknown usecmap /Base usecmap beginbfchar <41> <0061> endbfchar", 8,
        attached.parameters());
    EXPECT_EQ(unicodeOf(ctu, 0x30), (U{0x31}));
    EXPECT_EQ(unicodeOf(ctu, 0x41), (U{0x61}));
    ctu->decRefCnt();
}

TEST(CharCodeToUnicodeFiles, CIDAndUnicodeToUnicodeFiles)
{
    FontScratch scratch;
    // The line number is the CID, so the unreadable second line must still take up CID 1;
    // otherwise 0041 would move from CID 2 to 1.
    GString cidFile(scratch.write("cid.txt", "0020\nzz\n0041\n").c_str());
    GString collection("Adobe-Test");
    CharCodeToUnicode* ctu = CharCodeToUnicode::parseCIDToUnicode(&cidFile, &collection);
    ASSERT_NE(ctu, nullptr);
    EXPECT_EQ(unicodeOf(ctu, 0), (U{0x20}));
    EXPECT_EQ(unicodeOf(ctu, 1), U{});
    EXPECT_EQ(unicodeOf(ctu, 2), (U{0x41}));
    EXPECT_EQ(ctu->getLength(), 3u);
    EXPECT_TRUE(ctu->match(&collection));
    ctu->decRefCnt();

    // Targets end at the first token that is not hex, so 0042 maps to 0062 and 0063 and drops
    // 0064. A line without a target, such as 0043, maps nothing.
    GString remapFile(scratch.write("u2u.txt", "0041 0061\n0042 0062 0063 xx 0064\nnothex 1\n0043\n2000 0020\n"
                                                "7fffffff 0041\n").c_str());
    ctu = CharCodeToUnicode::parseUnicodeToUnicode(&remapFile);
    ASSERT_NE(ctu, nullptr);
    EXPECT_EQ(unicodeOf(ctu, 0x41), (U{0x61}));
    EXPECT_EQ(unicodeOf(ctu, 0x42), (U{0x62, 0x63}));
    EXPECT_EQ(unicodeOf(ctu, 0x43), U{});
    EXPECT_EQ(unicodeOf(ctu, 0x2000), (U{0x20}));
    // A code far beyond Unicode is refused rather than grown into.
    EXPECT_EQ(ctu->getLength(), 0x2001u);
    ctu->decRefCnt();

    GString missing(scratch.path("none").c_str());
    EXPECT_EQ(CharCodeToUnicode::parseCIDToUnicode(&missing, &collection), nullptr);
    EXPECT_EQ(CharCodeToUnicode::parseUnicodeToUnicode(&missing), nullptr);
}

TEST(CharCodeToUnicodeCache, LeastRecentlyUsedGoesFirst)
{
    CharCodeToUnicodeCache cache(4);
    CharCodeToUnicode* tables[5];
    for (int i = 0; i < 5; ++i) {
        tables[i] = new CharCodeToUnicode(new GString(std::to_string(i).c_str()));
        tables[i]->incRefCnt(); // the test's own reference
    }
    for (int i = 0; i < 4; ++i) {
        cache.add(tables[i]);
        // The cache holds a reference of its own, so this drops the one from construction and
        // leaves the cache's and the test's.
        tables[i]->decRefCnt();
    }
    // Slots are 3 2 1 0; a lookup of the table in slot 2 moves it to slot 0.
    GString one("1");
    CharCodeToUnicode* found = cache.getCharCodeToUnicode(&one);
    EXPECT_EQ(found, tables[1]);
    found->decRefCnt();
    // The look-up made the order 1 3 2 0; adding a fifth table gives 4 1 3 2 and pushes out 0.
    cache.add(tables[4]);
    tables[4]->decRefCnt();
    // Table 0 was the least recently used and is gone; 1 is still there.
    GString zero("0");
    EXPECT_EQ(cache.getCharCodeToUnicode(&zero), nullptr);
    found = cache.getCharCodeToUnicode(&one);
    EXPECT_EQ(found, tables[1]);
    found->decRefCnt();
    for (CharCodeToUnicode* t : tables)
        t->decRefCnt();
}

TEST(CMapReading, IdentityMaps)
{
    GString collection("Adobe-Identity");
    for (const char* name : {"Identity", "Identity-H", "Identity-V"}) {
        SCOPED_TRACE(name);
        GString cMapName(name);
        // The Identity names are built in, so they work with null arguments; the unknown name
        // tried at the end gives null.
        CMap* cMap = CMap::parse(nullptr, &collection, &cMapName, nullptr);
        ASSERT_NE(cMap, nullptr);
        EXPECT_EQ(cMap->getWMode(), std::string(name) == "Identity-V" ? 1 : 0);
        CID c = cidOf(cMap, "\x12\x34");
        EXPECT_EQ(c.cid, 0x1234u);
        EXPECT_EQ(c.used, 2);
        c = cidOf(cMap, "\x12");
        EXPECT_EQ(c.cid, 0u);
        // A lone byte still reports two bytes used, more than was passed in, so a caller stepping
        // through a string by used must check the length itself.
        EXPECT_EQ(c.used, 2);
        cMap->decRefCnt();
    }
    GString other("Other-H");
    EXPECT_EQ(CMap::parse(nullptr, &collection, &other, nullptr), nullptr);
}

TEST(CMapReading, CodeSpacesCidRangesAndUsecmap)
{
    FontScratch scratch;
    scratch.write("cmap/Base", "begincodespacerange <00> <80> <8140> <9EFC> endcodespacerange\n"
                               "begincidrange <8140> <817E> 633 <41> <42> 10 endcidrange\n");
    scratch.write("cmap/Derived", "/WMode 1 def\n/Base usecmap\n"
                                  "begincidrange <8141> <8141> 5000 <9F40> <9F41> 1 endcidrange\n");
    scratch.write("cmap/Loop", "/Loop usecmap begincodespacerange <0000> <ffff> endcodespacerange");
    AttachedFonts attached("cMapDir Adobe-Japan1 " + scratch.path("cmap") + "\n", &scratch);
    GString collection("Adobe-Japan1"), base("Base"), derived("Derived"), loop("Loop");

    CMap* cMap = attached.fonts()->getCMap(&collection, &base);
    ASSERT_NE(cMap, nullptr);
    EXPECT_EQ(cMap->getWMode(), 0);
    // Code spaces decide how many bytes are used, and ranges supply the CID. 0x43 and 0x90 0x40
    // lie in a code space but in no range, so they give CID 0 with one and two bytes used. A lone
    // 0x81 begins a two-byte code and uses the one byte there is. 0x81 0x41 is 633 + 1.
    struct Case {
        std::string bytes;
        unsigned int cid;
        int used;
    } cases[] = {
        {"\x41", 10, 1},
        {"\x42", 11, 1},
        {"\x43", 0, 1},
        {"\x81\x40", 633, 2},
        {"\x81\x41", 634, 2},
        {"\x81", 0, 1},
        {"\x90\x40", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cid);
        CID r = cidOf(cMap, c.bytes);
        EXPECT_EQ(r.cid, c.cid);
        EXPECT_EQ(r.used, c.used);
    }
    cMap->decRefCnt();

    cMap = attached.fonts()->getCMap(&collection, &derived);
    ASSERT_NE(cMap, nullptr);
    EXPECT_EQ(cMap->getWMode(), 1);
    EXPECT_EQ(cidOf(cMap, "\x81\x40").cid, 633u);
    EXPECT_EQ(cidOf(cMap, "\x81\x41").cid, 5000u); // read after the usecmap: overrides
    // Upper bytes outside any code space: the range is ignored.
    EXPECT_EQ(cidOf(cMap, "\x9f\x40").cid, 0u);
    cMap->decRefCnt();

    cMap = attached.fonts()->getCMap(&collection, &loop);
    ASSERT_NE(cMap, nullptr);
    // The file's own code space is still read after the self-reference, so a code takes two bytes.
    EXPECT_EQ(cidOf(cMap, "\x12\x34").used, 2);
    cMap->decRefCnt();
}

TEST(CMapReading, MalformedTokensAndOversizedSpacesAreBounded)
{
    FontScratch scratch;
    // Odd digit counts, ends of unequal length, non-hex digits and five-byte codes come first,
    // then a space of all four-byte codes, which would be enormous as a full table. The CID range
    // lacks a number.
    std::string text = "begincodespacerange <0> <1> <00> <0000> <zz> <zz> <0000000000> <ffffffffff> "
                       "<00000000> <ffffffff> endcodespacerange begincidrange <00> <ff> notanumber endcidrange";
    scratch.write("cmap/Bad", text);
    AttachedFonts attached("cMapDir X-Y " + scratch.path("cmap") + "\n", &scratch);
    GString collection("X-Y"), name("Bad");
    CMap* cMap = attached.fonts()->getCMap(&collection, &name);
    ASSERT_NE(cMap, nullptr);
    CID r = cidOf(cMap, std::string("\x01\x02\x03\x04\x05", 5));
    EXPECT_LE(r.used, 5);
    cMap->decRefCnt();
}

TEST(CMapCache, FifthCMapReleasesTheLeastRecentlyUsed)
{
    CMapCache cache;
    GString collection("Adobe-Identity");
    GString names[] = {GString("Identity"), GString("Identity-H"), GString("Identity-V"), GString("Identity")};
    CMap* first = cache.getCMap(&collection, &names[0], nullptr);
    first->incRefCnt();
    first->decRefCnt();
    // The repeated look-up returns the cached object with one more reference. The one in first is
    // held to the end, so its address cannot be reused and the later EXPECT_NE compares two live
    // objects.
    CMap* again = cache.getCMap(&collection, &names[0], nullptr);
    EXPECT_EQ(again, first);
    again->decRefCnt();
    // The collection is part of the key, so one CMap name under four collections makes four
    // entries and pushes the first one out.
    GString collections[] = {GString("A-1"), GString("A-2"), GString("A-3"), GString("A-4")};
    for (GString& c : collections)
        cache.getCMap(&c, &names[1], nullptr)->decRefCnt();
    // The first one left the cache: a new object comes back.
    CMap* fresh = cache.getCMap(&collection, &names[0], nullptr);
    EXPECT_NE(fresh, first);
    fresh->decRefCnt();
    first->decRefCnt();
}

TEST(UnicodeMapReading, RangesExtendedMappingsAndRoom)
{
    FontScratch scratch;
    // A line is either a range with its first code or one character with its bytes: 00a0 to 00a1
    // from 8140 gives 0xA1 the bytes 81 41. The last line has 19 bytes for one character.
    scratch.write("enc.map", "0020 007e 20\n00a0 00a1 8140\n20ac 80\n2000 414243444546\n"
                             "3000 3001 414243444546\nbad\n4000 41424344454647484950515253545556575859\n");
    AttachedFonts attached("unicodeMap Test " + scratch.path("enc.map") + "\n", &scratch);
    GString encoding("Test");
    UnicodeMap* map = attached.fonts()->getUnicodeMap(&encoding);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->isUnicode());
    // room is the limit told to mapUnicode, while the buffer itself is 32 bytes. Too little room
    // gives no bytes at all, not the first few.
    struct Case {
        unsigned int u;
        int room;
        std::string bytes;
    } cases[] = {
        {0x41, 4, "\x41"},
        {0xA1, 4, "\x81\x41"},
        {0xA1, 1, ""},
        {0x20AC, 4, "\x80"},
        {0x2000, 8, "ABCDEF"},
        {0x2000, 5, ""},
        {0x3000, 8, ""}, // a three-token line with a 6-byte code is skipped
        {0x4000, 32, ""}, // longer than an extended mapping holds
        {0x10, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        char buf[32];
        int n = map->mapUnicode(c.u, buf, c.room);
        EXPECT_EQ(std::string(buf, size_t(n)), c.bytes);
    }
    // The second look-up returns the same map with another reference, so both have to be released.
    UnicodeMap* again = attached.fonts()->getUnicodeMap(&encoding);
    EXPECT_EQ(again, map);
    again->decRefCnt();
    map->decRefCnt();

    GString unknown("Nope");
    EXPECT_EQ(attached.fonts()->getUnicodeMap(&unknown), nullptr);
}

TEST(UnicodeMapReading, ResidentLatin1AndAscii7)
{
    CFont fonts;
    GString latin1("Latin1"), ascii7("ASCII7");
    // Resident maps are lent by fonts, so neither is released here.
    UnicodeMap* l = fonts.getResidentUnicodeMap(&latin1);
    UnicodeMap* a = fonts.getResidentUnicodeMap(&ascii7);
    char buf[2];
    EXPECT_EQ(l->mapUnicode(0xE9, buf, 2), 1);
    // Latin1 keeps the accented letter as byte E9, while ASCII7 falls back to the plain one.
    // Comparing with a char literal avoids a mismatch where char is signed.
    EXPECT_EQ(buf[0], '\xe9');
    EXPECT_EQ(a->mapUnicode(0xE9, buf, 2), 1);
    EXPECT_EQ(buf[0], 'e');
    EXPECT_EQ(l->mapUnicode(0x20AC, buf, 2), 0);
}
