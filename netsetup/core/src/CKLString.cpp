// The engine's character-set string.
#include <netsetup/core/CKLString.h>

#include <netsetup/core/CKLByteOrder.h>
#include <netsetup/core/CKLIconvWrapper.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/core/IKLStream.h>

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

const char CKLString::m_szStringNull[1] = {0};
const unsigned short CKLString::m_wcCharNull = 0;
const char CKLString::m_szStringTrue[5] = "true";
const char CKLString::m_szStringFalse[6] = "false";

namespace {

uint32_t roundUp64(uint64_t need)
{
    return static_cast<uint32_t>((need + 63) / 64 * 64);
}

bool isAsciiOrUtf8(KL_CHARSET charset)
{
    return charset == KL_CHARSET_ASCII || charset == KL_CHARSET_UTF8;
}

bool isUtf16(KL_CHARSET charset)
{
    return charset == KL_CHARSET_UTF16 || charset == KL_CHARSET_UTF16BE || charset == KL_CHARSET_UTF16LE;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

CKLString::CKLString(KL_CHARSET charset) : m_charset(KL_CHARSET_UTF8), m_charSize(1), m_block(nullptr)
{
    SetCharset(charset);
}

CKLString::CKLString(const char* text, KL_CHARSET charset) : CKLString(charset)
{
    operator=(text);
}

CKLString::CKLString(const char* bytes, int length, KL_CHARSET charset) : CKLString(charset)
{
    Assign(bytes, length, KL_CHARSET_UNKNOWN);
}

CKLString::CKLString(const CKLString& other) : CKLString(KL_CHARSET_UTF8)
{
    operator=(other);
}

CKLString::CKLString(CKLString&& other) noexcept
    : m_charset(other.m_charset), m_charSize(other.m_charSize), m_block(nullptr), m_noNul(other.m_noNul)
{
    takeBuffer(other);
}

// Moves the other's text here, leaving it without one; this one holds none before.
void CKLString::takeBuffer(CKLString& other)
{
    if (other.isLocal()) {
        std::memcpy(m_local, other.m_local, sizeof m_local);
        m_block = reinterpret_cast<Block*>(m_local);
    } else {
        m_block = other.m_block;
    }
    other.m_block = nullptr;
}

CKLString::~CKLString()
{
    freeBuffer();
}

int CKLString::GetLength() const
{
    return m_block ? static_cast<int>(m_block->length) : 0;
}

KL_CHARSET CKLString::GetCharset() const
{
    return m_charset;
}

int CKLString::GetCharSize() const
{
    return m_charSize;
}

void CKLString::SetCharset(KL_CHARSET charset)
{
    if (charset == m_charset)
        return;
    m_charset = charset;
    const int oldSize = m_charSize;
    m_charSize = CKLIconvWrapper::GetCharSize(charset);
    if (m_charSize != 1 && m_charSize != 2 && m_charSize != 4)
        m_charSize = 1;
    m_noNul = m_noNul && oldSize == 1 && m_charSize == 1;
    if (m_block && m_block->capacity < m_block->length + static_cast<uint32_t>(m_charSize))
        allocBuffer(static_cast<int>(m_block->length), true);
    if (m_block)
        writeTerminator();
}

void CKLString::allocBuffer(int textBytes, bool keep)
{
    uint64_t need = static_cast<uint64_t>(textBytes < 0 ? 0 : textBytes) + static_cast<uint64_t>(m_charSize);
    if (m_block && m_block->capacity >= need)
        return;
    if (!m_block && need <= kLocalCapacity) {
        Block* block = new (m_local) Block;
        block->capacity = kLocalCapacity;
        block->length = 0;
        m_block = block;
        writeTerminator();
        return;
    }
    uint64_t capacity = roundUp64(need);
    // Appends grow geometrically so that piecewise building stays linear.
    if (keep && m_block)
        capacity = std::max<uint64_t>(capacity, roundUp64(static_cast<uint64_t>(m_block->capacity) * 3 / 2));
    if (capacity > 0x7FFFFFFFu) {
        freeBuffer();
        KL_THROW(EKLMemoryAllocException, KL_STD_TAG, "KLString");
    }
    if (keep && m_block && !isLocal()) {
        // A block of its own grows in place where the allocator can (large ones are remapped,
        // not copied); its text and length come along.
        Block* grown = static_cast<Block*>(std::realloc(m_block, offsetof(Block, data) + capacity));
        if (!grown) {
            freeBuffer();
            KL_THROW(EKLMemoryAllocException, KL_STD_TAG, "KLString");
        }
        m_block = grown;
        m_block->capacity = static_cast<uint32_t>(capacity);
        writeTerminator();
        return;
    }
    Block* block = static_cast<Block*>(std::malloc(offsetof(Block, data) + capacity));
    if (!block) {
        freeBuffer();
        KL_THROW(EKLMemoryAllocException, KL_STD_TAG, "KLString");
    }
    block->capacity = static_cast<uint32_t>(capacity);
    block->length = 0;
    if (keep && m_block) {
        std::memcpy(block->data, m_block->data, m_block->length);
        block->length = m_block->length;
    }
    if (!isLocal())
        std::free(m_block);
    m_block = block;
    writeTerminator();
}

void CKLString::writeTerminator()
{
    if (m_charSize == 1)
        m_block->data[m_block->length] = 0;
    else
        std::memset(m_block->data + m_block->length, 0, static_cast<size_t>(m_charSize));
}

void CKLString::clearBuffer()
{
    if (m_block) {
        m_block->length = 0;
        writeTerminator();
    }
    m_noNul = true;
}

void CKLString::freeBuffer()
{
    if (!isLocal())
        std::free(m_block);
    m_block = nullptr;
}

void CKLString::Clear()
{
    clearBuffer();
}

void CKLString::Wipe()
{
    if (!m_block)
        return;
    explicit_bzero(m_block->data, m_block->capacity);
    m_block->length = 0;
    m_noNul = true;
}

void CKLString::Assign(const void* bytes, int length, KL_CHARSET charset)
{
    assignBytes(bytes, length, charset, false);
}

void CKLString::assignBytes(const void* bytes, int length, KL_CHARSET charset, bool knownNoNul)
{
    if (charset != KL_CHARSET_UNKNOWN)
        SetCharset(charset);
    if (length <= 0 || !bytes) {
        clearBuffer();
        return;
    }
    if (m_block && bytes >= m_block->data && bytes < m_block->data + m_block->capacity) {
        // Assigning a piece of this very string.
        CKLString copy(static_cast<const char*>(nullptr), m_charset);
        copy.Assign(bytes, length, KL_CHARSET_UNKNOWN);
        *this = copy;
        return;
    }
    allocBuffer(length);
    std::memcpy(m_block->data, bytes, static_cast<size_t>(length));
    int stored = length;
    if (m_charSize == 1 && !knownNoNul) {
        if (const void* nul = std::memchr(m_block->data, 0, static_cast<size_t>(length)))
            stored = static_cast<int>(static_cast<const char*>(nul) - m_block->data);
    }
    for (int offset = 0; m_charSize > 1 && offset + m_charSize <= length; offset += m_charSize) {
        bool allZero = true;
        for (int k = 0; k < m_charSize; ++k)
            allZero = allZero && m_block->data[offset + k] == 0;
        if (allZero) {
            stored = offset;
            break;
        }
    }
    m_block->length = static_cast<uint32_t>(stored);
    // A text of one-byte characters ends at its first NUL; wider ones may hold zero bytes.
    m_noNul = m_charSize == 1;
    writeTerminator();
}

void CKLString::Assign(const void* bytes, int length, const char* charsetName)
{
    KL_CHARSET charset = KL_CHARSET_UNKNOWN;
    if (charsetName && *charsetName)
        charset = CKLIconvWrapper::CharsetStringToEnum(charsetName);
    Assign(bytes, length, charset);
}

void CKLString::Append(const void* bytes, int length)
{
    if (length <= 0 || !bytes)
        return;
    if (m_block && bytes >= m_block->data && bytes < m_block->data + m_block->capacity) {
        std::string copy(static_cast<const char*>(bytes), static_cast<size_t>(length));
        Append(copy.data(), length);
        return;
    }
    int old = GetLength();
    if (static_cast<int64_t>(old) + length > 0x7FFFFF00)
        KL_THROW(EKLMemoryAllocException, KL_STD_TAG, "KLString");
    allocBuffer(old + length, true);
    std::memcpy(m_block->data + old, bytes, static_cast<size_t>(length));
    m_block->length = static_cast<uint32_t>(old + length);
    m_noNul = m_noNul && !std::memchr(bytes, 0, static_cast<size_t>(length));
    writeTerminator();
}

bool CKLString::HasNulByte()
{
    if (m_noNul)
        return false;
    m_noNul = !m_block || !std::memchr(m_block->data, 0, m_block->length);
    return !m_noNul;
}

CKLString& CKLString::operator=(const CKLString& other)
{
    if (this == &other)
        return *this;
    if (other.m_block)
        assignBytes(other.m_block->data, static_cast<int>(other.m_block->length), other.m_charset,
                    other.m_noNul && other.m_charSize == 1);
    else {
        clearBuffer();
        SetCharset(other.m_charset);
    }
    return *this;
}

CKLString& CKLString::operator=(CKLString&& other) noexcept
{
    if (this != &other) {
        freeBuffer();
        m_charset = other.m_charset;
        m_charSize = other.m_charSize;
        m_noNul = other.m_noNul;
        takeBuffer(other);
    }
    return *this;
}

CKLString& CKLString::operator=(const char* text)
{
    if (!text)
        clearBuffer();
    else
        assignBytes(text, StringLength(text), KL_CHARSET_UNKNOWN, true);
    return *this;
}

int CKLString::wideLength(const unsigned short* text)
{
    int n = 0;
    while (text && text[n])
        ++n;
    return n;
}

CKLString& CKLString::operator=(const unsigned short* text)
{
    if (!text)
        clearBuffer();
    else
        Assign(text, wideLength(text) * 2, KL_CHARSET_UNKNOWN);
    return *this;
}

CKLString& CKLString::operator=(char c)
{
    if (c == 0)
        clearBuffer();
    else
        Assign(&c, 1, KL_CHARSET_UNKNOWN);
    return *this;
}

CKLString& CKLString::operator+=(const char* text)
{
    Append(text, StringLength(text));
    return *this;
}

CKLString& CKLString::operator+=(const unsigned short* text)
{
    Append(text, wideLength(text) * 2);
    return *this;
}

CKLString& CKLString::operator+=(const CKLString& other)
{
    if (other.m_block)
        Append(other.m_block->data, static_cast<int>(other.m_block->length));
    return *this;
}

CKLString& CKLString::operator+=(char c)
{
    if (c != 0)
        Append(&c, 1);
    return *this;
}

char CKLString::operator[](int index) const
{
    if (!m_block || index < 0 || index >= GetLength())
        return 0;
    return m_block->data[index];
}

CKLString::operator const char*() const
{
    return m_block ? m_block->data : m_szStringNull;
}

const unsigned short* CKLString::GetConstWCharPointer() const
{
    return m_block ? reinterpret_cast<const unsigned short*>(m_block->data) : &m_wcCharNull;
}

int CKLString::StringLength(const char* text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

CKLString CKLString::Convert(KL_CHARSET target, bool discardInvalid) const
{
    return CKLIconvWrapper::ConvertString(m_charset, m_block ? m_block->data : nullptr, GetLength(), target,
                                          discardInvalid);
}

CKLString CKLString::Convert(const char* targetName, bool discardInvalid) const
{
    return Convert(CKLIconvWrapper::CharsetStringToEnum(targetName), discardInvalid);
}

int CKLString::GetLetterLength() const
{
    if (isUtf16(m_charset))
        return GetLength() / m_charSize;
    return Convert(KL_CHARSET_UTF16, true).GetLength() / 2;
}

CKLString CKLString::SubStringLetter(int start) const
{
    return SubStringLetter(start, 0x7FFFFFFF);
}

CKLString CKLString::SubStringLetter(int start, int count) const
{
    if (isUtf16(m_charset)) {
        int64_t bytes = static_cast<int64_t>(count) * m_charSize;
        return SubString(start * m_charSize, bytes > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(bytes));
    }
    CKLString wide = Convert(KL_CHARSET_UTF16, true);
    if (wide.GetCharset() != KL_CHARSET_UTF16)
        return CKLString(m_charset);
    int64_t bytes = static_cast<int64_t>(count) * 2;
    CKLString piece = wide.SubString(start * 2, bytes > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(bytes));
    return piece.Convert(m_charset, true);
}

CKLString CKLString::SubString(int start) const
{
    return SubString(start, GetLength());
}

CKLString CKLString::SubString(int start, int count) const
{
    CKLString result;
    int length = GetLength();
    if (!m_block || start < 0 || start >= length)
        return result;
    if (count > length - start)
        count = length - start;
    result.SetCharset(m_charset);
    if (count > 0)
        result.Assign(m_block->data + start, count, KL_CHARSET_UNKNOWN);
    return result;
}

int CKLString::FindString(const char* haystack, int start, int end, const char* needle, int needleLength)
{
    if (end <= start || end <= 0 || needleLength <= 0 || !haystack || !needle)
        return -1;
    if (start < 0)
        start = 0;
    for (int i = start; i + needleLength <= end; ++i) {
        if (std::memcmp(haystack + i, needle, static_cast<size_t>(needleLength)) == 0)
            return i;
    }
    return -1;
}

int CKLString::RFindString(const char* haystack, int end, int length, const char* needle, int needleLength)
{
    if (length < 1 || !haystack || !needle || needleLength <= 0)
        return -1;
    int e = (end >= 0 && end <= length) ? end : length;
    for (int i = e - needleLength; i >= 0; --i) {
        if (std::memcmp(haystack + i, needle, static_cast<size_t>(needleLength)) == 0)
            return i;
    }
    return -1;
}

int CKLString::findBytes(const char* needle, int needleLength, int start) const
{
    if (!m_block || start >= GetLength())
        return -1;
    return FindString(m_block->data, start, GetLength(), needle, needleLength);
}

int CKLString::rfindBytes(const char* needle, int needleLength, int end) const
{
    if (!m_block)
        return -1;
    return RFindString(m_block->data, end, GetLength(), needle, needleLength);
}

int CKLString::Find(const char* text, int start) const
{
    return findBytes(text, StringLength(text), start);
}

int CKLString::Find(char c, int start) const
{
    return c == 0 ? -1 : findBytes(&c, 1, start);
}

int CKLString::Find(const unsigned short* text, int start) const
{
    return findBytes(reinterpret_cast<const char*>(text), wideLength(text) * 2, start);
}

int CKLString::Find(unsigned short c, int start) const
{
    return c == 0 ? -1 : findBytes(reinterpret_cast<const char*>(&c), 2, start);
}

int CKLString::RFind(const char* text, int end) const
{
    return rfindBytes(text, StringLength(text), end);
}

int CKLString::RFind(char c, int end) const
{
    return c == 0 ? -1 : rfindBytes(&c, 1, end);
}

int CKLString::RFind(const unsigned short* text, int end) const
{
    return rfindBytes(reinterpret_cast<const char*>(text), wideLength(text) * 2, end);
}

int CKLString::RFind(unsigned short c, int end) const
{
    return c == 0 ? -1 : rfindBytes(reinterpret_cast<const char*>(&c), 2, end);
}

void CKLString::convertNoCaseChar(unsigned char* character, int size) const
{
    int nonZero = 0;
    int where = -1;
    for (int k = 0; k < size; ++k) {
        if (character[k]) {
            ++nonZero;
            where = k;
        }
    }
    if (nonZero != 1 || (where != 0 && where != size - 1))
        return;
    if (character[where] >= 'a' && character[where] <= 'z')
        character[where] = static_cast<unsigned char>(character[where] - 'a' + 'A');
}

int CKLString::compareWalk(const char* other, int otherLength, bool noCase) const
{
    int tl = GetLength();
    int ol = otherLength;
    if (ol == 0)
        return tl > 0 ? 1 : 0;
    if (tl == 0)
        return -1;
    const int s = m_charSize;
    const char* mine = m_block->data;
    if (s == 1 && !noCase) {
        // The first byte that differs decides, compared as the walk by character compares it.
        const int common = tl < ol ? tl : ol;
        if (std::memcmp(mine, other, static_cast<size_t>(common)) == 0)
            return tl - ol;
        int i = 0;
        while (mine[i] == other[i])
            ++i;
        return std::memcmp(mine + i, other + i, 1);
    }
    while (tl >= s && ol >= s) {
        unsigned char a[4];
        unsigned char b[4];
        std::memcpy(a, mine, static_cast<size_t>(s));
        std::memcpy(b, other, static_cast<size_t>(s));
        if (noCase) {
            convertNoCaseChar(a, s);
            convertNoCaseChar(b, s);
        }
        int r = std::memcmp(a, b, static_cast<size_t>(s));
        if (r != 0)
            return r;
        mine += s;
        other += s;
        tl -= s;
        ol -= s;
    }
    return tl - ol;
}

int CKLString::Compare(const CKLString& other) const
{
    return compareWalk(other.m_block ? other.m_block->data : nullptr, other.GetLength(), false);
}

int CKLString::Compare(const char* text) const
{
    return compareWalk(text, StringLength(text), false);
}

int CKLString::Compare(const unsigned short* text) const
{
    return compareWalk(reinterpret_cast<const char*>(text), wideLength(text) * 2, false);
}

int CKLString::CompareNoCase(const CKLString& other) const
{
    return compareWalk(other.m_block ? other.m_block->data : nullptr, other.GetLength(), true);
}

int CKLString::CompareNoCase(const char* text) const
{
    return compareWalk(text, StringLength(text), true);
}

int CKLString::CompareNoCase(const unsigned short* text) const
{
    return compareWalk(reinterpret_cast<const char*>(text), wideLength(text) * 2, true);
}

CKLString CKLString::asParseText(KL_CHARSET target) const
{
    if (isAsciiOrUtf8(m_charset))
        return *this;
    return Convert(target, true);
}

bool CKLString::IsNumeric() const
{
    if (!m_block)
        return false;
    CKLString text = asParseText(KL_CHARSET_ASCII);
    const char* p = text;
    int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        char c = p[i];
        if ((c == '+' || c == '-') && i == 0)
            continue;
        if ((c >= '0' && c <= '9') || c == '.' || c == ',')
            continue;
        return false;
    }
    return true;
}

int32_t CKLString::ToInt32(int32_t defaultValue) const
{
    if (GetLength() == 0 || !IsNumeric())
        return defaultValue;
    CKLString text = asParseText(KL_CHARSET_ASCII);
    return static_cast<int32_t>(static_cast<uint32_t>(std::strtoll(text, nullptr, 10)));
}

uint32_t CKLString::ToUInt32(uint32_t defaultValue) const
{
    if (GetLength() == 0 || !IsNumeric())
        return defaultValue;
    CKLString text = asParseText(KL_CHARSET_ASCII);
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
}

int64_t CKLString::ToInt64(int64_t defaultValue) const
{
    if (GetLength() == 0 || !IsNumeric())
        return defaultValue;
    CKLString text = asParseText(KL_CHARSET_ASCII);
    return std::strtoll(text, nullptr, 10);
}

uint64_t CKLString::ToUInt64(uint64_t defaultValue) const
{
    if (GetLength() == 0 || !IsNumeric())
        return defaultValue;
    return static_cast<uint64_t>(ToInt64(0));
}

double CKLString::ToDouble(double defaultValue) const
{
    if (GetLength() == 0 || !IsNumeric())
        return defaultValue;
    CKLString text = asParseText(KL_CHARSET_ASCII);
    return std::strtod(text, nullptr);
}

bool CKLString::ToBoolean(bool defaultValue) const
{
    if (GetLength() == 0)
        return defaultValue;
    CKLString text = asParseText(KL_CHARSET_ASCII);
    if (text.CompareNoCase(m_szStringTrue) == 0 && text.GetLength() == 4)
        return true;
    if (text.CompareNoCase(m_szStringFalse) == 0 && text.GetLength() == 5)
        return false;
    return ToInt32(defaultValue ? 1 : 0) != 0;
}

int CKLString::HexStringToByteArray(unsigned char* out, int maximum) const
{
    if (!out || maximum < 1)
        return 0;
    std::memset(out, 0, static_cast<size_t>(maximum));
    CKLString text = asParseText(KL_CHARSET_ASCII);
    const char* p = text;
    int length = text.GetLength();
    if (length == 0)
        return 0;
    int i = 0;
    bool odd = (length % 2) == 1;
    if (length >= 2 && p[0] == '0' && p[1] == 'x')
        i = 2;
    int filled = 0;
    // With an odd length, the first digit fills the low half of the first byte.
    bool high = !odd;
    while (i < length && filled < maximum) {
        int d = hexDigit(p[i]);
        if (d < 0)
            return 0;
        if (high)
            out[filled] = static_cast<unsigned char>(d << 4);
        else {
            out[filled] = static_cast<unsigned char>(out[filled] | d);
            ++filled;
        }
        high = !high;
        ++i;
    }
    return filled;
}

bool CKLString::fitHexByteArray(unsigned char* out, unsigned char* scratch, int size) const
{
    std::memset(out, 0, static_cast<size_t>(size));
    int k = HexStringToByteArray(scratch, size);
    if (k < 1)
        return false;
    std::memcpy(out + (size - k), scratch, static_cast<size_t>(k));
    return true;
}

bool CKLString::HexStringToUInt32(unsigned int& value) const
{
    value = 0;
    unsigned char out[4];
    unsigned char scratch[4];
    if (!fitHexByteArray(out, scratch, 4))
        return false;
    value = CKLByteOrder::ToUInt32(KL_BYTE_ORDER_BIG_ENDIAN, out);
    return true;
}

bool CKLString::HexStringToByte(unsigned char& value) const
{
    unsigned char scratch[1];
    return fitHexByteArray(&value, scratch, 1);
}

void CKLString::ByteArrayToHexString(const unsigned char* bytes, int count, bool upper)
{
    static const char lowerDigits[] = "0123456789abcdef";
    static const char upperDigits[] = "0123456789ABCDEF";
    const char* digits = upper ? upperDigits : lowerDigits;
    // Nothing to format leaves an ASCII or UTF-8 string as it was; a string in another set still takes
    // the (converted) empty text.
    if (count < 1 && isAsciiOrUtf8(m_charset))
        return;
    std::string text;
    for (int i = 0; bytes && i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    setFormatted(text.c_str());
}

void CKLString::ByteToHexString(unsigned char value, bool upper)
{
    ByteArrayToHexString(&value, 1, upper);
}

void CKLString::UInt32ToHexString(unsigned int value, KL_BYTE_ORDER order, bool upper)
{
    unsigned char bytes[4];
    CKLByteOrder::ToBytes(value, order, bytes);
    ByteArrayToHexString(bytes, 4, upper);
}

void CKLString::setFormatted(const char* text)
{
    if (isAsciiOrUtf8(m_charset)) {
        Assign(text, StringLength(text), KL_CHARSET_UNKNOWN);
        return;
    }
    *this = CKLIconvWrapper::ConvertString(KL_CHARSET_UTF8, text, StringLength(text), m_charset, true);
}

// Integers in decimal, as printf's %d and %u write them.
template <typename I>
void CKLString::integerToString(I value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr;
    *end = 0;
    setFormatted(buffer);
}

void CKLString::Int32ToString(int32_t value) { integerToString(value); }
void CKLString::UInt32ToString(uint32_t value) { integerToString(value); }
void CKLString::Int64ToString(int64_t value) { integerToString(value); }
void CKLString::UInt64ToString(uint64_t value) { integerToString(value); }

void CKLString::DoubleToString(double value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    char* dot = std::strchr(buffer, '.');
    if (dot) {
        size_t n = std::strlen(buffer);
        while (n > static_cast<size_t>(dot - buffer) + 2 && buffer[n - 1] == '0')
            buffer[--n] = 0;
    }
    setFormatted(buffer);
}

void CKLString::BooleanToString(bool value)
{
    setFormatted(value ? m_szStringTrue : m_szStringFalse);
}

namespace {

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

// Trimming works on UTF-8; other sets make the round trip through it.
void CKLString::trimImpl(bool left, bool right, bool keepAllBlank)
{
    CKLString text = isAsciiOrUtf8(m_charset) ? *this : Convert(KL_CHARSET_UTF8, true);
    const char* p = text;
    int begin = 0;
    int end = text.GetLength();
    if (left)
        while (begin < end && isBlank(p[begin]))
            ++begin;
    if (keepAllBlank && begin == end && end > 0)
        return;
    if (right)
        while (end > begin && isBlank(p[end - 1]))
            --end;
    CKLString piece(text.GetCharset());
    piece.Assign(p + begin, end - begin, KL_CHARSET_UNKNOWN);
    if (isAsciiOrUtf8(m_charset) || text.GetCharset() == KL_CHARSET_UNKNOWN)
        *this = piece;
    else
        *this = piece.Convert(m_charset, true);
}

void CKLString::TrimLeft()
{
    trimImpl(true, false, true);
}

void CKLString::TrimRight()
{
    trimImpl(false, true, false);
}

void CKLString::Trim()
{
    trimImpl(true, true, false);
}

// A UTF-8 copy without zero bytes, with the ASCII letters of one case moved to the other.
static CKLString asciiCaseCopy(const char* data, int length, char from, char to)
{
    std::string bytes;
    for (int i = 0; i < length; ++i) {
        char c = data[i];
        if (c == 0)
            continue;
        bytes += (c >= from && c <= from + 25) ? static_cast<char>(c - from + to) : c;
    }
    CKLString result;
    result.Assign(bytes.data(), static_cast<int>(bytes.size()), KL_CHARSET_UNKNOWN);
    return result;
}

CKLString CKLString::GetAsciiToLower() const
{
    return asciiCaseCopy(*this, GetLength(), 'A', 'a');
}

CKLString CKLString::GetAsciiToUpper() const
{
    return asciiCaseCopy(*this, GetLength(), 'a', 'A');
}

int CKLString::Replace(const char* from, const char* to)
{
    int fromLength = StringLength(from);
    if (fromLength == 0 || GetLength() == 0)
        return 0;
    CKLString original(*this);
    int toLength = StringLength(to);
    int count = 0;
    int position = 0;
    std::string rebuilt;
    const char* p = original;
    for (;;) {
        int found = original.Find(from, position);
        if (found < 0)
            break;
        rebuilt.append(p + position, static_cast<size_t>(found - position));
        rebuilt.append(to ? to : "", static_cast<size_t>(toLength));
        position = found + fromLength;
        ++count;
    }
    if (count == 0)
        return 0;
    rebuilt.append(p + position, static_cast<size_t>(original.GetLength() - position));
    clearBuffer();
    Append(rebuilt.data(), static_cast<int>(rebuilt.size()));
    return count;
}

void CKLString::WriteStream(IKLStream& stream) const
{
    if (GetLength() > 0)
        stream.Write(reinterpret_cast<const unsigned char*>(m_block->data), GetLength());
}

bool operator==(const CKLString& a, const CKLString& b) { return a.Compare(b) == 0; }
bool operator!=(const CKLString& a, const CKLString& b) { return a.Compare(b) != 0; }
bool operator<(const CKLString& a, const CKLString& b) { return a.Compare(b) < 0; }
bool operator<=(const CKLString& a, const CKLString& b) { return a.Compare(b) < 1; }
bool operator>(const CKLString& a, const CKLString& b) { return a.Compare(b) > 0; }
bool operator>=(const CKLString& a, const CKLString& b) { return a.Compare(b) >= 0; }
bool operator==(const CKLString& a, const char* b) { return a.Compare(b) == 0; }
bool operator!=(const CKLString& a, const char* b) { return a.Compare(b) != 0; }
bool operator<(const CKLString& a, const char* b) { return a.Compare(b) < 0; }
bool operator<=(const CKLString& a, const char* b) { return a.Compare(b) < 1; }
bool operator>(const CKLString& a, const char* b) { return a.Compare(b) > 0; }
bool operator>=(const CKLString& a, const char* b) { return a.Compare(b) >= 0; }
