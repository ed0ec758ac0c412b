#include <tessel/QBLimitTextField.h>

namespace {
// The length of the UTF-8 sequence that starts with `lead`; 1 for a stray byte.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}
}

std::string QBLimitTextFieldCell::acceptedString(const std::string& text) const
{
    std::string accepted;
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        auto length = std::min(sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        auto character = text.substr(at, length);
        at += length;
        if (!m_characters.empty() && m_characters.find(character) == std::string::npos)
            continue;
        if (m_maxLength && count >= *m_maxLength)
            break;
        accepted += character;
        ++count;
    }
    return accepted;
}

// Sits between the field and its delegate: applies the rules, then passes the edit on.
class QBLimitTextField::Guard : public platform::ui::TextFieldDelegate {
public:
    explicit Guard(QBLimitTextField& field)
        : m_field(field)
    {
    }
    void controlTextDidBeginEditing(platform::ui::TextField& field) override
    {
        if (auto target = m_delegate.lock())
            target->controlTextDidBeginEditing(field);
    }
    void controlTextDidChange(platform::ui::TextField& field) override
    {
        m_field.setStringValue(field.stringValue());
        if (auto target = m_delegate.lock())
            target->controlTextDidChange(field);
    }
    void controlTextDidEndEditing(platform::ui::TextField& field, platform::ui::TextMovement movement) override
    {
        if (auto target = m_delegate.lock())
            target->controlTextDidEndEditing(field, movement);
    }
    std::weak_ptr<platform::ui::TextFieldDelegate> m_delegate;

private:
    QBLimitTextField& m_field;
};

QBLimitTextField::QBLimitTextField()
    : m_guard(std::make_shared<Guard>(*this))
{
    setDelegate(m_guard);
}

void QBLimitTextField::setLimitDelegate(std::weak_ptr<platform::ui::TextFieldDelegate> delegate)
{
    m_guard->m_delegate = std::move(delegate);
}

void QBLimitTextField::setStringValue(std::string value)
{
    auto accepted = m_cell.acceptedString(value);
    if (accepted != stringValue() || accepted != value)
        TextField::setStringValue(std::move(accepted));
}
