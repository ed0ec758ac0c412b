/*
 * Converts one page of the print document into a PDF of its own, sized to the paper and turned by
 * the auto-rotate transform. An existing page is placed as it is; a page number past the end gives
 * a blank page drawn through a PDF context. The result's document and bytes stay in members, so
 * GetConvertedPDFPage must succeed before OpenConvertedPageCopy can open the same bytes again for
 * another caller. A later conversion replaces both.
 */
#include <driver/filter/raster/CPTEPDFConverter.h>

#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/raster/CPDFConvertAutoRotate.h>

#include <driver/utility/CCFData.h>
#include <driver/utility/CCGDataProvider.h>
#include <driver/utility/CCGPDFContext.h>
#include <driver/utility/CCGPDFPage.h>
#include <driver/utility/CException.h>

#include <platform/graphics/PdfPage.h>

#include <new>
#include <vector>

CPTEPDFConverter::CPTEPDFConverter() = default;
// Defined where CPDFConvertAutoRotate is a complete type, which the smart pointer needs to delete
// it.
CPTEPDFConverter::~CPTEPDFConverter() = default;

DriverStatus CPTEPDFConverter::OnInitialize(CPTEDataManager* dataManager, CCGPDFDocument* printDocument)
{
    m_dataManager = dataManager;
    m_printDocument = printDocument;
    return InitializeConverters();
}

DriverStatus CPTEPDFConverter::InitializeConverters()
{
    m_autoRotate.reset(new (std::nothrow) CPDFConvertAutoRotate());
    if (!m_autoRotate)
        return kDriverMemFullErr;
    return m_autoRotate->OnInitialize(m_dataManager);
}

DriverStatus CPTEPDFConverter::GetConvertedPDFPage(std::int32_t number, CCGPDFPage* page)
{
    if (!page || !m_dataManager || !m_printDocument)
        return kDriverMemFullErr;
    try {
        platform::graphics::Rect paper;
        ThrowIfError(m_dataManager->GetPrintSettings()->GetPaperAndPage()->GetPDFConvetPaperSize(&paper));
        CCGPDFPage source;
        // The blank page depends on this call succeeding with an invalid page when the number is
        // past the end; an error status would end the conversion.
        ThrowIfError(m_printDocument->GetPDFPage(number, &source));
        // The page is placed into the new document as it is, with its fonts unchanged: a redraw through
        // the PDF context re-encodes them, which loses the text of some embedded font programs. Only a
        // page beyond the document (the blank back of an odd two-sided job) is drawn.
        CCFData placed;
        if (source.IsValid())
            ThrowIfError(PlacePage(source, paper, &placed));
        CCGDataProvider provider;
        if (placed.IsValid()) {
            ThrowIfError(provider.CreateWithCFData(placed.GetTypeRef()));
        } else {
            CCGPDFContext context;
            ThrowIfError(context.Create(paper, nullptr));
            ThrowIfError(ConvertPDFContext(source, &context));
            // ConvertPDFContext has closed the context by now, so the data is read after the page
            // has ended.
            ThrowIfError(provider.CreateWithCFData(context.GetData()));
        }
        // The page handed out comes from this member document, not from a local that ends with the
        // call.
        ThrowIfError(m_onePageDocument.Create(provider));
        ThrowIfError(m_onePageDocument.GetPDFPage(1, page));
        m_onePageData.Attach(provider.GetTypeRef(), 1);
        if (!page->IsValid())
            CException::Throw(kDriverParamErr);
        return kDriverNoErr;
    } catch (const CException& e) {
        return e.GetErrorCode();
    }
}

DriverStatus CPTEPDFConverter::OpenConvertedPageCopy(CCGPDFDocument* document, CCGPDFPage* page) const
{
    if (!document || !page || !m_onePageData.IsValid())
        return kDriverMemFullErr;
    // Each caller gets a separate document over the same bytes; CPTERasterManager opens one per
    // helper thread.
    DriverStatus status = document->Create(m_onePageData);
    if (status == kDriverNoErr)
        status = document->GetPDFPage(1, page);
    if (status == kDriverNoErr && !page->IsValid())
        status = kDriverParamErr;
    return status;
}

DriverStatus CPTEPDFConverter::PlacePage(const CCGPDFPage& page, const platform::graphics::Rect& paper, CCFData* placed)
{
    platform::graphics::AffineTransform turn;
    DriverStatus status = m_autoRotate ? m_autoRotate->GetTransform(&turn) : kDriverMemFullErr;
    if (status != kDriverNoErr)
        return status;
    // A null page pointer and an empty result both become kDriverParamErr below.
    const platform::graphics::PdfPage* source = page;
    const std::vector<std::uint8_t> bytes = source ? source->asOnePageDocument(paper, turn) : std::vector<std::uint8_t>();
    return bytes.empty() ? kDriverParamErr : placed->CreateData(bytes.data(), std::int32_t(bytes.size()));
}

DriverStatus CPTEPDFConverter::ConvertPDFContext(const CCGPDFPage& page, CCGPDFContext* context)
{
    if (!context || !m_autoRotate)
        return kDriverMemFullErr;
    DriverStatus status = context->PDFBeginPage(nullptr);
    if (status != kDriverNoErr)
        return status;
    context->SaveGState();
    status = m_autoRotate->Get(context);
    // A page beyond the document (the back of an odd two-sided job) stays blank.
    if (status == kDriverNoErr && page.IsValid())
        status = context->DrawPage(page);
    context->RestoreGState();
    // Page and context are closed even after a failed drawing; the first failure of drawing,
    // ending and closing is the one returned.
    DriverStatus ended = context->PDFEndPage();
    DriverStatus closed = context->Close();
    if (status == kDriverNoErr)
        status = ended != kDriverNoErr ? ended : closed;
    return status;
}
