/*
 * Shows a small system icon, chosen by a four-character type code, in the image view behind the
 * control.
 */
#include <calderin/CDRXV2SystemIconImageView.h>

#include <calderin/CDRXV2Icon.h>
#include <calderin/CDRXV2ImageView.h>

#include <platform/ui/Image.h>
#include <platform/ui/ImageView.h>

#include <cctype>
#include <string>

OSStatus CDRXV2SystemIconImageView::setSystemIcon(std::uint32_t osType)
{
    return drxStatus([&] {
        auto* view = dynamic_cast<platform::ui::ImageView*>(getNibControl());
        DRX_REQUIRE(view, kDRXMemFullErr);
        std::string code;
        for (int shift = 24; shift >= 0; shift -= 8) {
            const auto c = static_cast<unsigned char>((osType >> shift) & 0xFF);
            // All four bytes, highest first, must be printable, so a code with a zero byte fails
            // with kDRXParamErr before an icon is requested. Using unsigned char keeps the
            // argument valid for std::isprint.
            DRX_REQUIRE(std::isprint(c), kDRXParamErr);
            code.push_back(static_cast<char>(c));
        }
        // The small icon ('is32'), 16 points square.
        auto icon = platform::makeRef<CDRXV2Icon>();
        DRX_CHECK(icon->createSystemIconImage(osType, drxOSType("is32")));
        DRX_CHECK(setImage(icon->getImage()));
    });
}
