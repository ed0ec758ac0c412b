#include <torvane/ZULTextField.h>

#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULStyleINIManager.h>

#include <vector>

namespace {

using platform::ui::AttributedString;
using platform::ui::Font;

struct Bracket {
    std::size_t offset;
    std::size_t length;
    bool opening;
};

// "[" and "]" in ASCII or full width (U+FF3B, U+FF3D), in text order.
std::vector<Bracket> bracketsOf(const std::string& text)
{
    static const std::string fullOpen = "\xEF\xBC\xBB";
    static const std::string fullClose = "\xEF\xBC\xBD";
    std::vector<Bracket> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[' || text[i] == ']')
            found.push_back({ i, 1, text[i] == '[' });
        else if (text.compare(i, 3, fullOpen) == 0 || text.compare(i, 3, fullClose) == 0) {
            found.push_back({ i, 3, text.compare(i, 3, fullOpen) == 0 });
            i += 2;
        }
    }
    return found;
}

} // namespace

const ZULStyleINIManager* ZULTextField::sharedStyles()
{
    auto resources = ZULCDResourceManager::sharedManager();
    return resources ? resources->styleManager().get() : nullptr;
}

AttributedString ZULTextField::styledString(const std::string& text, unsigned style, const ZULStyleINIManager* styles)
{
    double size = styles ? styles->fontSizeForStyle(style) : ZULStyleINIManager::defaultFontSize;
    bool bold = styles && styles->isBoldForStyle(style);
    AttributedString result(text);
    result.setFont(bold ? Font::boldSystem(size) : Font::system(size));
    if (styles && styles->isUnderLineForStyle(style))
        result.setUnderline(true);
    if (styles) {
        if (auto color = styles->colorForStyle(style))
            result.setColor(*color);
    }

    // Pairs found left to right: an opening bracket and the first closing one after it.
    struct Pair {
        Bracket open;
        Bracket close;
    };
    std::vector<Pair> pairs;
    auto brackets = bracketsOf(text);
    for (std::size_t i = 0; i < brackets.size(); ++i) {
        if (!brackets[i].opening)
            continue;
        for (std::size_t j = i + 1; j < brackets.size(); ++j) {
            if (!brackets[j].opening) {
                pairs.push_back({ brackets[i], brackets[j] });
                i = j;
                break;
            }
        }
    }
    // From the last to the first, so earlier offsets stay valid.
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        std::size_t innerStart = it->open.offset + it->open.length;
        std::size_t innerLength = it->close.offset - innerStart;
        result.setFont(Font::boldSystem(size), innerStart, innerLength);
        result.replace(it->close.offset, it->close.length, "");
        result.replace(it->open.offset, it->open.length, "");
    }
    return result;
}

void ZULTextField::setStringValue(std::string value)
{
    if (value.empty()) {
        TextField::setStringValue(std::move(value));
        return;
    }
    setAttributedStringValue(styledString(value, m_style, sharedStyles()));
}

void ZULTextField::setStringValue(std::string value, unsigned style)
{
    m_style = style;
    setStringValue(std::move(value));
}
