// The colour-management pane: its nib root view and the view controller that turns the nib's views into
// wrappers through its tag, view-class and tab-view tables, wires them, and reckons the pane's
// collapsed and expanded heights (never under 173 points): expanded in the ZELO mode ("Ink_" 3) or with
// the advanced colour settings open ("ECAv" not 0).
#pragma once

#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PDEViewController.h>

#include <map>

// A row of a colour tag table: the wrapper class (none: completed by the lookup by view class) and the
// setting.
struct SDRXColorTagEntry {
    const char* className;
    DataID dataID;
};

// The record of a tag in the table; -50 for a tag not in it. A class named but not built takes the
// lookup by view class, with the table's setting.
OSStatus drxCreationDataFromColorTagTable(CDRXV2PDEViewController& controller,
    const std::map<std::int32_t, SDRXColorTagEntry>& table, platform::ui::View* view, std::int32_t tag,
    SNSControlCreationData& record);
// Expanded: the view's height; collapsed: without the advanced controls of that pane ID (never under 173
// points), else the colour or black panel's height where asked; otherwise the base's heights stay.
OSStatus drxSetupColorHeights(CDRXV2PDEViewController& controller, std::int32_t advancedPaneID, bool byColourOrBlack);
// The expanded height in the ZELO mode or with the advanced settings open, else the collapsed one; the
// view's frame when a height is 0 or a setting cannot be read.
platform::ui::Rect drxColorManagementFrame(const CDRXV2PDEViewController& controller);

class CDRXV2ColorManagementPDEViewController : public CDRXV2PDEViewController {
public:
    static constexpr double kMinimumPaneHeight = 173;

    OSStatus getControlCreationDataByTagID(platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus initializeControls() override;
    OSStatus onSetupPDEViewHeightInfo() override;
    // The frame the pane wants from its settings. Only reckoned: the pane view changes its frame when a
    // tab view asks it to resize, never because its frame was asked for.
    platform::ui::Rect frame() const override;
};

class CDRXV2ColorManagementView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override;
};
