/*
 * Filters integer input while it is typed and clamps it to the range when editing ends.
 */
#include <calderin/CDRXV2IntegerFormatter.h>

#include <calderin/UDRXV2Formatter.h>

#include <algorithm>

// Both bounds must be set and differ; with equal or swapped bounds no clamping takes place.
bool CDRXV2IntegerFormatter::hasRange() const
{
    return mMinValue != kDRXInvalidDataValue && mMaxValue != kDRXInvalidDataValue && mMinValue < mMaxValue;
}

// Checks characters only: in a range of 10 to 20, the "1" on the way to "15" must pass.
bool CDRXV2IntegerFormatter::isPartialStringValid(const std::string& partial, std::optional<std::string>&)
{
    if (partial.empty() || partial == "-")
        return true;
    for (std::size_t i = 0; i < partial.size(); ++i) {
        const char c = partial[i];
        if (!((c >= '0' && c <= '9') || (c == '-' && i == 0)))
            return false;
    }
    return true;
}

std::string CDRXV2IntegerFormatter::stringForEndOfEditing(const std::string& text)
{
    if (!hasRange() || text.empty())
        return text;
    if (text == "-")
        return std::to_string(mMinValue);
    const auto value = UDRXV2Formatter::integerValueWithString(text);
    const auto clamped = std::clamp(value, mMinValue, mMaxValue);
    // With a range of 1 to 99, "120" becomes "99", while "50" is returned as typed.
    return clamped == value ? text : std::to_string(clamped);
}
