// Re-colours a band in place when the job emulates another device: the band's values are read as
// colours of the emulated device's profile and drawn back into the band's own colour space.
#pragma once

#include <driver/filter/raster/CRasterConverter.h>

class CCGColorSpace;
class CCGImage;
class CPDFColorSync;

class CRasterConvertColorEmulation : public CRasterConverter {
public:
    using CRasterConverter::Get;
    // Nothing (and no profile read) unless emulation is on; the profile's failure otherwise.
    virtual DriverStatus Get(CCGBitmapContext* context);
    // Whether Get changes the pixels at all: the print settings ask for an emulated colour space.
    bool IsEmulating() const;

private:
    CPDFColorSync* GetColorSync() const;
    DriverStatus GetEmulatedImage(const CCGImage& snapshot, const CCGColorSpace& space, CCGImage* image) const;
};
