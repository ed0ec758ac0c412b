// Translation of UTF-16, Shift_JIS and EUC-JP pieces into UTF-8 for the pull parser.
#include <netsetup/xml-script/PXP_Parser.h>

namespace {

struct PXP_CodeRange {
    unsigned short first;
    unsigned short last;
    unsigned int offset;
};

#include "PXP_ShiftJISTable.inc"

const unsigned short kNoCharacter = 0xFFFE;

char* putUTF8(char* out, unsigned int cp)
{
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace

const unsigned short* const unicodeTable_ = unicodeTableData_;

void PXP_EncodeTranslater::setEncoding(char encoding) { m_encoding = encoding; }

int PXP_EncodeTranslater::mappedCodeCount()
{
    return static_cast<int>(sizeof unicodeTableData_ / sizeof unicodeTableData_[0]);
}

unsigned short PXP_EncodeTranslater::shiftJIStoUnicodeChar(unsigned short code)
{
    int low = 0, high = static_cast<int>(sizeof codeRanges_ / sizeof codeRanges_[0]) - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        const PXP_CodeRange& range = codeRanges_[middle];
        if (code < range.first)
            high = middle - 1;
        else if (code > range.last)
            low = middle + 1;
        else
            return unicodeTable_[range.offset + (code - range.first)];
    }
    return kNoCharacter;
}

unsigned short PXP_EncodeTranslater::eucJPtoUnicodeChar(unsigned short code)
{
    if (code < 0x80)
        return code;
    if (code >= 0x8EA1 && code <= 0x8EDF)
        return code & 0xFF;
    unsigned hi = code >> 8, lo = code & 0xFF;
    if (hi < 0xA1 || hi > 0xFE || lo < 0xA1 || lo > 0xFE)
        return kNoCharacter;
    // JIS row and cell to Shift_JIS.
    unsigned j1 = hi - 0x80, j2 = lo - 0x80;
    unsigned s1 = (j1 + 1) / 2 + (j1 <= 0x5E ? 0x70 : 0xB0);
    unsigned s2 = (j1 & 1) ? j2 + (j2 <= 0x5F ? 0x1F : 0x20) : j2 + 0x7E;
    return static_cast<unsigned short>(s1 << 8 | s2);
}

void PXP_EncodeTranslater::translate(const char* input, int length, char* output)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(input);
    char* out = output;
    int i = 0;
    auto emit = [&out](unsigned short unit) { out = putUTF8(out, unit); };
    if (m_encoding == UTF16LE || m_encoding == UTF16BE) {
        while (i + 1 < length + 1) {
            unsigned b0 = in[i], b1 = i + 1 < length ? in[i + 1] : 0;
            unsigned unit = m_encoding == UTF16LE ? (b0 | b1 << 8) : (b0 << 8 | b1);
            if (unit == 0)
                break;
            i += 2;
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                unsigned c0 = i < length ? in[i] : 0, c1 = i + 1 < length ? in[i + 1] : 0;
                unsigned next = m_encoding == UTF16LE ? (c0 | c1 << 8) : (c0 << 8 | c1);
                if (next == 0)
                    break;
                i += 2;
                out = putUTF8(out, 0x10000 + ((unit - 0xD800) << 10) + (next & 0x3FF));
                continue;
            }
            emit(static_cast<unsigned short>(unit));
        }
    } else if (m_encoding == SHIFT_JIS) {
        while (i < length && in[i]) {
            unsigned b = in[i++];
            if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i < length && in[i])
                emit(shiftJIStoUnicodeChar(static_cast<unsigned short>(b << 8 | in[i++])));
            else
                emit(shiftJIStoUnicodeChar(static_cast<unsigned short>(b)));
        }
    } else if (m_encoding == EUC_JP) {
        while (i < length && in[i]) {
            unsigned b = in[i++];
            if (b == 0x8F) {
                for (int k = 0; k < 2 && i < length && in[i]; ++k)
                    ++i;
                emit(kNoCharacter);
            } else if ((b == 0x8E || (b >= 0xA1 && b <= 0xFE)) && i < length && in[i]) {
                unsigned short sjis = eucJPtoUnicodeChar(static_cast<unsigned short>(b << 8 | in[i++]));
                emit(sjis == kNoCharacter ? kNoCharacter : shiftJIStoUnicodeChar(sjis));
            } else {
                emit(shiftJIStoUnicodeChar(static_cast<unsigned short>(b)));
            }
        }
    }
    *out++ = 0;
    *out = 0;
}
