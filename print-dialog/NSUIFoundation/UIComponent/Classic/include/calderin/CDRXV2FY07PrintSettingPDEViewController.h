// The FY07 layout of the print-setting pane: the print settings and the colour management on the two
// items of a switch tab view that a segmented control turns ("PrStSlID"). The controller owns two
// children, the classic print-setting controller (0) and the colour-management controller (1); its own
// container keeps the switch, its segmented control and the preview box, and hands each item's contents
// to the child that owns it. Main thread only.
#pragma once

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2PrintSettingView.h>
#include <calderin/CDRXV2SegmentedControl.h>

class CDRXV2ColorManagementPDEViewController;
class CDRXV2PDEDialogView;
class CDRXV2PrintSettingPDEViewController;
class CDRXV2PrintSettingPanelObject;

class CDRXV2FY07PrintSettingView : public CDRXV2PrintSettingView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
};

class CDRXV2FY07PrintSettingPDEViewController : public CDRXV2PDEViewController {
public:
    OSStatus onInitializeChildPDEViewControllers() override;
    OSStatus createControlContainer(platform::Ref<CDRXV2ControlContainer>& outContainer) override;
    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus initializeControls() override;
    OSStatus onSetupPDEViewHeightInfo() override;
    // The height the pane wants now; sets the view's frame only when that differs from it.
    platform::ui::Rect frame() const override;
    // Without the alert's height while no alert shows, the full height while the colour management shows,
    // never below 173 points.
    platform::ui::Rect frameByAlertStatus(platform::ui::Rect rect) const;
    OSStatus setDialogView(CDRXV2PDEDialogView* dialogView) override;
    OSStatus hideDialog();
    OSStatus updateWithPrinterStatusReply() override;
    OSStatus setFloatWindowController(const std::shared_ptr<platform::ui::Window>& window) override;

    CDRXV2PrintSettingPDEViewController* getPrintSettingPDEViewController() const;
    CDRXV2ColorManagementPDEViewController* getColorManagementPDEViewController() const;
    CDRXV2PrintSettingPanelObject* getPrintSettingPanelObject() const;
};

class CDRXV2FY07PrintSettingControlContainer : public CDRXV2ControlContainer {
public:
    // A switch tab view gets its own wrapper here; the views of its items go to the children, "PSSw.0" to
    // the print settings and "PSSw.1" to the colour management, and are not walked here again.
    OSStatus onCreateControl(const std::shared_ptr<platform::ui::View>& view, CDRXV2Control* parentControl,
        platform::Ref<CDRXV2Control>* outControl, bool& isCreated) override;

    CDRXV2FY07PrintSettingPDEViewController* getFY07PrintSettingPDEViewController() const;
    CDRXV2PrintSettingPDEViewController* getPrintSettingPDEViewController() const;
    CDRXV2ColorManagementPDEViewController* getColorManagementPDEViewController() const;
};

// Its second segment (the colour management) is disabled while "CMat" is 3 (no colour adjustment) and
// can be chosen.
class CDRXV2PrintSettingSwitchSegmentedControl : public CDRXV2SegmentedControl {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};
