// Owning wrapper of a 2-D graphics context (bitmap, PDF or layer context).
#pragma once

#include <driver/utility/CCFObject.h>
#include <driver/utility/CCGAffineTransform.h>
#include <driver/utility/CCGRect.h>

#include <platform/graphics/Context.h>

class CCGImage;
class CCGPDFPage;

class CCGContext : public CCFObject {
public:
    ~CCGContext() override { Release(); }
    // Releases the context; the reference is cleared through SetTypeRef.
    void Release() override;

    DriverStatus SetShouldAntialias(unsigned char antialias);
    // The platform's blend mode numbers (0 normal ... 27 plus lighter); -50 for one it cannot do.
    DriverStatus SetBlendMode(std::int32_t mode);
    DriverStatus ClearRect(const platform::graphics::Rect& rect);
    DriverStatus TranslateCTM(float x, float y);
    DriverStatus ScaleCTM(float x, float y);
    DriverStatus RotateCTM(float radians);
    DriverStatus ConcatCTM(const platform::graphics::AffineTransform& transform);
    void SaveGState();
    void RestoreGState();
    DriverStatus DrawImage(const CCGPDFPage& page);
    DriverStatus DrawImage(const platform::graphics::Rect& rect, const CCGImage& image);
    operator platform::graphics::Context*() const;
};
