// Push buttons, check boxes (with an optional mixed state), radio buttons and toggles.
//
// A click on a check box or toggle moves it to its next state: off -> on -> off, or with the mixed state
// allowed mixed -> on -> off -> mixed. A click on a radio button turns it on and turns off the radio
// buttons of the same group among its siblings.
#pragma once

#include <platform/ui/Control.h>
#include <platform/ui/Image.h>

#include <string>

namespace platform::ui {

enum class ButtonType { MomentaryPush, PushOnPushOff, Toggle, Switch, Radio, MomentaryChange, OnOff, MomentaryLight };
enum class ControlState : int { Mixed = -1, Off = 0, On = 1 };
enum class ImagePosition { NoImage, ImageOnly, Left, Right, Below, Above, Overlaps };

class Button : public Control {
public:
    Button() = default;
    explicit Button(Rect frame, std::string title = {}, ButtonType type = ButtonType::MomentaryPush);

    const std::string& title() const { return m_title.string(); }
    // Plain title in the button's font (the attributed title follows).
    virtual void setTitle(std::string title);
    const AttributedString& attributedTitle() const { return m_title; }
    virtual void setAttributedTitle(AttributedString title) { m_title = std::move(title); }
    const std::string& alternateTitle() const { return m_alternateTitle; }
    void setAlternateTitle(std::string title) { m_alternateTitle = std::move(title); }

    ButtonType buttonType() const { return m_type; }
    void setButtonType(ButtonType type) { m_type = type; }
    bool isCheckBox() const { return m_type == ButtonType::Switch; }
    bool isRadio() const { return m_type == ButtonType::Radio; }
    // The kit does not draw; the style is kept for the back end and the dump.
    int bezelStyle() const { return m_bezelStyle; }
    void setBezelStyle(int style) { m_bezelStyle = style; }
    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered) { m_bordered = bordered; }

    ControlState state() const { return m_state; }
    // Mixed is taken as on unless the button allows the mixed state.
    void setState(ControlState state);
    bool allowsMixedState() const { return m_allowsMixedState; }
    void setAllowsMixedState(bool allows);
    // Radio buttons in one superview with the same group name exclude each other.
    const std::string& radioGroup() const { return m_radioGroup; }
    void setRadioGroup(std::string group) { m_radioGroup = std::move(group); }

    const ImageRef& image() const { return m_image; }
    void setImage(ImageRef image) { m_image = std::move(image); }
    const ImageRef& alternateImage() const { return m_alternateImage; }
    void setAlternateImage(ImageRef image) { m_alternateImage = std::move(image); }
    ImagePosition imagePosition() const { return m_imagePosition; }
    void setImagePosition(ImagePosition position) { m_imagePosition = position; }
    const std::string& keyEquivalent() const { return m_keyEquivalent; }
    void setKeyEquivalent(std::string key) { m_keyEquivalent = std::move(key); }

    // The size that shows the whole title (and the box of a check box or radio button), by the kit's text
    // measure; sizeToFit() takes it and keeps the origin.
    Size fittingSize() const;
    void sizeToFit() { setFrameSize(fittingSize()); }

    // The value of a button is its state.
    Value objectValue() const override { return Value(static_cast<int>(m_state)); }
    void setObjectValue(Value value) override;
    std::string stringValue() const override { return title(); }
    void setStringValue(std::string value) override { setTitle(std::move(value)); }
    AttributedString attributedStringValue() const override { return m_title; }
    void setAttributedStringValue(AttributedString value) override { setAttributedTitle(std::move(value)); }
    void setFont(Font font) override;

    void describe(ViewDescription& out) const override;

protected:
    std::string_view kitClassName() const override { return "Button"; }
    bool clicked() override;

private:
    AttributedString m_title;
    std::string m_alternateTitle;
    ButtonType m_type = ButtonType::MomentaryPush;
    int m_bezelStyle = 1;
    bool m_bordered = true;
    ControlState m_state = ControlState::Off;
    bool m_allowsMixedState = false;
    std::string m_radioGroup;
    ImageRef m_image;
    ImageRef m_alternateImage;
    ImagePosition m_imagePosition = ImagePosition::NoImage;
    std::string m_keyEquivalent;
};

std::string_view controlStateName(ControlState);

} // namespace platform::ui
