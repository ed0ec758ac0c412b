// The specify-size dialog of the output-size popup: the size as a width, a height or a percentage (the
// size fields of the large-format panes). Its close button keeps the dialog open while the active field
// holds a size beyond the printer's limits, and says why in an alert.
#pragma once

#include <calderin/CDRXV2DialogCloseButton.h>
#include <calderin/CDRXV2HelpButton.h>
#include <calderin/CDRXV2PDEDialogView.h>
#include <calderin/CDRXV2PDEDialogViewController.h>

class CDRXV2OutputSizeDialogPDEViewController : public CDRXV2PDEDialogViewController {
public:
    // Tags 101 to 108, 1000, 1001 and 9999; -50 for any other.
    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    OSStatus initializeControls() override;
    // The dialog refreshes, then so does the pane that opened it.
    OSStatus onControlClicked(CDRXV2Control* control, CDRXV2DataArray* dataArray) override;
    // Only while enlargement to a size is on ("ExpaPage" and "ExpaPurp" 1): the field of the size type
    // ("ESizeTyp") is over its limits. Any failure answers no.
    bool isLimitOverInputWithExpandSizeControls() const;
    bool isLimitOverInputWithExpandSizeControl(std::int32_t paneID) const;
};

class CDRXV2OutputSizeDialogView : public CDRXV2PDEDialogView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override;
    std::uint32_t priorityID() const override { return 1; }
    bool isParentDialogView(const CDRXV2PDEDialogView*) const override { return false; }

protected:
    std::string_view kitClassName() const override { return "CDRXV2OutputSizeDialogView"; }
};

class CDRXV2OutputSizeDialogCloseButton : public CDRXV2DialogCloseButton {
public:
    // Over the limit: the dialog's controls refreshed (reason 1), the alert shown, the dialog left open;
    // an answer other than the alert's only button is -50. Otherwise the ordinary close.
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    CDRXV2OutputSizeDialogPDEViewController* getOutputSizeDialogViewController() const;
};

// The help of the output-size dialog (kind 6).
class CDRXV2OutputSizeDialogHelpButton : public CDRXV2HelpButton {
public:
    OSStatus onClicked(platform::ui::UIObject* sender) override;
};
