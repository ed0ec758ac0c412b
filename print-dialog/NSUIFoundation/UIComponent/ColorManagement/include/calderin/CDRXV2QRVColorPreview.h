// The colour previews: the sample picture as the colour adjustments print it, by the colour-slider
// handler for a colour job ("Ink_" 1 or 6) and by the greyscale handler for a black one ("Ink_" 0); in
// the ZELO mode or any other ink mode the picture of the last refresh stays. The unadjusted preview shows
// the same handlers' default picture, whatever the adjustments. The nib views draw nothing themselves and
// do not own the preview they hand their drawing to.
#pragma once

#include <calderin/CDRXV2CGImage.h>
#include <calderin/CDRXV2ColorSliderPreviewHandler.h>
#include <calderin/CDRXV2GrayscalePreviewHandler.h>
#include <calderin/CDRXV2NibColorPreview.h>
#include <calderin/CDRXV2View.h>

class CDRXV2NibColorOriginalPreview : public CDRXV2NibColorPreview {
public:
    using CDRXV2NibColorPreview::CDRXV2NibColorPreview;

protected:
    std::string_view kitClassName() const override { return "CDRXV2NibColorOriginalPreview"; }
};

class CDRXV2QRVColorPreview : public CDRXV2View, public CDRXV2NibColorPreviewDataSource {
public:
    ~CDRXV2QRVColorPreview() override;
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    // The nib view must be a colour preview; -108 otherwise.
    OSStatus setupDataSource() override;
    // Recomputes with the handler of the ink mode and shows its picture; any failure answers -50 and
    // leaves the shown picture.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    OSStatus setPreviewCGContext(CGContextRef context);
    // The picture scaled to the view's whole bounds; nothing before the first picture.
    void nibColorPreview(CDRXV2NibColorPreview* view, platform::ui::Rect rect) override;
    CDRXV2NibColorPreview* getNibColorPreview() const;
    CDRXV2CGImage* getPreviewImage() const { return mPreviewImageP.get(); }
    CDRXV2ColorSliderPreviewHandler* getColorSliderPreviewHandler() const { return mColorSliderPreviewHandlerP.get(); }
    CDRXV2GrayscalePreviewHandler* getGrayscalePreviewHandler() const { return mGrayscalePreviewHandlerP.get(); }

protected:
    virtual bool isMyNibView(const platform::ui::View* view) const;

private:
    platform::Ref<CDRXV2CGImage> mPreviewImageP;
    platform::Ref<CDRXV2ColorSliderPreviewHandler> mColorSliderPreviewHandlerP;
    platform::Ref<CDRXV2GrayscalePreviewHandler> mGrayscalePreviewHandlerP;
};

class CDRXV2QRVColorOriginalPreview : public CDRXV2QRVColorPreview {
public:
    // The colour preview's creation, its handlers then kept to their default picture.
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;

protected:
    bool isMyNibView(const platform::ui::View* view) const override;
};
