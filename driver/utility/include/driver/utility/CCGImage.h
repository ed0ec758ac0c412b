// Owning wrapper of an image.
#pragma once

#include <driver/utility/CCFObject.h>
#include <driver/utility/CCGDataProvider.h>

#include <platform/graphics/Image.h>

#include <cstdint>

class CCGBitmapContext;
class CCGColorSpace;
class CCGContext;

class CCGImage : public CCFObject {
public:
    enum EImageKind : std::int32_t { kImagePNG = 0, kImageJPEG = 1 };

    ~CCGImage() override { Release(); }

    virtual DriverStatus Create(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerComponent,
        std::uint32_t bitsPerPixel, std::uint32_t bytesPerRow, const CCGColorSpace* space, std::uint32_t alphaInfo,
        const CCGDataProvider& provider, unsigned char isMask, const float* decode, unsigned char interpolate,
        std::int32_t intent);
    // Reads the bitmap's pixels without copying; the image keeps the bitmap's memory alive.
    virtual DriverStatus Create(const CCGBitmapContext& bitmap, unsigned char isMask, const float* decode,
        unsigned char interpolate, std::int32_t intent);
    virtual DriverStatus CreateWithColorSpace(const CCGImage& image, const CCGColorSpace& space);
    virtual DriverStatus CreateWithMask(const CCGImage& image, const CCGImage& mask);
    virtual DriverStatus CreateWithMaskingColor(const CCGImage& image, const float* components);
    virtual DriverStatus CreateWithImageInRect(const CCGImage& image, const platform::graphics::Rect& rect);
    // A decoded PNG (kind 0) or JPEG (kind 1); -50 for another kind or undecodable data.
    virtual DriverStatus CreateWithDataProvider(std::int32_t kind, const CCGDataProvider& provider, const float* decode,
        unsigned char interpolate, std::int32_t intent);
    // A copy of the bitmap context's current pixels.
    virtual DriverStatus CreateWithBitmapContext(const CCGContext& context);

    std::uint32_t GetWidth() const;
    std::uint32_t GetHeight() const;
    std::uint32_t GetBytesPerRow() const;
    std::uint32_t GetBitsPerPixel() const;
    std::uint32_t GetBitsPerComponent() const;
    std::uint32_t GetAlphaInfo() const;
    operator platform::graphics::Image*() const;

private:
    DriverStatus Store(platform::Expected<platform::Ref<platform::graphics::Image>> image);
    CCGDataProvider m_provider;
};
