/*
 * A fixed, borderless title label that picks the largest bold font in which its text fits the
 * frame. setTitle steps down one point at a time and aligns the text to the reading direction.
 */
#include <torvane/ZULMainAreaTitleTextField.h>

#include <tessel/QBColor.h>

#include <platform/ui/Application.h>
#include <platform/ui/Font.h>

using namespace platform::ui;

ZULMainAreaTitleTextField::ZULMainAreaTitleTextField()
{
    setEditable(false);
    setSelectable(false);
    setBordered(false);
    setDrawsBackground(false);
}

TextAttributes ZULMainAreaTitleTextField::defaultAttributesWithFontSize(double size) const
{
    TextAttributes attributes;
    attributes.font = Font::boldSystem(size);
    attributes.color = QBColor::norvoColor();
    return attributes;
}

void ZULMainAreaTitleTextField::setTitle(const std::optional<std::string>& title)
{
    // No title keeps the one on show.
    if (!title)
        return;
    bool rightToLeft = Application::shared().layoutDirection() == LayoutDirection::RightToLeft;
    setAlignment(rightToLeft ? TextAlignment::Right : TextAlignment::Left);
    double size = largestFontSize;
    // The smallest size is used without measuring: in a range of 18 down to 12, sizes 18 to 13 are
    // tried and 12 is taken regardless, so a long title may still overflow.
    while (size > smallestFontSize) {
        Size needed = TextMeasure::size(*title, Font::boldSystem(size));
        if (needed.width <= frame().width && needed.height <= frame().height)
            break;
        size -= 1;
    }
    setAttributedStringValue(AttributedString(*title, defaultAttributesWithFontSize(size)));
}
