// A band's layer drawn twice on white paper in one pass gives the bytes of the white fill and the two
// drawings through an RGBA bitmap context.
#include <driver/filter/raster/LayerOnPaper.h>

#include <driver/utility/CCGBitmapContext.h>
#include <driver/utility/CCGColorSpace.h>
#include <driver/utility/CCGLayer.h>

#include <platform/graphics/PixelFormat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The three drawings the band once made: white, the layer, the layer again in normal blending.
std::vector<std::uint8_t> drawnThroughABitmap(const CCGLayer& layer, std::uint32_t width, std::uint32_t height)
{
    CCGColorSpace space;
    EXPECT_EQ(space.CreateDeviceRGB(), kDriverNoErr);
    CCGBitmapContext bitmap;
    EXPECT_EQ(bitmap.CreateARGB(width, height, std::uint32_t(platform::graphics::AlphaInfo::PremultipliedLast), 8, &space),
        kDriverNoErr);
    bitmap.SetShouldAntialias(0);
    bitmap.DrawWhiteBackground();
    EXPECT_EQ(layer.DrawLayer(bitmap, {0, 0}), kDriverNoErr);
    bitmap.SaveGState();
    bitmap.SetBlendMode(0);
    EXPECT_EQ(layer.DrawLayer(bitmap, {0, 0}), kDriverNoErr);
    bitmap.RestoreGState();
    std::vector<std::uint8_t> rows;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = bitmap.GetData() + std::size_t(y) * bitmap.GetBytesPerRow();
        rows.insert(rows.end(), row, row + std::size_t(width) * 4);
    }
    return rows;
}

} // namespace

TEST(LayerOnPaperTest, EveryPremultipliedPixelGivesTheBytesOfTheTwoDrawings)
{
    // Row a holds every pixel of alpha a: column v has red v, green v / 2 and blue a - v (all within
    // alpha, as premultiplied pixels are); columns past the alpha stay transparent.
    constexpr std::uint32_t kSize = 256;
    CCGColorSpace space;
    ASSERT_EQ(space.CreateDeviceRGB(), kDriverNoErr);
    CCGBitmapContext reference;
    ASSERT_EQ(reference.CreateARGB(1, 1, std::uint32_t(platform::graphics::AlphaInfo::PremultipliedLast), 8, &space), kDriverNoErr);
    CCGLayer layer;
    ASSERT_EQ(layer.Create(reference, float(kSize), float(kSize), nullptr), kDriverNoErr);
    auto pixels = layer.GetPixels();
    ASSERT_NE(pixels.data, nullptr);
    for (std::uint32_t a = 0; a < kSize; ++a) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels.data) + a * pixels.stride);
        for (std::uint32_t v = 0; v <= a; ++v)
            row[v] = a << 24 | v << 16 | (v / 2) << 8 | (a - v);
    }
    layer.DidChangePixels();

    const std::vector<std::uint8_t> expected = drawnThroughABitmap(layer, kSize, kSize);
    std::vector<std::uint8_t> rows(std::size_t(kSize) * kSize * 4, 0x55);
    DrawLayerTwiceOnPaper(pixels.data, pixels.stride, kSize, kSize, rows.data(), kSize * 4);
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i], expected[i]) << "alpha " << i / (kSize * 4) << ", value " << i % (kSize * 4) / 4 << ", byte " << i % 4;

    // Drawn over the layer's own memory, the rows are the same.
    DrawLayerTwiceOnPaper(pixels.data, pixels.stride, kSize, kSize, reinterpret_cast<std::uint8_t*>(pixels.data), pixels.stride);
    for (std::uint32_t y = 0; y < kSize; ++y)
        ASSERT_EQ(std::memcmp(reinterpret_cast<std::uint8_t*>(pixels.data) + y * pixels.stride, rows.data() + std::size_t(y) * kSize * 4,
                      kSize * 4),
            0)
            << "row " << y;
}
