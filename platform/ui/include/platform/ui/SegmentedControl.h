// A row of segments: labels, tags, enabled flags, and a selection of one (or any) of them.
#pragma once

#include <platform/ui/Control.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {

enum class SegmentTracking { SelectOne, SelectAny, Momentary };

class SegmentedControl : public Control {
public:
    struct Segment {
        std::string label;
        std::int64_t tag = 0;
        bool enabled = true;
        bool selected = false;
        std::string toolTip;
        // Points; 0 sizes the segment to its label.
        double width = 0;
    };

    using Control::Control;

    const std::vector<Segment>& segments() const { return m_segments; }
    std::size_t segmentCount() const { return m_segments.size(); }
    void setSegmentCount(std::size_t count) { m_segments.resize(count); }
    // Segments named by a text of labels separated by "|".
    void setLabels(std::string labels);
    // Tags of the segments in order, separated by "|"; numbers that are no numbers read as 0.
    void setTags(std::string tags);
    Segment* segment(std::size_t index) { return index < m_segments.size() ? &m_segments[index] : nullptr; }
    // False for a segment not there.
    bool setWidth(double width, std::size_t index);
    double widthForSegment(std::size_t index) const { return index < m_segments.size() ? m_segments[index].width : 0; }

    SegmentTracking tracking() const { return m_tracking; }
    void setTracking(SegmentTracking tracking) { m_tracking = tracking; }
    // The first selected segment, -1 for none.
    std::int64_t selectedSegment() const;
    // Programmatic selection; with SelectOne the others are deselected. False for an index not there.
    bool setSelectedSegment(std::int64_t index);
    bool selectSegmentWithTag(std::int64_t tag);

    // The user clicks segment `index`: refused when it or the control is disabled; otherwise the
    // selection follows the tracking mode and the action runs.
    bool clickSegment(std::size_t index);

    Value objectValue() const override { return Value(selectedSegment()); }
    void setObjectValue(Value value) override { setSelectedSegment(value.toInteger(-1)); }

    void describe(ViewDescription& out) const override;

protected:
    std::string_view kitClassName() const override { return "SegmentedControl"; }
    bool clicked() override { return false; }

private:
    std::vector<Segment> m_segments;
    SegmentTracking m_tracking = SegmentTracking::SelectOne;
    std::int64_t m_lastClicked = -1;
};

} // namespace platform::ui
