// Pages drawn on several threads at once, each from a document of its own, as a page's band workers
// draw their copies of it.
#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/ColorSpace.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfDocument.h>
#include <platform/graphics/PdfPage.h>

#include <testing/PdfFixture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using namespace platform;
using namespace platform::graphics;

namespace {

constexpr std::uint32_t kWidth = 240, kHeight = 160;

// A page of rows of text, each row in a font of its own that embeds the same small TrueType program.
std::vector<std::uint8_t> textInEmbeddedFonts(int fonts)
{
    std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/platform/graphics/tests/data/fonts/tiny.ttf", std::ios::binary);
    const std::string program{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(program.empty());
    PdfFixture pdf;
    std::string resources, content;
    for (int f = 0; f < fonts; ++f) {
        const int font = 10 + 3 * f;
        pdf.set(font, "<< /Type /Font /Subtype /TrueType /BaseFont /Tiny" + std::to_string(f)
            + " /FirstChar 65 /LastChar 66 /Widths [600 600] /Encoding /WinAnsiEncoding /FontDescriptor "
            + std::to_string(font + 1) + " 0 R >>");
        pdf.set(font + 1, "<< /Type /FontDescriptor /FontName /Tiny" + std::to_string(f)
            + " /Flags 32 /FontBBox [0 0 600 700] /ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700"
              " /StemV 80 /FontFile2 " + std::to_string(font + 2) + " 0 R >>");
        pdf.set(font + 2, PdfFixture::stream(program, "/Length1 " + std::to_string(program.size())));
        resources += " /F" + std::to_string(f) + " " + std::to_string(font) + " 0 R";
        content += "BT /F" + std::to_string(f) + " 16 Tf 10 " + std::to_string(5 + 19 * f) + " Td (ABBA" + std::to_string(f) + "BA) Tj ET\n";
    }
    pdf.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(kWidth) + " " + std::to_string(kHeight)
        + "] /Contents 4 0 R /Resources << /Font <<" + resources + " >> >> >>");
    pdf.set(4, PdfFixture::stream(content));
    return pdf.bytes();
}

// The page drawn on white into RGBA rows, from a document opened afresh; empty when it could not be.
std::vector<std::uint8_t> drawnFromADocumentOfItsOwn(const std::vector<std::uint8_t>& bytes)
{
    auto document = PdfDocument::create(DataProvider::withCopy(bytes));
    if (!document)
        return {};
    std::vector<std::uint8_t> rows(std::size_t(kWidth) * kHeight * 4, 0xFF);
    auto context = BitmapContext::create(rows.data(), kWidth, kHeight, 8, kWidth * 4, ColorSpace::deviceRGB(),
        std::uint32_t(AlphaInfo::PremultipliedLast));
    if (!context || !(*context)->drawPdfPage(*(*document)->page(1)))
        return {};
    return rows;
}

} // namespace

TEST(ConcurrentDrawing, FacesOfEmbeddedFontsOpenedOnSeveralThreadsAtOnceAreAllClosed)
{
    // Round after round, four threads start together as a page's band workers do: each opens its own
    // document, whose eight fonts open eight faces of the renderer's one FreeType library, and draws the
    // page; once all are done, the fonts nobody uses go, closing the faces. Every drawing is the page
    // drawn alone; a face lost on the way shows as a leak at the end of the run.
    const std::vector<std::uint8_t> pdf = textInEmbeddedFonts(8);
    const std::vector<std::uint8_t> alone = drawnFromADocumentOfItsOwn(pdf);
    ASSERT_FALSE(alone.empty());
    ASSERT_GT(std::count(alone.begin(), alone.end(), std::uint8_t(0)), std::ptrdiff_t(kWidth)) << "no text drawn";
    constexpr int kThreads = 4, kRounds = 60;
    int differing = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::barrier start(kThreads);
        bool same[kThreads] = {};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                same[t] = drawnFromADocumentOfItsOwn(pdf) == alone;
            });
        for (auto& thread : threads)
            thread.join();
        differing += int(std::count(same, same + kThreads, false));
        Context::releaseUnusedFonts();
    }
    EXPECT_EQ(differing, 0);
}
