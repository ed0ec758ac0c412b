// Paths, dashes, clips and the saved state of graphics contexts, read back from bitmap pixels.
#include <platform/graphics/BitmapContext.h>

#include <gtest/gtest.h>

#include <vector>

namespace platform::graphics {
namespace {

// An 8 x 8 RGBA bitmap, premultiplied, rows from the top.
struct Bitmap {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(8 * 8 * 4);
    Ref<BitmapContext> context;
    Bitmap()
    {
        auto made = BitmapContext::create(pixels.data(), 8, 8, 8, 32, ColorSpace::deviceRGB(),
            std::uint32_t(AlphaInfo::PremultipliedLast));
        EXPECT_TRUE(made.hasValue());
        context = *made;
    }
    // Red and alpha at column x, row y counted from the bottom as user space does.
    std::pair<int, int> at(int x, int y) const
    {
        const std::uint8_t* p = pixels.data() + (7 - y) * 32 + x * 4;
        return { p[0], p[3] };
    }
};

TEST(Paths, EvenOddLeavesTheInnerRectangleOpenWhereNonZeroFillsIt)
{
    for (bool evenOdd : { true, false }) {
        SCOPED_TRACE(evenOdd);
        Bitmap b;
        b.context->setFillColor(1, 0, 0, 1);
        b.context->beginPath();
        b.context->addRect({ 0, 0, 8, 8 });
        b.context->addRect({ 2, 2, 4, 4 });
        b.context->fillPath(evenOdd);
        EXPECT_EQ(b.at(0, 0), (std::pair { 255, 255 }));
        EXPECT_EQ(b.at(4, 4), evenOdd ? (std::pair { 0, 0 }) : (std::pair { 255, 255 }));
    }
}

TEST(Paths, DashesClipsAndSavedColours)
{
    Bitmap b;
    b.context->setStrokeColor(1, 0, 0, 1);
    b.context->saveGState();
    b.context->setStrokeColor(0, 0, 1, 1);
    b.context->setLineDash(0, { 2, 2 });
    b.context->setLineWidth(2);
    b.context->clipToRect({ 0, 0, 6, 8 });
    b.context->beginPath();
    b.context->moveToPoint({ 0, 1 });
    b.context->addLineToPoint({ 8, 1 });
    b.context->strokePath();
    b.context->restoreGState();
    // Dashes of two pixels, blue (no red), and nothing right of the clip.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(b.at(x, 0).second, (x < 6 && (x / 2) % 2 == 0) ? 255 : 0) << x;
    EXPECT_EQ(b.at(0, 0).first, 0);
    // The restore brought the red stroke, the solid line and the whole bitmap back.
    b.context->setLineWidth(2);
    b.context->beginPath();
    b.context->moveToPoint({ 0, 5 });
    b.context->addLineToPoint({ 8, 5 });
    b.context->drawPath(Context::PathMode::Stroke);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(b.at(x, 5), (std::pair { 255, 255 })) << x;
    b.context->setLineDash(0, { -1 });
    b.context->restoreGState();
    EXPECT_EQ(b.at(7, 5), (std::pair { 255, 255 })) << "bad dashes and unmatched restores change nothing";
}

} // namespace
} // namespace platform::graphics
