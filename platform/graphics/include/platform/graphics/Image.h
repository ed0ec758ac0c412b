// Raster images: pixels described by a layout over a data provider, image masks, and images decoded from
// PNG or JPEG data.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Object.h>
#include <platform/graphics/ColorSpace.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/Geometry.h>
#include <platform/graphics/PixelFormat.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::graphics {

enum class RenderingIntent { Default, AbsoluteColorimetric, RelativeColorimetric, Perceptual, Saturation };

struct ImageLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerComponent = 8;
    std::uint32_t bitsPerPixel = 32;
    std::uint32_t bytesPerRow = 0;
    std::uint32_t bitmapInfo = 0;
};

class Image final : public Object {
public:
    static constexpr std::string_view errorDomain = "platform.graphics.image";
    enum ErrorCode : std::int64_t { BadLayout = 1, ShortData = 2, Undecodable = 3, TooLarge = 4 };
    // Decoded images larger than this many pixels are refused.
    static constexpr std::uint64_t maxPixels = 1ull << 28;
    static constexpr std::uint32_t maxDimension = 1u << 16;

    // An image of the layout over the provider's bytes (not copied). Refuses a layout that the colour
    // space does not fit, or bytes too few for height rows.
    static Expected<Ref<Image>> create(const ImageLayout& layout, Ref<ColorSpace> space, Ref<DataProvider> provider,
        std::vector<float> decode = {}, bool interpolate = false, RenderingIntent intent = RenderingIntent::Default);
    // A stencil: 1, 2, 4 or 8 bits per pixel; a sample of 0 paints the fill colour, the maximum does not
    // (a decode array of {1, 0} turns that round).
    static Expected<Ref<Image>> createMask(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerComponent,
        std::uint32_t bytesPerRow, Ref<DataProvider> provider, std::vector<float> decode = {}, bool interpolate = false);
    static Expected<Ref<Image>> decodePNG(const Ref<DataProvider>& provider);
    static Expected<Ref<Image>> decodeJPEG(const Ref<DataProvider>& provider);

    // The same pixels read in another colour space with the same number of components.
    static Expected<Ref<Image>> withColorSpace(const Ref<Image>& image, Ref<ColorSpace> space);
    // A copy of the pixels inside `rect` (in pixels, origin top left; clipped to the image).
    static Expected<Ref<Image>> withImageInRect(const Ref<Image>& image, Rect rect);
    // The image drawn through `mask` (an image mask, or a grey image whose samples act as inverse alpha).
    static Expected<Ref<Image>> withMask(const Ref<Image>& image, const Ref<Image>& mask);
    // Pixels whose every component lies in [ranges[2i], ranges[2i+1]] (sample values) are not painted.
    static Expected<Ref<Image>> withMaskingColor(const Ref<Image>& image, std::vector<float> ranges);

    const ImageLayout& layout() const { return m_layout; }
    std::uint32_t width() const { return m_layout.width; }
    std::uint32_t height() const { return m_layout.height; }
    std::uint32_t bitsPerComponent() const { return m_layout.bitsPerComponent; }
    std::uint32_t bitsPerPixel() const { return m_layout.bitsPerPixel; }
    std::uint32_t bytesPerRow() const { return m_layout.bytesPerRow; }
    std::uint32_t bitmapInfo() const { return m_layout.bitmapInfo; }
    AlphaInfo alphaInfo() const { return alphaInfoOf(m_layout.bitmapInfo); }
    bool isMask() const { return m_isMask; }
    bool interpolates() const { return m_interpolate; }
    RenderingIntent intent() const { return m_intent; }
    const Ref<ColorSpace>& colorSpace() const { return m_space; }
    const Ref<DataProvider>& provider() const { return m_provider; }
    const std::vector<float>& decode() const { return m_decode; }
    const Ref<Image>& mask() const { return m_mask; }
    const std::vector<float>& maskingColor() const { return m_maskingColor; }

    // Every pixel as premultiplied 8-bit RGBA in memory order, rows top first, masks and masking colour
    // applied; an image mask gives alpha only (colour 0).
    std::vector<std::uint8_t> toPremultipliedRGBA() const;

    Image() = default;

private:
    ~Image() override = default;
    ImageLayout m_layout;
    Ref<ColorSpace> m_space;
    Ref<DataProvider> m_provider;
    std::vector<float> m_decode;
    bool m_interpolate = false;
    bool m_isMask = false;
    RenderingIntent m_intent = RenderingIntent::Default;
    Ref<Image> m_mask;
    std::vector<float> m_maskingColor;
};

} // namespace platform::graphics
