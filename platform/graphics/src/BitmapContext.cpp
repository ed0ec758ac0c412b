/*
 * Lets cairo draw into pixel memory that the caller supplies. When the layout matches cairo's own
 * 32-bit pixels, the surface lies directly over that memory; otherwise cairo draws on a surface of
 * its own and PixelCodec converts whole bitmaps between the two. In that case willDraw has to run
 * before drawing, to bring the caller's pixels in, and didDraw after it, to carry the result back.
 * makeImage reads the caller's memory, so it sees drawing only once didDraw has run.
 */
#include <platform/graphics/BitmapContext.h>

#include <platform/graphics/Image.h>

#include "PixelCodec.h"

#include <cairo.h>

#include <bit>
#include <cstring>

namespace platform::graphics {

namespace {

Error bitmapError(std::string message) { return Error(std::string(BitmapContext::errorDomain), 1, std::move(message)); }

} // namespace

Expected<Ref<BitmapContext>> BitmapContext::create(std::uint8_t* data, std::uint32_t width, std::uint32_t height,
    std::uint32_t bpc, std::uint32_t rowBytes, Ref<ColorSpace> space, std::uint32_t bitmapInfo, ReleaseData releaseData)
{
    if (!data)
        return bitmapError("no pixel memory");
    if (!space)
        return bitmapError("no colour space");
    if (width == 0 || height == 0 || width > maxDimension || height > maxDimension)
        return bitmapError("bitmap size out of range");
    // Everything but grey takes four slots a pixel, RGB with its alpha or filler as well as CMYK:
    // 8 bits a component gives 32 bits a pixel, or 8 for grey.
    std::uint32_t slots = space->model() == ColorModel::Gray ? 1 : 4;
    std::uint32_t bpp = bpc * slots;
    auto codec = PixelCodec::forLayout(space->model(), bpc, bpp, bitmapInfo, false, true);
    if (!codec)
        return bitmapError("unsupported bitmap layout");
    // Computed in 64 bits so that the product cannot wrap: 100 pixels of 32 bits need rows of at
    // least 400 bytes. Longer, padded rows are accepted.
    if (std::uint64_t(rowBytes) < std::uint64_t(width) * bpp / 8)
        return bitmapError("rows shorter than the bitmap width");

    auto context = Ref<BitmapContext>::adopt(new BitmapContext());
    context->m_data = data;
    context->m_width = width;
    context->m_height = height;
    context->m_bpc = bpc;
    context->m_bpp = bpp;
    context->m_rowBytes = rowBytes;
    context->m_bitmapInfo = bitmapInfo;
    context->m_space = std::move(space);

    AlphaInfo alpha = alphaInfoOf(bitmapInfo);
    // Cairo's pixels are 32-bit words in the machine's byte order, B, G, R, A in memory on a
    // little-endian machine, and its rows must start on 4-byte boundaries. Only a layout that
    // meets all of this can be drawn in place.
    bool native = std::endian::native == std::endian::little && bpc == 8 && bpp == 32
        && byteOrderOf(bitmapInfo) == ByteOrder::Little32 && rowBytes % 4 == 0
        && (alpha == AlphaInfo::PremultipliedFirst || alpha == AlphaInfo::NoneSkipFirst);
    cairo_format_t format = codec->hasAlpha() ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    if (native) {
        context->m_surface = cairo_image_surface_create_for_data(data, format, int(width), int(height), int(rowBytes));
        context->m_inPlace = true;
    } else {
        context->m_surface = cairo_image_surface_create(format, int(width), int(height));
    }
    if (cairo_surface_status(context->m_surface) != CAIRO_STATUS_SUCCESS)
        return bitmapError("cairo refused the bitmap");
    cairo_t* cr = cairo_create(context->m_surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return bitmapError("cairo refused the bitmap");
    }
    context->adopt(cr, height);
    // Set last, so a create() that fails never releases the memory; it remains the caller's.
    context->m_releaseData = std::move(releaseData);
    return context;
}


BitmapContext::~BitmapContext()
{
    // The cairo context keeps its own reference to the surface until the base class destroys it.
    if (m_surface)
        cairo_surface_destroy(m_surface);
    if (m_releaseData) {
        // The memory may only go once cairo is done with it.
        cairo_destroy(cairo());
        // The base class must not be left holding the context just destroyed, or it would destroy
        // it a second time.
        adopt(nullptr, 0);
        m_releaseData(m_data);
    }
}

void BitmapContext::willDraw()
{
    if (m_inPlace) {
        cairo_surface_mark_dirty(m_surface);
        return;
    }
    // The caller may have written the memory since the last drawing: bring it in.
    auto codec = PixelCodec::forLayout(m_space->model(), m_bpc, m_bpp, m_bitmapInfo, false, true);
    cairo_surface_flush(m_surface);
    unsigned char* pixels = cairo_image_surface_get_data(m_surface);
    int stride = cairo_image_surface_get_stride(m_surface);
    for (std::uint32_t y = 0; y < m_height; ++y)
        codec->rowToCairo(m_data + std::size_t(y) * m_rowBytes, m_width,
            reinterpret_cast<std::uint32_t*>(pixels + std::size_t(y) * stride));
    cairo_surface_mark_dirty(m_surface);
}

// The flush completes cairo's pending drawing, which is all an in-place bitmap needs. Otherwise
// every row is converted back, not just the part drawn on.
void BitmapContext::didDraw()
{
    cairo_surface_flush(m_surface);
    if (m_inPlace)
        return;
    auto codec = PixelCodec::forLayout(m_space->model(), m_bpc, m_bpp, m_bitmapInfo, false, true);
    const unsigned char* pixels = cairo_image_surface_get_data(m_surface);
    int stride = cairo_image_surface_get_stride(m_surface);
    for (std::uint32_t y = 0; y < m_height; ++y)
        codec->rowFromCairo(reinterpret_cast<const std::uint32_t*>(pixels + std::size_t(y) * stride), m_width,
            m_data + std::size_t(y) * m_rowBytes);
}

Expected<Ref<Image>> BitmapContext::makeImage() const
{
    // Copies whole rows, padding included, so the image keeps the same row length and later
    // drawing does not change it.
    std::size_t size = std::size_t(m_rowBytes) * m_height;
    auto provider = DataProvider::withCopy({m_data, size});
    ImageLayout layout{m_width, m_height, m_bpc, m_bpp, m_rowBytes, m_bitmapInfo};
    return Image::create(layout, m_space, provider);
}

} // namespace platform::graphics
