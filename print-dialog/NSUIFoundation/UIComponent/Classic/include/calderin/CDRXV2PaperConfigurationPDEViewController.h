// The paper-configuration pane: numeric settings each with an edit field linked to a slider or a stepper,
// check boxes and popups by the view-class rule, and the button that restores the driver defaults.
// Main thread only.
#pragma once

#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PDEViewController.h>

class CDRXV2PaperConfigurationView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
};

class CDRXV2PaperConfigurationPDEViewController : public CDRXV2PDEViewController {
public:
    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    OSStatus initializeControls() override;
};
