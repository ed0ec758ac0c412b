#include <calderin/UDRXV2Formatter.h>

#include <calderin/UDRXV2Math.h>

#include <platform/core/TestHook.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <limits>
#include <locale.h>

namespace {

std::string localeSeparator()
{
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (!locale)
        return ".";
    std::string separator = nl_langinfo_l(RADIXCHAR, locale);
    freelocale(locale);
    return separator.empty() ? "." : separator;
}

// The leading number of a part, as the system's text-to-number reading does: blanks, a sign, digits and
// a full stop; 0 without one.
double leadingDouble(std::string_view part)
{
    std::string text(part);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return 0;
    return std::isfinite(value) ? value : 0;
}

// Digits past this many change no double.
constexpr std::size_t kMaxFractionDigitsRead = 20;

} // namespace

std::string UDRXV2Formatter::decimalSeparator()
{
    if (const auto test = platform::TestHook<DecimalSeparator>::current(); test && !test->text.empty())
        return test->text;
    return localeSeparator();
}

double UDRXV2Formatter::doubleValueWithFormattedString(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto separator = decimalSeparator();
    const auto first = text.find(separator);
    if (first == std::string_view::npos)
        return leadingDouble(text);
    const auto integerText = text.substr(0, first);
    const auto integerPart = leadingDouble(integerText);
    auto rest = text.substr(first + separator.size());
    // Only the fraction's leading digits count, and no more than a double holds: a long fraction neither
    // overflows nor reads as an exponent.
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
        ++digits;
    const auto fractionText = rest.substr(0, std::min<std::size_t>(digits, kMaxFractionDigitsRead));
    double fraction = 0;
    for (auto digit = fractionText.rbegin(); digit != fractionText.rend(); ++digit)
        fraction = (fraction + (*digit - '0')) / 10;
    // "-0.5" has a whole part of -0: the sign is the text's.
    const auto signAt = integerText.find_first_not_of(" \t");
    const bool negative = signAt != std::string_view::npos && integerText[signAt] == '-';
    const double value = negative ? integerPart - fraction : integerPart + fraction;
    return std::isfinite(value) ? value : 0;
}

std::string UDRXV2Formatter::formattedStringWithDoubleValue(double value, std::uint32_t fractionalDigits)
{
    if (!std::isfinite(value))
        value = 0;
    char buffer[400];
    if (fractionalDigits == 0) {
        std::snprintf(buffer, sizeof buffer, "%1.0f", value);
        return buffer;
    }
    const auto digits = std::min<std::uint32_t>(fractionalDigits, 15);
    const double scale = std::pow(10.0, digits);
    double integerPart = value >= 0 ? std::floor(value) : std::ceil(value);
    double fraction = UDRXV2Math::roundOfDecimalPoint(std::fabs(value - integerPart) * scale);
    if (fraction >= scale) {
        fraction = 0;
        integerPart += value >= 0 ? 1 : -1;
    }
    // A negative value whose whole part is 0 keeps its sign, so that reading the text gives it back.
    const bool negativeZero = value < 0 && integerPart == 0;
    if (integerPart == 0)
        integerPart = 0; // no "-0" of its own
    std::snprintf(buffer, sizeof buffer, "%s%.0f", negativeZero ? "-" : "", integerPart);
    std::string text = buffer;
    std::snprintf(buffer, sizeof buffer, "%0*.0f", static_cast<int>(digits), fraction);
    return text + decimalSeparator() + buffer;
}

std::string UDRXV2Formatter::formattedStringWithDoubleStringValue(std::string_view text, std::uint32_t fractionalDigits)
{
    return formattedStringWithDoubleValue(doubleValueWithFormattedString(text), fractionalDigits);
}

std::int64_t UDRXV2Formatter::integerValueWithString(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Accumulated towards the sign's side, so the most negative value is reached without overflow.
    std::int64_t value = 0;
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (negative) {
            if (value < (min + digit) / 10)
                return min;
            value = value * 10 - digit;
        } else {
            if (value > (max - digit) / 10)
                return max;
            value = value * 10 + digit;
        }
    }
    return value;
}
