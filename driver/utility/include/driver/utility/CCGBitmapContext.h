// A bitmap context that owns its pixel memory.
//
// Row bytes of ARGB bitmaps are rounded up so that each row holds a multiple of 4 pixels (unless the
// natural row is a multiple of 16 bytes already); grey rows are not rounded. The memory lives as long as
// the platform context does, so an image or provider still reading it never reads freed memory.
#pragma once

#include <driver/utility/CCGContext.h>

#include <platform/graphics/BitmapContext.h>

#include <cstdint>

class CCGColorSpace;

class CCGBitmapContext : public CCGContext {
public:
    ~CCGBitmapContext() override { Release(); }
    void Release() override;

    // -108 for a size of 0 or when memory cannot be had; -50 when the layout is refused.
    DriverStatus CreateARGB(std::uint32_t width, std::uint32_t height, std::uint32_t alphaInfo,
        std::uint32_t bitsPerComponent, const CCGColorSpace* space);
    DriverStatus CreateGlay(std::uint32_t width, std::uint32_t height, std::uint32_t alphaInfo, std::uint32_t bitsPerComponent);

    std::uint32_t GetWidth() const;
    std::uint32_t GetHeight() const;
    std::uint32_t GetBytesPerRow() const;
    std::uint32_t GetBitsPerPixel() const;
    std::uint32_t GetBitsPerComponent() const;
    std::uint32_t GetAlphaInfo() const;
    void const* GetColorSpace() const;
    std::uint8_t* GetData() const { return m_buffer; }
    DriverStatus GetBounds(platform::graphics::Rect* bounds) const;
    std::uint32_t GetSize() const { return GetBytesPerRow() * GetHeight(); }
    DriverStatus DrawWhiteBackground();
    DriverStatus DrawBlackBackground();
    platform::graphics::BitmapContext* GetBitmap() const;

private:
    DriverStatus CreateBitmap(std::uint32_t width, std::uint32_t height, std::uint32_t bpc, std::uint32_t rowBytes,
        platform::Ref<platform::graphics::ColorSpace> space, std::uint32_t info);
    std::uint8_t* m_buffer = nullptr;
};
