// Compact embedded programs: Top DICT, String INDEX, charset and the Font DICT rewrite.
#include "fonts/EmbeddedFontUnitCIDType0C.h"

#include "fonts/CFFIndex.h"
#include "fonts/CFFTables.h"
#include "pdf/GString.h"
#include "pdf/gmem.h"

#include <driver/utility/CException.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Thrown when an operator that needs a value has none before it. It passes through build, which
// frees the program, and on through the EmbeddedFont constructor, which drops all units.
constexpr int errMissingOperand = -108;

// The reserved bytes 22 to 26 and 31 count as operators too, so they end a run of operands instead
// of being skipped as numbers.
bool isOperator(unsigned char b) { return b < 27 || b == 31; }

// The length of the operand at p: the forms of the standard, the reserved 27 and 255 as one and two
// bytes; never past the end.
int operandLength(const unsigned char* p, const unsigned char* end)
{
    int n;
    unsigned char b = *p;
    if (b == 28)
        n = 3;
    else if (b == 29)
        n = 5;
    else if (b == 30) {
        // A real number packs two digits into a byte and ends at the first half byte of 15. The
        // bytes 30, 0x1a, 0x5f (1.5) give a length of 3.
        n = 1;
        while (p + n < end) {
            unsigned char c = p[n++];
            if ((c & 0x0f) == 0x0f || (c >> 4) == 0x0f)
                break;
        }
    } else if (b >= 247 && b <= 254)
        n = 2;
    else if (b == 255)
        n = 2;
    else
        n = 1;
    // An operand cut off by the end yields the bytes that are left, at least one because p is
    // before end, so the scanning loops advance and stop exactly at end.
    return p + n <= end ? n : int(end - p);
}

// The position stays a long until it has been checked against the length, so a large offset is
// refused before it is narrowed to int. On failure ok is false and the value is 0.
unsigned int readU16(const unsigned char* program, int length, long pos, bool* ok)
{
    unsigned int v = 0;
    *ok = pos >= 0 && pos <= length - 2 && CFFIndex::readUnsigned(program, length, int(pos), 2, &v);
    return v;
}

} // namespace

EmbeddedFontUnitCIDType0C::EmbeddedFontUnitCIDType0C(GfxFontType type, GfxFont* font, unsigned int page)
    : EmbeddedFontUnit(type, font, page)
    , m_charsetOffset(0)
    , m_charStringsOffset(0)
    , m_charset(nullptr)
    , m_glyphCount(0)
    , m_fdArrayOffset(0)
    , m_fontNameSID(0)
    , m_programLength(0)
    , m_strings(nullptr)
    , m_nStrings(0)
    , m_hasFDSelect(false)
{
    if (font)
        build(font);
    else
        m_failed = true;
}

EmbeddedFontUnitCIDType0C::~EmbeddedFontUnitCIDType0C()
{
    gfree(m_charset);
    for (int i = 0; i < m_nStrings; ++i)
        gfree(m_strings[i]);
    gfree(m_strings);
}

// GetCharsets gets the addresses of the pointer and the length because it may replace the program
// with a longer copy. Whatever program points at afterwards is what the handler frees or
// makePlatformFont takes over.
void EmbeddedFontUnitCIDType0C::build(GfxFont* font)
{
    int len = 0;
    unsigned char* program = reinterpret_cast<unsigned char*>(font->readEmbFontFile(&len));
    if (!program) {
        m_failed = true;
        return;
    }
    try {
        GetCharsets(&program, &len);
    } catch (...) {
        gfree(program);
        throw;
    }
    // Stored after GetCharsets, so it is the length of the program as rewritten, and before the
    // bytes are given away.
    m_programLength = len;
    makePlatformFont(program, len);
}

// The charset array leaves out glyph 0, so entry i belongs to glyph i + 1. With three glyphs and
// the entries 5 and 9, CID 9 gives glyph 2. The first match wins, and a CID that is not found
// gives 0, the .notdef glyph.
unsigned short EmbeddedFontUnitCIDType0C::GetIndex(int cid, unsigned int*)
{
    for (int i = 0; m_charset && i + 1 < m_glyphCount; ++i) {
        if (int(m_charset[i]) == cid)
            return static_cast<unsigned short>(i + 1);
    }
    return 0;
}

const char* EmbeddedFontUnitCIDType0C::stringOfSID(unsigned int sid) const
{
    if (sid < unsigned(cffNumStandardStrings))
        return cffStandardStrings[sid];
    // The test above ensures that sid is not below the standard count, so the unsigned subtraction
    // cannot wrap. The result may still be null for a string that ReadStringINDEX left out.
    if (sid - cffNumStandardStrings < unsigned(m_nStrings))
        return m_strings[sid - cffNumStandardStrings];
    return nullptr;
}

// Decodes one integer operand; bytes past the end read as 0. Real numbers and reserved lead bytes
// give 0 as well, which callers cannot tell from a true zero.
int EmbeddedFontUnitCIDType0C::MakeValue(const unsigned char* p, const unsigned char* end)
{
    int b0 = *p;
    auto byte = [&](int i) -> int { return p + i < end ? p[i] : 0; };
    // The cast to short brings in the sign: 28, 0xff, 0xff is -1, not 65535.
    if (b0 == 28)
        return static_cast<short>((byte(1) << 8) | byte(2));
    if (b0 == 29)
        return static_cast<int>((unsigned(byte(1)) << 24) | (unsigned(byte(2)) << 16) | (unsigned(byte(3)) << 8) | unsigned(byte(4)));
    if (b0 >= 32 && b0 <= 246)
        return b0 - 139;
    // The two-byte forms start where the one-byte form ends: 247, 0 is 108 and 248, 27 is 256 + 27
    // + 108 = 391. The negative form mirrors this, with 251, 0 as -108.
    if (b0 >= 247 && b0 <= 250)
        return (b0 - 247) * 256 + byte(1) + 108;
    if (b0 >= 251 && b0 <= 254)
        return -(b0 - 251) * 256 - byte(1) - 108;
    return 0;
}

int EmbeddedFontUnitCIDType0C::GetEncodeByte(const unsigned char* p, const unsigned char* end)
{
    if (*p == 255)
        return p + 5 <= end ? 5 : int(end - p);
    return operandLength(p, end);
}

// Writes the shortest form that holds v and returns its length; out needs room for 5 bytes.
// MakeValue reverses it.
int EmbeddedFontUnitCIDType0C::OperandEncoding(int v, unsigned char* out)
{
    if (v >= -107 && v <= 107) {
        out[0] = static_cast<unsigned char>(v + 139);
        return 1;
    }
    if (v >= 108 && v <= 1131) {
        // For 300 the remainder is 192, written as 247, 192. The upper limit 1131 leaves 1023 and
        // becomes 250, 255.
        v -= 108;
        out[0] = static_cast<unsigned char>((v >> 8) + 247);
        out[1] = static_cast<unsigned char>(v & 0xff);
        return 2;
    }
    if (v >= -1131 && v <= -108) {
        v = -v - 108;
        out[0] = static_cast<unsigned char>((v >> 8) + 251);
        out[1] = static_cast<unsigned char>(v & 0xff);
        return 2;
    }
    if (v >= -32768 && v <= 32767) {
        out[0] = 28;
        out[1] = static_cast<unsigned char>((v >> 8) & 0xff);
        out[2] = static_cast<unsigned char>(v & 0xff);
        return 3;
    }
    out[0] = 29;
    for (int i = 0; i < 4; ++i)
        out[1 + i] = static_cast<unsigned char>((unsigned(v) >> (24 - 8 * i)) & 0xff);
    return 5;
}

// The third header byte is the header's size and so the position of the Name INDEX; the Top DICT
// INDEX follows it, and its first entry is used. The result points into the program and is no
// longer valid once SetFDSelect has replaced that buffer.
const unsigned char* EmbeddedFontUnitCIDType0C::GetTopDICT(const unsigned char* program, int length, int* dictLength) const
{
    if (length < 4)
        return nullptr;
    int nameIdx = program[2];
    int topIdx = CFFIndex::end(program, length, nameIdx);
    int pos = CFFIndex::entry(program, length, topIdx, 0, dictLength);
    return pos < 0 ? nullptr : program + pos;
}

void EmbeddedFontUnitCIDType0C::GetCharsets(unsigned char** program, int* length)
{
    int dictLength = 0;
    const unsigned char* dict = GetTopDICT(*program, *length, &dictLength);
    if (!dict)
        return;
    // Must come first, because the offsets and the FDSelect flag it stores decide which of the
    // later steps run.
    ReadDictData(dict, dictLength);
    int topIdx = CFFIndex::end(*program, *length, (*program)[2]);
    int stringIdx = CFFIndex::end(*program, *length, topIdx);
    if (stringIdx >= 0)
        ReadStringINDEX(*program + stringIdx, *program + *length);
    // Offset 0 is the program's header, so 0 here means that the Top DICT had no such operator.
    if (m_charStringsOffset)
        SetCharsets(*program, *length);
    // Runs last: it frees the old program, while the steps above read from it at its original
    // offsets.
    if (m_fdArrayOffset && !m_hasFDSelect)
        SetFDSelect(program, length);
}

// Walks the Top DICT, where operands come before their operator, remembering the latest operand
// until an operator uses it.
void EmbeddedFontUnitCIDType0C::ReadDictData(const unsigned char* dict, int length)
{
    const unsigned char* end = dict + length;
    const unsigned char* p = dict;
    const unsigned char* lastOperand = nullptr;
    int nOperands = 0;
    while (p < end) {
        if (!isOperator(*p)) {
            // Past maxOperands the remembered operand stays where it is, while the scan still
            // steps over the extra ones.
            if (nOperands < maxOperands) {
                lastOperand = p;
                ++nOperands;
            }
            if (*p == 248 && p + 1 < end)
                m_fontNameSID = static_cast<unsigned short>(MakeValue(p, end));
            p += operandLength(p, end);
            continue;
        }
        int op = *p++;
        if (op == 12) {
            // Two-byte operators are folded into one number: 12, 36 becomes 0x0c24. A 12 at the
            // very end becomes 0x0c00, which matches no case.
            op = p < end ? 0x0c00 + *p++ : 0x0c00;
        }
        // FontBBox, Encoding and Private are listed although their values are not stored, so a
        // missing operand is an error for them too.
        bool takesValue = op == 15 || op == 16 || op == 17 || op == 0x0c24 || op == 5 || op == 18;
        if (takesValue && !lastOperand)
            CException::Throw(errMissingOperand);
        switch (op) {
        case 15:
            m_charsetOffset = unsigned(MakeValue(lastOperand, end));
            break;
        case 17:
            m_charStringsOffset = unsigned(MakeValue(lastOperand, end));
            break;
        case 0x0c24:
            m_fdArrayOffset = unsigned(MakeValue(lastOperand, end));
            break;
        case 0x0c25:
            m_hasFDSelect = true;
            break;
        default:
            // FontBBox and Encoding are read but not used; others are skipped with their operands.
            break;
        }
        // Operands belong to one operator; without the reset, the next operator could take a value
        // that is not its own.
        lastOperand = nullptr;
        nOperands = 0;
    }
}

// Copies the strings of the String INDEX as terminated C strings for stringOfSID. An INDEX that is
// empty or does not fit leaves m_strings null and the count 0.
void EmbeddedFontUnitCIDType0C::ReadStringINDEX(const unsigned char* index, const unsigned char* end)
{
    long room = end - index;
    if (room < 3)
        return;
    int count = (index[0] << 8) | index[1];
    int offSize = index[2];
    if (count == 0 || offSize < 1 || offSize > 4)
        return;
    long offsetsEnd = 3 + long(count + 1) * offSize;
    if (offsetsEnd > room)
        return;
    // Offsets in an INDEX count from 1, so the base is one byte before the data. With two strings
    // and one-byte offsets, offsetsEnd is 6, base is index + 5, and offset 1 leads to index + 6.
    const unsigned char* base = index + offsetsEnd - 1;
    auto offsetAt = [&](int i) -> unsigned int {
        unsigned int v = 0;
        for (int k = 0; k < offSize; ++k)
            v = (v << 8) | index[3 + long(i) * offSize + k];
        return v & 0xffff;
    };
    m_strings = static_cast<char**>(gmallocn(count, sizeof(char*)));
    // All entries are set to null first, because the loop below can skip some or stop early while
    // the destructor goes through the full count.
    for (int i = 0; i < count; ++i)
        m_strings[i] = nullptr;
    m_nStrings = count;
    for (int i = 0; i < count; ++i) {
        unsigned int a = offsetAt(i), b = offsetAt(i + 1);
        if (base + b >= end || base + a >= end)
            break;
        // An entry with offsets out of order is passed over and stays null, while later ones are
        // still read. Equal offsets are accepted and give an empty string rather than null.
        if (b < a || a < 1)
            continue;
        unsigned int n = b - a;
        if (n < 32767) {
            m_strings[i] = static_cast<char*>(gmalloc(int(n) + 1));
            memcpy(m_strings[i], base + a, n);
            m_strings[i][n] = '\0';
        }
    }
}

// Fills m_charset, which GetIndex searches. The number of glyphs is the count at the start of the
// CharStrings INDEX, so that offset must have been read before.
void EmbeddedFontUnitCIDType0C::SetCharsets(const unsigned char* program, int length)
{
    bool ok;
    unsigned int count = readU16(program, length, long(m_charStringsOffset), &ok);
    if (!ok || count == 0)
        return;
    m_glyphCount = int(count);
    int n = m_glyphCount - 1;
    m_charset = static_cast<unsigned short*>(gmallocn(n > 0 ? n : 1, sizeof(unsigned short)));
    // Glyphs that a short or truncated table does not reach keep the value 0.
    for (int i = 0; i < n; ++i)
        m_charset[i] = 0;

    const unsigned short* predefined = nullptr;
    int predefinedSize = 0;
    // The values 0, 1 and 2 name predefined charsets instead of positions. A Top DICT without a
    // charset operator leaves the initial 0 and so gets ISOAdobe.
    if (m_charsetOffset == 0) {
        predefined = cffISOAdobeCharset;
        predefinedSize = cffISOAdobeCharsetSize;
    } else if (m_charsetOffset == 1) {
        predefined = cffExpertCharset;
        predefinedSize = cffExpertCharsetSize;
    } else if (m_charsetOffset == 2) {
        predefined = cffExpertSubsetCharset;
        predefinedSize = cffExpertSubsetCharsetSize;
    }
    if (predefined) {
        // The predefined tables include glyph 0 and m_charset does not, hence the step of one
        // between the two indexes.
        for (int i = 0; i < n && i + 1 < predefinedSize; ++i)
            m_charset[i] = predefined[i + 1];
        return;
    }
    long pos = long(m_charsetOffset);
    if (pos >= length) {
        // With a count of 0 the search in GetIndex does not start, so each CID gives glyph 0.
        m_glyphCount = 0;
        return;
    }
    int format = program[pos++];
    int i = 0;
    if (format == 0) {
        for (; i < n; ++i, pos += 2) {
            unsigned int v = readU16(program, length, pos, &ok);
            if (!ok)
                break;
            m_charset[i] = static_cast<unsigned short>(v);
        }
    } else if (format == 1 || format == 2) {
        // Both formats store ranges, a first value and the number that follow it; they differ in
        // whether that number takes one byte or two. First 10 with 2 left fills three glyphs with
        // 10, 11 and 12.
        while (i < n) {
            unsigned int first = readU16(program, length, pos, &ok);
            if (!ok)
                break;
            unsigned int left;
            if (format == 1) {
                if (pos + 2 >= length)
                    break;
                left = program[pos + 2];
                pos += 3;
            } else {
                left = readU16(program, length, pos + 2, &ok);
                if (!ok)
                    break;
                pos += 4;
            }
            // The test on i cuts off a range that claims more glyphs than the font has, which
            // keeps the writes inside m_charset.
            for (unsigned int j = 0; j <= left && i < n; ++j)
                m_charset[i++] = static_cast<unsigned short>(first + j);
        }
    } else {
        m_glyphCount = 0;
    }
}

namespace {

// A Font DICT and its Private DICT copied out of the program, so that they can change size while
// the original stays intact.
struct FontDictCopy {
    std::vector<unsigned char> dict;
    std::vector<unsigned char> priv;
    bool hasFontName = false;
    long privateOffsetPos = -1; // position of the offset operand inside dict
};

// Finds the Private operator's operands and the FontName operator in a Font DICT.
bool scanFontDict(FontDictCopy* fd, long* privSize, long* privOffset)
{
    const unsigned char* start = fd->dict.data();
    const unsigned char* end = start + fd->dict.size();
    const unsigned char* p = start;
    const unsigned char* operands[2] = {nullptr, nullptr};
    int nOperands = 0;
    bool havePrivate = false;
    while (p < end) {
        if (!isOperator(*p)) {
            // Keeps the last two operands, since Private takes two: the size and then the offset.
            operands[0] = operands[1];
            operands[1] = p;
            ++nOperands;
            p += operandLength(p, end);
            continue;
        }
        int op = *p++;
        if (op == 12)
            op = p < end ? 0x0c00 + *p++ : 0x0c00;
        if (op == 0x0c26)
            fd->hasFontName = true;
        if (op == 18) {
            if (nOperands < 2)
                CException::Throw(errMissingOperand);
            *privSize = EmbeddedFontUnitCIDType0C::MakeValue(operands[0], end);
            *privOffset = EmbeddedFontUnitCIDType0C::MakeValue(operands[1], end);
            // Stored as an index because the vector may move its bytes when it is edited later. It
            // holds until something is inserted before it.
            fd->privateOffsetPos = operands[1] - start;
            havePrivate = true;
        }
        nOperands = 0;
        operands[0] = operands[1] = nullptr;
    }
    return havePrivate;
}

} // namespace

// Gives each Font DICT that lacks a FontName operator one, moves the Private offsets to match and
// swaps in a new program buffer. The early returns all come before the swap, so the program is
// then unchanged.
void EmbeddedFontUnitCIDType0C::SetFDSelect(unsigned char** program, int* length)
{
    const unsigned char* prog = *program;
    int len = *length;
    long at = long(m_fdArrayOffset);
    if (at < 0 || at + 3 > len)
        return;
    // The high byte of the count has to be 0, so there are at most 255 Font DICTs and the count
    // fits the single byte written later.
    if (prog[at] != 0)
        return;
    int n = prog[at + 1];
    int offSize = prog[at + 2];
    if (n == 0 || offSize < 1 || offSize > 4)
        return;
    std::vector<FontDictCopy> dicts(static_cast<size_t>(n));
    // The end of what the rewrite replaces: the FDArray INDEX and the Private DICTs after it. What follows
    // (local subroutines above all) is kept.
    long regionEnd = at;
    for (int i = 0; i < n; ++i) {
        int dictLen;
        int pos = CFFIndex::entry(prog, len, int(at), i, &dictLen);
        if (pos < 0)
            return;
        dicts[size_t(i)].dict.assign(prog + pos, prog + pos + dictLen);
        regionEnd = std::max(regionEnd, long(pos) + dictLen);
    }
    int m = 0;
    for (FontDictCopy& fd : dicts) {
        long size = 0, offset = 0;
        if (!scanFontDict(&fd, &size, &offset))
            return;
        // Comparing size with len - offset avoids adding two values taken from the file, a sum
        // that could overflow.
        if (size < 0 || offset < 0 || offset > len || size > len - offset)
            return;
        fd.priv.assign(prog + offset, prog + offset + size);
        regionEnd = std::max(regionEnd, offset + size);
        if (!fd.hasFontName)
            ++m;
    }
    if (m == 0)
        return;

    // A new FontName entry takes 4 bytes, two for the operand and two for the operator.
    // ReadDictData stores a SID between 364 and 619 or leaves it 0, so the operand here stays in
    // the two-byte range; 391 becomes 248, 27.
    int shift = 4 * m;
    unsigned char sidOperand[5];
    int sidLen = OperandEncoding(m_fontNameSID ? m_fontNameSID + 1 : 391, sidOperand);
    for (FontDictCopy& fd : dicts) {
        unsigned char* p = fd.dict.data() + fd.privateOffsetPos;
        const unsigned char* end = fd.dict.data() + fd.dict.size();
        // A Private DICT lies behind all the Font DICTs, so it moves by their total growth. With
        // two unnamed dictionaries the shift is 8, and an offset of 500 becomes 508.
        int value = MakeValue(p, end) + shift;
        // The 28 and 29 forms have a fixed length, so the offset is overwritten in place and the
        // dictionary keeps its size.
        if ((*p == 28 && value <= 32767) || *p == 29) {
            unsigned char enc[5];
            int encLen = *p == 28 ? 3 : 5;
            if (*p == 28) {
                enc[0] = 28;
                enc[1] = static_cast<unsigned char>((value >> 8) & 0xff);
                enc[2] = static_cast<unsigned char>(value & 0xff);
            } else {
                OperandEncoding(value, enc);
                // OperandEncoding chooses the shortest form, so a small value is written out again
                // in five bytes to fill the old operand exactly.
                if (enc[0] != 29) {
                    enc[0] = 29;
                    for (int k = 0; k < 4; ++k)
                        enc[1 + k] = static_cast<unsigned char>((unsigned(value) >> (24 - 8 * k)) & 0xff);
                }
            }
            memcpy(p, enc, size_t(encLen));
        } else {
            // Here the operand can change its length: 1130 takes two bytes, but 1134 takes three.
            // The dictionary then grows by more than the shift allows for, and the size test below
            // gives up the rewrite.
            int oldLen = GetEncodeByte(p, end);
            unsigned char enc[5];
            int encLen = OperandEncoding(value, enc);
            long pos = fd.privateOffsetPos;
            fd.dict.erase(fd.dict.begin() + pos, fd.dict.begin() + pos + oldLen);
            fd.dict.insert(fd.dict.begin() + pos, enc, enc + encLen);
        }
        // Done after the offset has been patched, because inserting at the front moves the
        // position held in privateOffsetPos.
        if (!fd.hasFontName) {
            std::vector<unsigned char> front(sidOperand, sidOperand + sidLen);
            front.push_back(12);
            front.push_back(38);
            fd.dict.insert(fd.dict.begin(), front.begin(), front.end());
        }
    }

    // One-byte offsets only: Font DICT data of 255 bytes or more leaves the program as it is.
    std::vector<unsigned char> index{0, static_cast<unsigned char>(n), 1, 1};
    // The first offset, 1, is already in the index; each dictionary adds the offset of its end.
    // Sizes of 20 and 24 bytes give 1, 21, 45.
    unsigned int offset = 1;
    for (const FontDictCopy& fd : dicts) {
        offset += unsigned(fd.dict.size());
        if (offset > 255)
            return;
        index.push_back(static_cast<unsigned char>(offset));
    }
    for (const FontDictCopy& fd : dicts)
        index.insert(index.end(), fd.dict.begin(), fd.dict.end());
    for (const FontDictCopy& fd : dicts)
        index.insert(index.end(), fd.priv.begin(), fd.priv.end());

    // Every offset behind the Font DICTs moved by the shift, so the rewritten region must have grown by
    // exactly that much; a program laid out otherwise is left as it is.
    long newLength = long(len) + shift;
    // For example, an FDArray with two-byte offsets loses n + 1 bytes when written with one-byte
    // offsets, so its size does not match and nothing is replaced.
    if (at + long(index.size()) != regionEnd + shift)
        return;
    // The new program is the unchanged start, the rewritten region and the unchanged rest. The
    // test above makes these three parts add up to exactly newLength.
    unsigned char* out = static_cast<unsigned char*>(gmalloc(int(newLength)));
    memcpy(out, prog, size_t(at));
    memcpy(out + at, index.data(), index.size());
    memcpy(out + at + index.size(), prog + regionEnd, size_t(len - regionEnd));
    // The old buffer can be freed just now, since prog pointed into it during the copies. The
    // caller sees the new buffer and length through its own variables.
    gfree(*program);
    *program = out;
    *length = int(newLength);
}
