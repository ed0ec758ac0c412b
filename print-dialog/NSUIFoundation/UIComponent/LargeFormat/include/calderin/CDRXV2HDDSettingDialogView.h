// The hard-disk setting dialog of the large-format extension-setting pane. Main thread only.
#pragma once

#include <calderin/CDRXV2HelpButton.h>
#include <calderin/CDRXV2PDEDialogView.h>
#include <calderin/CDRXV2PDEDialogViewController.h>

class CDRXV2HDDSettingDialogPDEViewController : public CDRXV2PDEDialogViewController {
public:
    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    // Titles the dialog, whatever the layout says.
    OSStatus initializeControls() override;
};

class CDRXV2HDDSettingDialogView : public CDRXV2PDEDialogView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override;
    std::uint32_t priorityID() const override { return 1; }
    bool isParentDialogView(const CDRXV2PDEDialogView*) const override { return false; }

protected:
    std::string_view kitClassName() const override { return "CDRXV2HDDSettingDialogView"; }
};

// The help of the hard-disk dialog (kind 4).
class CDRXV2HDDSettingDialogHelpButton : public CDRXV2HelpButton {
public:
    OSStatus onClicked(platform::ui::UIObject*) override { return showHelpOfDialog(4); }
};
