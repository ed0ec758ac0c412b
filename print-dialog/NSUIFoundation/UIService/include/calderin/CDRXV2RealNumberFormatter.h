// The formatter of the decimal fields of the large-format panes: digits, a leading "-" and one decimal
// separator of the user's locale, with at most the allowed number of fraction digits. The number is
// clamped into the limits (rounded down to the allowed digits) when editing ends.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/ui/Formatter.h>

#include <cstdint>
#include <limits>
#include <string>

class CDRXV2RealNumberFormatter : public platform::ui::Formatter {
public:
    // The smallest normal double marks a limit that is not set.
    static constexpr double kNoLimit = std::numeric_limits<double>::min();

    CDRXV2RealNumberFormatter() { initializeClass_CDRXRealNumberFormatter(); }

    OSStatus setMinValue(double value)
    {
        mMinValue = value;
        return kDRXNoErr;
    }
    OSStatus setMaxValue(double value)
    {
        mMaxValue = value;
        return kDRXNoErr;
    }
    double getMinValue() const { return mMinValue; }
    double getMaxValue() const { return mMaxValue; }
    OSStatus setMaxValueOfFractionalDigits(std::uint32_t digits)
    {
        mFractionalDigits = digits;
        return kDRXNoErr;
    }
    std::uint32_t getMaxValueOfFractionalDigits() const { return mFractionalDigits; }
    const std::string& getDecimalSeparator() const { return mDecimalSeparatorP; }

    bool isPartialStringValid(const std::string& partial, std::optional<std::string>& replacement) override;
    // A number outside the limits becomes the nearer limit, rounded down to the allowed digits.
    std::string stringForEndOfEditing(const std::string& text) override;

private:
    void initializeClass_CDRXRealNumberFormatter();

    double mMinValue;
    double mMaxValue;
    std::uint32_t mFractionalDigits;
    // The locale's separator when the formatter was made.
    std::string mDecimalSeparatorP;
};
