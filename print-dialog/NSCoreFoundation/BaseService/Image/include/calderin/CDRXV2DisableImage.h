// The light copy of an image for disabled controls: every colour half way to white, alpha kept, each
// representation converted in order.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/Image.h>

#include <functional>
#include <memory>
#include <vector>

using DRXImageReps = std::vector<std::shared_ptr<platform::ui::BitmapImageRep>>;

class CDRXV2DisableImage : public platform::Object {
public:
    // No image: -50. On failure the copy is disposed.
    OSStatus createDisableImage(const platform::ui::ImageRef& baseImage);
    OSStatus createLightColorImageRepresentations(DRXImageReps* outReps, const DRXImageReps* baseReps);
    OSStatus createLightColorBitmapImageRep(
        std::shared_ptr<platform::ui::BitmapImageRep>* outRep, const platform::ui::BitmapImageRep* baseRep);
    OSStatus disposeDisableImage();
    const platform::ui::ImageRef& getImage() const { return mImageP; }
    bool isValid() const { return mImageP != nullptr; }

private:
    platform::ui::ImageRef mImageP;
};

// A new, transparent bitmap of the base's pixel size, with the base drawn into it at its pixel bounds;
// -108 when it cannot be made. The graphics state is restored whatever happens.
OSStatus drxCopyBitmapImageRep(const platform::ui::BitmapImageRep& base,
    std::shared_ptr<platform::ui::BitmapImageRep>& outRep,
    const std::function<void(platform::ui::BitmapImageRep&)>& drawFrame = {}, std::int64_t insetPixels = 0);
