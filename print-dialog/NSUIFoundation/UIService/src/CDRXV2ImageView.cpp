#include <calderin/CDRXV2ImageView.h>


#include <platform/ui/Image.h>
#include <platform/ui/ImageView.h>

#include <string>

namespace {

platform::ui::ImageView* imageViewOf(const CDRXV2Control& control)
{
    return dynamic_cast<platform::ui::ImageView*>(control.getNibControl());
}

} // namespace

OSStatus CDRXV2ImageView::setImageByFileNameWithSystemBundle(std::string_view fileName)
{
    return drxStatus([&] {
        auto* view = imageViewOf(*this);
        DRX_REQUIRE(view, kDRXMemFullErr);
        std::string path;
        DRX_CHECK(getUIPluginFile(fileName, path));
        auto image = platform::ui::Image::fromFile(path);
        DRX_REQUIRE(image.hasValue(), kDRXParamErr);
        view->setImage(*image);
    });
}
