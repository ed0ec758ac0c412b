// Field text through the number formatters and conversions: no crash, no unbounded work, and a number
// written by the formatter reads back to itself within its last digit.
#include <calderin/CDRXV2IntegerFormatter.h>
#include <calderin/CDRXV2RealNumberFormatter.h>
#include <calderin/UDRXV2Formatter.h>

#include <platform/core/TestHook.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // First byte: the separator (one of four, two of them multibyte); second: the digit count.
    static const char* const separators[] = { ".", ",", "\xd9\xab", "\xe2\x80\x8b" };
    platform::TestHook<UDRXV2Formatter::DecimalSeparator>::Scoped separator(
        std::make_shared<UDRXV2Formatter::DecimalSeparator>(separators[data[0] % 4]));
    const std::uint32_t digits = data[1] % 20;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    CDRXV2IntegerFormatter integers;
    std::optional<std::string> replacement;
    integers.isPartialStringValid(text, replacement);
    integers.setMinValue(-1000);
    integers.setMaxValue(5'000'000'000);
    const auto clamped = integers.stringForEndOfEditing(text);
    if (!text.empty() && text != "-") {
        const auto value = UDRXV2Formatter::integerValueWithString(clamped);
        if (clamped != text && (value < -1000 || value > 5'000'000'000))
            std::abort();
    }

    CDRXV2RealNumberFormatter reals;
    reals.setMaxValueOfFractionalDigits(digits);
    reals.isPartialStringValid(text, replacement);
    reals.setMinValue(-0.5);
    reals.setMaxValue(1e6);
    reals.stringForEndOfEditing(text);

    const double value = UDRXV2Formatter::doubleValueWithFormattedString(text);
    if (!std::isfinite(value))
        std::abort();
    if (std::fabs(value) < 1e12) {
        const auto written = UDRXV2Formatter::formattedStringWithDoubleValue(value, digits);
        const double back = UDRXV2Formatter::doubleValueWithFormattedString(written);
        const double tolerance = std::pow(10.0, -double(std::min<std::uint32_t>(digits, 15))) + std::fabs(value) * 1e-12;
        if (std::fabs(back - value) > tolerance)
            std::abort();
    }
    return 0;
}
