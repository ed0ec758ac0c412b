// The wrapper of an image view, which shows images of the plug-in's UI resources: the image set for it
// while enabled, a greyed copy (made once per image) while disabled.
#pragma once

#include <calderin/CDRXV2Control.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/ui/Image.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ui {
class ImageView;
}

class CDRXV2ImageView : public CDRXV2Control {
public:
    platform::ui::ImageView* getImageView() const;
    // Shows the file of the UI resources (machine bundle, resource plug-in, plug-in); -50 when it is not
    // there or is no image.
    OSStatus setImageByFileNameWithSystemBundle(std::string_view fileName);
    // The same picture inside a frame of that many pixels in the system grey.
    OSStatus setFrameImageByFileNameWithSystemBundle(std::string_view fileName, std::int64_t frameWidth);
    // The base picture with the overlay drawn over it at the origin (none or an empty name: the base
    // alone).
    OSStatus setImageByFileNameWithSystemBundle(std::string_view fileName, std::string_view overlayFileName);
    // The picture drawn over the enabled image; an empty name does nothing.
    OSStatus addImageByFileNameWithSystemBundle(std::string_view fileName);
    // The image shown while enabled; the greyed copy of an earlier one is dropped.
    OSStatus setImage(platform::ui::ImageRef image);
    const platform::ui::ImageRef& getEnableImage() const { return mEnableImageP; }
    // The enabled image, or its greyed copy while disabled (none without an enabled image).
    OSStatus updateControlImage();
    // The image file the settings model gives the current value of the control's setting.
    OSStatus getImageFileName(std::string& outName) const;
    // The nib's own picture becomes the enabled image.
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus setControlTitle(const std::string&) override { return kDRXNoErr; }
    OSStatus setEnable(bool enable) override;

private:
    OSStatus loadImage(std::string_view fileName, platform::ui::ImageRef& outImage) const;

    platform::ui::ImageRef mEnableImageP;
    platform::ui::ImageRef mDisableImageP;
};
