// Check boxes bound to a setting with two values: plain (0 clear, 1 ticked), reversed (0 ticked),
// shifted (1 clear, 2 ticked), and the kinds that stay shown, clear and disabled when the setting allows
// no value. A value outside its pair takes state type 0 (hidden by default).
#pragma once

#include <calderin/CDRXV2Button.h>

class CDRXV2DataRange;

class CDRXV2CheckBox : public CDRXV2Button {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    virtual OSStatus updateControlValue(std::int64_t value, const CDRXV2DataRange& range);
    virtual OSStatus updateControlState(std::int64_t value, const CDRXV2DataRange& range);
    // The localized title, then the box fitted to it: a right-aligned box keeps its right edge, any other
    // its left edge.
    OSStatus setupLocalizeControl() override;

protected:
    // The first of the two values of the class; the second is one more.
    virtual std::int64_t firstValue() const { return 0; }
};

class CDRXV2ReversalCheckBox : public CDRXV2CheckBox {
public:
    std::int64_t getControlValue() const override;
    OSStatus setControlValue(std::int64_t value) override;
};

class CDRXV2ReversalCheckBox2 : public CDRXV2CheckBox {
public:
    std::int64_t getControlValue() const override;
    OSStatus setControlValue(std::int64_t value) override;

protected:
    std::int64_t firstValue() const override { return 1; }
};

// Shown clear and disabled when the setting allows no value.
class CDRXV2DisableRangeShowOFFCheckBox : public CDRXV2CheckBox {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updateControlValue(std::int64_t value, const CDRXV2DataRange& range) override;
};

class CDRXV2DisableRangeShowOFFReversalCheckBox : public CDRXV2ReversalCheckBox {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updateControlValue(std::int64_t value, const CDRXV2DataRange& range) override;
};

// Refreshed like a check box; its title is localized without resizing the button.
class CDRXV2TexturedButton : public CDRXV2CheckBox {
public:
    OSStatus setupLocalizeControl() override { return CDRXV2Control::setupLocalizeControl(); }
};
