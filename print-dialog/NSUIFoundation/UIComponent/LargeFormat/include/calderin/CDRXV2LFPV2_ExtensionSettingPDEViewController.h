// The large-format extension-setting pane's view and controller: roll-paper options, hard-disk option,
// paper configuration and borderless expansion, with the buttons that open their dialogs. Main thread only.
#pragma once

#include <calderin/CDRXV2DialogOpenButton.h>
#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2TabView.h>

class CDRXV2PDEPanelObject;

class CDRXV2LFPV2_ExtensionSettingView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
};

class CDRXV2LFPV2_ExtensionSettingPDEViewController : public CDRXV2PDEViewController {
public:
    // A tag outside the table: -50, so the framework makes a wrapper by the view's class with no setting.
    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus initializeControls() override;
    // The paper-configuration (mono-ink, multi-ink, plain), hard-disk and expansion dialogs go to their
    // buttons; -50 when the button is missing. Other dialogs are ignored.
    OSStatus setDialogView(CDRXV2PDEDialogView* dialogView) override;
    OSStatus setFloatWindowController(const std::shared_ptr<platform::ui::Window>& window) override;
    // Every control refreshed (reason 1) when the pane takes status replies.
    OSStatus updateWithPrinterStatusReply() override;
};

// Enabled while the current paper path is a roll's.
class CDRXV2LFPV2RollPaperOptionTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// Enabled while the hard-disk unit counts as fitted.
class CDRXV2LFPV2HDDOptionTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // From 10.6 on, what the printer's status reply says of the unit where it says it; otherwise the
    // driver's attribute, fitted when it cannot be read.
    static bool isHDDOptionUnitFitted(CDRXV2PDEPanelObject* panel);
};

// Shows "PCFG.ML" while the black-ink setting allows a value, else "PCFG.SG" while the colour-ink one
// does; -50 and the selection kept when neither does.
class CDRXV2LFPV2PaperConfigurationTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

class CDRXV2HDDSettingDialogOpenButton : public CDRXV2DialogOpenButton {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override { return CDRXV2DialogOpenButton::updateControlData(info); }
};
