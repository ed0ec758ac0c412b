// Multi-line text: wrapping, fitting height, scrolling and its own registration in the class registry.
#include <platform/ui/TextView.h>

#include <platform/ui/ClassRegistry.h>
#include <platform/ui/ViewDescription.h>

#include <algorithm>

namespace platform::ui {

// Keeps plain multi-line text with an inset and a vertical scroll offset. Typing appends through
// setStringValue, which clamps the offset again because a shorter text leaves less to scroll.
// Scrolling and sizeToFit both rest on the height that fittingSize measures at the current width.
void TextView::setStringValue(std::string value)
{
    m_text = std::move(value);
    scrollToOffset(m_scrollOffset);
    setNeedsDisplay();
}

void TextView::setTextContainerInset(Size inset)
{
    m_inset = { std::max(0.0, inset.width), std::max(0.0, inset.height) };
    setNeedsDisplay();
}

Size TextView::fittingSize() const
{
    double width = frame().width;
    // At width 100 with an inset of 10 the text wraps at 80. The floor of 1 keeps a wide inset
    // from passing on a zero or negative width.
    double textWidth = std::max(1.0, width - 2 * m_inset.width);
    auto text = TextMeasure::size(m_text, font(), textWidth);
    return { width, text.height + 2 * m_inset.height };
}

void TextView::sizeToFit() { setFrameSize(fittingSize()); }

void TextView::scrollToOffset(double offset)
{
    // Text 300 high in a frame 200 high scrolls from 0 to 100; text that fits stays at 0.
    double hidden = std::max(0.0, fittingSize().height - frame().height);
    m_scrollOffset = std::clamp(offset, 0.0, hidden);
}

bool TextView::typeText(std::string_view text)
{
    if (!m_editable || !isEnabled())
        return false;
    setStringValue(m_text + std::string(text));
    return true;
}

void TextView::describe(ViewDescription& out) const
{
    Control::describe(out);
    out.addText("text", m_text);
    if (m_inset.width != 0 || m_inset.height != 0) {
        out.addNumber("insetWidth", m_inset.width);
        out.addNumber("insetHeight", m_inset.height);
    }
    if (m_scrollOffset != 0)
        out.addNumber("scroll", m_scrollOffset);
    if (!m_editable)
        out.flag("readOnly");
}

namespace {
// The initializer exists for its side effect: it registers the class during static initialization.
const bool registered = [] {
    ClassRegistry::shared().add<TextView>("TextView", "Control")
        .property("editable", &TextView::setEditable)
        .property("inset", &TextView::setInset);
    return true;
}();
}

} // namespace platform::ui
