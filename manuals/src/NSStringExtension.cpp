// String utilities of the launcher.
#include <booklamp/NSStringExtension.h>

#include <algorithm>
#include <cstdio>

namespace {

char foldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

template <class Equal>
std::string replacing(std::string_view text, std::string_view target, std::string_view replacement, Equal equal)
{
    if (target.empty())
        return std::string(text);
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.size() - i >= target.size() && std::equal(target.begin(), target.end(), text.begin() + i, equal)) {
            result += replacement;
            i += target.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

} // namespace

std::string NSStringExtension::lowercasedASCII(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), foldCase);
    return result;
}

std::string NSStringExtension::replacingAll(std::string_view text, std::string_view target,
    std::string_view replacement)
{
    return replacing(text, target, replacement, std::equal_to<char>());
}

std::string NSStringExtension::replaceOccurrencesOfString(std::string_view text, std::string_view target,
    std::string_view replacement)
{
    return replacing(text, target, replacement, [](char a, char b) { return foldCase(a) == foldCase(b); });
}

std::vector<std::string> NSStringExtension::componentsSeparatedByString(std::string_view text,
    std::string_view separator)
{
    std::vector<std::string> components;
    if (separator.empty()) {
        components.emplace_back(text);
        return components;
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            components.emplace_back(text.substr(start));
            return components;
        }
        components.emplace_back(text.substr(start, found - start));
        start = found + separator.size();
    }
}

std::vector<std::string> NSStringExtension::componentsSeparatedByParagraph(std::string_view text)
{
    std::string unified = replacingAll(replacingAll(text, "\r\n", "\r"), "\n", "\r");
    return componentsSeparatedByString(unified, "\r");
}

std::string NSStringExtension::hexadecimalStringWithValue(std::int32_t value, std::int32_t place)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(value));
    std::string text(buffer);
    if (place > 0 && text.size() < static_cast<std::size_t>(std::min(place, 64)))
        text.insert(0, static_cast<std::size_t>(std::min(place, 64)) - text.size(), '0');
    std::transform(text.begin(), text.end(), text.begin(),
        [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - ('a' - 'A')) : c; });
    return text;
}

int NSStringExtension::compareWithVersionString(std::string_view version, std::string_view other, bool isLengthMax)
{
    auto mine = componentsSeparatedByString(version, ".");
    auto theirs = componentsSeparatedByString(other, ".");
    std::size_t count = isLengthMax ? std::max(mine.size(), theirs.size()) : std::min(mine.size(), theirs.size());
    for (std::size_t i = 0; i < count; ++i) {
        bool hasMine = i < mine.size();
        bool hasTheirs = i < theirs.size();
        if (hasMine && hasTheirs) {
            int order = mine[i].compare(theirs[i]);
            if (order != 0)
                return order < 0 ? -1 : 1;
        } else if (hasMine) {
            if (mine[i] != "0")
                return 1;
        } else if (theirs[i] != "0") {
            return -1;
        }
    }
    return 0;
}

std::string NSStringExtension::trimString(std::string_view receiver, std::string_view text)
{
    std::size_t found = text.empty() ? std::string_view::npos : receiver.find(text);
    if (found == std::string_view::npos)
        return std::string(receiver);
    std::string result(receiver);
    result.erase(found, text.size());
    return result;
}

std::uint32_t NSStringExtension::unsignedIntValue(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n'))
        ++i;
    if (text.size() - i >= 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        i += 2;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        char c = foldCase(text[i]);
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            break;
        value = std::min<std::uint64_t>(value * 16 + static_cast<std::uint64_t>(digit), 0xFFFFFFFFu);
    }
    return static_cast<std::uint32_t>(value);
}
