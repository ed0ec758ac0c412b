// The formatter of the panes' whole-number fields. While the user types it only checks the characters
// (digits, and "-" as the first one); the number is clamped into the limits when editing ends, so a
// field limited to 10..100 can take "50" by way of "5".
#pragma once

#include <calderin/CDRXV2Data.h>
#include <calderin/CDRXV2Exception.h>

#include <platform/ui/Formatter.h>

#include <cstdint>

class CDRXV2IntegerFormatter : public platform::ui::Formatter {
public:
    CDRXV2IntegerFormatter() { initializeClass_CDRXIntegerFormatter(); }

    // The invalid value means no limit.
    OSStatus setMinValue(std::int64_t value)
    {
        mMinValue = value;
        return kDRXNoErr;
    }
    OSStatus setMaxValue(std::int64_t value)
    {
        mMaxValue = value;
        return kDRXNoErr;
    }
    std::int64_t getMinValue() const { return mMinValue; }
    std::int64_t getMaxValue() const { return mMaxValue; }
    // Both limits set and the lower one below the upper one.
    bool hasRange() const;

    bool isPartialStringValid(const std::string& partial, std::optional<std::string>& replacement) override;
    // The number clamped into the limits (read with 64-bit saturation); a lone "-" becomes the lower
    // limit; an empty text stays empty.
    std::string stringForEndOfEditing(const std::string& text) override;

private:
    void initializeClass_CDRXIntegerFormatter()
    {
        mMinValue = kDRXInvalidDataValue;
        mMaxValue = kDRXInvalidDataValue;
    }

    std::int64_t mMinValue;
    std::int64_t mMaxValue;
};
