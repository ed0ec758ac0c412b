// The prefilter's view of the job's input document: the platform's parsed document, its catalog and
// pages, and the page counter the rewrite hands it.
#pragma once

#include <cstdint>
#include <memory>

namespace platform::graphics {
class PdfDocument;
}

class CCGRect;
class PageController;
class PDFCatalog;
class PDFOut;
class PrintParameter;

class PDFReference {
public:
    // Opens the catalog over the document; the catalog's errors pass through.
    PDFReference(PrintParameter* parameters, const platform::graphics::PdfDocument* document);
    virtual ~PDFReference();
    PDFReference(const PDFReference&) = delete;
    PDFReference& operator=(const PDFReference&) = delete;

    // Interprets the pages the page counter hands out into the device; the last page's result (0 when the
    // counter gives none, or when no counter is set). Prefilter errors pass through.
    virtual int ProcessingPages(PDFOut* out);
    virtual void SetPageController(PageController* controller) { m_pageController = controller; }
    // The platform's page count.
    virtual int GetNumPages() const { return m_numPages; }
    virtual PDFCatalog* GetCatalog() const { return m_catalog.get(); }

    // The page's media box as origin (x1, y1) and size (x2 - x1, y2 - y1); the catalog's -4 for a page
    // it does not hold.
    void GetMediaBox(short page, CCGRect* box) const;
    // Interprets one page into the device: 0, or -33 when the device failed fatally on text. For a device
    // that does not rotate, a page turned by 90 or 270 degrees is interpreted with its media box turned
    // and no rotation; box and rotation are put back afterwards, also when an error passes through, and
    // the page lets go of its converted resources.
    int ProcessingPage(PDFOut* out, short page);
    PageController* GetPageController() const { return m_pageController; }
    PrintParameter* GetPrintParameter() const { return m_parameters; }
    const platform::graphics::PdfDocument* GetDocument() const { return m_document; }

private:
    PrintParameter* m_parameters;
    PageController* m_pageController = nullptr;
    int m_numPages = 0;
    const platform::graphics::PdfDocument* m_document;
    std::unique_ptr<PDFCatalog> m_catalog;
};
