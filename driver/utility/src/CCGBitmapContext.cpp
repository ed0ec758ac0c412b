/*
 * Gives a drawing context its own zeroed pixel memory and lets callers reach that memory directly.
 * CreateARGB() and CreateGlay() work out a row stride for CreateBitmap(), which allocates the
 * buffer and hands it to the platform context. m_buffer is a second view of that memory, so it has
 * to be cleared whenever the context is released.
 */
#include <driver/utility/CCGBitmapContext.h>

#include <driver/utility/CCGColorSpace.h>
#include <driver/utility/CException.h>

#include "GraphicsRef.h"

#include <cstdlib>
#include <cstring>

using platform::graphics::BitmapContext;

void CCGBitmapContext::Release()
{
    // The memory goes with the platform context itself (see the header).
    CCGContext::Release();
    m_buffer = nullptr;
}

BitmapContext* CCGBitmapContext::GetBitmap() const { return graphicsOf<BitmapContext>(m_ref); }

DriverStatus CCGBitmapContext::CreateBitmap(std::uint32_t width, std::uint32_t height, std::uint32_t bpc,
    std::uint32_t rowBytes, platform::Ref<platform::graphics::ColorSpace> space, std::uint32_t info)
{
    try {
        Release();
        // The 64-bit product cannot wrap before the limit test: 65536 bytes by 65537 rows would
        // come out as 65536 in 32 bits. Sizes up to 2147483648 bytes pass; an empty bitmap is
        // refused.
        std::uint64_t size = std::uint64_t(rowBytes) * height;
        if (size == 0 || size > (1ull << 31))
            CException::Throw(kDriverMemFullErr);
        auto* buffer = static_cast<std::uint8_t*>(std::calloc(std::size_t(size), 1));
        if (!buffer)
            CException::Throw(kDriverMemFullErr);
        // The callback gives the buffer to the context, so whoever else retains the context keeps
        // the pixels alive too.
        auto context = BitmapContext::create(buffer, width, height, bpc, rowBytes, std::move(space), info,
            [](std::uint8_t* data) { std::free(data); });
        if (!context) {
            std::free(buffer);
            CException::Throw(kDriverParamErr);
        }
        // ClearRect() draws through the held reference, so the context must be stored before it is
        // called.
        SetTypeRef(context->leak());
        m_buffer = buffer;
        ClearRect(platform::graphics::Rect{0, 0, float(width), float(height)});
        return kDriverNoErr;
    } catch (const CException& e) {
        Release();
        return e.GetErrorCode();
    }
}

DriverStatus CCGBitmapContext::CreateARGB(std::uint32_t width, std::uint32_t height, std::uint32_t alphaInfo,
    std::uint32_t bpc, const CCGColorSpace* space)
{
    platform::Ref<platform::graphics::ColorSpace> colorSpace;
    if (space && space->IsValid())
        colorSpace = platform::Ref<platform::graphics::ColorSpace>::retained(*space);
    else
        colorSpace = platform::graphics::ColorSpace::deviceRGB();
    // Rows that are not a multiple of 16 bytes are widened to whole groups of four pixels. At 8
    // bits, width 10 gives 40 bytes, and 40 % 16 is 8, so the row becomes 16 * 3 * 1 = 48. Width 8
    // gives 32 and stays.
    std::uint64_t natural = std::uint64_t(width) * 4 * bpc / 8;
    std::uint64_t rowBytes = natural % 16 == 0 ? natural : 16 * ((std::uint64_t(width) + 3) / 4) * (bpc / 8);
    // This exit bypasses CreateBitmap(), so it must drop the old bitmap itself.
    if (rowBytes > UINT32_MAX) {
        Release();
        return kDriverMemFullErr;
    }
    return CreateBitmap(width, height, bpc, std::uint32_t(rowBytes), colorSpace, alphaInfo);
}

DriverStatus CCGBitmapContext::CreateGlay(std::uint32_t width, std::uint32_t height, std::uint32_t alphaInfo, std::uint32_t bpc)
{
    std::uint64_t rowBytes = std::uint64_t(width) * bpc / 8;
    if (rowBytes > UINT32_MAX) {
        Release();
        return kDriverMemFullErr;
    }
    return CreateBitmap(width, height, bpc, std::uint32_t(rowBytes), platform::graphics::ColorSpace::named("GenericGray"),
        alphaInfo);
}

std::uint32_t CCGBitmapContext::GetWidth() const { return GetBitmap() ? GetBitmap()->width() : 0; }
std::uint32_t CCGBitmapContext::GetHeight() const { return GetBitmap() ? GetBitmap()->height() : 0; }
std::uint32_t CCGBitmapContext::GetBytesPerRow() const { return GetBitmap() ? GetBitmap()->bytesPerRow() : 0; }
std::uint32_t CCGBitmapContext::GetBitsPerPixel() const { return GetBitmap() ? GetBitmap()->bitsPerPixel() : 0; }
std::uint32_t CCGBitmapContext::GetBitsPerComponent() const { return GetBitmap() ? GetBitmap()->bitsPerComponent() : 0; }
std::uint32_t CCGBitmapContext::GetAlphaInfo() const { return GetBitmap() ? GetBitmap()->bitmapInfo() : 0; }
void const* CCGBitmapContext::GetColorSpace() const { return GetBitmap() ? GetBitmap()->colorSpace().get() : nullptr; }

DriverStatus CCGBitmapContext::GetBounds(platform::graphics::Rect* bounds) const
{
    if (bounds)
        *bounds = {0, 0, float(GetWidth()), float(GetHeight())};
    return kDriverNoErr;
}

// Overwrites raw bytes instead of drawing, so the context's transform and clip have no effect, and
// alpha bits are set along with colour.
DriverStatus CCGBitmapContext::DrawWhiteBackground()
{
    if (m_buffer)
        std::memset(m_buffer, 0xFF, GetSize());
    return kDriverNoErr;
}

DriverStatus CCGBitmapContext::DrawBlackBackground()
{
    if (m_buffer)
        std::memset(m_buffer, 0, GetSize());
    return kDriverNoErr;
}
