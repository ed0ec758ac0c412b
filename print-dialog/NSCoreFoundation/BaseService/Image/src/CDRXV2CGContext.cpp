/*
 * Holds one drawing context and forwards drawing, clipping and transform calls to it, turning
 * failures into status codes. Double arguments are narrowed to float on the way, as the graphics
 * layer works in floats. The object owns one reference, taken over or added at initialization and
 * dropped at clean-up or by `releaseContext`.
 */
#include <calderin/CDRXV2CGContext.h>

OSStatus CDRXV2CGContext::initializeClass_CDRXCGContext()
{
    mCGContextRef = nullptr;
    mRenderingIntent = 0;
    return kDRXNoErr;
}

OSStatus CDRXV2CGContext::cleanUpClass_CDRXCGContext()
{
    drxCGRelease(mCGContextRef);
    return kDRXNoErr;
}

// With `isRetain` false the caller's own reference passes to this object, which will release it;
// with true the caller keeps its reference and must still release it.
OSStatus CDRXV2CGContext::onInitializeWithContext(CGContextRef context, bool isRetain)
{
    return drxStatus([&] {
        DRX_REQUIRE(context, kDRXMemFullErr);
        mCGContextRef = context;
        if (isRetain)
            mCGContextRef->retain();
    });
}

// The extra count is not tracked here: clean-up drops one reference only.
OSStatus CDRXV2CGContext::retainContext()
{
    return drxStatus([&] {
        DRX_REQUIRE(mCGContextRef, kDRXParamErr);
        mCGContextRef->retain();
    });
}

OSStatus CDRXV2CGContext::releaseContext()
{
    drxCGRelease(mCGContextRef);
    return kDRXNoErr;
}

// Makes no context: it drops the held one and refuses.
OSStatus CDRXV2CGContext::createCGContext(void*)
{
    releaseContext();
    return kDRXParamErr;
}

OSStatus CDRXV2CGContext::syncOrigin(void*) { return kDRXParamErr; }

// Forwarding operations assume a held context, as their callers do; without one they refuse.
#define DRX_WITH_CONTEXT(body)                                                                                         \
    return drxStatus([&] {                                                                                             \
        DRX_REQUIRE(mCGContextRef, kDRXParamErr);                                                                      \
        body;                                                                                                          \
    })

// The macro supplies the return statement, so it has to be the whole function body. Commas in its
// argument must sit inside parentheses, or the preprocessor splits the argument.
OSStatus CDRXV2CGContext::concatCTM(const CGAffineTransform& transform) { DRX_WITH_CONTEXT(mCGContextRef->concatCTM(transform)); }

// There is no status to return here, so a missing context shows only as a default transform.
CGAffineTransform CDRXV2CGContext::getCTM() const
{
    return mCGContextRef ? mCGContextRef->ctm() : CGAffineTransform {};
}

OSStatus CDRXV2CGContext::rotateCTM(double radians) { DRX_WITH_CONTEXT(mCGContextRef->rotateCTM(float(radians))); }
OSStatus CDRXV2CGContext::scaleCTMWithScaleX(double x, double y) { DRX_WITH_CONTEXT(mCGContextRef->scaleCTM(float(x), float(y))); }
OSStatus CDRXV2CGContext::translateCTMWithScaleX(double x, double y)
{
    DRX_WITH_CONTEXT(mCGContextRef->translateCTM(float(x), float(y)));
}

// The layer draws images as their values stand apart from profile matching, so the intent is kept only.
OSStatus CDRXV2CGContext::setRenderingIntent(CGColorRenderingIntent intent) { DRX_WITH_CONTEXT(mRenderingIntent = intent); }
OSStatus CDRXV2CGContext::setShouldAntialias(bool antialias) { DRX_WITH_CONTEXT(mCGContextRef->setShouldAntialias(antialias)); }
// Text is not drawn here, so font smoothing has nothing to change.
OSStatus CDRXV2CGContext::setShouldSmoothFonts(bool) { DRX_WITH_CONTEXT((void)0); }

// Stops at the first setting that fails; without a context that is already the rendering intent.
OSStatus CDRXV2CGContext::setAutoImageProcessOff()
{
    return drxStatus([&] {
        DRX_CHECK(setRenderingIntent(0));
        DRX_CHECK(setShouldAntialias(false));
        DRX_CHECK(setShouldSmoothFonts(false));
    });
}

OSStatus CDRXV2CGContext::drawImage(const CGRect& rect, CGImageRef image)
{
    return drxStatus([&] {
        // A missing context, a missing image and a refused draw all come back as the same
        // kDRXParamErr.
        DRX_REQUIRE(mCGContextRef && image, kDRXParamErr);
        DRX_REQUIRE(mCGContextRef->drawImage(rect, *image), kDRXParamErr);
    });
}

OSStatus CDRXV2CGContext::drawPath(CGPathDrawingMode mode) { DRX_WITH_CONTEXT(mCGContextRef->drawPath(mode)); }
OSStatus CDRXV2CGContext::fillPath() { DRX_WITH_CONTEXT(mCGContextRef->fillPath()); }
OSStatus CDRXV2CGContext::clearRect(const CGRect& rect) { DRX_WITH_CONTEXT(mCGContextRef->clearRect(rect)); }
OSStatus CDRXV2CGContext::fillRect(const CGRect& rect) { DRX_WITH_CONTEXT(mCGContextRef->fillRect(rect)); }
OSStatus CDRXV2CGContext::clipToRect(const CGRect& rect) { DRX_WITH_CONTEXT(mCGContextRef->clipToRect(rect)); }

OSStatus CDRXV2CGContext::setRGBFillColorWithRed(double red, double green, double blue, double alpha)
{
    DRX_WITH_CONTEXT(mCGContextRef->setFillColor(float(red), float(green), float(blue), float(alpha)));
}

// The colour is set on the context and not put back, so a later `fillRect` without a colour paints
// with this one.
OSStatus CDRXV2CGContext::fillRect(const CGRect& rect, double red, double green, double blue, double alpha)
{
    return drxStatus([&] {
        DRX_CHECK(setRGBFillColorWithRed(red, green, blue, alpha));
        DRX_CHECK(fillRect(rect));
    });
}
