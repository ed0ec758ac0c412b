/*
 * Opens a PDF from a data provider and lends out its pages and catalog, so the document has to
 * outlive the raw pointers taken from it.
 */
#include <driver/utility/CCGPDFDocument.h>

#include <driver/utility/CCGDataProvider.h>
#include <driver/utility/CCGPDFObjects.h>
#include <driver/utility/CCGPDFPage.h>

#include "GraphicsRef.h"

using platform::graphics::PdfDocument;

CCGPDFDocument::operator PdfDocument*() const { return graphicsOf<PdfDocument>(m_ref); }

DriverStatus CCGPDFDocument::Create(const CCGDataProvider& provider)
{
    Release();
    auto document = PdfDocument::create(platform::Ref<platform::graphics::DataProvider>::retained(provider));
    if (!document)
        return kDriverParamErr;
    SetTypeRef(document->leak());
    return kDriverNoErr;
}

std::int32_t CCGPDFDocument::GetNumberOfPages() const
{
    PdfDocument* document = *this;
    return document ? std::int32_t(document->pageCount()) : 0;
}

void const* CCGPDFDocument::GetPDFPage(std::int32_t number) const
{
    PdfDocument* document = *this;
    // Page numbers start at 1. The test also keeps a negative number from turning huge in the
    // std::size_t cast.
    if (!document || number <= 0)
        return nullptr;
    // The document keeps its pages, so the lent pointer stays valid while the document lives.
    return document->page(std::size_t(number)).get();
}

// Success does not prove that the page exists: number 0 leaves page empty and still gives
// kDriverNoErr, so test the page itself.
DriverStatus CCGPDFDocument::GetPDFPage(std::int32_t number, CCGPDFPage* page) const
{
    if (!page)
        return kDriverMemFullErr;
    page->Release();
    if (void const* ref = GetPDFPage(number))
        page->Attach(ref, 1);
    return kDriverNoErr;
}

DriverStatus CCGPDFDocument::GetPDFDocumentCatalog(CCGPDFDictionary* catalog) const
{
    PdfDocument* document = *this;
    if (!document || !catalog || !document->catalog())
        return kDriverParamErr;
    catalog->Attach(document->catalog());
    return kDriverNoErr;
}
