// Reading and writing pixels of the layouts that bitmap contexts and images allow, to and from
// premultiplied 8-bit RGBA and cairo's native 32-bit pixels.
#pragma once

#include <platform/graphics/ColorSpace.h>
#include <platform/graphics/PixelFormat.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::graphics {

class PixelCodec {
public:
    // Nothing when the combination cannot be read (or, with `forContext`, cannot be drawn into).
    static std::optional<PixelCodec> forLayout(ColorModel model, std::uint32_t bitsPerComponent,
        std::uint32_t bitsPerPixel, std::uint32_t bitmapInfo, bool isMask, bool forContext);

    // One row into premultiplied RGBA bytes (4 per pixel). `decode` holds a (min, max) pair per colour
    // component (for a mask: one pair), or is empty.
    void readRow(const std::uint8_t* row, std::uint32_t width, std::uint8_t* rgba, const std::vector<float>& decode) const;
    // The same for a space whose samples are looked up (Lab, indexed): `decode` maps each sample into the
    // space's own units, its defaultDecode where it gives no pair per component.
    void readRowThrough(const ColorSpace& space, const std::uint8_t* row, std::uint32_t width, std::uint8_t* rgba,
        const std::vector<float>& decode) const;
    // Raw sample values of pixel x (colour components, in slot order without alpha or padding).
    void readSamples(const std::uint8_t* row, std::uint32_t x, std::uint32_t* samples) const;
    // Context rows: from and to cairo's ARGB32 (native 32-bit words, premultiplied).
    void rowToCairo(const std::uint8_t* row, std::uint32_t width, std::uint32_t* argb) const;
    void rowFromCairo(const std::uint32_t* argb, std::uint32_t width, std::uint8_t* row) const;

    int colorComponents() const { return m_colors; }
    std::uint32_t maxSample() const { return (m_bpc >= 32) ? 0xFFFFFFFFu : ((1u << m_bpc) - 1); }
    bool hasAlpha() const { return m_alphaSlot >= 0; }

private:
    std::uint32_t sample(const std::uint8_t* row, std::uint32_t x, int slot) const;
    // For 8-bit RGB in 32-bit pixels: the byte of each component in a pixel (alpha -1 when there is
    // none) and the byte of the fourth slot, which takes alpha or the padding.
    bool isRGB32(int* red, int* green, int* blue, int* alpha, int* extra) const;

    ColorModel m_model = ColorModel::RGB;
    int m_colors = 3;          // colour components (0 for alpha-only and masks read as alpha)
    int m_firstColorSlot = 0;
    int m_alphaSlot = -1;      // slot of alpha, -1 when none
    bool m_premultiplied = true;
    bool m_isMask = false;
    std::uint32_t m_bpc = 8, m_bpp = 32;
    bool m_reverse32 = false;  // 32-bit little: bytes of each pixel reversed
    bool m_little16 = false;
    bool m_sampleBySample = false; // a benchmark's or test's BitmapContext::SampleBySample was in place
};

} // namespace platform::graphics
