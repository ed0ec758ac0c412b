// A view that shows one image.
#pragma once

#include <platform/ui/Control.h>
#include <platform/ui/Image.h>

namespace platform::ui {

enum class ImageScaling { ProportionallyDown, AxesIndependently, None, ProportionallyUpOrDown };

class ImageView : public Control {
public:
    using Control::Control;

    const ImageRef& image() const { return m_image; }
    void setImage(ImageRef image);
    ImageScaling imageScaling() const { return m_scaling; }
    void setImageScaling(ImageScaling scaling) { m_scaling = scaling; }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    void describe(ViewDescription& out) const override;

protected:
    std::string_view kitClassName() const override { return "ImageView"; }
    bool clicked() override { return false; }

private:
    ImageRef m_image;
    ImageScaling m_scaling = ImageScaling::ProportionallyDown;
    bool m_editable = false;
};

} // namespace platform::ui
