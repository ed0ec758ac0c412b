// Image views.
#include <platform/ui/ImageView.h>

namespace platform::ui {

void ImageView::setImage(ImageRef image)
{
    m_image = std::move(image);
    setNeedsDisplay();
}

void ImageView::describe(ViewDescription& out) const
{
    Control::describe(out);
    // Added after the control's own entries, and present even without an image, as "none".
    out.add("image", m_image ? m_image->describe() : std::string("none"));
}

} // namespace platform::ui
