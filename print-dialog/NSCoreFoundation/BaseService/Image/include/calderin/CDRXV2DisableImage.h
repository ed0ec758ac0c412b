// The light copy of an image for disabled controls: every colour half way to white, alpha kept, each
// representation converted in order.
#pragma once

#include <calderin/UDRXV2ImageRep.h>

#include <platform/core/Object.h>

class CDRXV2DisableImage : public platform::Object {
public:
    // No image: -50. Disposes the current copy first; on failure no copy is left.
    OSStatus createDisableImage(const platform::ui::ImageRef& baseImage);
    OSStatus createLightColorImageRepresentations(DRXImageReps* outReps, const DRXImageReps* baseReps);
    OSStatus createLightColorBitmapImageRep(DRXImageRep* outRep, const platform::ui::BitmapImageRep* baseRep);
    OSStatus disposeDisableImage();
    const platform::ui::ImageRef& getImage() const { return mImageP; }
    bool isValid() const { return mImageP != nullptr; }

private:
    platform::ui::ImageRef mImageP;
};
