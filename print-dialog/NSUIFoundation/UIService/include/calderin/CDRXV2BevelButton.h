// The wrapper of a bevel button whose pictures come from the UI resources of the machine bundle, the
// resource plug-in and the plug-in, first found first.
#pragma once

#include <calderin/CDRXV2Button.h>

#include <platform/ui/Button.h>

#include <string>
#include <string_view>

class CDRXV2BevelButton : public CDRXV2Button {
public:
    platform::ui::Button* getButton() const;

    std::string getControlAlternateTitle() const;
    OSStatus setControlAlternateTitle(const std::string& title);
    OSStatus setControlButtonType(platform::ui::ButtonType type);
    bool getControlIsBordered() const;
    OSStatus setControlIsBordered(bool bordered);
    platform::ui::ImagePosition getControlImagePosition() const;
    OSStatus setControlImagePosition(platform::ui::ImagePosition position);

    // A file missing from all three bundles, or no picture, leaves the image as it was and gives -50.
    OSStatus setImageByFileNameWithSystemBundle(std::string_view fileName);
    OSStatus setAlternateImageByFileNameWithSystemBundle(std::string_view fileName);
    OSStatus getImageByFileNameWithSystemBundle(std::string_view fileName, platform::ui::ImageRef* outImage) const;
};
