/*
 * Turns a page by the RotateAngle setting, either as a transform for the caller or applied
 * straight to a PDF context. Both ways use GetTransform, so they place the page alike.
 */
#include <driver/filter/raster/CPDFConvertAutoRotate.h>

#include <driver/filter/pipeline/CPTEPrintSettings.h>

#include <driver/utility/CCGPDFContext.h>

DriverStatus CPDFConvertAutoRotate::Get(CCGPDFContext* context)
{
    if (!context)
        return kDriverMemFullErr;
    platform::graphics::AffineTransform turn;
    DriverStatus status = GetTransform(&turn);
    // Identity is not concatenated, so an unturned page leaves the context untouched.
    if (status == kDriverNoErr && !(turn == platform::graphics::AffineTransform::identity()))
        status = context->ConcatCTM(turn);
    return status;
}

DriverStatus CPDFConvertAutoRotate::GetTransform(platform::graphics::AffineTransform* transform)
{
    if (!transform || !m_printSettings)
        return kDriverMemFullErr;
    long angle = 0;
    // The shift uses the portrait paper: with a width of 600, 90 degrees takes (600, 0) to (0, 0)
    // and (0, 0) to (0, 600), so the turned page keeps to non-negative coordinates.
    platform::graphics::Rect portrait;
    DriverStatus status = m_printSettings->GetSetting("RotateAngle", &angle);
    if (status == kDriverNoErr)
        status = GetPaperAndPage()->GetPortraitPaperSize(&portrait);
    if (status != kDriverNoErr)
        return status;
    // Translated, then turned by a quarter: (x, y) goes to (y, w - x) at 90 and to (h - y, x) at 270.
    if (angle == 90)
        *transform = {0, -1, 1, 0, 0, portrait.width};
    else if (angle == 270)
        *transform = {0, 1, -1, 0, portrait.height, 0};
    else
        *transform = platform::graphics::AffineTransform::identity();
    return kDriverNoErr;
}
