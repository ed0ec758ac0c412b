// Number formatting and text surgery of the print dialog. Class operations only; missing arguments give
// none instead of raising.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class UDRXV2String {
public:
    // InitializeCleanupMethod: plain decimal forms ("%u", "%d", "%llu", "%lld") and "%.14f".
    static std::string stringWithUInt32(std::uint32_t value);
    static std::string stringWithSInt32(std::int32_t value);
    static std::string stringWithUInt64(std::uint64_t value);
    static std::string stringWithSInt64(std::int64_t value);
    static std::string stringWithFloat64(double value);
    static std::string stringWithNSUInteger(std::uint64_t value) { return stringWithUInt64(value); }
    static std::string stringWithNSInteger(std::int64_t value) { return stringWithSInt64(value); }

    // Unchanged when the target does not occur exactly; otherwise every occurrence, compared without
    // regard to ASCII case, is replaced. An empty target changes nothing.
    static std::optional<std::string> stringWithReplaceString(const std::optional<std::string>& text,
        const std::optional<std::string>& target, const std::optional<std::string>& replacement);
    // The text between the first prefix and the last suffix; none when either is missing or the suffix
    // starts before the prefix ends.
    static std::optional<std::string> stringWithFetchString(const std::optional<std::string>& text,
        const std::optional<std::string>& prefix, const std::optional<std::string>& suffix);
    // The first occurrence of the target replaced, every later one removed (also one the replacement
    // brought in).
    static std::optional<std::string> stringWithOmitCharactersString(const std::optional<std::string>& text,
        const std::optional<std::string>& target, const std::optional<std::string>& replacement);
};
