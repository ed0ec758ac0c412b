/*
 * Adds a picture and a description line to the single progress page. Both setters ignore calls
 * made while there is no view, and the value is not kept for later.
 */
#include <torvane/ZULImageProgressViewController.h>

#include <platform/ui/Image.h>

void ZULImageProgressViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    ZULSingleProgressViewController::bindOutlets(binder);
    binder.bind("imageView", m_imageView).bind("descriptionTextField", m_descriptionTextField);
}

void ZULImageProgressViewController::setImagePath(const std::optional<std::string>& path)
{
    if (!path || !view())
        return;
    auto image = platform::ui::Image::fromFile(*path);
    if (!image) {
        // A picture that cannot be loaded leaves the previous one in place.
        raiseProgressIndicator();
        return;
    }
    m_imageView->setImage(*image);
}

void ZULImageProgressViewController::setDescriptionString(const std::string& text)
{
    if (view())
        m_descriptionTextField->setStringValue(text, ZULTextField::defaultStyle);
}
