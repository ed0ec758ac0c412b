// An edit field for numbers that must take free typing: the formatter gets no limits, so nothing is
// replaced while the user types; when editing ends the value clamped into the allowed range is written
// once, the typed text staying on screen meanwhile. Tab or a click elsewhere then shows the clamped value;
// Return leaves the text to the next refresh, so a dialog can still see that the input was over the
// limits (isLimitOverInput). Escape restores the last value and writes nothing.
#pragma once

#include <calderin/CDRXV2EditTextField.h>

class CDRXV2EditingEditTextField : public CDRXV2EditTextField {
public:
    void controlTextDidChange(platform::ui::TextField& field) override;
    void controlTextDidEndEditing(platform::ui::TextField& field, platform::ui::TextMovement movement) override;
    // Shows the setting's value unless the field's own writing caused the refresh; never limits typing.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The state of the number of allowed values; none at all (no minimum, no maximum) is type 3.
    OSStatus updateControlEnabledState() { return updateControlStateByRange(); }
    // The field's number clamped into the allowed range; the invalid value on any failure.
    std::int64_t getControlValue() const override;
    // Whether the text lies outside the allowed values: yes for an empty text or "-", no when the setting
    // allows nothing at all.
    bool isLimitOverInput() const override;
    bool isEditing() const { return mIsEditing; }

private:
    bool mIsEditing = false;
};
