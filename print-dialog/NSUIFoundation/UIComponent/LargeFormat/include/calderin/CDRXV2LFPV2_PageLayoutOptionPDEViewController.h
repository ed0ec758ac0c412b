// The large-format page-layout option pane's view and controller, and the two tab views that follow the
// enlargement and the borderless settings. Main thread only.
#pragma once

#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2TabView.h>

class CDRXV2LFPV2_PageLayoutOptionView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
};

class CDRXV2LFPV2_PageLayoutOptionPDEViewController : public CDRXV2PDEViewController {
public:
    // A tag outside the table: -50, so the framework makes a wrapper by the view's class with no setting.
    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus initializeControls() override;
    // The expansion dialog goes to its button (200); -50 without it. Other dialogs are ignored.
    OSStatus setDialogView(CDRXV2PDEDialogView* dialogView) override;
    OSStatus setFloatWindowController(const std::shared_ptr<platform::ui::Window>& window) override;
    OSStatus updateWithPrinterStatusReply() override;

    // While enlargement to a size is on: whether the field of the size type in force (width, height or
    // percentage) holds a size beyond the limits. No when that cannot be told.
    virtual bool isLimitOverInputWithExpandSizeControls() const;
    bool isLimitOverInputWithExpandSizeControl(std::int32_t paneID) const;
};

// Enabled while the borderless expansion offers two or more values; selects nothing.
class CDRXV2BorderlessPrintingTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// Enabled while enlargement is on; selects nothing.
class CDRXV2ExpansionTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};
