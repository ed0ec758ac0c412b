#include <driver/utility/CCFMutableString.h>

#include <driver/utility/UPlatformRef.h>

#include "StringEncoding.h"
#include "StringSearch.h"

#include <algorithm>
#include <cstring>

namespace {

std::string textOf(void const* ref)
{
    platform::Value value = UPlatformRef::ValueOf(ref);
    return value.isString() ? value.asString() : std::string();
}

} // namespace

DriverStatus CCFMutableString::Create() { return StoreText(""); }

DriverStatus CCFMutableString::AppendText(const std::string& utf8)
{
    std::string text = GetUTF8() + utf8;
    TextEncoding encoding = m_encoding;
    DriverStatus status = StoreText(text);
    m_encoding = encoding;
    return status;
}

DriverStatus CCFMutableString::Append(void const* string)
{
    if (!UPlatformRef::ValueOf(string).isString())
        return kDriverParamErr;
    return AppendText(textOf(string));
}

DriverStatus CCFMutableString::Append(const char* text)
{
    if (!text)
        return kDriverParamErr;
    auto utf8 = string_encoding::decode(text, std::strlen(text), m_encoding, false);
    return utf8 ? AppendText(*utf8) : kDriverParamErr;
}

DriverStatus CCFMutableString::Append(const unsigned char* pascal)
{
    if (!pascal)
        return kDriverParamErr;
    auto utf8 = string_encoding::decode(pascal + 1, pascal[0], m_encoding, false);
    return utf8 ? AppendText(*utf8) : kDriverParamErr;
}

DriverStatus CCFMutableString::Append(const UTF16Unit* units, std::int32_t count)
{
    if ((!units && count) || count < 0)
        return kDriverParamErr;
    return AppendText(string_encoding::fromUTF16(std::u16string(units, units + count)));
}

DriverStatus CCFMutableString::Append(std::int32_t value) { return AppendText(std::to_string(value)); }

DriverStatus CCFMutableString::SetString(const char* text)
{
    Clear();
    return Append(text);
}

DriverStatus CCFMutableString::SetString(const unsigned char* pascal)
{
    Clear();
    return Append(pascal);
}

DriverStatus CCFMutableString::SetString(void const* string)
{
    Clear();
    return Append(string);
}

DriverStatus CCFMutableString::SetString(const UTF16Unit* units, std::int32_t count)
{
    Clear();
    return Append(units, count);
}

DriverStatus CCFMutableString::Clear()
{
    if (IsValid() && GetUTF8().empty())
        return kDriverNoErr;
    return StoreText("");
}

DriverStatus CCFMutableString::Delete(TextRange range)
{
    std::u16string units = string_encoding::toUTF16(GetUTF8());
    if (range.location < 0 || range.length < 0 || std::size_t(range.location) + std::size_t(range.length) > units.size())
        return kDriverParamErr;
    units.erase(std::size_t(range.location), std::size_t(range.length));
    StoreText(string_encoding::fromUTF16(units));
    return kDriverNoErr;
}

DriverStatus CCFMutableString::DeleteAfter(std::int32_t index)
{
    std::int32_t length = GetLength();
    if (index < 0 || index > length)
        return kDriverParamErr;
    return Delete(MakeTextRange(index, length - index));
}

DriverStatus CCFMutableString::DeleteEnd(std::int32_t count)
{
    std::int32_t length = GetLength();
    if (count < 0 || length < count)
        return kDriverParamErr;
    return Delete(MakeTextRange(length - count, count));
}

DriverStatus CCFMutableString::FindAndReplace(void const* find, void const* replacement, CompareOptions options,
    const TextRange* range)
{
    std::u16string units = string_encoding::toUTF16(GetUTF8());
    std::u16string needle = string_encoding::toUTF16(textOf(find));
    std::u16string with = string_encoding::toUTF16(textOf(replacement));
    if (!IsValid() || needle.empty())
        return kDriverParamErr;
    TextRange scope = range ? *range : MakeTextRange(0, std::int32_t(units.size()));
    if (scope.location < 0 || scope.length < 0 || std::size_t(scope.location) + std::size_t(scope.length) > units.size())
        return kDriverParamErr;
    options &= ~(kCompareBackwards | kCompareAnchored);
    std::u16string out = units.substr(0, std::size_t(scope.location));
    std::size_t position = std::size_t(scope.location);
    const std::size_t end = position + std::size_t(scope.length);
    while (position < end) {
        TextRange match = string_search::find(units, needle, MakeTextRange(std::int32_t(position), std::int32_t(end - position)), options);
        if (match.location < 0)
            break;
        out.append(units, position, std::size_t(match.location) - position);
        out += with;
        position = std::size_t(match.location + match.length);
    }
    out.append(units, position, std::u16string::npos);
    TextEncoding encoding = m_encoding;
    DriverStatus status = StoreText(string_encoding::fromUTF16(out));
    m_encoding = encoding;
    return status;
}
