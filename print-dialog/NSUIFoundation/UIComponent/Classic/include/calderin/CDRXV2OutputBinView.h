// The output-bin pane's root view and its controller: three popups (output bin, output method,
// stapling) that stay shown greyed when their setting offers nothing, a printer picture stacked from
// layers, an output picture with the staple position, and a disclosure that opens the preview area
// ("IconPrev") and so grows the pane from its collapsed height (never under 173 points) to its full one.
// Main thread only.
#pragma once

#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PDEViewController.h>

class CDRXV2OutputBinPDEViewController : public CDRXV2PDEViewController {
public:
    static constexpr double kMinimumPaneHeight = 173;
    // The preview area box carries no tag: its title reads as this number.
    static constexpr std::int32_t kPreviewAreaPaneID = 15;

    // -50 for a tag outside the table.
    OSStatus getControlCreationDataByTagID(platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSBoxClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus initializeControls() override;
    OSStatus onSetupPDEViewHeightInfo() override;
    // The frame the pane wants for the preview area's state: only reckoned; the preview area's box
    // resizes the pane when it differs. The present frame when "IconPrev" cannot be read.
    platform::ui::Rect frame() const override;
};

class CDRXV2OutputBinView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
};
