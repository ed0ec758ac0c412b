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
class PrintParameter;

class PDFReference {
public:
    // Opens the catalog over the document; the catalog's errors pass through.
    PDFReference(PrintParameter* parameters, const platform::graphics::PdfDocument* document);
    virtual ~PDFReference();
    PDFReference(const PDFReference&) = delete;
    PDFReference& operator=(const PDFReference&) = delete;

    virtual void SetPageController(PageController* controller) { m_pageController = controller; }
    // The platform's page count.
    virtual int GetNumPages() const { return m_numPages; }
    virtual PDFCatalog* GetCatalog() const { return m_catalog.get(); }

    // The page's media box as origin (x1, y1) and size (x2 - x1, y2 - y1); the catalog's -4 for a page
    // it does not hold.
    void GetMediaBox(short page, CCGRect* box) const;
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
