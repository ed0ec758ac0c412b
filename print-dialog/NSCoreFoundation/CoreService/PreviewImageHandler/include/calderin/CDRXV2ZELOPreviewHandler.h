// The ZELO handler: the monochrome-toning settings of the tone circle into a mode-3 parameter set.
#pragma once

#include <calderin/CDRXV2PreviewHandler.h>

// Supplies the base name that setupPreviewImage looks up; the base class gives an empty name,
// which is refused there.
class CDRXV2ZELOPreviewImage : public CDRXV2PreviewImage {
public:
    std::string getPreviewImageFileName() const override { return "ZELOPreviewImage.png"; }
};

class CDRXV2ZELOPreviewHandler : public CDRXV2PreviewHandler {
public:
    OSStatus onInitialize(CDRXV2CocoaPDESystem* system) override;
    // The flag of the private overload picks current (false) or default (true) setting values.
    OSStatus setupZeloColorInfo() override { return setupZeloColorInfo(false); }
    OSStatus setupZeloColorDefaultInfo() override { return setupZeloColorInfo(true); }
    CDRXV2PreviewImage* getOriginalImage() const override { return mZELOOriginalImageP.get(); }
    CDRXV2PreviewImage* getPreviewImage() const override { return mZELOPreviewImageP.get(); }

private:
    OSStatus setupZeloColorInfo(bool useDefaults);

    // Filled by onInitialize; until then the getters answer null and createPrevew fails.
    platform::Ref<CDRXV2ZELOPreviewImage> mZELOOriginalImageP;
    platform::Ref<CDRXV2ZELOPreviewImage> mZELOPreviewImageP;
};
