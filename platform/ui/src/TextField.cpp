// Text fields: text, typing, end of editing and links.
#include <platform/ui/TextField.h>

#include <platform/ui/Window.h>
#include <platform/ui/Workspace.h>

namespace platform::ui {

// Holds styled text and runs an editing session around it: beginEditing opens the session once,
// changeText puts each edit to the formatter, and endEditing lets the formatter rewrite the result
// before the delegate hears of it. Typing appends and replaceText swaps the whole text, both
// through changeText. Ending with Return also sends the action. Links are offered to the delegate
// before the workspace opens them.
TextField::TextField() { m_text = AttributedString({}, TextAttributes { font(), textColor(), false, {} }); }

TextField::TextField(Rect frame, std::string text) : Control(frame) { setStringValue(std::move(text)); }

void TextField::setStringValue(std::string value)
{
    TextAttributes attributes;
    // The new text takes the control's font and colour throughout, so earlier runs and links are
    // gone.
    attributes.font = font();
    attributes.color = textColor();
    m_text = AttributedString(std::move(value), attributes);
    setNeedsDisplay();
}

void TextField::setAttributedStringValue(AttributedString value)
{
    m_text = std::move(value);
    setNeedsDisplay();
}

void TextField::setFont(Font font)
{
    Control::setFont(font);
    m_text.setFont(font);
}

void TextField::beginEditing()
{
    if (m_editing)
        return;
    // Set before the window and the delegate are called, so a nested beginEditing returns at once.
    m_editing = true;
    if (auto* w = window())
        w->makeFirstResponder(this);
    if (auto d = delegate())
        d->controlTextDidBeginEditing(*this);
}

bool TextField::typeText(std::string_view text)
{
    if (!m_editable || !isEnabled())
        return false;
    beginEditing();
    return changeText(m_text.length(), 0, text);
}

bool TextField::replaceText(std::string_view text)
{
    if (!m_editable || !isEnabled())
        return false;
    beginEditing();
    return changeText(0, m_text.length(), text);
}

bool TextField::changeText(std::size_t start, std::size_t length, std::string_view text)
{
    bool accepted = true;
    if (m_formatter) {
        // The formatter judges the whole text as it would read after the edit: typing "a" after
        // "12" submits "12a".
        std::string candidate = m_text.string();
        candidate.replace(start, length, text);
        std::optional<std::string> replacement;
        accepted = m_formatter->isPartialStringValid(candidate, replacement);
        if (!accepted) {
            beep();
            // Without a useful replacement the text stays as it was, and the delegate is not
            // called.
            if (!replacement || *replacement == m_text.string())
                return false;
            // The replacement takes the place of the entire text. It is applied inside this block
            // because text now views candidate, which ends with the block.
            start = 0;
            length = m_text.length();
            candidate = std::move(*replacement);
            text = candidate;
            m_text.replace(start, length, text);
        }
    }
    if (accepted)
        m_text.replace(start, length, text);
    setNeedsDisplay();
    if (auto d = delegate())
        d->controlTextDidChange(*this);
    // False also when the formatter's replacement went in, although the delegate was told of that
    // change.
    return accepted;
}

void TextField::endEditing(TextMovement movement)
{
    // Opens a session if none is running, so the delegate gets a begin before each end.
    if (!m_editing)
        beginEditing();
    m_editing = false;
    if (m_formatter) {
        auto text = m_formatter->stringForEndOfEditing(m_text.string());
        if (text != m_text.string()) {
            m_text.replace(0, m_text.length(), text);
            setNeedsDisplay();
        }
    }
    if (auto d = delegate())
        d->controlTextDidEndEditing(*this, movement);
    if (movement == TextMovement::Return)
        sendAction();
}

bool TextField::clickLink(std::string_view link)
{
    for (const auto& run : m_text.links()) {
        // A link answers to its target or to the visible text it covers.
        std::string text = m_text.string().substr(run.start, run.length);
        if (*run.attributes.link != link && text != link)
            continue;
        if (auto d = delegate(); d && d->textFieldClickedOnLink(*this, *run.attributes.link))
            return true;
        if (!run.attributes.link->empty())
            Workspace::shared().openURL(*run.attributes.link);
        return true;
    }
    return false;
}

void TextField::describe(ViewDescription& out) const
{
    Control::describe(out);
    out.addText("text", m_text.describe());
    if (!m_editable)
        out.flag("label");
    if (m_alpha < 1)
        out.addNumber("alpha", m_alpha);
}

} // namespace platform::ui
