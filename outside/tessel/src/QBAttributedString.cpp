#include <tessel/QBAttributedString.h>

using platform::ui::AttributedString;
using platform::ui::Color;
using platform::ui::Font;

AttributedString QBAttributedString::attributedStringWithString(const std::string& text, double systemFontOfSize)
{
    AttributedString string(text);
    string.setFont(Font::system(systemFontOfSize));
    return string;
}

AttributedString QBAttributedString::attributedStringWithBoldString(const std::string& text, double boldSystemFontOfSize)
{
    AttributedString string(text);
    string.setFont(Font::boldSystem(boldSystemFontOfSize));
    return string;
}

AttributedString QBAttributedString::hyperlinkFromString(const std::string& text, const std::optional<platform::URL>& url)
{
    AttributedString string(text);
    string.setLink(url ? url->toString() : std::string());
    string.setUnderline(true);
    string.setColor(Color::rgb(0, 0, 1));
    return string;
}
