#include <calderin/CDRXV2ImageView.h>

#include <calderin/CDRXV2CalderinBundle.h>
#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2ControlContainer.h>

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
        auto* container = getControlContainer();
        auto* system = container ? container->getPDESystem() : nullptr;
        auto* bundle = system ? system->getCalderinBundle() : nullptr;
        DRX_REQUIRE(view && bundle, kDRXMemFullErr);
        std::string path;
        DRX_CHECK(bundle->getUIPluginResourceFilePath(fileName, path));
        auto image = platform::ui::Image::fromFile(path);
        DRX_REQUIRE(image.hasValue(), kDRXParamErr);
        view->setImage(*image);
    });
}
