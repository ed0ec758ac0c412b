// Runs a drawn band through colour emulation, then into an 8-bit raster.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstdint>
#include <memory>

class CCGBitmapContext;
class CPTEDataManager;
class CRaster;
class CRasterConvert16to8;
class CRasterConvertColorEmulation;

class CPTERasterConverter {
public:
    CPTERasterConverter();
    virtual ~CPTERasterConverter();

    DriverStatus OnInitialize(CPTEDataManager* dataManager);
    // The first failure of the two converters.
    DriverStatus GetConvertedRaster(CCGBitmapContext& context, CRaster* raster);
    // Whether an 8-bit band comes out as it went in (no colour emulation), so that its rows may be
    // written straight into a raster.
    bool PassesEightBitRows() const;
    void CleanupClass();

private:
    DriverStatus InitializeConverters();

    CPTEDataManager* m_dataManager = nullptr;
    std::uint32_t m_unused = 0;
    std::unique_ptr<CRasterConvert16to8> m_convert16to8;
    std::unique_ptr<CRasterConvertColorEmulation> m_colorEmulation;
};
