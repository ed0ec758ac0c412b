// A text field that takes at most a number of characters, and only characters of a set.
//
// QBLimitTextFieldCell holds the two rules; the field applies them to every edit before its delegate
// hears of it, so a typed 21st character or a character outside the set never stands in the field.
// Lengths count UTF-8 characters, not bytes.
#pragma once

#include <platform/ui/TextField.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class QBLimitTextFieldCell {
public:
    // No limit until one is set.
    void setMaxLength(std::size_t length) { m_maxLength = length; }
    std::optional<std::size_t> maxLength() const { return m_maxLength; }
    // Only the characters of `characters` are accepted (ASCII or UTF-8 characters); empty: any.
    void setInputCharacterSet(std::string characters) { m_characters = std::move(characters); }
    const std::string& inputCharacterSet() const { return m_characters; }
    // The text with characters outside the set left out and cut after the maximum length.
    std::string acceptedString(const std::string& text) const;

private:
    std::optional<std::size_t> m_maxLength;
    std::string m_characters;
};

class QBLimitTextField : public platform::ui::TextField {
public:
    QBLimitTextField();
    void setMaxLength(std::size_t length) { m_cell.setMaxLength(length); }
    void setInputCharacterSet(std::string characters) { m_cell.setInputCharacterSet(std::move(characters)); }
    QBLimitTextFieldCell& cell() { return m_cell; }
    // The delegate that hears the edits once the rules have been applied.
    void setLimitDelegate(std::weak_ptr<platform::ui::TextFieldDelegate> delegate);
    void setStringValue(std::string value) override;

protected:
    std::string_view kitClassName() const override { return "QBLimitTextField"; }

private:
    class Guard;
    QBLimitTextFieldCell m_cell;
    std::shared_ptr<Guard> m_guard;
};
