// Compact Type 1 program reader.
#include "fonts/Type1CFontFile.h"

#include "fonts/CFFIndex.h"
#include "fonts/CFFTables.h"
#include "fonts/FontEncodingTables.h"
#include "pdf/GString.h"
#include "pdf/gmem.h"

#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <cstring>

namespace {

// Reads a CFF font in two stages. The constructor steps over the header, makes the font name and
// records where the INDEXes after it start; the encoding waits until getEncoding first asks, when
// readEncoding walks the Top DICT for three offsets. For an encoding stored in the font it then
// goes from character code to glyph index to SID to name, with readCharset giving the SIDs and
// getString the names. Positions are byte offsets into m_file, a buffer that is read in place and
// not freed here, so it must outlive the object.
const char* const expertEncodingNames[256] = {};

} // namespace

Type1CFontFile::Type1CFontFile(const char* file, int len)
    : m_file(reinterpret_cast<const unsigned char*>(file))
    , m_len(len)
    , m_name(nullptr)
    , m_encoding(nullptr)
    , m_topDictIdxPos(-1)
    , m_stringIdxPos(-1)
    , m_gsubrIdxPos(-1)
    , m_ok(false)
{
    // A CFF header opens with major version 1. Another first byte is taken as one stray byte ahead
    // of the header; because m_file itself moves, later offsets still count from the header.
    if (m_len > 0 && m_file[0] != 1) {
        ++m_file;
        --m_len;
    }
    // The header takes four bytes. Its third, read below, is the header size and so the place
    // where the Name INDEX begins.
    if (m_len <= 3)
        return;
    int nameIdxPos = m_file[2];
    int nameLen;
    int namePos = CFFIndex::entry(m_file, m_len, nameIdxPos, 0, &nameLen);
    if (namePos < 0)
        return;
    m_name = new GString(reinterpret_cast<const char*>(m_file + namePos), nameLen);
    // The INDEXes lie back to back, so the end of one is the start of the next and these three
    // lines depend on their order.
    m_topDictIdxPos = CFFIndex::end(m_file, m_len, nameIdxPos);
    m_stringIdxPos = CFFIndex::end(m_file, m_len, m_topDictIdxPos);
    m_gsubrIdxPos = CFFIndex::end(m_file, m_len, m_stringIdxPos);
    m_ok = true;
}

Type1CFontFile::~Type1CFontFile()
{
    delete m_name;
    // The table is null if getEncoding was never called. When present, the array and the names in
    // it belong to this object.
    if (m_encoding) {
        for (int i = 0; i < 256; ++i)
            gfree(m_encoding[i]);
        gfree(m_encoding);
    }
}

const char* Type1CFontFile::getName() { return m_name ? m_name->getCString() : nullptr; }

const char* const* Type1CFontFile::getEncoding()
{
    if (!m_encoding)
        readEncoding();
    return m_encoding;
}

char* Type1CFontFile::getString(int sid, char* buf, int size) const
{
    buf[0] = '\0';
    if (sid >= 0 && sid < cffNumStandardStrings) {
        strncpy(buf, cffStandardStrings[sid], size_t(size) - 1);
        // strncpy writes no terminator when it truncates, so the last byte is set by hand. This
        // needs a size of at least 1.
        buf[size - 1] = '\0';
        return buf;
    }
    int n;
    // SIDs after the standard strings count the font's own String INDEX from 0: with 391 standard
    // strings, SID 393 is entry 2.
    int pos = CFFIndex::entry(m_file, m_len, m_stringIdxPos, sid - cffNumStandardStrings, &n);
    // A name from the font that does not fit with its terminator gives an empty string, not a
    // shortened one.
    if (pos >= 0 && n < 256 && n < size) {
        memcpy(buf, m_file + pos, size_t(n));
        buf[n] = '\0';
    }
    return buf;
}

// The first byte, b0, decides the kind and width of the number. Inside the file *pos moves on by
// at least one byte, even for a b0 that fits no case, and a cut-off integer moves it to m_len; the
// DICT loop in readEncoding relies on this to end.
double Type1CFontFile::getNum(int* pos, bool* isReal) const
{
    static const char nybChars[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', 'e', 'e', ' ', '-'};
    *isReal = false;
    if (*pos < 0 || *pos >= m_len)
        return 0;
    int b0 = m_file[*pos];
    unsigned int v;
    if (b0 == 28) {
        if (!CFFIndex::readUnsigned(m_file, m_len, *pos + 1, 2, &v))
            return *pos = m_len, 0;
        *pos += 3;
        // The cast to short restores the sign: bytes FF FE read as 65534 and become -2.
        return double(static_cast<short>(v));
    }
    if (b0 == 29) {
        if (!CFFIndex::readUnsigned(m_file, m_len, *pos + 1, 4, &v))
            return *pos = m_len, 0;
        *pos += 5;
        return double(static_cast<int>(v));
    }
    if (b0 == 30) {
        char buf[65];
        int i = 0;
        ++*pos;
        while (*pos < m_len && i < 64) {
            int b = m_file[(*pos)++];
            // A real packs two characters into a byte, high half first, until a half of 15. Bytes
            // 1A 5F give "1", ".", "5" and the end, so 1.5. A half of 12 means a negative
            // exponent, hence the extra minus below.
            for (int nyb : {b >> 4, b & 0x0f}) {
                if (nyb == 0x0f)
                    goto done;
                // Characters beyond 63 are dropped, but their bytes are still consumed, so the
                // next operand starts at the right place.
                if (i < 63)
                    buf[i++] = nybChars[nyb];
                if (nyb == 0x0c && i < 63)
                    buf[i++] = '-';
            }
        }
    done:
        buf[i] = '\0';
        *isReal = true;
        return strtod(buf, nullptr);
    }
    if (b0 >= 32 && b0 <= 246) {
        *pos += 1;
        return b0 - 139;
    }
    if (b0 >= 247 && b0 <= 254) {
        if (*pos + 1 >= m_len)
            return *pos = m_len, 0;
        int b1 = m_file[*pos + 1];
        *pos += 2;
        // Two-byte integers carry on where the one-byte range of -107 to 107 stops: 247 0 gives
        // 108, 250 255 gives 1131, 251 0 gives -108 and 254 255 gives -1131.
        return b0 <= 250 ? (b0 - 247) * 256 + b1 + 108 : -(b0 - 251) * 256 - b1 - 108;
    }
    *pos += 1;
    return 0;
}

unsigned short* Type1CFontFile::readCharset(int charset, int nGlyphs) const
{
    const unsigned short* predefined = nullptr;
    int predefinedSize = 0;
    if (charset == 0) {
        predefined = cffISOAdobeCharset;
        predefinedSize = cffISOAdobeCharsetSize;
    } else if (charset == 1) {
        predefined = cffExpertCharset;
        predefinedSize = cffExpertCharsetSize;
    } else if (charset == 2) {
        predefined = cffExpertSubsetCharset;
        predefinedSize = cffExpertSubsetCharsetSize;
    }
    if (nGlyphs < 0)
        nGlyphs = 0;
    unsigned short* glyphNames = static_cast<unsigned short*>(gmallocn(nGlyphs > 0 ? nGlyphs : 1, sizeof(unsigned short)));
    // SID 0 is .notdef, so glyphs that a short table or a truncated charset does not reach keep
    // that name.
    for (int i = 0; i < nGlyphs; ++i)
        glyphNames[i] = 0;
    if (predefined) {
        for (int i = 0; i < nGlyphs && i < predefinedSize; ++i)
            glyphNames[i] = predefined[i];
        return glyphNames;
    }
    unsigned int format, v;
    int pos = charset;
    if (!CFFIndex::readUnsigned(m_file, m_len, pos++, 1, &format))
        return glyphNames;
    if (format == 0) {
        // Glyph 0 is not stored in a charset, so the data begins with glyph 1.
        for (int i = 1; i < nGlyphs && CFFIndex::readUnsigned(m_file, m_len, pos, 2, &v); ++i, pos += 2)
            glyphNames[i] = static_cast<unsigned short>(v);
    } else if (format == 1 || format == 2) {
        int i = 1;
        int countSize = format == 1 ? 1 : 2;
        while (i < nGlyphs) {
            unsigned int first, left;
            if (!CFFIndex::readUnsigned(m_file, m_len, pos, 2, &first)
                || !CFFIndex::readUnsigned(m_file, m_len, pos + 2, countSize, &left))
                break;
            pos += 2 + countSize;
            // A range covers left + 1 glyphs with consecutive SIDs: first 400 and left 2 fill
            // three glyphs with 400, 401 and 402. The test on i cuts off a range that runs past
            // the glyph count.
            for (unsigned int j = 0; j <= left && i < nGlyphs; ++j)
                glyphNames[i++] = static_cast<unsigned short>(first + j);
        }
    }
    return glyphNames;
}

void Type1CFontFile::readEncoding()
{
    m_encoding = static_cast<char**>(gmallocn(256, sizeof(char*)));
    // The entries are cleared before anything is parsed, so an early return leaves a table of
    // nulls, which getEncoding hands out without reading again.
    for (int i = 0; i < 256; ++i)
        m_encoding[i] = nullptr;

    // Top DICT: charset, Encoding and CharStrings offsets.
    int dictLen;
    int pos = CFFIndex::entry(m_file, m_len, m_topDictIdxPos, 0, &dictLen);
    int charset = 0, encOffset = 0, charStrings = 0;
    if (pos >= 0) {
        double op[maxOperands];
        int nOps = 0;
        int end = pos + dictLen;
        while (pos < end) {
            int b0 = m_file[pos];
            // Operands precede their operator in a DICT, so numbers collect in op until a byte of
            // 21 or less says what they were for.
            if (b0 <= 21) {
                int key = b0;
                ++pos;
                // Operator 12 is an escape whose second byte joins the key. The pair 12 15 becomes
                // 0x0c0f and is not mistaken for the charset operator, 15.
                if (b0 == 12 && pos < end)
                    key = 0x0c00 + m_file[pos++];
                if (nOps > 0) {
                    // An offset no int can hold points nowhere: every read at -1 fails.
                    const int offset = op[0] >= 0 && op[0] <= INT_MAX ? int(op[0]) : -1;
                    if (key == 15)
                        charset = offset;
                    else if (key == 16)
                        encOffset = offset;
                    else if (key == 17)
                        charStrings = offset;
                }
                nOps = 0;
            } else {
                bool isReal;
                double x = getNum(&pos, &isReal);
                // Surplus operands are decoded to keep pos in step, but not stored.
                if (nOps < maxOperands)
                    op[nOps++] = x;
            }
        }
    }
    int nGlyphs = CFFIndex::count(m_file, m_len, charStrings);
    if (nGlyphs < 0)
        return;
    unsigned short* glyphNames = readCharset(charset, nGlyphs);
    char buf[256];

    if (encOffset == 0 || encOffset == 1) {
        const char* const* enc = encOffset == 0 ? standardEncoding : expertEncodingNames;
        for (int i = 0; i < 256; ++i) {
            if (enc[i])
                m_encoding[i] = copyString(enc[i]);
        }
    } else {
        unsigned int format, v;
        int p = encOffset;
        if (CFFIndex::readUnsigned(m_file, m_len, p++, 1, &format)) {
            if ((format & 0x7f) == 0) {
                unsigned int nCodes;
                if (CFFIndex::readUnsigned(m_file, m_len, p++, 1, &nCodes)) {
                    // Glyph 0 has no code in the table, so nCodes codes belong to glyphs 1 to
                    // nCodes. With 5 codes but 4 glyphs the limit is 4, and glyphs 1 to 3 are
                    // named.
                    int limit = int(nCodes) + 1 < nGlyphs ? int(nCodes) + 1 : nGlyphs;
                    for (int i = 1; i < limit && CFFIndex::readUnsigned(m_file, m_len, p, 1, &v); ++i, ++p) {
                        // A code can be listed twice; the earlier name is freed and the later one
                        // wins.
                        gfree(m_encoding[v]);
                        m_encoding[v] = copyString(getString(glyphNames[i], buf, sizeof(buf)));
                    }
                }
            } else if ((format & 0x7f) == 1) {
                unsigned int nRanges;
                if (CFFIndex::readUnsigned(m_file, m_len, p++, 1, &nRanges)) {
                    int glyph = 1;
                    for (unsigned int r = 0; r < nRanges && glyph < nGlyphs; ++r) {
                        unsigned int code, left;
                        if (!CFFIndex::readUnsigned(m_file, m_len, p, 1, &code)
                            || !CFFIndex::readUnsigned(m_file, m_len, p + 1, 1, &left))
                            break;
                        p += 2;
                        for (unsigned int j = 0; j <= left && glyph < nGlyphs; ++j, ++code, ++glyph) {
                            // A range can run past code 255. Code 250 with left 10 names codes 250
                            // to 255, and the other five glyphs are still counted.
                            if (code < 256) {
                                gfree(m_encoding[code]);
                                m_encoding[code] = copyString(getString(glyphNames[glyph], buf, sizeof(buf)));
                            }
                        }
                    }
                }
            }
            // The high bit announces supplements, which give further codes to glyphs. Each is
            // three bytes, a code and a two-byte SID, so the name comes straight from the SID
            // without the charset, and it replaces a name set above.
            if (format & 0x80) {
                unsigned int nSups;
                if (CFFIndex::readUnsigned(m_file, m_len, p++, 1, &nSups)) {
                    for (unsigned int i = 0; i < nSups; ++i, p += 3) {
                        unsigned int code, sid;
                        if (!CFFIndex::readUnsigned(m_file, m_len, p, 1, &code)
                            || !CFFIndex::readUnsigned(m_file, m_len, p + 1, 2, &sid))
                            break;
                        gfree(m_encoding[code]);
                        m_encoding[code] = copyString(getString(int(sid), buf, sizeof(buf)));
                    }
                }
            }
        }
    }
    gfree(glyphNames);
}
