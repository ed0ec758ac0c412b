// A graphics context held by reference; the base of the bitmap wrappers. Main thread only.
#pragma once

#include <calderin/CDRXV2CGTypes.h>
#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>

#include <cstddef>

class CDRXV2CGContext : public platform::Object {
public:
    CDRXV2CGContext() { initializeClass_CDRXCGContext(); }
    ~CDRXV2CGContext() override { cleanUpClass_CDRXCGContext(); }

    // Takes over the caller's reference (and adds one when `isRetain`); null: -50.
    OSStatus onInitializeWithContext(CGContextRef context, bool isRetain);
    OSStatus retainContext();
    OSStatus releaseContext();
    std::size_t getRetainCount() const { return mCGContextRef ? mCGContextRef->retainCount() : 0; }
    CGContextRef getCGContext() const { return mCGContextRef; }
    // Replaces the held reference without releasing it.
    void setCGContext(CGContextRef context) { mCGContextRef = context; }
    bool isValid() const { return mCGContextRef != nullptr; }

    OSStatus flush() { return kDRXNoErr; }
    OSStatus synchronize() { return kDRXNoErr; }
    // Legacy graphics ports are not offered: the held context is released and -50 answered.
    OSStatus createCGContext(void* graphicsPort);
    OSStatus syncOrigin(void* graphicsPort);

    OSStatus concatCTM(const CGAffineTransform& transform);
    CGAffineTransform getCTM() const;
    OSStatus rotateCTM(double radians);
    OSStatus scaleCTMWithScaleX(double x, double y);
    OSStatus translateCTMWithScaleX(double x, double y);
    OSStatus setRenderingIntent(CGColorRenderingIntent intent);
    OSStatus setShouldAntialias(bool antialias);
    OSStatus setShouldSmoothFonts(bool smooth);
    OSStatus setAutoImageProcessOff();
    OSStatus drawImage(const CGRect& rect, CGImageRef image);
    OSStatus drawPath(CGPathDrawingMode mode);
    OSStatus fillPath();
    OSStatus clearRect(const CGRect& rect);
    OSStatus fillRect(const CGRect& rect);
    OSStatus clipToRect(const CGRect& rect);
    OSStatus setRGBFillColorWithRed(double red, double green, double blue, double alpha);
    OSStatus fillRect(const CGRect& rect, double red, double green, double blue, double alpha);

protected:
    OSStatus initializeClass_CDRXCGContext();
    OSStatus cleanUpClass_CDRXCGContext();

    CGContextRef mCGContextRef = nullptr;
    CGColorRenderingIntent mRenderingIntent = 0;
};
