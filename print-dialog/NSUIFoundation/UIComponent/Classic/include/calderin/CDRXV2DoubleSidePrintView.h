// The double-sided printing pane's root view and its controller: tag and tab-view tables, the set-up of
// states, slider links, document-type pictures and the caution icon, and the pane's height: expanded
// while the advanced area ("OpAv") is open, and shorter by the message field while no alert shows, never
// under 173 points. Main thread only.
#pragma once

#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/UDRXV2PaneTagTable.h>

class CDRXV2DoubleSidePrintPDEViewController : public CDRXV2PDEViewController {
public:
    static constexpr double kMinimumPaneHeight = UDRXV2PaneTagTable::kMinimumPaneHeight;

    // -50 for a tag outside the table.
    OSStatus getControlCreationDataByTagID(platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus initializeControls() override;
    OSStatus onSetupPDEViewHeightInfo() override;
    // Only reckoned: the advanced tab views resize the pane when it differs from the present frame.
    platform::ui::Rect frame() const override;
    // Shorter by the message field while the alert setting reads 0, never under 173 points; unchanged
    // when the alert setting cannot be read.
    platform::ui::Rect frameByAlertStatus(platform::ui::Rect rect) const;
};

class CDRXV2DoubleSidePrintView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
};
