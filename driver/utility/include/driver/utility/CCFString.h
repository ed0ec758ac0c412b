// Owning wrapper of a platform string, with the text encoding used for conversions to and from
// zero-terminated and Pascal strings (Mac Roman unless set). Lengths, indexes and ranges count UTF-16
// units.
#pragma once

#include <driver/utility/CCFObject.h>
#include <driver/utility/DriverTypes.h>

#include <cstdarg>
#include <cstdint>

using UTF16Unit = char16_t;
class CCFData;

class CCFString : public CCFObject {
public:
    CCFString() = default;
    // Holds a copy of the string; throws CException (-50) when there is none.
    explicit CCFString(void const* string);
    CCFString(void const* string, unsigned char retain) { Attach(string, retain); }
    // Decimal text of the number; throws CException on failure.
    explicit CCFString(std::int32_t value);
    ~CCFString() override { Release(); }

    // Creators under the create contract: -50 on failure, the wrapper then empty.
    virtual DriverStatus Create(const char* text);
    virtual DriverStatus Create(const unsigned char* pascal);
    virtual DriverStatus Create(const UTF16Unit* units, std::int32_t count);
    virtual DriverStatus Create(void const* string, const TextRange* range = nullptr);
    virtual DriverStatus Create(std::int32_t value);
    virtual DriverStatus Create(std::uint32_t value);
    virtual DriverStatus Create(std::int64_t value);
    virtual DriverStatus Create(std::uint64_t value);
    virtual DriverStatus Create(double value);
    virtual DriverStatus Create(const void* bytes, std::int32_t length, TextEncoding encoding, unsigned char external);
    // printf-style formatting of UTF-8 text; "%@" takes a platform reference and prints its value.
    virtual DriverStatus CreateWithFormat(const char* format, ...);
    virtual DriverStatus CreateWithFormatAndArguments(const char* format, va_list arguments);
    // Decodes percent escapes except those of the characters in `leaveEscaped` (a platform string or null).
    virtual DriverStatus CreateStringByReplacingPercentEscapes(void const* string, void const* leaveEscaped);
    // The character at `index` (0..254) of the string's Pascal form in the system encoding.
    virtual unsigned char GetAt(unsigned char index) const;

    DriverStatus SetStringEncoding(TextEncoding encoding)
    {
        m_encoding = encoding;
        return kDriverNoErr;
    }
    TextEncoding GetStringEncoding() const { return m_encoding; }
    std::int32_t GetLength() const;
    unsigned char IsEmpty() const { return GetLength() == 0; }

    std::int32_t Compare(void const* other, const TextRange* range = nullptr, CompareOptions options = 0) const;
    unsigned char IsEqual(void const* other, const TextRange* range = nullptr, CompareOptions options = 0) const
    {
        return Compare(other, range, options) == 0;
    }
    unsigned char Find(void const* text, TextRange* found = nullptr, CompareOptions options = 0) const;
    unsigned char IsExist(void const* text, CompareOptions options = 0) const { return Find(text, nullptr, options); }
    unsigned char FindWithOptions(void const* text, TextRange searchRange, CompareOptions options, TextRange* found) const;
    unsigned char HasSuffix(void const* text) const;
    std::int32_t GetIntValue() const;
    double GetDoubleValue() const;

    void GetBytes(TextEncoding encoding, std::uint8_t* destination, std::int32_t maxLength, std::int32_t* usedLength,
        const TextRange* range, unsigned char lossByte, unsigned char external) const;
    std::int32_t GetByteLength(TextEncoding encoding, const TextRange* range, unsigned char lossByte,
        unsigned char external) const;
    // The converted bytes plus two zero bytes as data; the number of converted bytes, 0 on failure.
    std::int32_t GetBytes(TextEncoding encoding, CCFData* data, const TextRange* range, unsigned char lossByte,
        unsigned char external) const;
    // Zero-fills the destination, then converts into it; -50 when it does not fit. No terminator is
    // written beyond what the zero fill leaves.
    DriverStatus GetCString(char* destination, TextEncoding encoding, std::int32_t size, const TextRange* range = nullptr,
        unsigned char lossByte = 0, unsigned char external = 0) const;
    // A Pascal string; -50 when the conversion fails or does not fit.
    DriverStatus GetString(unsigned char* destination, TextEncoding encoding, std::int32_t size) const;
    DriverStatus GetHexToDecimalValue(std::uint64_t* value) const;
    // The text as a POSIX path, written as its file-system representation into 1025 bytes.
    DriverStatus GetFullPath(char* destination) const;

    // The UTF-8 text ("" without a string).
    std::string GetUTF8() const;

protected:
    DriverStatus StoreText(const std::string& utf8);
    TextEncoding m_encoding = kTextEncodingMacRoman;
};
