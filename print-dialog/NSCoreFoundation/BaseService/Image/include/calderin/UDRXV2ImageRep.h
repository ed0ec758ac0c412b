// What the light and the framed copies of images share: a bitmap copy of one representation, and the
// conversion of every representation of an image in order. Each restores the graphics state it found.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/Image.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using DRXImageRep = std::shared_ptr<platform::ui::BitmapImageRep>;
using DRXImageReps = std::vector<DRXImageRep>;

class UDRXV2ImageRep {
public:
    using ConvertRep = std::function<OSStatus(DRXImageRep* outRep, const platform::ui::BitmapImageRep* baseRep)>;

    // A new, transparent bitmap of the base's pixel size and point size, made the current context for
    // `drawFirst`, with the base then drawn into its pixel bounds inset by `insetPixels` (not at all when
    // nothing is left); -108 when it cannot be made.
    static OSStatus copyBitmapImageRep(const platform::ui::BitmapImageRep& base, DRXImageRep& outRep,
        const std::function<void()>& drawFirst = {}, double insetPixels = 0);
    // Either argument missing: -108; one converted representation per base representation, in order.
    static OSStatus convertImageReps(DRXImageReps* outReps, const DRXImageReps* baseReps, const ConvertRep& convert);
    // No image: -108. An image of the base's size and name holding the converted representations;
    // `outImage` holds nothing after a failure.
    static OSStatus convertImage(const platform::ui::ImageRef& baseImage, platform::ui::ImageRef& outImage,
        const std::function<OSStatus(DRXImageReps* outReps, const DRXImageReps* baseReps)>& convertReps);
};
