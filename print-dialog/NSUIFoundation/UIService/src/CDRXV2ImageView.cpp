#include <calderin/CDRXV2ImageView.h>

#include <calderin/CDRXV2CalderinBundle.h>
#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2ControlContainer.h>

#include <platform/ui/Image.h>
#include <platform/ui/ImageView.h>

#include <cctype>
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

OSStatus CDRXV2SystemIconImageView::setSystemIcon(std::uint32_t osType)
{
    return drxStatus([&] {
        auto* view = imageViewOf(*this);
        DRX_REQUIRE(view, kDRXMemFullErr);
        std::string code;
        for (int shift = 24; shift >= 0; shift -= 8) {
            const auto c = static_cast<unsigned char>((osType >> shift) & 0xFF);
            DRX_REQUIRE(std::isprint(c), kDRXParamErr);
            code.push_back(static_cast<char>(c));
        }
        // The headless kit has no icon artwork; the small icon ('is32') is 16 points square.
        view->setImage(platform::ui::Image::withSize({ 16, 16 }, "system icon '" + code + "'"));
    });
}
