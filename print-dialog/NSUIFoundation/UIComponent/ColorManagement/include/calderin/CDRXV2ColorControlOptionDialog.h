// The colour-control option dialog of the large-format print-setting pane: brightness, contrast,
// saturation, cyan, magenta, yellow and gamma beside a colour preview and an unadjusted one. Its close
// button refuses to end the dialog while an edit field holds a value beyond its limits: the fields take the
// stored values back and an alert says why. Main thread only; the dialog and the alert run modally.
#pragma once

#include <calderin/CDRXV2DialogCloseButton.h>
#include <calderin/CDRXV2DialogOpenButton.h>
#include <calderin/CDRXV2HelpButton.h>
#include <calderin/CDRXV2PDEDialogView.h>
#include <calderin/CDRXV2PDEDialogViewController.h>

#include <cstddef>

class CDRXV2ColorControlOptionDialogPDEViewController : public CDRXV2PDEDialogViewController {
public:
    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    // Links fields to sliders, hides what the driver does not allow, and titles the dialog; only the
    // title's failure is raised.
    OSStatus initializeControls() override;
    OSStatus onSetupPDEViewHeightInfo() override;
    platform::ui::Rect frame() const override;

    // Whether the brightness, contrast, saturation or a colour field holds a value beyond its limits; no
    // when that cannot be told, so a failing check never blocks closing.
    bool isLimitOverInputWithEditTextControls() const;
};

class CDRXV2ColorControlOptionDialogView : public CDRXV2PDEDialogView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override;
    std::uint32_t priorityID() const override { return 3; }
    bool isParentDialogView(const CDRXV2PDEDialogView*) const override { return false; }

protected:
    std::string_view kitClassName() const override { return "CDRXV2ColorControlOptionDialogView"; }
};

// Disabled for the ink mode 5; under no colour adjustment enabled only where the driver allows colour
// controls there.
class CDRXV2ColorControlOptionDialogOpenButton : public CDRXV2DialogOpenButton {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

class CDRXV2ColorControlOptionDialogCloseButton : public CDRXV2DialogCloseButton {
public:
    // Over a limit: the dialog's controls refreshed (reason 1), the over-range alert shown and the dialog
    // left open; otherwise the ordinary close.
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    CDRXV2ColorControlOptionDialogPDEViewController* getColorControlOptionDialogViewController() const;
};

// The help of the colour-control option dialog (kind 2).
class CDRXV2ColorControlOptionDialogHelpButton : public CDRXV2HelpButton {
public:
    OSStatus onClicked(platform::ui::UIObject* sender) override;
};
