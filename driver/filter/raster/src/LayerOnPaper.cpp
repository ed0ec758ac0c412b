#include <driver/filter/raster/LayerOnPaper.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Two pixels, one 16-bit lane a component (B, G, R, A each): s + (s + u) x u / 255 rounded as above,
// u = 255 - alpha. An opaque pixel keeps its colour (u = 0) and a bare one becomes white (s = 0,
// u = 255), so every pixel takes the one formula. Red and blue trade places for the RGBA order.
inline __m128i twiceOnWhite2(__m128i pixels)
{
    const __m128i full = _mm_set1_epi16(0xFF), half = _mm_set1_epi16(128);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i uncovered = _mm_sub_epi16(full, alpha);
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(_mm_add_epi16(pixels, uncovered), uncovered), half);
    const __m128i drawn = _mm_add_epi16(pixels, _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8));
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(drawn, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
}
#endif

} // namespace

void DrawLayerTwiceOnPaper(const std::uint32_t* layer, std::size_t layerStride, std::uint32_t width, std::uint32_t rows,
    std::uint8_t* rgba, std::size_t rowBytes)
{
    for (std::uint32_t y = 0; y < rows; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(layer) + y * layerStride);
        std::uint8_t* out = rgba + y * rowBytes;
        std::uint32_t x = 0;
#if defined(__SSE2__)
        // Four pixels at a time, each read before any is written.
        const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(int(0xFF000000u));
        for (; x + 4 <= width; x += 4, out += 16) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
            const __m128i low = twiceOnWhite2(_mm_unpacklo_epi8(pixels, zero));
            const __m128i high = twiceOnWhite2(_mm_unpackhi_epi8(pixels, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(_mm_packus_epi16(low, high), opaque));
        }
#endif
        for (; x < width; ++x, out += 4) {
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
