// The launcher's string utilities.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class NSStringExtension {
public:
    NSStringExtension() = delete;

    // ASCII letters lowered; other bytes as they are.
    static std::string lowercasedASCII(std::string_view text);
    // Every occurrence of `target` replaced, matching exactly; an empty target changes nothing.
    static std::string replacingAll(std::string_view text, std::string_view target, std::string_view replacement);
    // As replacingAll, but matching ASCII letters without regard to case.
    static std::string replaceOccurrencesOfString(std::string_view text, std::string_view target,
        std::string_view replacement);
    static std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view separator);
    // "\r\n" and "\n" count as "\r"; split at each.
    static std::vector<std::string> componentsSeparatedByParagraph(std::string_view text);
    // `value` in upper-case hexadecimal, zero-padded to `place` characters (171, 4: "00AB").
    static std::string hexadecimalStringWithValue(std::int32_t value, std::int32_t place);
    // -1, 0 or 1. Components compare as strings; a missing component equals "0" (so 1.2 equals 1.2.0, and
    // 1.10 is smaller than 1.9). With isLengthMax the longer of both lists is walked, else the shorter.
    static int compareWithVersionString(std::string_view version, std::string_view other, bool isLengthMax = true);
    // Without the first occurrence of `text`.
    static std::string trimString(std::string_view receiver, std::string_view text);
    // The leading hexadecimal number; 0 when there is none; saturates at 4294967295.
    static std::uint32_t unsignedIntValue(std::string_view text);
};
