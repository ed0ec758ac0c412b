#include <tessel/QBString.h>

#include <platform/core/Base64.h>
#include <platform/core/Json.h>

#include <algorithm>
#include <cctype>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

char upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<std::uint64_t> QBString::flagMask(std::string_view text)
{
    text = trimmed(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = trimmed(text.substr(1, text.size() - 2));
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    std::uint64_t mask = 0;
    for (char c : text) {
        int digit;
        if (isDigit(c))
            digit = c - '0';
        else if (upper(c) >= 'A' && upper(c) <= 'F')
            digit = upper(c) - 'A' + 10;
        else
            return std::nullopt;
        mask = (mask << 4) | static_cast<std::uint64_t>(digit);
    }
    return mask;
}

std::uint64_t QBString::logicalANDWithString(std::string_view receiver, std::string_view other)
{
    auto a = flagMask(receiver);
    auto b = flagMask(other);
    if (!a || !b)
        return 0;
    return *a & *b;
}

std::size_t QBString::findString(std::string_view receiver, std::string_view target, bool ignoringCase, std::size_t from)
{
    if (from > receiver.size())
        return std::string_view::npos;
    if (!ignoringCase)
        return receiver.find(target, from);
    auto it = std::search(receiver.begin() + static_cast<std::ptrdiff_t>(from), receiver.end(), target.begin(),
        target.end(), [](char a, char b) { return upper(a) == upper(b); });
    return it == receiver.end() ? std::string_view::npos : static_cast<std::size_t>(it - receiver.begin());
}

std::size_t QBString::replaceOccurrencesOfStringInTarget(std::string& receiver, std::string_view target,
    std::string_view replacement, bool ignoringCase)
{
    if (target.empty())
        return 0;
    auto find = [&](std::size_t from) { return findString(receiver, target, ignoringCase, from); };
    std::size_t count = 0;
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = find(0); at != std::string::npos; at = find(from)) {
        result.append(receiver, from, at - from);
        result.append(replacement);
        from = at + target.size();
        ++count;
    }
    if (count == 0)
        return 0;
    result.append(receiver, from);
    receiver = std::move(result);
    return count;
}

std::string QBString::normalizedDeviceID(std::string_view deviceID)
{
    std::string normalized;
    bool pendingSpace = false;
    for (char c : trimmed(deviceID)) {
        if (isSpace(c)) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace)
            normalized += ' ';
        pendingSpace = false;
        normalized += upper(c);
    }
    return normalized;
}

bool QBString::isEqualToDeviceID(std::string_view receiver, std::string_view deviceID)
{
    auto a = normalizedDeviceID(receiver);
    return !a.empty() && a == normalizedDeviceID(deviceID);
}

bool QBString::containsDeviceID(std::string_view receiver, std::string_view deviceID)
{
    while (true) {
        auto cut = receiver.find_first_of(",;");
        if (isEqualToDeviceID(receiver.substr(0, cut), deviceID))
            return true;
        if (cut == std::string_view::npos)
            return false;
        receiver.remove_prefix(cut + 1);
    }
}

namespace {

// -1, 0, 1 for one version piece: leading digits as a number (leading zeros ignored), then the rest.
int comparePiece(std::string_view a, std::string_view b)
{
    auto digits = [](std::string_view piece) {
        std::size_t n = 0;
        while (n < piece.size() && isDigit(piece[n]))
            ++n;
        return n;
    };
    std::size_t da = digits(a), db = digits(b);
    std::string_view na = a.substr(0, da), nb = b.substr(0, db);
    while (na.size() > 1 && na.front() == '0')
        na.remove_prefix(1);
    while (nb.size() > 1 && nb.front() == '0')
        nb.remove_prefix(1);
    if (na.empty())
        na = "0";
    if (nb.empty())
        nb = "0";
    if (na.size() != nb.size())
        return na.size() < nb.size() ? -1 : 1;
    if (int c = na.compare(nb))
        return c < 0 ? -1 : 1;
    int c = a.substr(da).compare(b.substr(db));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::vector<std::string_view> pieces(std::string_view version)
{
    std::vector<std::string_view> result;
    version = trimmed(version);
    if (version.empty())
        return result;
    while (true) {
        auto dot = version.find('.');
        result.push_back(version.substr(0, dot));
        if (dot == std::string_view::npos)
            return result;
        version.remove_prefix(dot + 1);
    }
}

} // namespace

int QBString::compareWithVersionString(std::string_view receiver, std::string_view other, bool isLengthMax)
{
    auto a = pieces(receiver);
    auto b = pieces(other);
    std::size_t length = isLengthMax ? std::max(a.size(), b.size()) : std::min(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        std::string_view pa = i < a.size() ? a[i] : "0";
        std::string_view pb = i < b.size() ? b[i] : "0";
        if (int c = comparePiece(pa, pb))
            return c;
    }
    return 0;
}

std::string QBString::stringWithFourCharCode(std::uint32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = static_cast<char>((code >> shift) & 0xFF);
        if (c == '\0')
            break;
        text += c;
    }
    return text;
}

std::uint32_t QBString::fourCharCode(std::string_view receiver)
{
    if (receiver.size() != 4)
        return 0;
    std::uint32_t code = 0;
    for (char c : receiver)
        code = (code << 8) | static_cast<unsigned char>(c);
    return code;
}

std::string QBString::localizedStringWithBundle(std::string_view receiver, const platform::Bundle* bundle)
{
    if (!bundle)
        return std::string(receiver);
    return bundle->findLocalizedString(receiver).value_or(std::string(receiver));
}

std::string QBString::stringWithNorvoOnPrefix(std::string_view receiver)
{
    static constexpr std::string_view prefix = "Norvo";
    if (receiver.empty())
        return {};
    if (receiver.size() >= prefix.size()) {
        bool same = std::equal(prefix.begin(), prefix.end(), receiver.begin(),
            [](char a, char b) { return upper(a) == upper(b); });
        bool wordEnds = receiver.size() == prefix.size() || !std::isalnum(static_cast<unsigned char>(receiver[prefix.size()]));
        if (same && wordEnds)
            return std::string(receiver);
    }
    return std::string(prefix) + " " + std::string(receiver);
}

std::string QBString::jsonString(const platform::Value& value)
{
    auto text = platform::Json::write(value);
    return text ? *text : std::string();
}

platform::Value QBString::jsonDictionary(std::string_view receiver)
{
    auto parsed = platform::Json::parse(receiver);
    if (!parsed || !parsed->isDictionary())
        return {};
    return *parsed;
}

std::string QBString::base64EncodedString(std::string_view receiver)
{
    return platform::Base64::encode(receiver);
}
