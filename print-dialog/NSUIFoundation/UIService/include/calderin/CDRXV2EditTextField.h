// The wrapper of an editable whole-number field. Typing only checks the characters; when editing ends
// the number is clamped into the setting's allowed range and written, once.
#pragma once

#include <calderin/CDRXV2TextField.h>

#include <memory>

namespace platform::ui {
class TextField;
enum class TextMovement : int;
} // namespace platform::ui
class CDRXV2IntegerFormatter;

class CDRXV2EditTextField : public CDRXV2TextField {
public:
    ~CDRXV2EditTextField() override;

    // The field's text delegate messages.
    virtual void controlTextDidChange(platform::ui::TextField& field);
    virtual void controlTextDidEndEditing(platform::ui::TextField& field, platform::ui::TextMovement movement);

    OSStatus setupControlFormatter() override;
    OSStatus setupControlDelegate() override;
    OSStatus setupLocalizeControl() override { return kDRXNoErr; }
    // A field that draws its own background keeps its colour.
    OSStatus setTextColorConformControlEnableState(bool enabled) override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // Whether the text typed lies beyond the setting's limits; the plain field clamps as it writes: never.
    virtual bool isLimitOverInput() const { return false; }

    // An empty text or a lone "-" is the empty-field value; otherwise the number, read with 64-bit
    // saturation; the invalid value when the view is no text field.
    std::int64_t getControlValue() const override;
    OSStatus setControlValue(std::int64_t value) override;
    // 0 in the range; else the limit of the smaller magnitude, the maximum on equal ones.
    std::int64_t getNullStringAdjustedControlValue() const;
    CDRXV2IntegerFormatter* getIntegerFormatter() const;

private:
    class Delegate;
    std::shared_ptr<Delegate> mDelegateP;
};
