// The paper-configuration dialogs of the large-format extension-setting pane: plain, multi-ink (with the
// black-ink and colour-ink duties) and mono-ink, which behaves as the multi-ink one. Their close button
// keeps the dialog open while an edit field holds a value beyond its limits. Main thread only; the dialog
// and its alert run modally.
#pragma once

#include <calderin/CDRXV2DialogCloseButton.h>
#include <calderin/CDRXV2HelpButton.h>
#include <calderin/CDRXV2PDEDialogView.h>
#include <calderin/CDRXV2PDEDialogViewController.h>

class CDRXV2PaperConfigurationDialogPDEViewController : public CDRXV2PDEDialogViewController {
public:
    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    // Links the fields to their sliders and stepper (a missing pair is skipped) and titles the dialog.
    OSStatus initializeControls() override;
    // The fields 2, 4, 17, 6 and 7, in that order.
    bool isLimitOverInputWithEditTextControls() const;
};

class CDRXV2PaperConfigurationMultiInkDialogPDEViewController : public CDRXV2PaperConfigurationDialogPDEViewController {
public:
    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    // As the plain dialog, then the ink-duty controls: 19 and 21 hidden, the others greyed, without a value.
    OSStatus initializeControls() override;
};

class CDRXV2PaperConfigurationMonoInkDialogPDEViewController : public CDRXV2PaperConfigurationMultiInkDialogPDEViewController { };

class CDRXV2PaperConfigurationDialogView : public CDRXV2PDEDialogView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override;
    std::uint32_t priorityID() const override { return 0; }
    bool isParentDialogView(const CDRXV2PDEDialogView*) const override { return false; }

protected:
    std::string_view kitClassName() const override { return "CDRXV2PaperConfigurationDialogView"; }
};

class CDRXV2PaperConfigurationMultiInkDialogView : public CDRXV2PaperConfigurationDialogView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override;
    std::uint32_t priorityID() const override { return 2; }

protected:
    std::string_view kitClassName() const override { return "CDRXV2PaperConfigurationMultiInkDialogView"; }
};

class CDRXV2PaperConfigurationMonoInkDialogView : public CDRXV2PaperConfigurationMultiInkDialogView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override;
    std::uint32_t priorityID() const override { return 3; }

protected:
    std::string_view kitClassName() const override { return "CDRXV2PaperConfigurationMonoInkDialogView"; }
};

class CDRXV2PaperConfigurationDialogCloseButton : public CDRXV2DialogCloseButton {
public:
    // Over a limit: the fields show the values in effect again, the over-range alert says why and the
    // dialog stays open; otherwise the ordinary close.
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    CDRXV2PaperConfigurationDialogPDEViewController* getPaperConfigurationDialogViewController() const;
};

// The help of the paper-configuration dialog (kind 5).
class CDRXV2PaperConfigurationDialogHelpButton : public CDRXV2HelpButton {
public:
    OSStatus onClicked(platform::ui::UIObject*) override { return showHelpOfDialog(5); }
};
