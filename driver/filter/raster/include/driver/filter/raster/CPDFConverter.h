// Base of the filter's PDF converters: each overrides the Get for the kind of context it converts.
#pragma once

#include <driver/utility/DriverStatus.h>

class CCGBitmapContext;
class CCGPDFContext;
class CCGPDFDocument;
class CPDFPaperAndPage;
class CPTEDataManager;
class CPTEPrintSettings;

class CPDFConverter {
public:
    virtual ~CPDFConverter() = default;
    virtual DriverStatus OnInitialize(CPTEDataManager* dataManager);
    virtual DriverStatus Get(CCGPDFContext*) { return kDriverNoErr; }
    virtual DriverStatus Get(CCGBitmapContext*) { return kDriverNoErr; }
    virtual DriverStatus Get(CCGPDFDocument*) { return kDriverNoErr; }

protected:
    CPDFPaperAndPage* GetPaperAndPage() const;

    CPTEDataManager* m_dataManager = nullptr;
    CPTEPrintSettings* m_printSettings = nullptr;
};
