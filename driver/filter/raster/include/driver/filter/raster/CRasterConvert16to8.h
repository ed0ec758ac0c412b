// Copies a band into 8-bit rows, reducing 16-bit components with a random dither.
//
// The dither state is one linear congruential generator for the whole job: it starts at 111 and
// continues from pixel to pixel across rows, bands and pages.
#pragma once

#include <driver/filter/raster/CRasterConverter.h>

struct SRasterInfo;

// Both reduce every component v of a pixel to (v - floor(v / 256) + r) / 256, r being the top 8 bits of
// the state, then step the state once per pixel. Sources are 16-bit components in the host's order;
// several rows are treated as one run without padding.
void rgb16to8(const std::uint16_t* source, std::uint8_t* destination, std::uint32_t pixels, std::uint32_t rows,
    std::uint32_t* state);
void xrgb16to8(const std::uint16_t* source, std::uint8_t* destination, std::uint32_t pixels, std::uint32_t rows,
    std::uint32_t* state);

class CRasterConvert16to8 : public CRasterConverter {
public:
    static constexpr std::uint32_t kInitialDitherState = 111;

    // -108 for a null context or raster; -50 for a layout without a raster form.
    DriverStatus Get(CCGBitmapContext* context, CRaster* raster) override;
    virtual DriverStatus SetupRasterInfo(const CCGBitmapContext* context, SRasterInfo* info) const;
    virtual DriverStatus Write8BitColorRaster(const CCGBitmapContext* context, CRaster* raster);
    std::uint32_t GetDitherState() const { return m_state; }

private:
    std::uint32_t m_state = kInitialDitherState;
};
