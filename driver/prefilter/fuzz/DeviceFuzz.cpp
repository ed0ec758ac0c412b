// Hostile images and content streams drawn by the graphics-context device over a small bitmap. The first
// bytes choose an image's size, sample depth, colour space and masking; the next ones are its samples;
// the rest is content that follows the image on the page.
#include <testing/PdfFixture.h>

#include "devices/PDFOutCG.h"
#include "interpreter/Gfx.h"
#include "pdf/PDFCatalog.h"
#include "pdf/PDFPage.h"
#include "pdf/PDFReference.h"
#include "pdf/PrefilterError.h"

#include <platform/graphics/BitmapContext.h>

#include <cstdint>
#include <string>
#include <vector>

// Builds a one-page PDF in memory from the input, opens it, and runs the page through Gfx into
// PDFOutCG, which draws on a 40 by 40 bitmap. Five control bytes shape the image object, and
// reducing each by remainder makes every value usable. The page content draws that image first and
// then continues with the rest of the input. A PrefilterError is an accepted outcome, so it is
// caught and the function returns 0 as usual.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5 || size > 4096)
        return 0;
    static const char* const spaces[] = {"/DeviceGray", "/DeviceRGB", "/DeviceCMYK", "[/Indexed /DeviceRGB 1 <00FF00FF0000>]"};
    static const int depths[] = {1, 2, 4, 8, 16};
    int width = data[0] % 40 + 1;
    int height = data[1] % 40 + 1;
    int bits = depths[data[2] % 5];
    int space = data[3] % 4;
    int masking = data[4] % 4;
    // data[2] sets the sample count as well as the depth: 7 selects 4 bits and up to 28 sample
    // bytes. The count is independent of width and height, so an image can have too few samples or
    // too many.
    std::size_t sampleBytes = std::min<std::size_t>(size - 5, std::size_t(data[2]) * 4);
    std::string samples(reinterpret_cast<const char*>(data) + 5, sampleBytes);
    std::string content(reinterpret_cast<const char*>(data) + 5 + sampleBytes, size - 5 - sampleBytes);

    std::string entries = "/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height "
        + std::to_string(height);
    if (masking == 3)
        entries += " /ImageMask true";
    else
        entries += " /BitsPerComponent " + std::to_string(bits) + " /ColorSpace " + spaces[space];
    // A colour-key mask has a low and a high value per component; these four pairs are enough for
    // CMYK.
    if (masking == 1)
        entries += " /Mask [0 3 1 200 0 255 0 255]";
    if (masking == 2)
        entries += " /SMask 11 0 R";

    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    fixture.set(3, "<< /Type /Page /MediaBox [0 0 40 40] /Contents 4 0 R /Resources << /XObject << /Im 10 0 R >>"
                   " /ExtGState << /G << /BM /Screen /ca 0.5 /CA 0.25 >> >> >> >>");
    // The matrix stretches the image over the whole 40 by 40 page, and q and Q keep the blend mode
    // and alpha of /G from the content that follows.
    fixture.set(4, PdfFixture::stream("q /G gs 40 0 0 40 0 0 cm /Im Do Q " + content));
    fixture.set(10, PdfFixture::stream(samples, entries));
    // Width and height are swapped, so the soft mask differs in shape from any image that is not
    // square. It is always in the file but used only when masking is 2.
    fixture.set(11, PdfFixture::stream(samples, "/Type /XObject /Subtype /Image /Width " + std::to_string(height)
        + " /Height " + std::to_string(width) + " /BitsPerComponent 8 /ColorSpace /DeviceGray"));
    std::vector<std::uint8_t> bytes = fixture.bytes();
    auto opened = platform::graphics::PdfDocument::create(platform::graphics::DataProvider::withCopy(bytes));
    if (!opened)
        return 0;
    // Four bytes per pixel make rows of 160 bytes. The buffer is declared before the bitmap that
    // draws into it, so it is destroyed after it.
    std::vector<std::uint8_t> pixels(40 * 40 * 4);
    auto bitmap = platform::graphics::BitmapContext::create(pixels.data(), 40, 40, 8, 160,
        platform::graphics::ColorSpace::deviceRGB(),
        std::uint32_t(platform::graphics::AlphaInfo::PremultipliedFirst) | platform::graphics::ByteOrder::Little32);
    if (!bitmap)
        return 0;
    try {
        PDFReference reference(nullptr, opened->get());
        PDFPage* page = reference.GetCatalog()->GetPage(1);
        PDFOutCG device(&reference, nullptr, nullptr, nullptr);
        device.SetContext(*bitmap);
        device.SetPassMode3(PDFOutCG::kObjectDistinction);
        device.PreProcess();
        {
            Gfx gfx(&device, page, nullptr, 1, nullptr);
            gfx.setOperatorBudget(20000);
            // An error in the content is caught here so that the page is still ended and
            // PostProcess still runs, after gfx has been destroyed at the end of this block.
            try {
                gfx.display(page->GetContents(), 0);
            } catch (const PrefilterError&) {
            }
        }
        device.physicalEndPage();
        device.PostProcess();
    } catch (const PrefilterError&) {
    }
    return 0;
}
