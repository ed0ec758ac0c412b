/*
 * Shows a title as a link and reports clicks on it to a delegate. viewDidMoveToWindow measures the
 * text into m_trackingRect in window coordinates, and mouseDown tests clicks against it. The title
 * must be set before the field joins a window, since setLinkWithTitle does not measure again.
 */
#include <torvane/ZULLinkTextField.h>

#include <tessel/QBAttributedString.h>

#include <platform/ui/Application.h>
#include <platform/ui/Font.h>

void ZULLinkTextField::setLinkWithTitle(const std::string& title)
{
    auto link = QBAttributedString::hyperlinkFromString(title, std::nullopt);
    auto styled = styledString(title, linkStyle, sharedStyles());
    // The link run stays; the style gives font, underline and colour over it.
    for (const auto& run : styled.runs()) {
        // Only attributes that the style sets are copied, so the others keep the link's own. The
        // offsets fit because both strings come from the same title.
        if (run.attributes.font)
            link.setFont(*run.attributes.font, run.start, run.length);
        if (run.attributes.color)
            link.setColor(*run.attributes.color, run.start, run.length);
        if (run.attributes.underline)
            link.setUnderline(true, run.start, run.length);
    }
    setStyle(linkStyle);
    setAttributedStringValue(std::move(link));
    setSelectable(false);
    setEditable(false);
}

void ZULLinkTextField::viewDidMoveToWindow()
{
    // Without a window there are no window coordinates to record.
    if (!window())
        return;
    double width = platform::ui::TextMeasure::size(stringValue(), font()).width + 10;
    bool rightToLeft
        = platform::ui::Application::shared().layoutDirection() == platform::ui::LayoutDirection::RightToLeft;
    platform::ui::Rect inWindow = frameInWindow();
    // Right-to-left text hugs the right edge: a field at x 20, 300 wide, with a width of 90 is
    // tracked from 230 to 320.
    double x = rightToLeft ? inWindow.x + inWindow.width - width : inWindow.x;
    m_trackingRect = { x, inWindow.y, width, inWindow.height };
    setTracksMouse(true);
}

void ZULLinkTextField::mouseEntered()
{
    setCursor(platform::ui::Cursor::PointingHand);
}

void ZULLinkTextField::mouseExited()
{
    setCursor(platform::ui::Cursor::Arrow);
}

void ZULLinkTextField::mouseDown(platform::ui::Point point)
{
    platform::ui::Rect inWindow = frameInWindow();
    // The point is relative to the field, the tracking rectangle to the window: 15 in a field at x
    // 20 becomes 35.
    platform::ui::Point atWindow { inWindow.x + point.x, inWindow.y + point.y };
    if (!m_trackingRect.contains(atWindow))
        return;
    if (auto delegate = m_linkDelegate.lock())
        delegate->linkTextDidClicked(*this);
}
