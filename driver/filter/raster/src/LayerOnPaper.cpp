#include <driver/filter/raster/LayerOnPaper.h>

namespace {

inline std::uint32_t multiply(std::uint32_t x, std::uint32_t y)
{
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// One component s of a pixel whose alpha leaves `uncovered` = 255 - alpha of the paper: the first
// drawing gives s + uncovered over white (255 x uncovered / 255 is exact), the second draws over that.
inline std::uint8_t twiceOnWhite(std::uint32_t s, std::uint32_t uncovered)
{
    return std::uint8_t(s + multiply(s + uncovered, uncovered));
}

} // namespace

void DrawLayerTwiceOnPaper(const std::uint32_t* layer, std::size_t layerStride, std::uint32_t width, std::uint32_t rows,
    std::uint8_t* rgba, std::size_t rowBytes)
{
    for (std::uint32_t y = 0; y < rows; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(layer) + y * layerStride);
        std::uint8_t* out = rgba + y * rowBytes;
        for (std::uint32_t x = 0; x < width; ++x, out += 4) {
            const std::uint32_t pixel = in[x];
            const std::uint32_t alpha = pixel >> 24;
            const std::uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            if (alpha == 0xFF) {
                out[0] = std::uint8_t(r);
                out[1] = std::uint8_t(g);
                out[2] = std::uint8_t(b);
            } else if (pixel == 0) {
                out[0] = out[1] = out[2] = 0xFF;
            } else {
                const std::uint32_t uncovered = 0xFF - alpha;
                out[0] = twiceOnWhite(r, uncovered);
                out[1] = twiceOnWhite(g, uncovered);
                out[2] = twiceOnWhite(b, uncovered);
            }
            out[3] = 0xFF;
        }
    }
}
