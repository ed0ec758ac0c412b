/*
 * Runs a rendered band through two stages: colour emulation on the bitmap, then conversion of that
 * same bitmap into the output raster. OnInitialize builds both stages, and GetConvertedRaster
 * refuses to run unless both exist.
 */
#include <driver/filter/raster/CPTERasterConverter.h>

#include <driver/filter/raster/CRasterConvert16to8.h>
#include <driver/filter/raster/CRasterConvertColorEmulation.h>

#include <new>

CPTERasterConverter::CPTERasterConverter() = default;

CPTERasterConverter::~CPTERasterConverter() { CleanupClass(); }

DriverStatus CPTERasterConverter::OnInitialize(CPTEDataManager* dataManager)
{
    m_dataManager = dataManager;
    return InitializeConverters();
}

DriverStatus CPTERasterConverter::InitializeConverters()
{
    // Clearing first lets a repeated call start afresh, and a failure halfway leaves no old second
    // stage behind.
    CleanupClass();
    m_colorEmulation.reset(new (std::nothrow) CRasterConvertColorEmulation());
    if (!m_colorEmulation)
        return kDriverMemFullErr;
    DriverStatus status = m_colorEmulation->OnInitialize(m_dataManager);
    if (status != kDriverNoErr)
        return status;
    m_convert16to8.reset(new (std::nothrow) CRasterConvert16to8());
    if (!m_convert16to8)
        return kDriverMemFullErr;
    return m_convert16to8->OnInitialize(m_dataManager);
}

DriverStatus CPTERasterConverter::GetConvertedRaster(CCGBitmapContext& context, CRaster* raster)
{
    if (!m_colorEmulation || !m_convert16to8)
        return kDriverMemFullErr;
    DriverStatus status = m_colorEmulation->Get(&context);
    return status == kDriverNoErr ? m_convert16to8->Get(&context, raster) : status;
}

// CPTERasterManager bypasses GetConvertedRaster when this is true and the page header has 8 bits
// per colour; before initialization it is false.
bool CPTERasterConverter::PassesEightBitRows() const { return m_colorEmulation && !m_colorEmulation->IsEmulating(); }

void CPTERasterConverter::CleanupClass()
{
    m_convert16to8.reset();
    m_colorEmulation.reset();
}
