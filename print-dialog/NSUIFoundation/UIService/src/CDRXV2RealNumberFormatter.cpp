/*
 * Checks a real number while it is typed and brings the finished text within the limits.
 * initializeClass_CDRXRealNumberFormatter sets the separator, digit count and limits that both
 * checks read, so it has to run first.
 */
#include <calderin/CDRXV2RealNumberFormatter.h>

#include <calderin/UDRXV2Formatter.h>
#include <calderin/UDRXV2Math.h>

void CDRXV2RealNumberFormatter::initializeClass_CDRXRealNumberFormatter()
{
    mMinValue = kNoLimit;
    mMaxValue = kNoLimit;
    mFractionalDigits = 2;
    mDecimalSeparatorP = UDRXV2Formatter::decimalSeparator();
}

// Empty text and a lone "-" pass, so typing can begin. With "." and two fractional digits, "-1.25"
// passes, "1.255" fails with three digits and "1.2.3" fails at the second separator.
bool CDRXV2RealNumberFormatter::isPartialStringValid(const std::string& partial, std::optional<std::string>&)
{
    const std::string_view text = partial;
    const std::string_view separator = mDecimalSeparatorP;
    std::size_t separatorAt = std::string_view::npos;
    for (std::size_t i = 0; i < text.size();) {
        // The separator is compared as a whole because it may take several bytes. An empty one is
        // left out, since it would match everywhere and make all nonempty text fail.
        if (!separator.empty() && text.substr(i, separator.size()) == separator) {
            if (separatorAt != std::string_view::npos)
                return false;
            separatorAt = i;
            i += separator.size();
        } else if ((text[i] >= '0' && text[i] <= '9') || (text[i] == '-' && i == 0)) {
            ++i;
        } else {
            return false;
        }
    }
    // Everything after the separator is digits here, so bytes are characters.
    return separatorAt == std::string_view::npos || text.size() - separatorAt - separator.size() <= mFractionalDigits;
}

std::string CDRXV2RealNumberFormatter::stringForEndOfEditing(const std::string& text)
{
    // Limits apply only when both are set and the maximum is above the minimum.
    if (text.empty() || mMinValue == kNoLimit || mMaxValue == kNoLimit || !(mMaxValue > mMinValue))
        return text;
    const double value = UDRXV2Formatter::doubleValueWithFormattedString(text);
    const auto limitText = [&](double limit) {
        const int places = static_cast<int>(std::min<std::uint32_t>(mFractionalDigits, 15));
        return UDRXV2Formatter::formattedStringWithDoubleValue(
            UDRXV2Math::roundDownOfDecimalPoint(limit, places), mFractionalDigits);
    };
    // A lone minus sign holds no number, so it becomes the minimum. With limits 0 to 10, "12"
    // becomes the text for 10.
    if (value < mMinValue || text == "-")
        return limitText(mMinValue);
    if (value > mMaxValue)
        return limitText(mMaxValue);
    return text;
}
