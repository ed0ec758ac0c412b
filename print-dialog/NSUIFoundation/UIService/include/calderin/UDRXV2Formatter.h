// Numbers in the text of the panes' fields: whole numbers read with 64-bit saturation, and decimal
// numbers written and read with the decimal separator of the user's locale. Class operations only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class UDRXV2Formatter {
public:
    // What a test puts in platform::TestHook in place of the locale's separator; empty: the locale's.
    struct DecimalSeparator {
        std::string text;
    };

    // The locale's decimal separator (it may be more than one byte); "." when the locale has none.
    static std::string decimalSeparator();

    // The text split at the separator: no part 0; one part its number; otherwise the first part's number
    // and the second part's digits as the fraction, negative when the text starts with "-".
    static double doubleValueWithFormattedString(std::string_view text);
    // The value with exactly `fractionalDigits` fraction digits (0: none), rounded half away from zero;
    // at most 15 fraction digits are written, as a double holds no more.
    static std::string formattedStringWithDoubleValue(double value, std::uint32_t fractionalDigits);
    static std::string formattedStringWithDoubleStringValue(std::string_view text, std::uint32_t fractionalDigits);

    // The leading whole number (a sign allowed), stopped at the 64-bit limits; 0 without one.
    static std::int64_t integerValueWithString(std::string_view text);
};
