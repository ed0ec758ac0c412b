/*
 * Turns numbers into decimal text and does search-and-replace work on optional strings. The number
 * functions share one snprintf helper, while the text functions answer nullopt as soon as one of
 * their inputs is missing.
 */
#include <calderin/UDRXV2String.h>

#include <cctype>
#include <cinttypes>
#include <cstdio>

namespace {

// The pattern must fit the type of the value, since snprintf cannot check it; output beyond 399
// characters would be cut off.
std::string format(const char* pattern, auto value)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Works byte by byte, so the result has the length of the input and positions found in it are
// valid in the original text. The cast to unsigned char is needed because tolower is undefined for
// negative values.
std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::string UDRXV2String::stringWithUInt32(std::uint32_t value)
{
    return format("%" PRIu32, value);
}

std::string UDRXV2String::stringWithSInt32(std::int32_t value)
{
    return format("%" PRId32, value);
}

std::string UDRXV2String::stringWithUInt64(std::uint64_t value)
{
    return format("%" PRIu64, value);
}

std::string UDRXV2String::stringWithSInt64(std::int64_t value)
{
    return format("%" PRId64, value);
}

std::string UDRXV2String::stringWithFloat64(double value)
{
    // "%.14f" of a huge double needs over 300 digits; the buffer holds them.
    return format("%.14f", value);
}

std::optional<std::string> UDRXV2String::stringWithReplaceString(const std::optional<std::string>& text,
    const std::optional<std::string>& target, const std::optional<std::string>& replacement)
{
    if (!text || !target || !replacement)
        return std::nullopt;
    // This test is case-sensitive, the replacing below is not: with target "ab", "Ab ab" has both
    // parts replaced, while "AB" alone comes back unchanged.
    if (target->empty() || text->find(*target) == std::string::npos)
        return *text;
    const std::string haystack = lowered(*text);
    const std::string needle = lowered(*target);
    std::string out;
    std::size_t from = 0;
    for (auto at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, from)) {
        out.append(*text, from, at - from);
        out += *replacement;
        // Continues behind the match in the source text, so inserted replacements are not searched
        // again.
        from = at + needle.size();
    }
    out.append(*text, from);
    return out;
}

std::optional<std::string> UDRXV2String::stringWithFetchString(const std::optional<std::string>& text,
    const std::optional<std::string>& prefix, const std::optional<std::string>& suffix)
{
    if (!text || !prefix || !suffix)
        return std::nullopt;
    // Takes the first prefix and the last suffix: "a[b]c]d" with "[" and "]" gives "b]c". An empty
    // prefix stands for the start of the text, an empty suffix for its end.
    const auto start = text->find(*prefix);
    const auto end = text->rfind(*suffix);
    if (start == std::string::npos || end == std::string::npos)
        return std::nullopt;
    const auto from = start + prefix->size();
    // The last suffix starts before the prefix ends, so nothing lies between them; when they
    // touch, the result is an empty string.
    if (end < from)
        return std::nullopt;
    return text->substr(from, end - from);
}

std::optional<std::string> UDRXV2String::stringWithOmitCharactersString(const std::optional<std::string>& text,
    const std::optional<std::string>& target, const std::optional<std::string>& replacement)
{
    if (!text || !target || !replacement)
        return std::nullopt;
    std::string out = *text;
    if (target->empty())
        return out;
    auto at = out.find(*target);
    if (at == std::string::npos)
        return out;
    // Only the first occurrence is replaced, later ones are erased: "a--b--c" with "--" and "-"
    // becomes "a-bc". The search then restarts at 0, so a target inside the replacement is erased
    // too.
    out.replace(at, target->size(), *replacement);
    // Removing the first occurrence again and again: each round shortens the text, and since nothing
    // before the last removal held the target, a new one can start at most one target length before it.
    std::size_t from = 0;
    while ((at = out.find(*target, from)) != std::string::npos) {
        out.erase(at, target->size());
        from = at >= target->size() ? at - target->size() + 1 : 0;
    }
    return out;
}
