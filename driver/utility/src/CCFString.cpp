#include <driver/utility/CCFString.h>

#include <driver/utility/CCFData.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CException.h>
#include <driver/utility/UPlatformRef.h>
#include <driver/utility/UString.h>

#include "StringEncoding.h"
#include "StringSearch.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string textOf(void const* ref)
{
    platform::Value value = UPlatformRef::ValueOf(ref);
    return value.isString() ? value.asString() : std::string();
}

// The text "%@" prints for a platform reference.
std::string describeRef(void const* ref)
{
    if (!ref)
        return "(null)";
    platform::Value value = UPlatformRef::ValueOf(ref);
    if (value.isString())
        return value.asString();
    if (value.isNumber() || value.isBoolean())
        return value.toString();
    return value.describe();
}

std::string formatText(const char* format, va_list arguments)
{
    std::string out;
    va_list ap;
    va_copy(ap, arguments);
    for (const char* p = format; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        while (*p && std::strchr("-+ #0'", *p))
            ++p;
        bool starWidth = false, starPrecision = false;
        if (*p == '*') {
            starWidth = true;
            ++p;
        }
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                starPrecision = true;
                ++p;
            }
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        std::string length;
        while (*p && std::strchr("hlqLjzt", *p))
            length += *p++;
        char conversion = *p ? *p++ : '\0';
        if (conversion == '@') {
            out += describeRef(va_arg(ap, void const*));
            continue;
        }
        std::string directive(start, p);
        // "q" is the platform's spelling of "ll".
        for (std::size_t q; (q = directive.find('q')) != std::string::npos;)
            directive.replace(q, 1, "ll");
        int width = starWidth ? va_arg(ap, int) : 0;
        int precision = starPrecision ? va_arg(ap, int) : 0;
        char buffer[512];
        auto emit = [&](auto value) {
            int n;
            if (starWidth && starPrecision)
                n = std::snprintf(buffer, sizeof buffer, directive.c_str(), width, precision, value);
            else if (starWidth)
                n = std::snprintf(buffer, sizeof buffer, directive.c_str(), width, value);
            else if (starPrecision)
                n = std::snprintf(buffer, sizeof buffer, directive.c_str(), precision, value);
            else
                n = std::snprintf(buffer, sizeof buffer, directive.c_str(), value);
            if (n > 0)
                out.append(buffer, std::min<std::size_t>(std::size_t(n), sizeof buffer - 1));
        };
        bool wide = length == "l" || length == "ll" || length == "q" || length == "j" || length == "z" || length == "t";
        switch (conversion) {
        case 'd':
        case 'i':
            if (length == "ll" || length == "q" || length == "j")
                emit(va_arg(ap, long long));
            else if (wide)
                emit(va_arg(ap, long));
            else
                emit(va_arg(ap, int));
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            if (length == "ll" || length == "q" || length == "j")
                emit(va_arg(ap, unsigned long long));
            else if (wide)
                emit(va_arg(ap, unsigned long));
            else
                emit(va_arg(ap, unsigned int));
            break;
        case 'c':
            emit(va_arg(ap, int));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (length == "L")
                emit(va_arg(ap, long double));
            else
                emit(va_arg(ap, double));
            break;
        case 's': {
            const char* s = va_arg(ap, const char*);
            if (!s)
                s = "(null)";
            if (!starWidth && !starPrecision && directive == "%s")
                out += s;
            else
                emit(s);
            break;
        }
        case 'p':
            emit(va_arg(ap, void*));
            break;
        default:
            out.append(start, p); // not a conversion: kept as written
            break;
        }
    }
    va_end(ap);
    return out;
}

} // namespace

CCFString::CCFString(void const* string)
{
    ThrowIfError(Create(string));
}

CCFString::CCFString(std::int32_t value)
{
    ThrowIfError(Create(value));
}

DriverStatus CCFString::StoreText(const std::string& utf8)
{
    Release();
    if (!string_encoding::isValidUTF8(utf8))
        return kDriverParamErr;
    return AdoptCreated(UPlatformRef::Create(platform::Value(utf8)));
}

DriverStatus CCFString::Create(const char* text)
{
    if (!text) {
        Release();
        return kDriverParamErr;
    }
    return Create(text, std::int32_t(std::strlen(text)), m_encoding, 0);
}

DriverStatus CCFString::Create(const unsigned char* pascal)
{
    if (!pascal) {
        Release();
        return kDriverParamErr;
    }
    return Create(pascal + 1, pascal[0], m_encoding, 0);
}

DriverStatus CCFString::Create(const UTF16Unit* units, std::int32_t count)
{
    if ((!units && count) || count < 0) {
        Release();
        return kDriverParamErr;
    }
    return StoreText(string_encoding::fromUTF16(std::u16string(units, units + count)));
}

DriverStatus CCFString::Create(void const* string, const TextRange* range)
{
    platform::Value value = UPlatformRef::ValueOf(string);
    if (!value.isString()) {
        Release();
        return kDriverParamErr;
    }
    if (!range)
        return StoreText(value.asString());
    std::u16string units = string_encoding::toUTF16(value.asString());
    if (range->location < 0 || range->length < 0 || std::size_t(range->location) + std::size_t(range->length) > units.size()) {
        Release();
        return kDriverParamErr;
    }
    return StoreText(string_encoding::fromUTF16(units.substr(std::size_t(range->location), std::size_t(range->length))));
}

DriverStatus CCFString::Create(std::int32_t value) { return CreateWithFormat("%d", value); }
DriverStatus CCFString::Create(std::uint32_t value) { return CreateWithFormat("%u", value); }
DriverStatus CCFString::Create(std::int64_t value) { return CreateWithFormat("%qi", static_cast<long long>(value)); }
DriverStatus CCFString::Create(std::uint64_t value) { return CreateWithFormat("%qu", static_cast<unsigned long long>(value)); }
DriverStatus CCFString::Create(double value) { return CreateWithFormat("%f", value); }

DriverStatus CCFString::Create(const void* bytes, std::int32_t length, TextEncoding encoding, unsigned char external)
{
    if (length < 0) {
        Release();
        return kDriverParamErr;
    }
    auto text = string_encoding::decode(bytes, std::size_t(length), encoding, external != 0);
    if (!text) {
        Release();
        return kDriverParamErr;
    }
    return StoreText(*text);
}

DriverStatus CCFString::CreateWithFormat(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    DriverStatus status = CreateWithFormatAndArguments(format, arguments);
    va_end(arguments);
    return status;
}

DriverStatus CCFString::CreateWithFormatAndArguments(const char* format, va_list arguments)
{
    if (!format) {
        Release();
        return kDriverParamErr;
    }
    return StoreText(formatText(format, arguments));
}

DriverStatus CCFString::CreateStringByReplacingPercentEscapes(void const* string, void const* leaveEscaped)
{
    platform::Value value = UPlatformRef::ValueOf(string);
    if (!value.isString()) {
        Release();
        return kDriverParamErr;
    }
    if (!leaveEscaped)
        return StoreText(value.asString());
    const std::string keep = textOf(leaveEscaped);
    const std::string& in = value.asString();
    std::string out;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size() && hex(in[i + 1]) >= 0 && hex(in[i + 2]) >= 0) {
            char decoded = char(hex(in[i + 1]) * 16 + hex(in[i + 2]));
            if (keep.find(decoded) != std::string::npos && decoded != '\0') {
                out.append(in, i, 3);
            } else {
                out += decoded;
            }
            i += 2;
            continue;
        }
        if (in[i] == '%') {
            Release();
            return kDriverParamErr; // a "%" without two hex digits
        }
        out += in[i];
    }
    return StoreText(out);
}

unsigned char CCFString::GetAt(unsigned char index) const
{
    unsigned char pascal[256] = {};
    if (GetString(pascal, kTextEncodingSystem, sizeof pascal) != kDriverNoErr || index >= pascal[0])
        return 0;
    return pascal[1 + index];
}

std::string CCFString::GetUTF8() const { return textOf(m_ref); }

std::int32_t CCFString::GetLength() const { return std::int32_t(string_encoding::toUTF16(GetUTF8()).size()); }

std::int32_t CCFString::Compare(void const* other, const TextRange* range, CompareOptions options) const
{
    std::u16string a = string_encoding::toUTF16(GetUTF8());
    if (range) {
        std::size_t location = std::min(a.size(), std::size_t(std::max(0, range->location)));
        a = a.substr(location, std::size_t(std::max(0, range->length)));
    }
    return string_search::compare(a, string_encoding::toUTF16(textOf(other)), options);
}

unsigned char CCFString::Find(void const* text, TextRange* found, CompareOptions options) const
{
    return FindWithOptions(text, MakeTextRange(0, GetLength()), options, found);
}

unsigned char CCFString::FindWithOptions(void const* text, TextRange searchRange, CompareOptions options, TextRange* found) const
{
    std::u16string haystack = string_encoding::toUTF16(GetUTF8());
    std::u16string needle = string_encoding::toUTF16(textOf(text));
    TextRange match = string_search::find(haystack, needle, searchRange, options);
    if (found)
        *found = match.location < 0 ? MakeTextRange(-1, 0) : match;
    return match.location >= 0;
}

unsigned char CCFString::HasSuffix(void const* text) const
{
    std::string self = GetUTF8(), suffix = textOf(text);
    return suffix.size() <= self.size() && self.compare(self.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::int32_t CCFString::GetIntValue() const
{
    std::string text = GetUTF8();
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    long long v = std::strtoll(p, nullptr, 10);
    return std::int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

double CCFString::GetDoubleValue() const { return std::strtod(GetUTF8().c_str(), nullptr); }

namespace {

std::optional<std::string> convertRange(const std::string& utf8, TextEncoding encoding, const TextRange* range,
    unsigned char lossByte, unsigned char external)
{
    std::string text = utf8;
    if (range) {
        std::u16string units = string_encoding::toUTF16(utf8);
        if (range->location < 0 || range->length < 0 || std::size_t(range->location) + std::size_t(range->length) > units.size())
            return std::nullopt;
        text = string_encoding::fromUTF16(units.substr(std::size_t(range->location), std::size_t(range->length)));
    }
    return string_encoding::encode(text, encoding, lossByte, external != 0);
}

} // namespace

void CCFString::GetBytes(TextEncoding encoding, std::uint8_t* destination, std::int32_t maxLength, std::int32_t* usedLength,
    const TextRange* range, unsigned char lossByte, unsigned char external) const
{
    auto bytes = convertRange(GetUTF8(), encoding, range, lossByte, external);
    std::int32_t used = 0;
    if (bytes) {
        used = std::int32_t(std::min<std::size_t>(bytes->size(), std::size_t(std::max(0, maxLength))));
        if (!destination)
            used = std::int32_t(bytes->size());
        else if (used)
            std::memcpy(destination, bytes->data(), std::size_t(used));
    }
    if (usedLength)
        *usedLength = used;
}

std::int32_t CCFString::GetByteLength(TextEncoding encoding, const TextRange* range, unsigned char lossByte,
    unsigned char external) const
{
    auto bytes = convertRange(GetUTF8(), encoding, range, lossByte, external);
    return bytes ? std::int32_t(bytes->size()) : 0;
}

std::int32_t CCFString::GetBytes(TextEncoding encoding, CCFData* data, const TextRange* range, unsigned char lossByte,
    unsigned char external) const
{
    if (!data || !IsValid())
        return 0;
    auto bytes = convertRange(GetUTF8(), encoding, range, lossByte, external);
    if (!bytes || bytes->empty())
        return 0;
    std::string padded = *bytes;
    padded.append(2, '\0');
    if (data->CreateData(padded.data(), std::int32_t(padded.size())) != kDriverNoErr)
        return 0;
    return std::int32_t(bytes->size());
}

DriverStatus CCFString::GetCString(char* destination, TextEncoding encoding, std::int32_t size, const TextRange* range,
    unsigned char lossByte, unsigned char external) const
{
    if (!destination)
        return kDriverMemFullErr;
    if (size > 0)
        std::memset(destination, 0, std::size_t(size));
    auto bytes = convertRange(GetUTF8(), encoding, range, lossByte, external);
    if (!bytes || !IsValid() || std::int64_t(bytes->size()) > size)
        return kDriverParamErr;
    std::memcpy(destination, bytes->data(), bytes->size());
    return kDriverNoErr;
}

DriverStatus CCFString::GetString(unsigned char* destination, TextEncoding encoding, std::int32_t size) const
{
    if (!destination)
        return kDriverMemFullErr;
    auto bytes = convertRange(GetUTF8(), encoding, nullptr, 0, 0);
    if (!bytes || !IsValid() || bytes->size() > 255 || std::int64_t(bytes->size()) + 1 > size)
        return kDriverParamErr;
    destination[0] = static_cast<unsigned char>(bytes->size());
    std::memcpy(destination + 1, bytes->data(), bytes->size());
    return kDriverNoErr;
}

DriverStatus CCFString::GetHexToDecimalValue(std::uint64_t* value) const
{
    char text[256] = {};
    DriverStatus status = GetCString(text, kTextEncodingSystem, sizeof text - 1);
    if (status != kDriverNoErr)
        return status;
    return UString::HexStringToNum(text, value);
}

DriverStatus CCFString::GetFullPath(char* destination) const
{
    if (!destination)
        return kDriverMemFullErr;
    CCFURL url;
    DriverStatus status = url.CreateFromFileSystem(*this, nullptr, 0, kPathStylePOSIX);
    if (status != kDriverNoErr)
        return status;
    return url.GetFileSystemRepresentation(destination, 1025, 1);
}

DriverStatus CCFData::CreateData(const CCFString& string, unsigned char lossByte)
{
    if (!string.IsValid()) {
        Release();
        return kDriverParamErr;
    }
    auto bytes = string_encoding::encode(string.GetUTF8(), string.GetStringEncoding(), lossByte, true);
    if (!bytes) {
        Release();
        return kDriverParamErr;
    }
    return CreateData(bytes->data(), std::int32_t(bytes->size()));
}
