// Puts one page of the print document into a fresh one-page PDF of the conversion paper size, turned by
// the job's rotation, for the raster thread to render. The page keeps its own content and fonts; only a
// page that cannot be copied that way is redrawn through a PDF context.
#pragma once

#include <driver/utility/CCGDataProvider.h>
#include <driver/utility/CCGPDFDocument.h>

#include <platform/graphics/Geometry.h>

#include <memory>

class CCFData;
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
    // The page last converted once more, in a document of its own over the same bytes, for a thread of
    // its own: drawings of one document go one at a time and share the renderer's state.
    DriverStatus OpenConvertedPageCopy(CCGPDFDocument* document, CCGPDFPage* page) const;
    // Lets go of the one-page document once its page is drawn and released; copies may still be opened.
    void ReleaseConvertedPage() { m_onePageDocument.Release(); }
    DriverStatus ConvertPDFContext(const CCGPDFPage& page, CCGPDFContext* context);

private:
    DriverStatus InitializeConverters();
    // The page, unchanged, on a page of `paper` through the job's turn; -50 when it cannot be copied.
    DriverStatus PlacePage(const CCGPDFPage& page, const platform::graphics::Rect& paper, CCFData* placed);

    CPTEDataManager* m_dataManager = nullptr;
    CCGPDFDocument* m_printDocument = nullptr;
    CCGDataProvider m_onePageData;
    CCGPDFDocument m_onePageDocument;
    std::unique_ptr<CPDFConvertAutoRotate> m_autoRotate;
};
