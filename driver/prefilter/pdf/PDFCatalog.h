// The page list of the input document, read from its page tree when the document is opened.
//
// Every page (with its resources) is built here; one page without its own Contents or Resources makes
// the whole document fail to open. Inherited page attributes are not consulted. The walk is bounded in
// depth and in pages, so a page tree that reaches a node again cannot make it run without end.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::graphics {
class PdfDocument;
class PdfObject;
} // namespace platform::graphics

class GList;
class PDFPage;
class PrintParameter;

class PDFCatalog {
public:
    static constexpr int maxTreeDepth = 64;

    // Raises -3 for a catalog without a Pages dictionary, a root without an integer Count, a node
    // without Kids, a kid that is not a dictionary with a name-valued Type, a page tree too deep or with
    // too many pages, and the errors of the pages.
    PDFCatalog(const platform::graphics::PdfDocument* document, PrintParameter* parameters);
    virtual ~PDFCatalog();
    PDFCatalog(const PDFCatalog&) = delete;
    PDFCatalog& operator=(const PDFCatalog&) = delete;

    // Page `number` from 1; -4 for a number outside the collected pages.
    virtual PDFPage* GetPage(int number) const;
    // The root's Count, which may differ from the pages collected.
    virtual std::int64_t GetNumPages() const { return m_numPages; }
    virtual const platform::graphics::PdfObject* GetCatalogRef() const { return m_catalog; }

    int GetCollectedPageCount() const;

private:
    void ReadPageTree(const platform::graphics::PdfObject* node, int depth);

    const platform::graphics::PdfDocument* m_document;
    const platform::graphics::PdfObject* m_catalog = nullptr;
    const platform::graphics::PdfObject* m_count = nullptr;
    std::int64_t m_numPages = 0;
    std::unique_ptr<GList> m_pages;
    PrintParameter* m_parameters;
};
