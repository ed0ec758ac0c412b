// Redrawing a document page by page into a new PDF in memory.
#include <driver/filter/pipeline/CPDFDocumentConverter.h>

#include <driver/filter/pipeline/CPTEDataManager.h>

#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CCGAffineTransform.h>
#include <driver/utility/CCGDataProvider.h>
#include <driver/utility/CCGPDFDocument.h>
#include <driver/utility/CCGPDFPage.h>
#include <driver/utility/CException.h>
#include <driver/utility/UFileManager.h>
#include <driver/utility/UNorvoCache.h>

DriverStatus CPDFDocumentConverter::OnInitialize(CPTEDataManager* dataManager)
{
    DriverStatus status = CPDFConverter::OnInitialize(dataManager);
    if (status == kDriverNoErr && !m_printSettings)
        status = kDriverMemFullErr;
    if (status == kDriverNoErr)
        m_layout = m_printSettings->GetLayout();
    return status;
}

platform::graphics::Context* CPDFDocumentConverter::GetContext() const { return m_context; }

DriverStatus CPDFDocumentConverter::GetPaperSize(Rect* paper) { return GetPaperAndPage()->GetPaperSize(paper); }

DriverStatus CPDFDocumentConverter::Get(CCGPDFDocument* document)
{
    if (!document || !m_layout)
        return kDriverMemFullErr;
    try {
        m_document = document;
        Rect paper;
        ThrowIfError(GetPaperSize(&paper));
        ThrowIfError(m_context.Create(paper, nullptr));
        ThrowIfError(DrawPDFDocument(paper));
        ThrowIfError(m_context.Close());
        CCGDataProvider provider;
        ThrowIfError(provider.CreateWithCFData(m_context.GetData()));
        CCGPDFDocument converted;
        ThrowIfError(converted.Create(provider));
        document->Attach(converted.GetTypeRef(), 1);
    } catch (const CException& e) {
        return e.GetErrorCode();
    }
    CreateDebugPDFDocument(document);
    return kDriverNoErr;
}

DriverStatus CPDFDocumentConverter::DrawPDFDocument(const Rect& paper)
{
    std::vector<Rect> cells{paper};
    long next = 1;
    for (long page = 1, pages = m_document->GetNumberOfPages(); page <= pages; ++page) {
        DriverStatus status = DrawPDFPage(cells, 1, &next, false);
        if (status != kDriverNoErr)
            return status;
    }
    return kDriverNoErr;
}

DriverStatus CPDFDocumentConverter::DrawPDFPage(const std::vector<Rect>& cells, long count, long* nextPage, bool border)
{
    DriverStatus status = m_context.PDFBeginPage(nullptr);
    if (status != kDriverNoErr)
        return status;
    long pages = m_document->GetNumberOfPages();
    for (long j = 0; j < count && j < long(cells.size()); ++j) {
        if (*nextPage > pages)
            continue;
        status = DrawPage(cells[std::size_t(j)], static_cast<unsigned long>(*nextPage));
        if (status == kDriverNoErr && border)
            status = DrawBorderLine(cells[std::size_t(j)]);
        if (status != kDriverNoErr)
            return status;
        ++*nextPage;
    }
    return m_context.PDFEndPage();
}

DriverStatus CPDFDocumentConverter::DrawPage(const Rect& cell, unsigned long number)
{
    CCGPDFPage page;
    DriverStatus status = m_document->GetPDFPage(std::int32_t(number), &page);
    if (status == kDriverNoErr && !page.IsValid())
        status = kDriverParamErr;
    if (status != kDriverNoErr)
        return status;
    long angle = 0;
    status = GetRotateAngle(&angle);
    CCGAffineTransform transform;
    if (status == kDriverNoErr)
        status = page.GetDrawingTransform(platform::graphics::PdfBox::Media, cell, std::int32_t(angle), 1, &transform);
    if (status != kDriverNoErr)
        return status;
    m_context.SaveGState();
    status = m_context.ConcatCTM(transform);
    if (status == kDriverNoErr)
        status = m_context.DrawImage(page);
    m_context.RestoreGState();
    return status;
}

DriverStatus CPDFDocumentConverter::GetDebugPDFDocumentPath(CCFString* path)
{
    CCFString folder, name;
    DriverStatus status = UNorvoCache::GetTamskLogPath(&folder);
    if (status == kDriverNoErr)
        status = GetDebugPDFDocumentName(&name);
    return status == kDriverNoErr ? path->Create((folder.GetUTF8() + "/" + name.GetUTF8()).c_str()) : status;
}

DriverStatus CPDFDocumentConverter::CreateDebugPDFDocument(CCGPDFDocument* document)
{
    CCFString path;
    DriverStatus status = GetDebugPDFDocumentPath(&path);
    CCFURL url;
    if (status == kDriverNoErr)
        status = url.CreateFromFileSystem(path, nullptr, 0, kPathStylePOSIX);
    Rect paper;
    if (status == kDriverNoErr)
        status = GetPaperSize(&paper);
    if (status != kDriverNoErr)
        return status;
    CCGPDFContext copy;
    status = copy.Create(url, paper, nullptr);
    for (std::int32_t number = 1; status == kDriverNoErr && number <= document->GetNumberOfPages(); ++number) {
        CCGPDFPage page;
        status = document->GetPDFPage(number, &page);
        if (status == kDriverNoErr)
            status = copy.PDFBeginPage(nullptr);
        if (status == kDriverNoErr)
            status = copy.DrawPage(page);
        if (status == kDriverNoErr)
            status = copy.PDFEndPage();
    }
    if (status == kDriverNoErr)
        status = copy.Close();
    return status == kDriverNoErr ? UFileManager::SetPermission(url, 0777) : status;
}
