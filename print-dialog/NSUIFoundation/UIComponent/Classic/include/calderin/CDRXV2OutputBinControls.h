// The output-bin pane's own controls: the printer picture stacked from up to five layers, the output
// picture with the staple position drawn onto it, the preview area that resizes the pane, its disclosure
// and the output-bin popup. Picture names come from the driver's data and are looked up as base names in
// the UI resources only.
#pragma once

#include <calderin/CDRXV2Box.h>
#include <calderin/CDRXV2CheckBox.h>
#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2PopupButton.h>

// Layers bottom to top: the printer ("OBPrnPrv"), "OBFinPrv", "OBDecPrv", the feed position
// ("OBFedPos") and the output position ("OBOutPos"); a layer whose setting is 0 is left out, and no
// printer means no picture. Any failure clears the picture and answers -50.
class CDRXV2OutputBinPrinterPreviewImageView : public CDRXV2ImageView {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    OSStatus updatePrinterPreview();
    OSStatus updateFeedSourcePositionPreview();
    OSStatus updateOutputPositionPreview();

private:
    // Draws the picture of the setting's value over the present one; nothing while the value is 0.
    OSStatus addLayer(DataID dataID);
};

// The output picture of "OBOutPrv" with the staple position ("OBStpPos") over it; none while 0.
class CDRXV2OutputBinOutputPreviewImageView : public CDRXV2ImageView {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// Shown while "IconPrev" is on; it resizes the pane when the wanted height differs from the present one.
class CDRXV2OutputBinPreviewAreaBox : public CDRXV2Box {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The disclosure's title is the layout's own and is never localized.
class CDRXV2OutputBinIconPreviewDisclosure : public CDRXV2CheckBox {
public:
    OSStatus setupLocalizeControl() override { return kDRXNoErr; }
};

// The output-bin popup behaves as every setting popup does.
class CDRXV2OutputBinOutputBinPopUpButton : public CDRXV2PopupButton {};
