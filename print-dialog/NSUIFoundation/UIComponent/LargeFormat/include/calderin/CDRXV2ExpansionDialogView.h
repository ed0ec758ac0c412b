// The borderless expansion dialog of the large-format page-layout and extension-setting panes. Main
// thread only; it runs modally.
#pragma once

#include <calderin/CDRXV2HelpButton.h>
#include <calderin/CDRXV2PDEDialogView.h>
#include <calderin/CDRXV2PDEDialogViewController.h>

class CDRXV2ExpansionDialogPDEViewController : public CDRXV2PDEDialogViewController {
public:
    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    // Greys the expansion choices without a value, shows the two expansion pictures and titles the dialog.
    OSStatus initializeControls() override;
};

class CDRXV2ExpansionDialogView : public CDRXV2PDEDialogView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override;
    std::uint32_t priorityID() const override { return 0; }
    bool isParentDialogView(const CDRXV2PDEDialogView*) const override { return false; }

protected:
    std::string_view kitClassName() const override { return "CDRXV2ExpansionDialogView"; }
};

// The help of the expansion dialog (kind 3).
class CDRXV2ExpansionDialogHelpButton : public CDRXV2HelpButton {
public:
    OSStatus onClicked(platform::ui::UIObject*) override { return showHelpOfDialog(3); }
};
