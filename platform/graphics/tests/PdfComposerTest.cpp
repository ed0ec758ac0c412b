// Pages of other documents placed on the pages of a new one, as they stand: drawn where the transform
// puts them, clipped to their crop box, their fonts and other resources copied once.
#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/ColorSpace.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfComposer.h>
#include <platform/graphics/PdfDocument.h>
#include <platform/graphics/PdfPage.h>
#include <platform/graphics/PixelFormat.h>

#include <testing/PdfFixture.h>

#include <gtest/gtest.h>

#include <string>

using namespace platform;
using namespace platform::graphics;

namespace {

// Two 100 x 100 pages that share the font F1, each with a green square at (10, 10)-(40, 40); the second's
// crop box leaves the square out.
PdfFixture twoPages()
{
    // Both pages inherit their MediaBox and Resources from object 2 and share content stream 5, so
    // the crop box on object 4 is the only difference between them.
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 100 100]"
                   " /Resources << /Font << /F1 6 0 R >> >> >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>");
    fixture.set(4, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /CropBox [50 0 100 100] >>");
    fixture.set(5, PdfFixture::stream("0 1 0 rg 10 10 30 30 re f"));
    fixture.set(6, "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Sample /Encoding /MacRomanEncoding"
                   " /FontDescriptor 7 0 R >>");
    fixture.set(7, "<< /Type /FontDescriptor /FontName /ABCDEF+Sample /Flags 32 /FontFile3 8 0 R >>");
    // The page content shows no text, so these bytes need not be a real font program; they only
    // have to come through the copy unchanged.
    fixture.set(8, PdfFixture::stream("compact font program", "/Subtype /Type1C"));
    return fixture;
}

// A failed open is recorded here and gives null, so callers assert on the result before they use
// it.
Ref<PdfDocument> open(const std::vector<std::uint8_t>& bytes)
{
    auto document = PdfDocument::create(DataProvider::withCopy(bytes));
    EXPECT_TRUE(document);
    return document ? *document : nullptr;
}

// Rows run from the top, four bytes a pixel: at(25, 75) on a sheet 200 wide points at byte (75 *
// 200 + 25) * 4 = 60100.
struct Drawn {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width;
    const std::uint8_t* at(std::uint32_t x, std::uint32_t yFromTop) const { return &rgba[(yFromTop * width + x) * 4]; }
};

Drawn draw(const PdfPage& page, std::uint32_t width, std::uint32_t height)
{
    // Opaque white to begin with, so a pixel the page leaves alone passes white().
    Drawn drawn{std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0xFF), width};
    auto bitmap = BitmapContext::create(drawn.rgba.data(), width, height, 8, width * 4, ColorSpace::deviceRGB(),
        std::uint32_t(AlphaInfo::PremultipliedLast));
    EXPECT_TRUE(bitmap);
    if (bitmap) {
        EXPECT_TRUE((*bitmap)->drawPdfPage(page));
    }
    return drawn;
}

bool green(const std::uint8_t* p) { return p[0] < 50 && p[1] > 200 && p[2] < 50; }
bool white(const std::uint8_t* p) { return p[0] > 240 && p[1] > 240 && p[2] > 240; }

} // namespace

TEST(PdfComposerTest, PagesArePlacedThroughTheirTransformsClippedToTheirCropBoxes)
{
    auto source = twoPages().open();
    ASSERT_TRUE(source);
    auto composer = PdfComposer::create();
    composer->beginPage({0, 0, 200, 100});
    EXPECT_TRUE(composer->placePage(*source->page(1), AffineTransform::identity()));
    // Moved 100 to the right, the square would cover x 110 to 140, but the crop box now spans x
    // 150 to 200 and cuts it off.
    EXPECT_TRUE(composer->placePage(*source->page(2), {1, 0, 0, 1, 100, 0}));
    composer->fillRect({190, 0, 10, 10}, 0, 0, 0);
    composer->endPage();
    // The same page again on a sheet of its own, turned a quarter.
    composer->beginPage({0, 0, 100, 100});
    // Here x' = y and y' = 100 - x, so the square lands on x 10 to 40, y 60 to 90, which is rows
    // 10 to 40 from the top. Unturned it would fill rows 60 to 90 and leave the sample at (25, 25)
    // white.
    EXPECT_TRUE(composer->placePage(*source->page(1), {0, -1, 1, 0, 0, 100}));
    // No endPage() comes before this, so close() has to finish the open page itself for the count
    // of 2 below to hold.
    auto bytes = composer->close();
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(composer->close()) << "a closed composer is spent";
    auto composed = open(*bytes);
    ASSERT_TRUE(composed);
    ASSERT_EQ(composed->pageCount(), 2u);
    EXPECT_EQ(composed->page(1)->box(PdfBox::Media), (Rect{0, 0, 200, 100}));

    Drawn sheet = draw(*composed->page(1), 200, 100);
    EXPECT_TRUE(green(sheet.at(25, 75))) << "page 1 where it stands";
    EXPECT_TRUE(white(sheet.at(125, 75))) << "page 2's square lies outside its crop box";
    EXPECT_EQ(sheet.at(195, 95)[0], 0) << "the filled rectangle";
    Drawn turned = draw(*composed->page(2), 100, 100);
    EXPECT_TRUE(green(turned.at(25, 25)));

    // One copy of the font program, however often its pages were placed.
    auto document = composed->page(1)->dictionary();
    // Counts the forms whose font program has a nonzero identity, hence 2 for two forms. That they
    // share one copy is shown by Fx1's identity being equal to Fx0's.
    int programs = 0;
    for (const char* name : {"Fx0", "Fx1"}) {
        const PdfObject* form = document->get("Resources")->get("XObject")->get(name);
        ASSERT_NE(form, nullptr);
        // The source pages only inherit their resources, so each form must have been given a
        // Resources entry of its own for this path to resolve.
        const PdfObject* program = form->get("Resources")->get("Font")->get("F1")->get("FontDescriptor")->get("FontFile3");
        ASSERT_NE(program, nullptr);
        auto data = program->streamData();
        ASSERT_TRUE(data);
        EXPECT_EQ(std::string(data->begin(), data->end()), "compact font program");
        programs += program->identity() != 0;
        EXPECT_EQ(program->identity(),
            composed->page(1)->dictionary()->get("Resources")->get("XObject")->get("Fx0")->get("Resources")->get("Font")->get("F1")->get("FontDescriptor")->get("FontFile3")->identity());
    }
    EXPECT_EQ(programs, 2);
}

// With no beginPage() at all, close() must still give bytes that PdfDocument can open.
TEST(PdfComposerTest, ADocumentWithoutPagesIsStillADocument)
{
    auto bytes = PdfComposer::create()->close();
    ASSERT_TRUE(bytes);
    auto composed = open(*bytes);
    ASSERT_TRUE(composed);
    EXPECT_EQ(composed->pageCount(), 0u);
}
