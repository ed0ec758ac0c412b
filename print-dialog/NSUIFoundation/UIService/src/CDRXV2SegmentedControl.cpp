/*
 * Links the segments of a control to data values and can center the control over a tab view. The
 * values are written in the segment labels, so onPreserveDataValues has to copy them into a list
 * before setupLocalizeControl replaces labels with captions. From then on the list index is the
 * segment index, and both reading and setting the control's value go through it.
 */
#include <calderin/CDRXV2SegmentedControl.h>

#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>

#include <platform/ui/Font.h>
#include <platform/ui/SegmentedControl.h>

namespace {

// The system font at the size of a regular control.
constexpr double kSegmentFontSize = 13.0;
// Added to the measured width of each caption.
constexpr double kSegmentPadding = 25.0;

} // namespace

// A label must hold exactly one dot, and the text after it is the value: for "abc.12" the part
// "12" is translated. No dot or a second one gives kDRXInvalidDataValue.
std::int64_t CDRXV2SegmentedControl::segmentValueOfLabel(std::string_view label)
{
    const auto dot = label.find('.');
    if (dot == std::string_view::npos || label.find('.', dot + 1) != std::string_view::npos)
        return kDRXInvalidDataValue;
    return UDRXV2DataTranslation::getDataValueFromString(label.substr(dot + 1));
}

platform::ui::SegmentedControl* CDRXV2SegmentedControl::getSegmentedControl() const
{
    return dynamic_cast<platform::ui::SegmentedControl*>(getNibControl());
}

std::int64_t CDRXV2SegmentedControl::getSegmentCount() const
{
    auto* control = getSegmentedControl();
    return control ? static_cast<std::int64_t>(control->segmentCount()) : 0;
}

// The index is checked against the live control and the stored list, as the two can differ in
// length. A negative index, such as one for no selection, also gives kDRXInvalidDataValue.
std::int64_t CDRXV2SegmentedControl::getControlValueForSegment(std::int64_t segment) const
{
    if (segment < 0 || segment >= getSegmentCount() || static_cast<std::size_t>(segment) >= mDataValuesP.size())
        return kDRXInvalidDataValue;
    return mDataValuesP[static_cast<std::size_t>(segment)];
}

std::int64_t CDRXV2SegmentedControl::getControlValue() const
{
    auto* control = getSegmentedControl();
    return control ? getControlValueForSegment(control->selectedSegment()) : kDRXInvalidDataValue;
}

OSStatus CDRXV2SegmentedControl::setControlValue(std::int64_t value)
{
    return drxStatus([&] {
        auto* control = getSegmentedControl();
        DRX_REQUIRE(control, kDRXMemFullErr);
        // The invalid value marks a label without a value: no setting selects such a segment.
        DRX_REQUIRE(value != kDRXInvalidDataValue, kDRXParamErr);
        std::int64_t found = -1;
        // The search ends at the first match, so if two segments carry the same value the lower
        // one is selected.
        for (std::int64_t segment = 0; segment < getSegmentCount() && found < 0; ++segment)
            if (getControlValueForSegment(segment) == value)
                found = segment;
        DRX_REQUIRE(found >= 0 && control->setSelectedSegment(found), kDRXParamErr);
        // The last value is updated only after the selection succeeded, so a refused value isn't
        // recorded.
        if (auto* event = getControlEventInfo())
            DRX_CHECK(event->updateLastControlValue());
    });
}

OSStatus CDRXV2SegmentedControl::setAttachedTabView(platform::Ref<CDRXV2TabView> tabView)
{
    return drxStatus([&] {
        DRX_REQUIRE(tabView, kDRXParamErr);
        mAttachedTabViewP = std::move(tabView);
        DRX_CHECK(updateControlFrame());
    });
}

// Sizes each segment to its caption and centers the control on the attached tab view. It has to
// run again after captions change, because the widths come from the current labels.
OSStatus CDRXV2SegmentedControl::updateControlFrame()
{
    if (!mAttachedTabViewP)
        return kDRXNoErr;
    return drxStatus([&] {
        auto* control = getSegmentedControl();
        auto* tabView = mAttachedTabViewP->getNibControl();
        // Nothing to lay out over views of other kinds.
        if (!control || !tabView)
            return;
        const auto font = platform::ui::Font::system(kSegmentFontSize);
        // Sums the widths with 1 extra per segment and 5 overall. Captions measuring 40 and 60
        // give widths 65 and 85, and a total of 5 + 66 + 86 = 157.
        double total = 5.0;
        for (std::size_t index = 0; index < control->segmentCount(); ++index) {
            const double width = platform::ui::TextMeasure::size(control->segment(index)->label, font).width
                + kSegmentPadding;
            control->setWidth(width, index);
            total += width + 1.0;
        }
        const double half = total * 0.5;
        // Both frames in window coordinates, so that the two views need not share a superview.
        const auto tab = tabView->frameInWindow();
        const auto own = control->frameInWindow();
        // Half the total is taken off the tab view's middle. With a total of 157, a tab view at x
        // 100 and 400 wide gives 300 - 78.5 = 221.5. Vertically, y 50, height 300 and an own
        // height of 24 give 350 - 12 - 2 = 336.
        const platform::ui::Point origin { tab.x + tab.width * 0.5 - half, tab.y + tab.height - own.height * 0.5 - 2.0 };
        control->setFrameOrigin(control->convertFromWindow(origin));
    });
}

OSStatus CDRXV2SegmentedControl::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        // The values are taken before the base class continues, because a caption written over a
        // label would lose the value behind its dot.
        DRX_CHECK(onPreserveDataValues());
        DRX_CHECK(CDRXV2Control::onCreateFinish(record));
    });
}

OSStatus CDRXV2SegmentedControl::onPreserveDataValues()
{
    return drxStatus([&] {
        // Cleared first so that a second call doesn't append to the old values. Labels without a
        // value still add an invalid entry, which keeps list and segment indexes in step.
        mDataValuesP.clear();
        auto* control = getSegmentedControl();
        if (!control)
            return;
        for (const auto& segment : control->segments())
            mDataValuesP.push_back(segmentValueOfLabel(segment.label));
    });
}

OSStatus CDRXV2SegmentedControl::updateControlData(SNSUpdateControlInfo& info)
{
    return updateControlDataWith(info, [this](std::int64_t value, const CDRXV2DataRange& range) {
        return drxStatus([&] {
            auto* control = getSegmentedControl();
            DRX_REQUIRE(control, kDRXMemFullErr);
            for (std::int64_t segment = 0; segment < getSegmentCount(); ++segment) {
                const auto segmentValue = getControlValueForSegment(segment);
                // Segments whose value isn't allowed now stay visible but can't be chosen.
                control->segment(static_cast<std::size_t>(segment))->enabled = range.isCanSet(segmentValue);
            }
            // A value that no segment carries hides the control and counts as success; the control
            // state is then left as it was.
            if (setControlValue(value) != kDRXNoErr) {
                DRX_CHECK(setHidden(true));
                return;
            }
            DRX_CHECK(updateControlState(value, range));
        });
    });
}

// The state depends only on how many values are allowed now, not on the current value.
OSStatus CDRXV2SegmentedControl::updateControlState(std::int64_t, const CDRXV2DataRange& range)
{
    return getControlDataIDInfo()->setControlState(
        CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(range.getAvailableRangeCount()));
}

OSStatus CDRXV2SegmentedControl::setupLocalizeControl()
{
    auto* dataManager = getPDEDataManager();
    auto* localize = dataManager ? dataManager->getLocalizeManager() : nullptr;
    // A segment without a caption keeps its label.
    if (localize)
        localize->localizeString(CDRXV2LocalizeManager::kLocalizeKindSegmentedControl, this);
    return kDRXNoErr;
}
