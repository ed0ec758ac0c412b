// Base of the document converters of the spool thread: each page of a source document is placed on the
// sheets of a new PDF in memory, which then takes the source's place in the caller's wrapper. Pages are
// placed as they stand, their content, fonts and images copied, never redrawn, so every mark of the
// document (text in any kind of embedded font included) reaches the print as the document draws it.
#pragma once

#include <driver/filter/raster/CPDFConverter.h>

#include <platform/core/Object.h>
#include <platform/graphics/Geometry.h>
#include <platform/graphics/PdfComposer.h>

#include <vector>

class CCFString;
class CCFURL;
class CPDFLayout;

class CPDFDocumentConverter : public CPDFConverter {
public:
    using Rect = platform::graphics::Rect;

    DriverStatus OnInitialize(CPTEDataManager* dataManager) override;
    // Converts the document in place; on failure the wrapper keeps what it held at that point.
    DriverStatus Get(CCGPDFDocument* document) override;

    virtual DriverStatus DrawPDFDocument(const Rect& paper);
    virtual DriverStatus DrawBorderLine(const Rect&) { return kDriverNoErr; }
    virtual DriverStatus GetPaperSize(Rect* paper);
    virtual DriverStatus GetRotateAngle(long* angle)
    {
        *angle = 0;
        return kDriverNoErr;
    }
    // -50: no debug copy.
    virtual DriverStatus GetDebugPDFDocumentName(CCFString*) { return kDriverParamErr; }

    // One sheet: pages from `*nextPage` on into the cells in order, a border around each when asked.
    DriverStatus DrawPDFPage(const std::vector<Rect>& cells, long count, long* nextPage, bool border);
    // One page fitted into the cell, turned by the rotation angle, never enlarged.
    DriverStatus DrawPage(const Rect& cell, unsigned long page);
    DriverStatus CreateDebugPDFDocument(CCGPDFDocument* document);

protected:
    DriverStatus GetDebugPDFDocumentPath(CCFString* path);
    // A sheet of the paper size, begun and ended on the new document.
    DriverStatus BeginSheet();
    DriverStatus EndSheet();
    // Fills a rectangle of the open sheet in black.
    DriverStatus FillRect(const Rect& rect);

    CCGPDFDocument* m_document = nullptr;
    platform::Ref<platform::graphics::PdfComposer> m_composer;
    Rect m_paper;
    CPDFLayout* m_layout = nullptr;
};
