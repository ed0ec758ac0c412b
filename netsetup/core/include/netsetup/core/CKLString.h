// The engine's only text type: bytes tagged with a character set and that set's character size.
//
// Storage never looks at the bytes; operations that must understand characters work on ASCII or
// UTF-8 directly and convert other sets through CKLIconvWrapper. A string is a value: it owns its
// buffer and copying copies the bytes. A short text is kept inside the object; a longer one has
// a buffer of its own, its capacity in 64-byte steps; appends grow geometrically so that building
// a long text piece by piece stays linear.
#pragma once

#include <netsetup/core/KLTypes.h>

#include <cstddef>
#include <cstdint>

class IKLStream;

class CKLString {
public:
    CKLString(KL_CHARSET charset = KL_CHARSET_UTF8);
    CKLString(const char* text, KL_CHARSET charset = KL_CHARSET_UTF8);
    CKLString(const char* bytes, int length, KL_CHARSET charset);
    CKLString(const CKLString& other);
    CKLString(CKLString&& other) noexcept;
    virtual ~CKLString();

    virtual int GetLength() const;
    virtual int GetLetterLength() const;
    virtual KL_CHARSET GetCharset() const;
    virtual void SetCharset(KL_CHARSET charset);
    virtual CKLString Convert(KL_CHARSET target, bool discardInvalid) const;
    virtual CKLString Convert(const char* targetName, bool discardInvalid) const;
    // Replaces the content by `length` bytes, cut at the first NUL character of the set.
    // A charset of -2 keeps the current one.
    virtual void Assign(const void* bytes, int length, KL_CHARSET charset);
    virtual void Assign(const void* bytes, int length, const char* charsetName);
    // Adds bytes after the text; embedded NUL bytes are kept.
    virtual void Append(const void* bytes, int length);
    // Whether a byte of the text is NUL. The answer is remembered until an append may change it,
    // so asking again after each append of NUL-free bytes costs nothing.
    bool HasNulByte();
    virtual int GetCharSize() const;

    virtual CKLString& operator=(const CKLString& other);
    CKLString& operator=(CKLString&& other) noexcept;
    virtual CKLString& operator=(const char* text);
    virtual CKLString& operator=(const unsigned short* text);
    virtual CKLString& operator=(char c);
    virtual CKLString& operator+=(const char* text);
    virtual CKLString& operator+=(const unsigned short* text);
    virtual CKLString& operator+=(const CKLString& other);
    virtual CKLString& operator+=(char c);
    virtual char operator[](int index) const;
    virtual operator const char*() const;
    virtual const unsigned short* GetConstWCharPointer() const;

    virtual int Compare(const CKLString& other) const;
    virtual int Compare(const char* text) const;
    virtual int Compare(const unsigned short* text) const;
    virtual int CompareNoCase(const CKLString& other) const;
    virtual int CompareNoCase(const char* text) const;
    virtual int CompareNoCase(const unsigned short* text) const;

    virtual CKLString SubString(int start) const;
    virtual CKLString SubString(int start, int count) const;
    virtual CKLString SubStringLetter(int start) const;
    virtual CKLString SubStringLetter(int start, int count) const;
    virtual int Find(const char* text, int start = 0) const;
    virtual int Find(char c, int start = 0) const;
    virtual int Find(const unsigned short* text, int start = 0) const;
    virtual int Find(unsigned short c, int start = 0) const;
    virtual int RFind(const char* text, int end = -1) const;
    virtual int RFind(char c, int end = -1) const;
    virtual int RFind(const unsigned short* text, int end = -1) const;
    virtual int RFind(unsigned short c, int end = -1) const;
    virtual void Clear();
    // Clear, with every byte the buffer held overwritten first: for credentials, whose old text
    // must not stay behind in memory.
    void Wipe();

    virtual bool IsNumeric() const;
    virtual int32_t ToInt32(int32_t defaultValue = 0) const;
    virtual uint32_t ToUInt32(uint32_t defaultValue = 0) const;
    virtual int64_t ToInt64(int64_t defaultValue = 0) const;
    virtual uint64_t ToUInt64(uint64_t defaultValue = 0) const;
    virtual bool ToBoolean(bool defaultValue = false) const;
    virtual double ToDouble(double defaultValue = 0.0) const;
    virtual bool HexStringToUInt32(unsigned int& value) const;
    virtual bool HexStringToByte(unsigned char& value) const;
    // Reads hexadecimal digit pairs into `out` (cleared first); returns the bytes filled, 0 on a bad
    // character, an empty text or a maximum below 1.
    virtual int HexStringToByteArray(unsigned char* out, int maximum) const;
    virtual void UInt32ToHexString(unsigned int value, KL_BYTE_ORDER order, bool upper);
    virtual void ByteToHexString(unsigned char value, bool upper);
    virtual void ByteArrayToHexString(const unsigned char* bytes, int count, bool upper);
    virtual void Int32ToString(int32_t value);
    virtual void UInt32ToString(uint32_t value);
    virtual void Int64ToString(int64_t value);
    virtual void UInt64ToString(uint64_t value);
    virtual void DoubleToString(double value);
    virtual void BooleanToString(bool value);
    virtual void TrimLeft();
    virtual void TrimRight();
    virtual void Trim();
    virtual CKLString GetAsciiToLower() const;
    virtual CKLString GetAsciiToUpper() const;
    virtual int Replace(const char* from, const char* to);
    virtual void WriteStream(IKLStream& stream) const;

    static int StringLength(const char* text);
    static int FindString(const char* haystack, int start, int end, const char* needle, int needleLength);
    static int RFindString(const char* haystack, int end, int length, const char* needle, int needleLength);

    static const char m_szStringNull[1];
    static const unsigned short m_wcCharNull;
    static const char m_szStringTrue[5];
    static const char m_szStringFalse[6];

protected:
    // The script interpreter reads a text's bytes, length and set in place.
    friend struct KLScriptVariantAccess;

    struct Block {
        uint32_t length;
        uint32_t capacity;
        char data[1];
    };

    // Makes room for `textBytes` text bytes plus the terminator; `keep` copies the old text.
    virtual void allocBuffer(int textBytes, bool keep = false);
    virtual void clearBuffer();
    virtual void freeBuffer();
    virtual void convertNoCaseChar(unsigned char* character, int size) const;
    virtual bool fitHexByteArray(unsigned char* out, unsigned char* scratch, int size) const;

private:
    // Assign, told whether the bytes are already known to hold no NUL (the length came from
    // strlen, or from a string known to hold none), so the cut at the first NUL has nothing to find.
    void assignBytes(const void* bytes, int length, KL_CHARSET charset, bool knownNoNul);
    void writeTerminator();
    int compareWalk(const char* other, int otherLength, bool noCase) const;
    // The text as UTF-8 (or ASCII) for the parsers; converted when the set is another.
    CKLString asParseText(KL_CHARSET target) const;
    void setFormatted(const char* text);
    template <typename I> void integerToString(I value);
    void trimImpl(bool left, bool right, bool keepAllBlank);
    int findBytes(const char* needle, int needleLength, int start) const;
    int rfindBytes(const char* needle, int needleLength, int end) const;
    static int wideLength(const unsigned short* text);
    // Bytes (terminator included) a text may take inside the object.
    static constexpr uint32_t kLocalCapacity = 32;
    bool isLocal() const { return m_block == reinterpret_cast<const Block*>(m_local); }
    void takeBuffer(CKLString& other);

    KL_CHARSET m_charset;
    int32_t m_charSize;
    Block* m_block;
    // Known to hold no NUL byte; false where nobody looked since the text last changed.
    bool m_noNul = true;
    alignas(Block) char m_local[offsetof(Block, data) + kLocalCapacity];
};

// Wipes a string holding a credential when the scope that made it ends.
class CKLWipeOnExit {
public:
    explicit CKLWipeOnExit(CKLString& text) : m_text(text) {}
    ~CKLWipeOnExit() { m_text.Wipe(); }
    CKLWipeOnExit(const CKLWipeOnExit&) = delete;
    CKLWipeOnExit& operator=(const CKLWipeOnExit&) = delete;

private:
    CKLString& m_text;
};

bool operator==(const CKLString& a, const CKLString& b);
bool operator!=(const CKLString& a, const CKLString& b);
bool operator<(const CKLString& a, const CKLString& b);
bool operator<=(const CKLString& a, const CKLString& b);
bool operator>(const CKLString& a, const CKLString& b);
bool operator>=(const CKLString& a, const CKLString& b);
bool operator==(const CKLString& a, const char* b);
bool operator!=(const CKLString& a, const char* b);
bool operator<(const CKLString& a, const char* b);
bool operator<=(const CKLString& a, const char* b);
bool operator>(const CKLString& a, const char* b);
bool operator>=(const CKLString& a, const char* b);
