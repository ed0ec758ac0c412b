// Segmented controls.
#include <platform/ui/SegmentedControl.h>

#include <charconv>

namespace platform::ui {

namespace {

// Keeps a row of segments whose labels and tags arrive as bar-separated strings, and changes their
// selection according to m_tracking. split cuts those strings and returns at least one part;
// "a||b" gives "a", "" and "b", so empty parts hold their place. The setters only mark segments,
// while clickSegment also sends the action.
std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        auto bar = text.find('|', start);
        out.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return out;
        start = bar + 1;
    }
}

} // namespace

void SegmentedControl::setLabels(std::string labels)
{
    auto parts = split(labels);
    // Segments that remain keep their tag, width and selection; surplus ones are dropped.
    m_segments.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        m_segments[i].label = parts[i];
}

void SegmentedControl::setTags(std::string tags)
{
    auto parts = split(tags);
    // More tags than segments add segments; with fewer, the remaining segments keep the tags they
    // had.
    if (parts.size() > m_segments.size())
        m_segments.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::int64_t tag = 0;
        // from_chars leaves tag at 0 when a part is empty, not a number or too large: "5||7" gives
        // 5, 0 and 7.
        std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), tag);
        m_segments[i].tag = tag;
    }
}

bool SegmentedControl::setWidth(double width, std::size_t index)
{
    if (index >= m_segments.size())
        return false;
    m_segments[index].width = width;
    setNeedsDisplay();
    return true;
}

std::int64_t SegmentedControl::selectedSegment() const
{
    // In momentary tracking a click marks no segment, so the last clicked one is reported.
    if (m_tracking == SegmentTracking::Momentary)
        return m_lastClicked;
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        if (m_segments[i].selected)
            return static_cast<std::int64_t>(i);
    return -1;
}

bool SegmentedControl::setSelectedSegment(std::int64_t index)
{
    // The size is cast to signed, or -1 would compare as a huge index and be refused.
    if (index >= static_cast<std::int64_t>(m_segments.size()))
        return false;
    // SelectAny adds to the selection, the other modes replace it, and a negative index clears it
    // in every mode.
    if (index < 0 || m_tracking != SegmentTracking::SelectAny)
        for (auto& s : m_segments)
            s.selected = false;
    if (index >= 0)
        m_segments[static_cast<std::size_t>(index)].selected = true;
    setNeedsDisplay();
    return true;
}

bool SegmentedControl::selectSegmentWithTag(std::int64_t tag)
{
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        if (m_segments[i].tag == tag)
            return setSelectedSegment(static_cast<std::int64_t>(i));
    return false;
}

bool SegmentedControl::clickSegment(std::size_t index)
{
    if (!isEnabled() || isHiddenOrHasHiddenAncestor() || index >= m_segments.size() || !m_segments[index].enabled)
        return false;
    m_lastClicked = static_cast<std::int64_t>(index);
    if (m_tracking == SegmentTracking::SelectAny)
        m_segments[index].selected = !m_segments[index].selected;
    else if (m_tracking == SegmentTracking::SelectOne)
        setSelectedSegment(static_cast<std::int64_t>(index));
    setNeedsDisplay();
    sendAction();
    return true;
}

void SegmentedControl::describe(ViewDescription& out) const
{
    Control::describe(out);
    std::string labels;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const auto& s = m_segments[i];
        // Three segments without widths, the second selected and the third disabled, read
        // "One|*Two|Three(disabled)".
        labels += (i ? "|" : "") + std::string(s.selected ? "*" : "") + s.label + (s.enabled ? "" : "(disabled)");
        if (s.width > 0)
            labels += "(" + formatNumber(s.width) + ")";
    }
    out.addText("segments", labels);
}

} // namespace platform::ui
