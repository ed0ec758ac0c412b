/*
 * Reinterprets the finished pixels of a bitmap context as colours of an emulated device and draws
 * them back over the same context, so that the colour matching done by the drawing changes the
 * values. The job's CPDFColorSync, found through the print settings, supplies both the mode and
 * the emulated space. With emulation off, or without settings, the context stays untouched and the
 * call succeeds.
 */
#include <driver/filter/raster/CRasterConvertColorEmulation.h>

#include <driver/filter/pipeline/CPTEPrintSettings.h>

#include <driver/utility/CCGBitmapContext.h>
#include <driver/utility/CCGColorSpace.h>
#include <driver/utility/CCGDataProvider.h>
#include <driver/utility/CCGImage.h>

CPDFColorSync* CRasterConvertColorEmulation::GetColorSync() const
{
    CPTEPrintSettings* settings = GetPPTEPrintSettings();
    return settings ? settings->GetColorSync() : nullptr;
}

bool CRasterConvertColorEmulation::IsEmulating() const
{
    CPDFColorSync* colorSync = GetColorSync();
    return colorSync && colorSync->IsEmulationMode();
}

DriverStatus CRasterConvertColorEmulation::Get(CCGBitmapContext* context)
{
    if (!context)
        return kDriverMemFullErr;
    CPDFColorSync* colorSync = GetColorSync();
    if (!colorSync || !colorSync->IsEmulationMode())
        return kDriverNoErr;
    CCGImage snapshot, emulated;
    CCGColorSpace space;
    platform::graphics::Rect bounds;
    // Each later step runs only while the status is still kDriverNoErr, so the first failure is
    // what the caller gets. Drawing comes last: a failure before it leaves the context as it was.
    DriverStatus status = snapshot.CreateWithBitmapContext(*context);
    if (status == kDriverNoErr)
        status = colorSync->GetEmulationModeColorSpace(&space);
    if (status == kDriverNoErr)
        status = GetEmulatedImage(snapshot, space, &emulated);
    if (status == kDriverNoErr)
        status = context->GetBounds(&bounds);
    if (status == kDriverNoErr)
        status = context->DrawImage(bounds, emulated);
    return status;
}

DriverStatus CRasterConvertColorEmulation::GetEmulatedImage(const CCGImage& snapshot, const CCGColorSpace& space,
    CCGImage* image) const
{
    platform::graphics::Image* pixels = snapshot;
    if (!pixels || !image)
        return kDriverMemFullErr;
    // The same bytes, tagged with the emulated device's space.
    CCGDataProvider provider;
    provider.Attach(pixels->provider().get(), 1);
    // Size, depth, row bytes and alpha layout describe how the shared bytes are arranged, so they
    // must all come from the snapshot. The space is the one thing that differs.
    return image->Create(snapshot.GetWidth(), snapshot.GetHeight(), snapshot.GetBitsPerComponent(),
        snapshot.GetBitsPerPixel(), snapshot.GetBytesPerRow(), &space, snapshot.GetAlphaInfo(), provider, 0, nullptr, 1, 0);
}
