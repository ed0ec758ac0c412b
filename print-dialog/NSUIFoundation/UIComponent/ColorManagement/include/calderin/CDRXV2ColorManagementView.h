// The colour-management pane: its nib root view and the view controller that turns the nib's views into
// wrappers through its tag, view-class and tab-view tables, wires them, and reckons the pane's
// collapsed and expanded heights (never under 173 points): expanded in the ZELO mode ("Ink_" 3) or with
// the advanced colour settings open ("ECAv" not 0).
#pragma once

#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PDEViewController.h>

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
