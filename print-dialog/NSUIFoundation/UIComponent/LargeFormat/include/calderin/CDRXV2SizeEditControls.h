// The size controls of the large-format output size: three edit fields and a stepper that all edit the
// size percentage "ESizePer", the width and height fields showing it as a length of the current paper, and
// the unit captions beside them. Which field is active follows "ESizeTyp" (0 width, 1 height, 2
// percentage). A field writes once, when its editing ends, never on a keystroke; the value written is
// always a finite percentage inside the setting's range. Main thread only.
#pragma once

#include <calderin/CDRXV2EditTextField.h>
#include <calderin/CDRXV2Stepper.h>
#include <calderin/CDRXV2TextField.h>

#include <optional>
#include <string>

class CDRXV2RealNumberFormatter;

class CDRXV2SizePercentageEditTextField : public CDRXV2EditTextField {
public:
    CDRXV2SizePercentageEditTextField() { initializeClass_CDRXSizePercentageEditTextField(); }

    // Whether the typed text lies outside the range, or cannot be judged (no real-number formatter).
    bool isLimitOverInput() const override;
    // The text in display units clamped into the range; an empty text is the minimum. The most negative
    // 64-bit number when the field cannot be read.
    double getControlFloat64Value() const;
    // Shows the value with the field's fraction digits (not clamped) and keeps what it reads back.
    OSStatus setControlFloat64Value(double value);
    // The range of "ESizePer" in display units; 0 when it cannot be read.
    double getMinFloat64Value() const;
    double getMaxFloat64Value() const;
    OSStatus setPower(double power)
    {
        mPower = power;
        return kDRXNoErr;
    }
    OSStatus setFractionalDigits(std::uint32_t digits)
    {
        mFractionalDigits = digits;
        return kDRXNoErr;
    }
    double getPower() const { return mPower; }
    std::uint32_t getFractionalDigits() const { return mFractionalDigits; }
    double getLastControlRealNumberValue() const { return mLastControlRealNumberValue; }
    bool isEditing() const { return mIsEditing; }

    // Shows the stored percentage times the power, unless the field's own write caused the refresh.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    virtual OSStatus updateControlEnabledState();
    // Keeps a formatter the layout gave the field, else a real-number formatter without limits, so the
    // typed text stays until editing ends.
    OSStatus setupControlFormatter() override;
    // Writes the field's clamped value as a percentage ("%f"); with a power of 0 (a paper side of 0)
    // nothing is written.
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    // Typing writes nothing: a number typed digit by digit passes through sizes it is not meant to have.
    void controlTextDidChange(platform::ui::TextField& field) override;
    // Tab or a click elsewhere writes once and shows the clamped value; Return leaves both to the field's
    // action, which follows; Escape shows the last value and writes nothing.
    void controlTextDidEndEditing(platform::ui::TextField& field, platform::ui::TextMovement movement) override;

    // "ESizePer" as its number: the setting's text read without the locale, 0 for a text that holds no
    // number. A percentage as the setting's text: "%f", six fraction digits and a full stop.
    static double percentageOfSettingText(const std::string& text);
    static std::string settingTextOfPercentage(double percentage);

protected:
    // Enabled exactly when "ExpaPurp" is 1 and "ESizeTyp" is the field's type.
    OSStatus applyEnabledState(std::int64_t sizeType);
    CDRXV2RealNumberFormatter* getRealNumberFormatter() const;

private:
    void initializeClass_CDRXSizePercentageEditTextField();

    double mLastControlRealNumberValue;
    double mPower;
    bool mIsEditing;
    std::uint32_t mFractionalDigits;
};

// A length field: the percentage of the paper's width or height, in millimetres (centimetre preference
// under the "FY17LFPUI" layout), centimetres or inches. The preference is read once, at creation.
class CDRXV2SizeLengthEditTextField : public CDRXV2SizePercentageEditTextField {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    // Power and fraction digits from the paper, then the percentage field's refresh.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    bool isCentimetersMesurementUnit() const { return mIsCentimetersMesurementUnit; }

protected:
    // The paper side in points the field measures.
    virtual double lengthOfPaper(double top, double left, double bottom, double right) const = 0;

private:
    bool mIsCentimetersMesurementUnit = false;
};

class CDRXV2SizeWidthEditTextField : public CDRXV2SizeLengthEditTextField {
public:
    OSStatus updateControlEnabledState() override { return applyEnabledState(0); }

protected:
    double lengthOfPaper(double, double left, double, double right) const override { return right - left; }
};

class CDRXV2SizeHeightEditTextField : public CDRXV2SizeLengthEditTextField {
public:
    OSStatus updateControlEnabledState() override { return applyEnabledState(1); }

protected:
    double lengthOfPaper(double top, double, double bottom, double) const override { return bottom - top; }
};

class CDRXV2SizePercentageStepper : public CDRXV2Stepper {
public:
    double getControlFloat64Value() const;
    OSStatus setControlFloat64Value(double value);
    // The range of "ESizePer" in percent; 0 when it cannot be read.
    double getMinFloat64Value() const;
    double getMaxFloat64Value() const;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    OSStatus updateControlEnabledState();
    // From a fractional percentage one click lands on the neighbouring whole one.
    OSStatus onClicked(platform::ui::UIObject* sender) override;
};

// The caption of a length: "Millimeters" for the centimetre preference under "FY17LFPUI", else the
// preference's own unit, fixed at creation.
class CDRXV2SizeLengthUnitTextField : public CDRXV2TextField {
public:
    OSStatus setupLocalizeControl() override;

protected:
    // Shown by the availability of "ESizeTyp"; enabled while "ExpaPage" and "ExpaPurp" are 1 and
    // "ESizeTyp" is `sizeType`.
    OSStatus updateCaption(SNSUpdateControlInfo& info, std::int64_t sizeType);
};

class CDRXV2SizeWidthUnitTextField : public CDRXV2SizeLengthUnitTextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override { return updateCaption(info, 0); }
};

class CDRXV2SizeHeightUnitTextField : public CDRXV2SizeLengthUnitTextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override { return updateCaption(info, 1); }
};

// The percent caption; its text is the layout's.
class CDRXV2SizePercentageUnitTextField : public CDRXV2TextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};
