// A view the user acts on: enabled state, an action run on a click, a value, a font and a text.
//
// performClick() is what a click does: nothing for a disabled or hidden control, otherwise the control
// changes its own state (a check box ticks) and then runs its action. The value accessors convert
// between each other as the system's controls do (a check box's integer value is its state).
#pragma once

#include <platform/core/Value.h>
#include <platform/ui/AttributedString.h>
#include <platform/ui/Font.h>
#include <platform/ui/View.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform::ui {

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    Control() = default;
    explicit Control(Rect frame) : View(frame) { }

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);

    void setAction(Action action) { m_action = std::move(action); }
    bool hasAction() const { return static_cast<bool>(m_action); }
    // The action's name in the layout file; the owner binds it (OutletBinder::action).
    const std::string& actionName() const { return m_actionName; }
    void setActionName(std::string name) { m_actionName = std::move(name); }
    // Runs the action, if any.
    void sendAction();

    // What a click does. False (and nothing happens) when the control is disabled or hidden.
    bool performClick();
    void mouseDown(Point point) override;

    // Values. The base keeps one object value; subclasses map them onto their own state.
    virtual Value objectValue() const { return m_value; }
    virtual void setObjectValue(Value value);
    virtual std::int64_t integerValue() const { return objectValue().toInteger(); }
    virtual void setIntegerValue(std::int64_t value) { setObjectValue(Value(value)); }
    virtual double doubleValue() const { return objectValue().toReal(); }
    virtual void setDoubleValue(double value) { setObjectValue(Value(value)); }
    virtual std::string stringValue() const { return objectValue().toString(); }
    virtual void setStringValue(std::string value) { setObjectValue(Value(std::move(value))); }
    // Styled text: by default the string value in the control's font and colour.
    virtual AttributedString attributedStringValue() const;
    virtual void setAttributedStringValue(AttributedString value) { setStringValue(value.string()); }

    const Font& font() const { return m_font; }
    virtual void setFont(Font font) { m_font = std::move(font); }
    TextAlignment alignment() const { return m_alignment; }
    void setAlignment(TextAlignment alignment) { m_alignment = alignment; }
    const std::optional<Color>& textColor() const { return m_textColor; }
    void setTextColor(std::optional<Color> color) { m_textColor = color; }

    void describe(ViewDescription& out) const override;
    // Controls hold no views of a layout (subclasses take their own kinds of children).
    bool addLayoutChild(const std::shared_ptr<UIObject>&) override { return false; }

protected:
    std::string_view kitClassName() const override { return "Control"; }
    // The control's own part of a click, before the action; false stops the click.
    virtual bool clicked() { return true; }

private:
    bool m_enabled = true;
    Action m_action;
    std::string m_actionName;
    Value m_value;
    Font m_font;
    TextAlignment m_alignment = TextAlignment::Natural;
    std::optional<Color> m_textColor;
};

} // namespace platform::ui
