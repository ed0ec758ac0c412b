// Base of the converters a drawn band passes before its rows enter the band buffer.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstdint>

class CCGBitmapContext;
class CPTEDataManager;
class CPTEPrintSettings;
class CRaster;

class CRasterConverter {
public:
    virtual ~CRasterConverter() = default;
    virtual DriverStatus OnInitialize(CPTEDataManager* dataManager)
    {
        m_dataManager = dataManager;
        return kDriverNoErr;
    }
    virtual DriverStatus Get(CCGBitmapContext*, CRaster*) { return kDriverNoErr; }

protected:
    CPTEPrintSettings* GetPPTEPrintSettings() const;

    CPTEDataManager* m_dataManager = nullptr;
    std::uint32_t m_unused = 0;
};
