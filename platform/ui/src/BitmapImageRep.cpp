// Bitmap representations over the graphics layer's bitmap contexts; PNG through libpng.
#include <platform/ui/BitmapImageRep.h>

#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/Image.h>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::ui {

namespace {

// Keeps 8-bit RGBA pixels in one shared vector, which a graphics context draws into and which the
// pixel accessors read and write directly. create builds the buffer and its context; withImage
// draws into a fresh representation, and withPNGData decodes first and then goes through
// withImage. The stored samples are premultiplied by alpha, so colorAt, setColor and pngData
// convert between that form and straight colour.
Error bitmapError(BitmapImageRep::ErrorCode code, std::string message)
{
    return Error(std::string(BitmapImageRep::errorDomain), code, std::move(message));
}

// Clamping first keeps the result within a byte; 0.5 scales to 127.5 and rounds to 128.
std::uint8_t sample(double value)
{
    return std::uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

} // namespace

Expected<std::shared_ptr<BitmapImageRep>> BitmapImageRep::create(std::uint32_t pixelsWide, std::uint32_t pixelsHigh)
{
    if (pixelsWide == 0 || pixelsHigh == 0 || pixelsWide > maxDimension || pixelsHigh > maxDimension)
        return bitmapError(BadSize, "bitmap size out of range");
    auto rep = std::shared_ptr<BitmapImageRep>(new BitmapImageRep());
    rep->m_width = pixelsWide;
    rep->m_height = pixelsHigh;
    rep->m_size = { double(pixelsWide), double(pixelsHigh) };
    // The cast comes first so that the product is computed in size_t, not 32 bits. The vector is
    // zero-filled, so a new bitmap starts fully transparent.
    rep->m_pixels = std::make_shared<std::vector<std::uint8_t>>(std::size_t(pixelsWide) * pixelsHigh * 4);
    auto pixels = rep->m_pixels;
    // The context gets a raw pointer, so the release callback captures its own reference to the
    // vector. The memory then lasts until that callback drops it, even if the representation goes
    // first.
    auto context = graphics::BitmapContext::create(pixels->data(), pixelsWide, pixelsHigh, 8, pixelsWide * 4,
        graphics::ColorSpace::deviceRGB(), std::uint32_t(graphics::AlphaInfo::PremultipliedLast),
        [pixels](std::uint8_t*) mutable { pixels.reset(); });
    if (!context)
        return context.error();
    rep->m_context = *context;
    return rep;
}

Expected<std::shared_ptr<BitmapImageRep>> BitmapImageRep::withImage(const graphics::Image& image)
{
    auto rep = create(image.width(), image.height());
    if (!rep)
        return rep;
    if (!(*rep)->m_context->drawImage({ 0, 0, float(image.width()), float(image.height()) }, image))
        return bitmapError(Undecodable, "the image cannot be drawn");
    return rep;
}

Expected<std::shared_ptr<BitmapImageRep>> BitmapImageRep::withPNGData(const std::vector<std::uint8_t>& bytes)
{
    auto decoded = graphics::Image::decodePNG(graphics::DataProvider::withBytes(bytes.data(), bytes.size()));
    if (!decoded)
        return bitmapError(Undecodable, decoded.error().message());
    return withImage(**decoded);
}

std::uint8_t* BitmapImageRep::bitmapData() const { return m_pixels->data(); }

Color BitmapImageRep::colorAt(std::uint32_t x, std::uint32_t y) const
{
    if (x >= m_width || y >= m_height)
        return Color::clear();
    const std::uint8_t* p = bitmapData() + std::size_t(y) * bytesPerRow() + std::size_t(x) * 4;
    // Zero alpha would make the division below a division by zero, and no colour can be recovered
    // from it.
    if (p[3] == 0)
        return Color::clear();
    const double alpha = p[3] / 255.0;
    // Undoes the premultiplication: a stored 64 under alpha 128 comes back as about 0.5.
    return { p[0] / 255.0 / alpha, p[1] / 255.0 / alpha, p[2] / 255.0 / alpha, alpha };
}

void BitmapImageRep::setColor(const Color& color, std::uint32_t x, std::uint32_t y)
{
    if (x >= m_width || y >= m_height)
        return;
    std::uint8_t* p = bitmapData() + std::size_t(y) * bytesPerRow() + std::size_t(x) * 4;
    // Alpha is clamped before it scales the colour, so an alpha of 2 acts as 1 for all four
    // samples.
    const double alpha = std::clamp(color.alpha, 0.0, 1.0);
    p[0] = sample(color.red * alpha);
    p[1] = sample(color.green * alpha);
    p[2] = sample(color.blue * alpha);
    p[3] = sample(alpha);
}

platform::Ref<graphics::Image> BitmapImageRep::graphicsImage() const
{
    auto image = m_context->makeImage();
    return image ? *image : nullptr;
}

std::vector<std::uint8_t> BitmapImageRep::pngData() const
{
    // libpng writes straight (not premultiplied) samples.
    std::vector<std::uint8_t> straight(m_pixels->size());
    for (std::size_t i = 0; i < straight.size(); i += 4) {
        const std::uint8_t* p = m_pixels->data() + i;
        const unsigned alpha = p[3];
        // Adding alpha / 2 rounds to nearest: 64 under alpha 128 gives 16384 / 128 = 128. The min
        // caps a sample larger than its alpha, as 200 under 100 would give 510.
        for (int c = 0; c < 3; ++c)
            straight[i + c] = alpha ? std::uint8_t(std::min(255u, (p[c] * 255u + alpha / 2) / alpha)) : 0;
        straight[i + 3] = p[3];
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = m_width;
    png.height = m_height;
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes. A row stride
    // of 0 means tightly packed rows.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, straight.data(), 0, nullptr))
        return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, straight.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

} // namespace platform::ui
