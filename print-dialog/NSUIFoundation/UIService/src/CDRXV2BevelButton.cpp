/*
 * Gives nib-hosted push buttons their title, type, border and image accessors. Each call looks the
 * view up again through getButton(), so nothing is cached and a view of another kind shows up as a
 * null button. Getters then fall back to a neutral value, while setters report an error. The image
 * setters resolve a file name to a path, load the image and hand it to the button.
 */
#include <calderin/CDRXV2BevelButton.h>

#include <platform/ui/Image.h>

platform::ui::Button* CDRXV2BevelButton::getButton() const
{
    return dynamic_cast<platform::ui::Button*>(getNibControl());
}

std::string CDRXV2BevelButton::getControlAlternateTitle() const
{
    auto* button = getButton();
    return button ? button->alternateTitle() : std::string();
}

OSStatus CDRXV2BevelButton::setControlAlternateTitle(const std::string& title)
{
    auto* button = getButton();
    if (!button)
        return kDRXParamErr;
    button->setAlternateTitle(title);
    return kDRXNoErr;
}

OSStatus CDRXV2BevelButton::setControlButtonType(platform::ui::ButtonType type)
{
    auto* button = getButton();
    if (!button)
        return kDRXParamErr;
    button->setButtonType(type);
    return kDRXNoErr;
}

bool CDRXV2BevelButton::getControlIsBordered() const
{
    auto* button = getButton();
    return button && button->isBordered();
}

OSStatus CDRXV2BevelButton::setControlIsBordered(bool bordered)
{
    auto* button = getButton();
    if (!button)
        return kDRXParamErr;
    button->setBordered(bordered);
    return kDRXNoErr;
}

platform::ui::ImagePosition CDRXV2BevelButton::getControlImagePosition() const
{
    auto* button = getButton();
    return button ? button->imagePosition() : platform::ui::ImagePosition::NoImage;
}

OSStatus CDRXV2BevelButton::setControlImagePosition(platform::ui::ImagePosition position)
{
    auto* button = getButton();
    if (!button)
        return kDRXParamErr;
    button->setImagePosition(position);
    return kDRXNoErr;
}

// A null outImage is allowed: the file is still located and loaded, so the status tells whether
// the image is usable, and the result is dropped.
OSStatus CDRXV2BevelButton::getImageByFileNameWithSystemBundle(
    std::string_view fileName, platform::ui::ImageRef* outImage) const
{
    return drxStatus([&] {
        std::string path;
        DRX_CHECK(getUIPluginFile(fileName, path));
        auto image = platform::ui::Image::fromFile(path);
        // Tests both the result wrapper and the reference inside it, since either can be empty
        // after a failed load.
        DRX_REQUIRE(image.hasValue() && *image, kDRXMemFullErr);
        if (outImage)
            *outImage = *image;
    });
}

OSStatus CDRXV2BevelButton::setImageByFileNameWithSystemBundle(std::string_view fileName)
{
    return drxStatus([&] {
        auto* button = getButton();
        // A missing button is reported as kDRXMemFullErr here, unlike the kDRXParamErr of the
        // plain setters.
        DRX_REQUIRE(button, kDRXMemFullErr);
        platform::ui::ImageRef image;
        DRX_CHECK(getImageByFileNameWithSystemBundle(fileName, &image));
        button->setImage(std::move(image));
    });
}

OSStatus CDRXV2BevelButton::setAlternateImageByFileNameWithSystemBundle(std::string_view fileName)
{
    return drxStatus([&] {
        auto* button = getButton();
        DRX_REQUIRE(button, kDRXMemFullErr);
        platform::ui::ImageRef image;
        // Loaded into a local first, so a failed lookup or load leaves the button's current
        // alternate image in place.
        DRX_CHECK(getImageByFileNameWithSystemBundle(fileName, &image));
        button->setAlternateImage(std::move(image));
    });
}
