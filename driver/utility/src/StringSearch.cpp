/*
 * Compares and searches UTF-16 text unit by unit, with options that change how units match. Both
 * functions pass units through fold, so ignoring case means the same in each. compare orders by
 * unit value, with digit runs optionally taken as numbers, and find turns its range into a first
 * and last start position before it looks for a match.
 */
#include "StringSearch.h"

#include <cwctype>

namespace string_search {

namespace {

// Works on a single UTF-16 unit and follows the process's C locale, as towlower does.
char16_t fold(char16_t c, bool caseless)
{
    if (!caseless)
        return c;
    return char16_t(std::towlower(wint_t(c)));
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

} // namespace

int compare(const std::u16string& a, const std::u16string& b, CompareOptions options)
{
    bool caseless = options & kCompareCaseInsensitive;
    bool numeric = options & kCompareNumerically;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (numeric && isDigit(a[i]) && isDigit(b[j])) {
            // Runs of digits compare by value: "file9" before "file10".
            std::size_t si = i, sj = j;
            // Leading zeros don't count, so "a007" and "a7" compare equal.
            while (si < a.size() && a[si] == u'0')
                ++si;
            while (sj < b.size() && b[sj] == u'0')
                ++sj;
            std::size_t ei = si, ej = sj;
            while (ei < a.size() && isDigit(a[ei]))
                ++ei;
            while (ej < b.size() && isDigit(b[ej]))
                ++ej;
            // Without leading zeros, the longer run is the larger number. Runs of any length can
            // be compared this way, with no integer to overflow.
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            for (std::size_t k = 0; k < ei - si; ++k)
                if (a[si + k] != b[sj + k])
                    return a[si + k] < b[sj + k] ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        char16_t x = fold(a[i], caseless), y = fold(b[j], caseless);
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

TextRange find(const std::u16string& haystack, const std::u16string& needle, TextRange range, CompareOptions options)
{
    const TextRange none{-1, 0};
    if (needle.empty() || range.location < 0 || range.length < 0
        || std::size_t(range.location) + std::size_t(range.length) > haystack.size())
        return none;
    // Must come before last is computed, because the unsigned subtraction there would wrap for a
    // needle longer than the range.
    if (needle.size() > std::size_t(range.length))
        return none;
    bool caseless = options & kCompareCaseInsensitive;
    bool backwards = options & kCompareBackwards;
    bool anchored = options & kCompareAnchored;
    std::size_t first = std::size_t(range.location);
    // The last start at which the needle still fits: location 2, length 5 and a needle of 3 give
    // 4.
    std::size_t last = first + std::size_t(range.length) - needle.size();
    auto matchesAt = [&](std::size_t at) {
        for (std::size_t k = 0; k < needle.size(); ++k)
            if (fold(haystack[at + k], caseless) != fold(needle[k], caseless))
                return false;
        return true;
    };
    if (anchored) {
        std::size_t at = backwards ? last : first;
        return matchesAt(at) ? TextRange{std::int32_t(at), std::int32_t(needle.size())} : none;
    }
    if (backwards) {
        // The test comes before the decrement, so first itself is tried and the loop ends properly
        // even when first is 0.
        for (std::size_t at = last + 1; at-- > first;)
            if (matchesAt(at))
                return {std::int32_t(at), std::int32_t(needle.size())};
        return none;
    }
    for (std::size_t at = first; at <= last; ++at)
        if (matchesAt(at))
            return {std::int32_t(at), std::int32_t(needle.size())};
    return none;
}

} // namespace string_search
