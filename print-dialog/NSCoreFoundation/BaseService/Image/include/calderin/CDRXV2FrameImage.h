// A copy of an image inside a frame: a ring of the frame width in the frame colour with the picture
// scaled into the middle, or a solid block when the frame leaves no middle.
#pragma once

#include <calderin/UDRXV2ImageRep.h>

#include <platform/core/Object.h>
#include <platform/ui/Color.h>

#include <cstdint>

class CDRXV2FrameImage : public platform::Object {
public:
    // No image or a negative width: -50. Disposes the current copy first; on failure no copy is left.
    OSStatus createFrameImage(const platform::ui::ImageRef& baseImage, std::int64_t frameWidth, const platform::ui::Color& frameColor);
    OSStatus createFrameImageRepresentations(
        DRXImageReps* outReps, const DRXImageReps* baseReps, std::int64_t frameWidth, const platform::ui::Color& frameColor);
    OSStatus createFrameBitmapImageRep(DRXImageRep* outRep, const platform::ui::BitmapImageRep* baseRep,
        std::int64_t frameWidth, const platform::ui::Color& frameColor);
    OSStatus disposeFrameImage();
    const platform::ui::ImageRef& getImage() const { return mImageP; }
    bool isValid() const { return mImageP != nullptr; }

private:
    platform::ui::ImageRef mImageP;
};
