// TrueType program reader and writer.
#include "fonts/TrueTypeFontFile.h"

#include "pdf/GHash.h"
#include "pdf/GString.h"
#include "pdf/gmem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The standard Macintosh glyph order of the post table.
const char* const macGlyphNames[258] = {
    ".notdef", "null", "CR", "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand",
    "quotesingle", "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero",
    "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less",
    "equal", "greater", "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
    "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright",
    "asciicircum", "underscore", "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n",
    "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde",
    "Adieresis", "Aring", "Ccedilla", "Eacute", "Ntilde", "Odieresis", "Udieresis", "aacute", "agrave",
    "acircumflex", "adieresis", "atilde", "aring", "ccedilla", "eacute", "egrave", "ecircumflex", "edieresis",
    "iacute", "igrave", "icircumflex", "idieresis", "ntilde", "oacute", "ograve", "ocircumflex", "odieresis",
    "otilde", "uacute", "ugrave", "ucircumflex", "udieresis", "dagger", "degree", "cent", "sterling", "section",
    "bullet", "paragraph", "germandbls", "registered", "copyright", "trademark", "acute", "dieresis", "notequal",
    "AE", "Oslash", "infinity", "plusminus", "lessequal", "greaterequal", "yen", "mu", "partialdiff", "summation",
    "product", "pi", "integral", "ordfeminine", "ordmasculine", "Omega", "ae", "oslash", "questiondown",
    "exclamdown", "logicalnot", "radical", "florin", "approxequal", "Delta", "guillemotleft", "guillemotright",
    "ellipsis", "nonbreakingspace", "Agrave", "Atilde", "Otilde", "OE", "oe", "endash", "emdash", "quotedblleft",
    "quotedblright", "quoteleft", "quoteright", "divide", "lozenge", "ydieresis", "Ydieresis", "fraction",
    "currency", "guilsinglleft", "guilsinglright", "fi", "fl", "daggerdbl", "periodcentered", "quotesinglbase",
    "quotedblbase", "perthousand", "Acircumflex", "Ecircumflex", "Aacute", "Edieresis", "Egrave", "Iacute",
    "Icircumflex", "Idieresis", "Igrave", "Oacute", "Ocircumflex", "apple", "Ograve", "Uacute", "Ucircumflex",
    "Ugrave", "dotlessi", "circumflex", "tilde", "macron", "breve", "dotaccent", "ring", "cedilla",
    "hungarumlaut", "ogonek", "caron", "Lslash", "lslash", "Scaron", "scaron", "Zcaron", "zcaron", "brokenbar",
    "Eth", "eth", "Yacute", "yacute", "Thorn", "thorn", "minus", "multiply", "onesuperior", "twosuperior",
    "threesuperior", "onehalf", "onequarter", "threequarters", "franc", "Gbreve", "gbreve", "Idotaccent",
    "Scedilla", "scedilla", "Cacute", "cacute", "Ccaron", "ccaron", "dmacron",
};

const unsigned char replacementCmap[32] = {0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x14, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x01};
// The length given in the directory is larger than the array above. The writer takes 32 bytes from
// the array and fills the rest with zeros, so this length must not be used to read the array.
constexpr int replacementCmapLen = 556;
const unsigned char replacementName[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00};

// Directories larger than this are cut; real programs have a few dozen tables.
constexpr int maxTables = 256;

void putU16(GString* out, unsigned int v)
{
    out->append(char((v >> 8) & 0xff));
    out->append(char(v & 0xff));
}

void putU32(GString* out, unsigned int v)
{
    putU16(out, v >> 16);
    putU16(out, v & 0xffff);
}

// Appends zeros up to the next multiple of four: a length of 54 gets two. It looks at the table
// length and not at the output position, which works because each table starts on a multiple of
// four.
void pad4(GString* out, int len)
{
    for (int i = len; i % 4; ++i)
        out->append('\0');
}

} // namespace

// Like the wider readers below, it gives 0 for a position outside the file, negative ones
// included. Parsing code can therefore follow offsets from the file without a check of its own,
// but can't tell a missing value from a stored 0.
unsigned int TrueTypeFontFile::getU8(int pos) const { return inFile(pos, 1) ? m_file[pos] : 0; }

unsigned int TrueTypeFontFile::getU16(int pos) const
{
    return inFile(pos, 2) ? (unsigned(m_file[pos]) << 8) | m_file[pos + 1] : 0;
}

// The cast brings back the sign: 0xFFFE reads as -2, which the cmap deltas need.
int TrueTypeFontFile::getS16(int pos) const { return static_cast<short>(getU16(pos)); }

unsigned int TrueTypeFontFile::getU32(int pos) const
{
    return inFile(pos, 4) ? (getU16(pos) << 16) | getU16(pos + 2) : 0;
}

// Reads the table directory first, since the later steps find their tables through it. Without a
// full set of outline or bitmap tables it returns early with m_ok false and no cmaps, so the
// accessors then answer with their failure values.
TrueTypeFontFile::TrueTypeFontFile(char* file, int len)
    : m_file(reinterpret_cast<unsigned char*>(file))
    , m_len(len)
    , m_encoding(nullptr)
    , m_tableHdrs(nullptr)
    , m_nTables(0)
    , m_locaFmt(0)
    , m_nGlyphs(0)
    , m_cmapLengthFixed(false)
    , m_cmaps(nullptr)
    , m_nCmaps(0)
    , m_ok(false)
    , m_bitmap(false)
{
    m_nTables = m_len >= 6 ? int(getU16(4)) : 0;
    if (m_nTables > maxTables)
        m_nTables = maxTables;
    m_tableHdrs = static_cast<TTFontTableHdr*>(gmallocn(m_nTables > 0 ? m_nTables : 1, sizeof(TTFontTableHdr)));
    for (int i = 0; i < m_nTables; ++i) {
        int pos = 12 + 16 * i;
        for (int j = 0; j < 4; ++j)
            m_tableHdrs[i].tag[j] = char(getU8(pos + j));
        m_tableHdrs[i].checksum = getU32(pos + 4);
        unsigned int offset = getU32(pos + 8), length = getU32(pos + 12);
        // Subtracting avoids the overflow that offset + length could have. With a file of 1000
        // bytes, offset 900 and length 200, 200 is more than the 100 left, so the entry gets
        // offset -1 and length 0. The seek methods then pass over it, and writeTTF drops it.
        bool fits = offset <= unsigned(m_len) && length <= unsigned(m_len) - offset;
        m_tableHdrs[i].offset = fits ? int(offset) : -1;
        m_tableHdrs[i].length = fits ? int(length) : 0;
    }

    bool vector = seekTable("head") >= 0 && seekTable("hhea") >= 0 && seekTable("loca") >= 0
        && seekTable("maxp") >= 0 && seekTable("glyf") >= 0 && seekTable("hmtx") >= 0;
    m_bitmap = !vector && seekTable("head") < 0 && seekTable("bhed") >= 0 && seekTable("bloc") >= 0
        && seekTable("bdat") >= 0 && seekTable("glyf") < 0;
    if (!vector && !m_bitmap)
        return;

    // The directory may give cmap a length that cuts off its subtables, so the real extent is
    // worked out from the subtable ends. With two records the header takes 4 + 16 = 20 bytes; a
    // subtable at 20 with length 262 moves the extent to 282. A shorter directory length is raised
    // to that if the file holds it, and the flag makes writeTTF write a new directory.
    int cmapIdx = seekTableIdx("cmap");
    if (cmapIdx >= 0) {
        int pos = m_tableHdrs[cmapIdx].offset;
        int n = int(getU16(pos + 2));
        long extent = 4 + 8L * n;
        for (int i = 0; i < n; ++i) {
            long sub = long(getU32(pos + 4 + 8 * i + 4));
            long subEnd = sub + getU16(int(pos + sub + 2));
            if (subEnd > extent)
                extent = subEnd;
        }
        if (extent > m_tableHdrs[cmapIdx].length && long(pos) + extent <= m_len) {
            m_tableHdrs[cmapIdx].length = int(extent);
            m_cmapLengthFixed = true;
        }
    }

    // A nonzero format means loca holds 4-byte offsets; zero means 2-byte values that are half the
    // offset.
    m_locaFmt = getS16(seekTable("head") + 50);
    m_nGlyphs = int(getU16(seekTable("maxp") + 4));

    int cmapPos = seekTable("cmap");
    if (cmapPos >= 0 && inFile(cmapPos, 4)) {
        m_nCmaps = int(getU16(cmapPos + 2));
        m_cmaps = static_cast<TTFontCmap*>(gmallocn(m_nCmaps > 0 ? m_nCmaps : 1, sizeof(TTFontCmap)));
        for (int i = 0; i < m_nCmaps; ++i) {
            int rec = cmapPos + 4 + 8 * i;
            m_cmaps[i].platform = int(getU16(rec));
            m_cmaps[i].encoding = int(getU16(rec + 2));
            long offset = long(cmapPos) + getU32(rec + 4);
            // An offset past the end of the file becomes -1, which getCmapEntry answers with glyph
            // 0.
            m_cmaps[i].offset = offset <= m_len ? int(offset) : -1;
            m_cmaps[i].fmt = int(getU16(m_cmaps[i].offset));
            m_cmaps[i].len = int(getU16(m_cmaps[i].offset + 2));
        }
    }

    // Name strings: the first byte of each is bumped so the engine does not take the font for a
    // system font of the same name.
    int nameIdx = seekTableIdx("name");
    if (nameIdx >= 0) {
        int pos = m_tableHdrs[nameIdx].offset;
        int tableEnd = pos + m_tableHdrs[nameIdx].length;
        int n = int(getU16(pos + 2));
        int storage = int(getU16(pos + 4));
        for (int i = 0; i < n; ++i) {
            int rec = pos + 6 + 12 * i;
            if (!inFile(rec, 12))
                break;
            int language = int(getU16(rec + 4));
            int strOffset = int(getU16(rec + 10));
            long strPos = long(pos) + storage + strOffset;
            // A string starting beyond the table or the file ends the whole loop, so the records
            // after it keep their strings unchanged.
            if (strPos >= tableEnd || strPos >= m_len)
                break;
            if (strOffset != 0 && language <= 254)
                m_file[strPos] = static_cast<unsigned char>(m_file[strPos] + 1);
        }
    }
    m_ok = true;
}

// The file buffer is not released here. Reads go through m_file for the whole life of the object,
// so the buffer must stay valid that long.
TrueTypeFontFile::~TrueTypeFontFile()
{
    gfree(m_encoding);
    gfree(m_tableHdrs);
    gfree(m_cmaps);
}

// Gives 256 null entries, allocated on the first call and kept until the destructor, so the caller
// must not free the array.
const char* const* TrueTypeFontFile::getEncoding()
{
    if (!m_encoding) {
        m_encoding = static_cast<const char**>(gmallocn(256, sizeof(char*)));
        for (int i = 0; i < 256; ++i)
            m_encoding[i] = nullptr;
    }
    return m_encoding;
}

int TrueTypeFontFile::seekTableIdx(const char* tag) const
{
    for (int i = 0; i < m_nTables; ++i) {
        // Tags are four bytes with no terminator, hence the bounded compare. If a tag occurs
        // twice, the first entry that lies within the file is taken.
        if (!strncmp(m_tableHdrs[i].tag, tag, 4) && m_tableHdrs[i].offset >= 0)
            return i;
    }
    return -1;
}

int TrueTypeFontFile::seekTable(const char* tag) const
{
    int i = seekTableIdx(tag);
    return i >= 0 ? m_tableHdrs[i].offset : -1;
}

unsigned short TrueTypeFontFile::mapCodeToGID(int i, int code) const
{
    if (i < 0 || i >= m_nCmaps)
        return 0;
    return getCmapEntry(m_cmaps[i].fmt, m_cmaps[i].offset, code);
}

// Looks up one code in the subtable at pos, for formats 0, 4 and 6; other formats give 0. Fields
// cut off by the end of the file read as 0.
unsigned short TrueTypeFontFile::getCmapEntry(int fmt, int pos, int code) const
{
    // The format of a subtable with offset -1 reads as 0, so without this check the format 0 case
    // would pick glyphs from bytes near the start of the file.
    if (pos < 0)
        return 0;
    switch (fmt) {
    case 0:
        return code >= 0 && code <= 255 ? static_cast<unsigned short>(getU8(pos + 6 + code)) : 0;
    case 4: {
        int segCnt = int(getU16(pos + 6)) / 2;
        // With no segments, the last end code below would be read from before the array.
        if (segCnt == 0)
            return 0;
        int endCodes = pos + 14;
        if (code > int(getU16(endCodes + 2 * (segCnt - 1))))
            return 0;
        // Finds the first segment whose end code is not below the code. This relies on end codes
        // in ascending order, as the format demands; the segment's start is checked afterwards
        // because codes may fall in a gap between segments.
        int seg = 0;
        while (seg < segCnt && int(getU16(endCodes + 2 * seg)) < code)
            ++seg;
        if (seg == segCnt)
            return 0;
        // Four parallel arrays follow each other, with 2 bytes of padding after the end codes. For
        // pos 100 and 3 segments, the end codes are at 114, the start codes at 122, the deltas at
        // 128 and the range offsets at 134.
        int startCodes = endCodes + 2 * segCnt + 2;
        int idDeltas = startCodes + 2 * segCnt;
        int idRangeOffsets = idDeltas + 2 * segCnt;
        int start = int(getU16(startCodes + 2 * seg));
        if (code < start)
            return 0;
        int idDelta = getS16(idDeltas + 2 * seg);
        int rangeOffset = int(getU16(idRangeOffsets + 2 * seg));
        // Without a range offset the glyph is the code plus the delta, modulo 65536: code 65 with
        // delta -29 gives glyph 36.
        if (rangeOffset == 0)
            return static_cast<unsigned short>((code + idDelta) & 0xffff);
        // The range offset counts bytes from its own place in the array. With the range offsets at
        // 134, segment 0, offset 6 and a code 2 above the start, the glyph is read at 134 + 6 + 4
        // = 144. A stored 0 means no glyph, so the delta is not added to it.
        int glyph = int(getU16(idRangeOffsets + 2 * seg + rangeOffset + 2 * (code - start)));
        return glyph == 0 ? 0 : static_cast<unsigned short>((glyph + idDelta) & 0xffff);
    }
    case 6: {
        // One dense run of codes: first 32 and count 95 cover 32 to 126, and code 65 reads the
        // entry 66 bytes into the array.
        int first = int(getU16(pos + 6)), count = int(getU16(pos + 8));
        if (code < first || code >= first + count)
            return 0;
        return static_cast<unsigned short>(getU16(pos + 10 + 2 * (code - first)));
    }
    default:
        return 0;
    }
}

// Builds the map from the post table, whose version decides how names are stored. Other versions,
// such as 3.0, which carries no names, give null just like a missing table, so callers must be
// ready for that.
GHash* TrueTypeFontFile::getNameToGID() const
{
    int pos = seekTable("post");
    if (pos < 0 || !inFile(pos, 4))
        return nullptr;
    unsigned int version = getU32(pos);
    GHash* map = new GHash(true);
    auto add = [&](const char* name, int len, int glyph) {
        GString key(name, len);
        if (map->lookup(&key))
            map->remove(&key);
        map->add(new GString(name, len), reinterpret_cast<void*>(intptr_t(glyph)));
    };
    if (version == 0x00010000) {
        for (int i = 0; i < 258; ++i)
            add(macGlyphNames[i], int(strlen(macGlyphNames[i])), i);
    } else if (version == 0x00020000) {
        int n = int(getU16(pos + 32));
        if (n > m_nGlyphs)
            n = m_nGlyphs;
        // The strings follow the index array at its full stored length, so the count used here is
        // the one in the file and not the clamped n. A count of 300 puts them at pos + 634.
        int stringsStart = pos + 34 + 2 * int(getU16(pos + 32));
        int strIdx = 0, strPos = stringsStart;
        for (int i = 0; i < m_nGlyphs && i < n; ++i) {
            int idx = int(getU16(pos + 34 + 2 * i));
            if (idx < 258) {
                add(macGlyphNames[idx], int(strlen(macGlyphNames[idx])), i);
                continue;
            }
            // Indexes from 258 up select length-prefixed strings that can only be reached by
            // walking over the earlier ones. The cursor is kept between glyphs, so rising indexes
            // cost one step each: 260 skips two strings and 261 then one more. A lower index
            // starts again from the first string.
            int want = idx - 258;
            if (want < strIdx) {
                strIdx = 0;
                strPos = stringsStart;
            }
            bool found = true;
            while (strIdx < want) {
                if (!inFile(strPos, 1)) {
                    found = false;
                    break;
                }
                strPos += 1 + int(m_file[strPos]);
                ++strIdx;
            }
            // A string that can't be reached leaves just this glyph without a name; later glyphs
            // may still find theirs.
            if (!found || !inFile(strPos, 1))
                continue;
            int len = int(m_file[strPos]);
            if (!inFile(strPos + 1, len))
                continue;
            add(reinterpret_cast<const char*>(m_file + strPos + 1), len, i);
        }
    } else if (version == 0x00028000) {
        // The offsets follow the table's own numGlyphs field at 32, one signed byte per glyph from 34.
        for (int i = 0; i < m_nGlyphs; ++i) {
            if (!inFile(pos + 34 + i, 1))
                break;
            // The signed byte is relative to the glyph's own index: glyph 10 with byte 0xFD, which
            // is -3, takes name 7, "dollar".
            int idx = i + static_cast<signed char>(m_file[pos + 34 + i]);
            if (idx >= 0 && idx < 258)
                add(macGlyphNames[idx], int(strlen(macGlyphNames[idx])), i);
        }
    } else {
        delete map;
        return nullptr;
    }
    return map;
}

// Appends the program unchanged when nothing needs repair, and otherwise a new directory followed
// by the tables in the same order. Replacement data is prepared first because the directory needs
// the final lengths.
void TrueTypeFontFile::writeTTF(GString* out) const
{
    // Is loca sorted?
    int locaPos = seekTable("loca");
    auto locaEntry = [&](int i) -> unsigned int {
        return m_locaFmt ? getU32(locaPos + 4 * i) : 2 * getU16(locaPos + 2 * i);
    };
    bool sorted = true;
    // Glyph i ends where entry i + 1 starts, so loca has one entry more than there are glyphs and
    // the last pass reads that extra one.
    for (int i = 0; locaPos >= 0 && i < m_nGlyphs; ++i) {
        if (locaEntry(i + 1) < locaEntry(i)) {
            sorted = false;
            break;
        }
    }
    bool zeroLength = false;
    for (int i = 0; i < m_nTables; ++i)
        zeroLength |= m_tableHdrs[i].length == 0;
    bool haveCmap = seekTableIdx("cmap") >= 0, haveName = seekTableIdx("name") >= 0;
    if (haveCmap && haveName && !zeroLength && sorted && !m_cmapLengthFixed) {
        out->append(reinterpret_cast<const char*>(m_file), m_len);
        return;
    }

    // Rebuilt loca and glyf when loca is unsorted.
    std::string newLoca, newGlyf;
    int glyfPos = seekTable("glyf");
    if (!sorted && locaPos >= 0 && glyfPos >= 0) {
        struct Loca {
            int idx;
            unsigned int pos;
            unsigned int len;
        };
        std::vector<Loca> locas(size_t(m_nGlyphs) + 1);
        for (int i = 0; i <= m_nGlyphs; ++i)
            locas[size_t(i)] = {i, locaEntry(i), 0};
        // In unsorted loca data the next entry says nothing about a glyph's length, so lengths
        // come from the distance to the next higher start. Starts of 400 for glyph 0 and 0 for
        // glyph 1, with an end entry of 900, give lengths 500 and 400. Glyphs sharing a start get
        // length 0, except the one with the highest index.
        std::sort(locas.begin(), locas.end(),
            [](const Loca& a, const Loca& b) { return a.pos != b.pos ? a.pos < b.pos : a.idx < b.idx; });
        for (size_t i = 0; i + 1 < locas.size(); ++i)
            locas[i].len = locas[i + 1].pos - locas[i].pos;
        locas.back().len = 0;
        // Back in glyph order, the data is written out one glyph after another. The example above
        // becomes a loca of 0, 500, 900.
        std::sort(locas.begin(), locas.end(), [](const Loca& a, const Loca& b) { return a.idx < b.idx; });
        unsigned int offset = 0;
        auto putLoca = [&](unsigned int v) {
            if (m_locaFmt) {
                for (int s = 24; s >= 0; s -= 8)
                    newLoca.push_back(char((v >> s) & 0xff));
            } else {
                newLoca.push_back(char(((v / 2) >> 8) & 0xff));
                newLoca.push_back(char((v / 2) & 0xff));
            }
        };
        for (int i = 0; i < m_nGlyphs; ++i) {
            putLoca(offset);
            const Loca& l = locas[size_t(i)];
            // A glyph whose data lies outside the program is written empty, keeping loca and glyf in step.
            if (l.len > 0 && inFile(long(glyfPos) + l.pos, l.len)) {
                newGlyf.append(reinterpret_cast<const char*>(m_file + glyfPos + l.pos), l.len);
                // The padding also keeps offsets even, which the 2-byte loca form needs because it
                // stores them halved.
                while (newGlyf.size() % 4)
                    newGlyf.push_back('\0');
                offset = unsigned(newGlyf.size());
            }
        }
        // The closing entry gives the last glyph its end.
        putLoca(offset);
    }

    struct OutTable {
        char tag[4];
        unsigned int checksum;
        const unsigned char* data;
        int length;
        bool replacementCmap;
    };
    std::vector<OutTable> tables;
    for (int i = 0; i < m_nTables; ++i) {
        const TTFontTableHdr& h = m_tableHdrs[i];
        if (h.length == 0 || h.offset < 0)
            continue;
        OutTable t{{h.tag[0], h.tag[1], h.tag[2], h.tag[3]}, h.checksum, m_file + h.offset, h.length, false};
        // A filled newLoca is the sign that both tables were rebuilt. The glyf branch tests it
        // too, because newGlyf can be empty after a rebuild, and old glyph data must not be paired
        // with the new offsets. The entries point into these strings, so the strings must not
        // change until the output is written.
        if (!sorted && !strncmp(h.tag, "loca", 4) && !newLoca.empty()) {
            t.data = reinterpret_cast<const unsigned char*>(newLoca.data());
            t.length = int(newLoca.size());
        } else if (!sorted && !strncmp(h.tag, "glyf", 4) && !newLoca.empty()) {
            t.data = reinterpret_cast<const unsigned char*>(newGlyf.data());
            t.length = int(newGlyf.size());
        }
        tables.push_back(t);
    }
    auto insert = [&](const char* tag, const unsigned char* data, int length, bool cmap) {
        OutTable t{{tag[0], tag[1], tag[2], tag[3]}, 0, data, length, cmap};
        // The directory has to be in ascending tag order, so a new table goes before the first one
        // with a greater tag. This keeps the order only if the file's own entries were already
        // sorted.
        auto it = std::find_if(tables.begin(), tables.end(), [&](const OutTable& o) { return memcmp(o.tag, tag, 4) > 0; });
        tables.insert(it, t);
    };
    if (!haveCmap)
        insert("cmap", replacementCmap, replacementCmapLen, true);
    if (!haveName)
        insert("name", replacementName, 8, false);

    int n = int(tables.size());
    // Finds the largest power of two not above the table count, for the directory's binary search
    // fields. Ten tables give entrySelector 3, searchRange 128 and a last field of 160 - 128 = 32.
    int entrySelector = 0;
    while ((2 << entrySelector) <= n)
        ++entrySelector;
    int searchRange = 16 << entrySelector;
    putU32(out, 0x00010000);
    putU16(out, unsigned(n));
    putU16(out, unsigned(searchRange));
    putU16(out, unsigned(entrySelector));
    putU16(out, unsigned(16 * n - searchRange));
    // Data starts right after the directory, at 172 for ten tables. Each length is rounded up to a
    // multiple of four, 54 to 56, and must agree with what pad4 appends below, or the later
    // offsets would be wrong.
    unsigned int offset = unsigned(12 + 16 * n);
    for (const OutTable& t : tables) {
        out->append(t.tag, 4);
        putU32(out, t.checksum);
        putU32(out, offset);
        putU32(out, unsigned(t.length));
        offset += unsigned((t.length + 3) & ~3);
    }
    for (const OutTable& t : tables) {
        if (t.replacementCmap) {
            out->append(reinterpret_cast<const char*>(t.data), 32);
            for (int i = 32; i < t.length; ++i)
                out->append('\0');
        } else {
            out->append(reinterpret_cast<const char*>(t.data), t.length);
        }
        pad4(out, t.length);
    }
}
