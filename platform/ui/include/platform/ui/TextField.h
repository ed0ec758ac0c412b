// Text fields: labels and editable fields, with plain, styled and attributed text and clickable links.
//
// The user's typing reaches the field through typeText() and endEditing() (or the UserEvents helpers);
// the delegate hears each change and the end of editing with the movement that ended it. Return ends
// editing and sends the field's action.
#pragma once

#include <platform/ui/Control.h>
#include <platform/ui/Formatter.h>

#include <memory>
#include <string>

namespace platform::ui {

// How editing ended; the numbers are the system's movement codes.
enum class TextMovement : int { Other = 0, Return = 16, Tab = 17, Backtab = 18, Cancel = 23 };

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual void controlTextDidBeginEditing(TextField&) { }
    virtual void controlTextDidChange(TextField&) { }
    virtual void controlTextDidEndEditing(TextField&, TextMovement) { }
    // A click on a link of the field's text. True: handled; false: the workspace opens the link.
    virtual bool textFieldClickedOnLink(TextField&, const std::string& /*link*/) { return false; }
};

class TextField : public Control {
public:
    TextField();
    explicit TextField(Rect frame, std::string text = {});

    std::string stringValue() const override { return m_text.string(); }
    // The text in the field's current font and colour; the links and runs of the old text are gone.
    void setStringValue(std::string value) override;
    Value objectValue() const override { return Value(m_text.string()); }
    void setObjectValue(Value value) override { setStringValue(value.toString()); }
    AttributedString attributedStringValue() const override { return m_text; }
    void setAttributedStringValue(AttributedString value) override;
    void setFont(Font font) override;

    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }
    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered) { m_bordered = bordered; }
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool draws) { m_drawsBackground = draws; }
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string text) { m_placeholder = std::move(text); }
    // Alpha of the whole field (a blinking label fades), 0 to 1.
    double alphaValue() const { return m_alpha; }
    void setAlphaValue(double alpha) { m_alpha = alpha; }

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<TextFieldDelegate> delegate() const { return m_delegate.lock(); }

    // Offered every keystroke's text and the text at the end of editing; none by default.
    void setFormatter(std::shared_ptr<Formatter> formatter) { m_formatter = std::move(formatter); }
    const std::shared_ptr<Formatter>& formatter() const { return m_formatter; }

    // The user types `text` at the end of the field. False when the field is not editable or disabled, or
    // when the formatter refuses the text (the field then shows the formatter's replacement, if any).
    bool typeText(std::string_view text);
    // The user replaces the whole text (select all, then type).
    bool replaceText(std::string_view text);
    // Editing ends with `movement`; Return sends the action.
    void endEditing(TextMovement movement);
    bool isEditing() const { return m_editing; }

    // A click on the link run whose target (or text) is `link`. False when the text has no such link.
    bool clickLink(std::string_view link);

    bool acceptsFirstResponder() const override { return m_editable || m_selectable; }
    void describe(ViewDescription& out) const override;

protected:
    std::string_view kitClassName() const override { return "TextField"; }
    bool clicked() override { return false; }

private:
    void beginEditing();
    // Replaces that part of the text, through the formatter; false when it refused the new text.
    bool changeText(std::size_t start, std::size_t length, std::string_view text);

    AttributedString m_text;
    bool m_editable = true;
    bool m_selectable = true;
    bool m_bordered = true;
    bool m_drawsBackground = true;
    bool m_editing = false;
    double m_alpha = 1;
    std::string m_placeholder;
    std::weak_ptr<TextFieldDelegate> m_delegate;
    std::shared_ptr<Formatter> m_formatter;
};

} // namespace platform::ui
