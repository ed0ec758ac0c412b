// A drawing context over pixel memory in a given layout.
//
// Layouts: RGB with 8 or 16 bits per component and the alpha infos PremultipliedFirst, PremultipliedLast,
// NoneSkipFirst or NoneSkipLast; grey with 8 or 16 bits and no alpha. The caller's memory is the bitmap:
// what the caller writes there is what the next drawing draws over, and every drawing leaves its result
// there in the requested layout. Where the layout is cairo's own (8-bit premultiplied-first or skip-first
// with 32-bit little byte order, on a little-endian machine) cairo draws in place; other layouts are
// converted to and from a private cairo surface around each drawing call.
#pragma once

#include <platform/core/Error.h>
#include <platform/graphics/ColorSpace.h>
#include <platform/graphics/Context.h>
#include <platform/graphics/PixelFormat.h>

#include <cstdint>
#include <functional>
#include <vector>

struct _cairo_surface;

namespace platform::graphics {

class Image;

class BitmapContext final : public Context {
public:
    static constexpr std::string_view errorDomain = "platform.graphics.bitmap";
    static constexpr std::uint32_t maxDimension = 1u << 16;

    // Runs once with the memory when the context is destroyed, so memory handed over lives exactly as
    // long as every holder of the context.
    using ReleaseData = std::function<void(std::uint8_t* data)>;

    // Refuses null memory, an empty or oversized size, rows shorter than width pixels, and layouts other
    // than those above (the colour space decides RGB or grey). On refusal `releaseData` is not run.
    static Expected<Ref<BitmapContext>> create(std::uint8_t* data, std::uint32_t width, std::uint32_t height,
        std::uint32_t bitsPerComponent, std::uint32_t bytesPerRow, Ref<ColorSpace> space, std::uint32_t bitmapInfo,
        ReleaseData releaseData = {});

    // For measuring what the row conversions save: while a benchmark or test has one in platform::TestHook,
    // the pixels of every drawing and image read begun are converted one sample at a time, as layouts
    // without a row conversion of their own are.
    struct SampleBySample { };

    Kind kind() const override { return Kind::Bitmap; }
    std::uint8_t* data() const { return m_data; }
    std::uint32_t width() const { return m_width; }
    std::uint32_t height() const { return m_height; }
    std::uint32_t bitsPerComponent() const { return m_bpc; }
    std::uint32_t bitsPerPixel() const { return m_bpp; }
    std::uint32_t bytesPerRow() const { return m_rowBytes; }
    std::uint32_t bitmapInfo() const { return m_bitmapInfo; }
    AlphaInfo alphaInfo() const { return alphaInfoOf(m_bitmapInfo); }
    const Ref<ColorSpace>& colorSpace() const { return m_space; }

    // An image holding a copy of the current pixels.
    Expected<Ref<Image>> makeImage() const;

private:
    BitmapContext() = default;
    ~BitmapContext() override;
    void willDraw() override;
    void didDraw() override;
    const ColorSpace* drawingColorSpace() const override { return m_space.get(); }

    std::uint8_t* m_data = nullptr;
    std::uint32_t m_width = 0, m_height = 0, m_bpc = 0, m_bpp = 0, m_rowBytes = 0, m_bitmapInfo = 0;
    Ref<ColorSpace> m_space;
    _cairo_surface* m_surface = nullptr;
    bool m_inPlace = false;
    ReleaseData m_releaseData;
};

} // namespace platform::graphics
