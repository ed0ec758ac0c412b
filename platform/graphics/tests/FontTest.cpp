// Fonts made from program bytes: TrueType and bare CFF programs, and bytes that are no font; their
// glyphs filled on a bitmap and written into a new PDF document.
#include <platform/graphics/Font.h>

#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/ColorSpace.h>
#include <platform/graphics/DataConsumer.h>
#include <platform/graphics/PdfContext.h>
#include <platform/graphics/PdfDocument.h>
#include <platform/graphics/PdfObject.h>
#include <platform/graphics/PdfPage.h>
#include <platform/graphics/PixelFormat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::graphics;

namespace {

// Loads small font programs from the test data folder and follows their glyphs through three uses:
// outlines read in em units, fills on a bitmap, and text written to a PDF that is then reopened
// and drawn. The expected pixels come from the known square of glyph 1, scaled by 100 and moved to
// the glyph's position. Canvas supplies the white bitmap for the drawing tests and reads points
// back in the same y-up coordinates they draw in. A font file that cannot be read gives an empty
// vector here, which the tests notice when no font can be made from it.
std::vector<std::uint8_t> fixture(const std::string& name)
{
    std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/platform/graphics/tests/data/fonts/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A white 8-bit RGBA bitmap, premultiplied last, its top row first.
struct Canvas {
    std::uint32_t width, height;
    // The context draws straight into this memory, so the vector must not be resized once the
    // context is made. Being declared before the context, it is also destroyed after it.
    std::vector<std::uint8_t> bytes;
    Ref<BitmapContext> context;
    Canvas(std::uint32_t w, std::uint32_t h) : width(w), height(h), bytes(std::size_t(w) * h * 4, 0xFF)
    {
        auto made = BitmapContext::create(bytes.data(), w, h, 8, w * 4, ColorSpace::deviceRGB(),
            std::uint32_t(AlphaInfo::PremultipliedLast));
        // A constructor cannot use gtest's fatal assertions. On failure the context stays null,
        // and the tests assert on it before they draw.
        EXPECT_TRUE(made);
        if (made)
            context = *made;
    }
    // The red, green and blue of the point (x, y) of user space (y up).
    std::array<int, 3> at(int x, int y) const
    {
        // Memory starts with the top row while y counts from the bottom: in a 100 x 100 canvas,
        // (30, 45) is row 54, byte (54 * 100 + 30) * 4 = 21720.
        const std::uint8_t* p = &bytes[(std::size_t(height - 1 - std::uint32_t(y)) * width + std::uint32_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

} // namespace

TEST(Font, ProgramsGiveGlyphCountsAndNames)
{
    for (const char* name : {"tiny.ttf", "tiny.cff"}) {
        SCOPED_TRACE(name);
        std::vector<std::uint8_t> bytes = fixture(name);
        ASSERT_FALSE(bytes.empty());
        Ref<Font> font = Font::withDataProvider(DataProvider::withCopy(bytes));
        ASSERT_TRUE(font);
        EXPECT_EQ(font->glyphCount(), 3u);
        EXPECT_EQ(font->glyphName(1).value_or(""), "A");
        EXPECT_EQ(font->glyphName(2).value_or(""), "B");
        // Three glyphs have the indices 0 to 2, so 3 is the first one past the end.
        EXPECT_FALSE(font->glyphName(3).has_value());
    }
}

TEST(Font, BytesOwnedByTheCallerAreReleasedWithTheFont)
{
    std::vector<std::uint8_t> bytes = fixture("tiny.ttf");
    int released = 0;
    {
        // The counter stays 0 while the font lives, since the font still needs the bytes, and
        // reaches exactly 1 when the inner scope drops it. The vector is declared outside that
        // scope so that it outlives the font.
        Ref<Font> font = Font::withDataProvider(DataProvider::withBytes(bytes.data(), bytes.size(),
            [&](const std::uint8_t*, std::size_t) { ++released; }));
        ASSERT_TRUE(font);
        EXPECT_EQ(released, 0);
    }
    EXPECT_EQ(released, 1);
}

TEST(Font, BytesThatAreNoFontGiveNull)
{
    std::vector<std::uint8_t> junk(64, 0x5a);
    EXPECT_FALSE(Font::withDataProvider(DataProvider::withCopy(junk)));
    EXPECT_FALSE(Font::withDataProvider(DataProvider::withCopy({})));
    std::vector<std::uint8_t> truncated = fixture("tiny.ttf");
    // Twenty bytes hold the 12-byte TrueType header and half of the first 16-byte table record.
    truncated.resize(20);
    EXPECT_FALSE(Font::withDataProvider(DataProvider::withCopy(truncated)));
}

TEST(Font, GlyphOutlinesInEmUnits)
{
    // A CID-keyed program's glyphs are asked for by index too.
    for (const char* name : {"tiny.ttf", "tiny.cff", "cid.cff"}) {
        SCOPED_TRACE(name);
        Ref<Font> font = Font::withDataProvider(DataProvider::withCopy(fixture(name)));
        ASSERT_TRUE(font);
        // Glyph 1 is the square (100, 0) - (300, 700) of a 1000-unit em.
        std::vector<GlyphPathElement> path = font->glyphOutline(1);
        // The least a square can have: one move, three lines and the close.
        ASSERT_GE(path.size(), 5u);
        EXPECT_EQ(path.front().kind, GlyphPathElement::Kind::MoveTo);
        EXPECT_EQ(path.back().kind, GlyphPathElement::Kind::Close);
        // The extremes start at the far ends of the em, so a path without points leaves minX at 1
        // and fails the checks below.
        float minX = 1, maxX = 0, minY = 1, maxY = 0;
        for (const GlyphPathElement& e : path) {
            if (e.kind != GlyphPathElement::Kind::MoveTo && e.kind != GlyphPathElement::Kind::LineTo)
                continue;
            minX = std::min(minX, e.points[0].x);
            maxX = std::max(maxX, e.points[0].x);
            minY = std::min(minY, e.points[0].y);
            maxY = std::max(maxY, e.points[0].y);
        }
        EXPECT_FLOAT_EQ(minX, 0.1f);
        EXPECT_FLOAT_EQ(maxX, 0.3f);
        EXPECT_FLOAT_EQ(minY, 0.0f);
        EXPECT_FLOAT_EQ(maxY, 0.7f);
        EXPECT_TRUE(font->glyphOutline(3).empty());
    }
}

TEST(Font, GlyphsFillTheirOutlinesAndATransformWithoutAreaDrawsNothing)
{
    Ref<Font> font = Font::withDataProvider(DataProvider::withCopy(fixture("tiny.ttf")));
    ASSERT_TRUE(font);
    Canvas canvas(100, 100);
    ASSERT_TRUE(canvas.context);
    canvas.context->setFillColor(0, 0, 1, 1);
    // Glyph 1 is the square (0.1, 0) - (0.3, 0.7) of the em: at 100 units from (10, 10), x 20..40, y 10..80.
    EXPECT_TRUE(canvas.context->fillGlyphs(*font, {100, 0, 0, 100, 0, 0}, {{1, {10, 10}}}));
    EXPECT_EQ(canvas.at(30, 45), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(canvas.at(15, 45), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(canvas.at(30, 85), (std::array<int, 3>{255, 255, 255}));
    // This matrix has the determinant 100 * 0 - 0 * 200 = 0 and flattens the glyph onto a line, so
    // the call reports false.
    EXPECT_FALSE(canvas.context->fillGlyphs(*font, {100, 0, 200, 0, 0, 0}, {{1, {50, 10}}}));
    // With the first matrix the glyph at (50, 10) would cover x 60..80, so this point would have
    // been blue.
    EXPECT_EQ(canvas.at(70, 45), (std::array<int, 3>{255, 255, 255}));
}

TEST(Font, GlyphsShownOnManyPagesOfADocumentAreWrittenOnceAndDrawnWhereTheyStand)
{
    Ref<Font> font = Font::withDataProvider(DataProvider::withCopy(fixture("tiny.ttf")));
    ASSERT_TRUE(font);
    std::vector<std::uint8_t> bytes;
    auto pdf = PdfContext::create(DataConsumer::appendingTo(bytes), Rect{0, 0, 100, 100});
    ASSERT_TRUE(pdf);
    constexpr int kPages = 20;
    for (int page = 0; page < kPages; ++page) {
        (*pdf)->beginPage();
        // Each page in a colour of its own; the glyphs take the fill colour they are shown in.
        (*pdf)->setFillColor(float(page % 2), 0, 1, 1);
        std::vector<GlyphPlacement> row;
        // Glyphs 1 and 2 take turns at x 10, 30, 50 and 70, so the 20 pages show 80 glyphs of just
        // two shapes.
        for (int i = 0; i < 4; ++i)
            row.push_back({1u + unsigned(i % 2), {float(10 + 20 * i), 10}});
        EXPECT_TRUE((*pdf)->fillGlyphs(*font, {100, 0, 0, 100, 0, 0}, row));
        (*pdf)->endPage();
    }
    // The bytes form a complete document only after the close; neither the search nor the
    // reopening may come earlier.
    ASSERT_TRUE((*pdf)->close());
    const std::string text(bytes.begin(), bytes.end());
    std::size_t fonts = 0;
    for (std::size_t at = text.find("/Subtype /Type3"); at != std::string::npos; at = text.find("/Subtype /Type3", at + 1))
        ++fonts;
    EXPECT_EQ(fonts, 1u);

    auto document = PdfDocument::create(DataProvider::withCopy(bytes));
    ASSERT_TRUE(document);
    ASSERT_EQ((*document)->pageCount(), std::size_t(kPages));
    // The first and the last page show the one font, whose procedures draw the two glyphs.
    auto fontOf = [&](std::size_t number) -> const PdfObject* {
        const PdfObject* fonts = (*document)->page(number)->dictionary()->get("Resources")->get("Font");
        // Gives null unless the page has exactly one font, so a second copy on a page fails the
        // assertions too.
        return fonts && fonts->keys().size() == 1 ? fonts->get(fonts->keys()[0]) : nullptr;
    };
    ASSERT_TRUE(fontOf(1));
    ASSERT_TRUE(fontOf(kPages));
    // Equal identities mean that both pages refer to one object in the file, not to two equal
    // copies.
    EXPECT_EQ(fontOf(1)->identity(), fontOf(kPages)->identity());
    EXPECT_EQ(fontOf(1)->get("CharProcs")->keys().size(), 2u);
    for (int number : {1, 2}) {
        SCOPED_TRACE(number);
        Canvas canvas(100, 100);
        ASSERT_TRUE(canvas.context);
        ASSERT_TRUE(canvas.context->drawPdfPage(*(*document)->page(std::size_t(number))));
        // The first glyph's square covers x 20..40, y 10..80; page 2 is drawn in magenta.
        const std::array<int, 3> ink = number == 1 ? std::array<int, 3>{0, 0, 255} : std::array<int, 3>{255, 0, 255};
        EXPECT_EQ(canvas.at(30, 45), ink);
        EXPECT_EQ(canvas.at(15, 45), (std::array<int, 3>{255, 255, 255}));
        EXPECT_EQ(canvas.at(30, 85), (std::array<int, 3>{255, 255, 255}));
    }
}
