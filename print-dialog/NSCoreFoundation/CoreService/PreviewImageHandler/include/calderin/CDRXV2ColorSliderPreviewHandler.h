// The colour-slider handler: the colour adjustments into a mode-1 parameter set (offsets are the negated cyan, magenta and yellow settings).
#pragma once

#include <calderin/CDRXV2PreviewHandler.h>

class CDRXV2ColorSliderPreviewImage : public CDRXV2PreviewImage {
public:
    std::string getPreviewImageFileName() const override { return "Glint07-AutoPortrait.png"; }
};

class CDRXV2ColorSliderPreviewHandler : public CDRXV2PreviewHandler {
public:
    OSStatus onInitialize(CDRXV2CocoaPDESystem* system) override;
    OSStatus setupZeloColorInfo() override { return setupZeloColorInfo(false); }
    OSStatus setupZeloColorDefaultInfo() override { return setupZeloColorInfo(true); }
    CDRXV2PreviewImage* getOriginalImage() const override { return mColorSliderOriginalImageP.get(); }
    CDRXV2PreviewImage* getPreviewImage() const override { return mColorSliderPreviewImageP.get(); }

private:
    OSStatus setupZeloColorInfo(bool useDefaults);

    platform::Ref<CDRXV2ColorSliderPreviewImage> mColorSliderOriginalImageP;
    platform::Ref<CDRXV2ColorSliderPreviewImage> mColorSliderPreviewImageP;
};
