// The greyscale handler: gamma, brightness and contrast into a mode-2 parameter set; colour settings are ignored.
#pragma once

#include <calderin/CDRXV2PreviewHandler.h>

// Differs from its base class only in the picture it names; source and preview picture share that
// name and so the same size.
class CDRXV2GrayscalePreviewImage : public CDRXV2PreviewImage {
public:
    std::string getPreviewImageFileName() const override { return "Glint07-StdMono-J.png"; }
};

class CDRXV2GrayscalePreviewHandler : public CDRXV2PreviewHandler {
public:
    OSStatus onInitialize(CDRXV2CocoaPDESystem* system) override;
    // Both overrides forward to the private overload, where the flag picks current or default
    // setting values.
    OSStatus setupZeloColorInfo() override { return setupZeloColorInfo(false); }
    OSStatus setupZeloColorDefaultInfo() override { return setupZeloColorInfo(true); }
    CDRXV2PreviewImage* getOriginalImage() const override { return mGrayscaleOriginalImageP.get(); }
    CDRXV2PreviewImage* getPreviewImage() const override { return mGrayscalePreviewImageP.get(); }

private:
    OSStatus setupZeloColorInfo(bool useDefaults);

    // Both references are empty until onInitialize succeeds, so the getters answer null before
    // that and createPrevew fails.
    platform::Ref<CDRXV2GrayscalePreviewImage> mGrayscaleOriginalImageP;
    platform::Ref<CDRXV2GrayscalePreviewImage> mGrayscalePreviewImageP;
};
