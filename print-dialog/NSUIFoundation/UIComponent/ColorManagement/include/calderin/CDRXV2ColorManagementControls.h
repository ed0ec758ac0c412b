// The colour-management pane's own controls besides the tab views: the colour-matching radio matrix,
// which takes its no-colour-adjustment cell out while the vendor matches colours for an application that
// asks for it, the disclosure of the advanced settings, the two image views whose picture follows a
// setting, and the profile and media name fields.
#pragma once

#include <calderin/CDRXV2CheckBox.h>
#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2Matrix.h>
#include <calderin/CDRXV2TextField.h>

#include <memory>

namespace platform::ui {
class MatrixCell;
}

// Yes when the rule for the no-colour-adjustment choice applies: a driver of the "AppleUI_WW" or
// "AppleLFPUI_WW" interface, printing from an application whose name contains "Photoshop" or "Lightroom".
bool drxIsNCAHidingApplication(CDRXV2PDEDataManager& data);
// Yes when the print system leaves the colour matching to the vendor; a failed read raises.
bool drxIsVendorColorMatching(CDRXV2PDEDataManager& data);

class CDRXV2ColorMatchingMatrix : public CDRXV2Matrix {
public:
    static constexpr std::int64_t kNoColorAdjustmentTag = 3;

    // The cells of allowed values enabled, then the no-colour-adjustment rule.
    OSStatus setCellsEnabled() override;
    // Under vendor matching the cell tagged 3 is kept aside and its row removed; otherwise a kept cell
    // comes back as the last row. Nothing outside the applications of the rule.
    OSStatus hideNCAMatrixCell();
    platform::ui::MatrixCell* getNoColorAdjustmentCell() const { return mNoColorAdjustmentCellP.get(); }

private:
    std::shared_ptr<platform::ui::MatrixCell> mNoColorAdjustmentCellP;
};

// Keeps its nib title; ticking it notes in the usage record that hidden options were opened.
class CDRXV2AdvancedDisclosure : public CDRXV2CheckBox {
public:
    using CDRXV2CheckBox::onClicked;
    OSStatus onClicked() override;
    OSStatus setupLocalizeControl() override { return kDRXNoErr; }
};

// The picture the driver names for the current value; none for 0. A failure clears the picture.
class CDRXV2GlintPreviewImageView : public CDRXV2ImageView {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;

protected:
    virtual bool showsPictureFor(std::int64_t value) const { return value != 0; }
};

// The same, with a picture only for the value 16.
class CDRXV2NORVOColorImageView : public CDRXV2GlintPreviewImageView {
protected:
    bool showsPictureFor(std::int64_t value) const override { return value == 16; }
};

// The caption of the current choice of the profile option "NVIJProfileSpec"; a failing lookup leaves the title.
class CDRXV2ColorSyncProfileNameTextField : public CDRXV2TextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The caption of the current media group ("MdGropID") where the driver has one, else of the media.
class CDRXV2MediaNameTextField : public CDRXV2TextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};
