/*
 * Turns a bitmap context into a raster with 8 bits per component. Get derives the layout from the
 * alpha kind, has the raster allocate its buffer, then fills it row by row; each step runs only if
 * the one before succeeded. Rows of 16-bit samples are reduced with a pseudo-random dither, other
 * rows are copied as they are. The dither state lives in the converter and carries on from row to
 * row and from one bitmap to the next.
 */
#include <driver/filter/raster/CRasterConvert16to8.h>

#include <driver/filter/raster/CRaster.h>

#include <driver/utility/CCGBitmapContext.h>

#include <platform/graphics/PixelFormat.h>

#include <cstring>

using platform::graphics::AlphaInfo;

namespace {

constexpr std::uint32_t kMultiplier = 48828125;

template <int Components>
void reduce(const std::uint16_t* source, std::uint8_t* destination, std::uint32_t pixels, std::uint32_t rows,
    std::uint32_t* state)
{
    std::uint32_t s = *state;
    const std::uint64_t count = std::uint64_t(pixels) * rows;
    for (std::uint64_t i = 0; i < count; ++i) {
        // The top byte of the state, 0 to 255, is the dither for all components of one pixel, so
        // they share the same threshold.
        const std::uint32_t r = s >> 24;
        for (int c = 0; c < Components; ++c) {
            // Taking off v / 256 keeps full scale in range: 65535 becomes 65280, and even with r =
            // 255 the result is 255. A sample of 32896 always gives 128, while 32900 gives 129
            // only when r is at least 252.
            const std::uint32_t v = *source++;
            *destination++ = std::uint8_t((v - v / 256 + r) / 256);
        }
        s = s * kMultiplier + 1;
    }
    *state = s;
}

} // namespace

void rgb16to8(const std::uint16_t* source, std::uint8_t* destination, std::uint32_t pixels, std::uint32_t rows,
    std::uint32_t* state)
{
    reduce<3>(source, destination, pixels, rows, state);
}

// The fourth component, alpha or filler, is dithered like the colours, wherever it sits in the
// pixel.
void xrgb16to8(const std::uint16_t* source, std::uint8_t* destination, std::uint32_t pixels, std::uint32_t rows,
    std::uint32_t* state)
{
    reduce<4>(source, destination, pixels, rows, state);
}

DriverStatus CRasterConvert16to8::Get(CCGBitmapContext* context, CRaster* raster)
{
    if (!context || !raster || !context->IsValid())
        return kDriverMemFullErr;
    SRasterInfo info;
    DriverStatus status = SetupRasterInfo(context, &info);
    if (status == kDriverNoErr)
        status = raster->OnInitialize(info, 1);
    if (status == kDriverNoErr)
        status = Write8BitColorRaster(context, raster);
    return status;
}

DriverStatus CRasterConvert16to8::SetupRasterInfo(const CCGBitmapContext* context, SRasterInfo* info) const
{
    SRasterInfo result;
    result.bitsPerComponent = 8;
    result.width = context->GetWidth();
    result.height = context->GetHeight();
    switch (platform::graphics::alphaInfoOf(context->GetAlphaInfo())) {
    case AlphaInfo::PremultipliedFirst:
    case AlphaInfo::First:
    case AlphaInfo::NoneSkipFirst:
        result.bytesPerPixel = 4;
        result.pixelFormat = SRasterInfo::kFormatAlphaFirst;
        break;
    case AlphaInfo::PremultipliedLast:
    case AlphaInfo::Last:
    case AlphaInfo::NoneSkipLast:
        result.bytesPerPixel = 4;
        result.pixelFormat = SRasterInfo::kFormatAlphaLast;
        break;
    // Without alpha, 8 bits per pixel means gray and any other depth is laid out as three-byte
    // RGB.
    case AlphaInfo::None:
        if (context->GetBitsPerPixel() == 8) {
            result.bytesPerPixel = 1;
            result.pixelFormat = SRasterInfo::kFormatGray;
        } else {
            result.bytesPerPixel = 3;
            result.pixelFormat = SRasterInfo::kFormatRGB;
        }
        break;
    // Other alpha kinds are refused, and info stays untouched because it is written only on
    // success.
    default:
        return kDriverParamErr;
    }
    *info = result;
    return kDriverNoErr;
}

DriverStatus CRasterConvert16to8::Write8BitColorRaster(const CCGBitmapContext* context, CRaster* raster)
{
    const std::uint8_t* source = context->GetData();
    std::uint8_t* destination = raster->GetBuffer();
    if (!source || !destination)
        return kDriverMemFullErr;
    const std::uint32_t sourceRowBytes = context->GetBytesPerRow();
    const std::uint32_t rowBytes = raster->GetRowBytes();
    const std::uint32_t width = raster->GetRasterWidth();
    const std::uint32_t height = raster->GetRasterHeight();
    const std::uint32_t alpha = context->GetAlphaInfo() & platform::graphics::kAlphaInfoMask;
    const bool sixteen = context->GetBitsPerComponent() == 16;
    if (sixteen && alpha > std::uint32_t(AlphaInfo::NoneSkipFirst))
        return kDriverParamErr;
    // The plain copy takes rowBytes from each source row, so a shorter source row would be read
    // past its end.
    if (!sixteen && rowBytes > sourceRowBytes)
        return kDriverParamErr;
    // Each side advances by its own row length, so padding may differ. That is also why the
    // reducers get one row per call: they run through samples without a gap.
    for (std::uint32_t y = 0; y < height; ++y, source += sourceRowBytes, destination += rowBytes) {
        if (!sixteen)
            std::memcpy(destination, source, rowBytes);
        else if (alpha == std::uint32_t(AlphaInfo::None))
            rgb16to8(reinterpret_cast<const std::uint16_t*>(source), destination, width, 1, &m_state);
        else
            xrgb16to8(reinterpret_cast<const std::uint16_t*>(source), destination, width, 1, &m_state);
    }
    return kDriverNoErr;
}
