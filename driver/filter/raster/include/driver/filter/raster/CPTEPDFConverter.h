// Redraws one page of the print document into a fresh one-page PDF of the conversion paper size,
// turned by the job's rotation, for the raster thread to render.
#pragma once

#include <driver/utility/CCGPDFDocument.h>

#include <memory>

class CCGPDFContext;
class CCGPDFPage;
class CPDFConvertAutoRotate;
class CPTEDataManager;

class CPTEPDFConverter {
public:
    CPTEPDFConverter();
    virtual ~CPTEPDFConverter();

    DriverStatus OnInitialize(CPTEDataManager* dataManager, CCGPDFDocument* printDocument);
    // Page `number` (1-based) as page 1 of the converter's one-page document, valid until the next
    // conversion. A number beyond the print document gives a blank page, not an error.
    DriverStatus GetConvertedPDFPage(std::int32_t number, CCGPDFPage* page);
    DriverStatus ConvertPDFContext(const CCGPDFPage& page, CCGPDFContext* context);

private:
    DriverStatus InitializeConverters();

    CPTEDataManager* m_dataManager = nullptr;
    CCGPDFDocument* m_printDocument = nullptr;
    CCGPDFDocument m_onePageDocument;
    std::unique_ptr<CPDFConvertAutoRotate> m_autoRotate;
};
