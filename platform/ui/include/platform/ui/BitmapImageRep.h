// One bitmap representation of an image: pixels in memory, 8 bits per sample, R G B A with colour
// premultiplied by alpha, rows of width x 4 bytes from the top. It draws as an image, it is drawn into
// through a GraphicsContext, and it reads and writes single pixels and PNG data. Main thread only.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Object.h>
#include <platform/ui/Color.h>
#include <platform/ui/Geometry.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::graphics {
class BitmapContext;
class Image;
} // namespace platform::graphics

namespace platform::ui {

class BitmapImageRep {
public:
    static constexpr std::string_view errorDomain = "platform.ui.bitmap";
    enum ErrorCode : std::int64_t { BadSize = 1, Undecodable = 2 };
    // Representations larger than this on a side are refused.
    static constexpr std::uint32_t maxDimension = 1u << 14;

    // A transparent bitmap of that many pixels, its size in points the same.
    static Expected<std::shared_ptr<BitmapImageRep>> create(std::uint32_t pixelsWide, std::uint32_t pixelsHigh);
    // The graphics image drawn into a new bitmap of its pixel size.
    static Expected<std::shared_ptr<BitmapImageRep>> withImage(const graphics::Image& image);
    // PNG data decoded into a bitmap; anything the graphics layer cannot decode is Undecodable.
    static Expected<std::shared_ptr<BitmapImageRep>> withPNGData(const std::vector<std::uint8_t>& bytes);

    std::uint32_t pixelsWide() const { return m_width; }
    std::uint32_t pixelsHigh() const { return m_height; }
    // The size it draws at, in points.
    Size size() const { return m_size; }
    void setSize(Size size) { m_size = size; }
    std::uint8_t* bitmapData() const;
    std::uint32_t bytesPerRow() const { return m_width * 4; }

    // The pixel at column x and row y from the top, not premultiplied; clear outside the bitmap.
    Color colorAt(std::uint32_t x, std::uint32_t y) const;
    // Writes the colour premultiplied; nothing outside the bitmap.
    void setColor(const Color& color, std::uint32_t x, std::uint32_t y);

    // A copy of the current pixels as a graphics image.
    platform::Ref<graphics::Image> graphicsImage() const;
    // The context that draws into the pixels.
    graphics::BitmapContext& context() const { return *m_context; }
    // The pixels as an 8-bit RGBA PNG.
    std::vector<std::uint8_t> pngData() const;

private:
    BitmapImageRep() = default;

    std::uint32_t m_width = 0, m_height = 0;
    Size m_size;
    std::shared_ptr<std::vector<std::uint8_t>> m_pixels;
    platform::Ref<graphics::BitmapContext> m_context;
};

} // namespace platform::ui
