// The wrapper of a segmented control: each segment stands for one setting value, written after a full
// stop in its nib label ("KEY.3"); the selected segment is the setting's value. Attached to a tab view,
// the control sizes its segments to their labels and centres itself on the tab view's top edge.
#pragma once

#include <calderin/CDRXV2TabView.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::ui {
class SegmentedControl;
}

class CDRXV2SegmentedControl : public CDRXV2Control {
public:
    platform::ui::SegmentedControl* getSegmentedControl() const;
    std::int64_t getSegmentCount() const;
    // The invalid value for an index not there.
    std::int64_t getControlValueForSegment(std::int64_t segment) const;
    std::int64_t getControlValue() const override;
    // Selects the first segment of the value; -50 when none carries it.
    OSStatus setControlValue(std::int64_t value) override;

    // Keeps the tab view the segments switch and lays the control out on it; -50 for none.
    OSStatus setAttachedTabView(platform::Ref<CDRXV2TabView> tabView);
    CDRXV2TabView* getAttachedTabView() const { return mAttachedTabViewP.get(); }
    // Only with a tab view attached (and both views of their kinds): segment widths from the labels, the control centred on the tab
    // view's top edge.
    OSStatus updateControlFrame();

    // Reads the segment values from the nib labels before they are localized.
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus onPreserveDataValues();
    // A value no segment carries hides the control and is no failure.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    virtual OSStatus updateControlState(std::int64_t value, const CDRXV2DataRange& range);
    OSStatus setupLocalizeControl() override;

    // The value of a label "KEY.VALUE": exactly two parts, the second a decimal number within 64 bits;
    // otherwise the invalid value.
    static std::int64_t segmentValueOfLabel(std::string_view label);

private:
    std::vector<std::int64_t> mDataValuesP;
    platform::Ref<CDRXV2TabView> mAttachedTabViewP;
};
