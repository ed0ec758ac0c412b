#include <torvane/ZULButton.h>

#include <torvane/ZULStyleINIManager.h>
#include <torvane/ZULTextField.h>

using platform::ui::Font;

namespace {

Font fontOfStyle(unsigned style)
{
    const auto* styles = ZULTextField::sharedStyles();
    double size = styles ? styles->fontSizeForStyle(style) : ZULStyleINIManager::defaultFontSize;
    bool bold = styles && styles->isBoldForStyle(style);
    return bold ? Font::boldSystem(size) : Font::system(size);
}

} // namespace

platform::ui::AttributedString ZULButton::attributedStringWithString(const std::string& text) const
{
    platform::ui::AttributedString title(text);
    title.setFont(fontOfStyle(m_style));
    return title;
}

void ZULButton::setTitle(std::string title)
{
    Button::setFont(fontOfStyle(m_style));
    setAttributedTitle(attributedStringWithString(title));
}

void ZULButton::setTitle(std::string title, unsigned style)
{
    m_style = style;
    setTitle(std::move(title));
}
