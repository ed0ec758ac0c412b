// Placing a document's pages, as they stand, on the sheets of a new PDF in memory.
#include <driver/filter/pipeline/CPDFDocumentConverter.h>

#include <driver/filter/pipeline/CPTEDataManager.h>

#include <driver/utility/CCFData.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CCGAffineTransform.h>
#include <driver/utility/CCGDataProvider.h>
#include <driver/utility/CCGPDFDocument.h>
#include <driver/utility/CCGPDFPage.h>
#include <driver/utility/CException.h>
#include <driver/utility/CFILE.h>
#include <driver/utility/UFileManager.h>
#include <driver/utility/UNorvoCache.h>

#include <platform/graphics/PdfPage.h>

#include <climits>

namespace {

// The document the composer made; -50 when it made none.
DriverStatus OpenComposed(platform::graphics::PdfComposer& composer, CCFData* data, CCGPDFDocument* document)
{
    const auto bytes = composer.close();
    // CreateData is given a 32-bit signed length, so a larger PDF is refused before the cast could
    // cut its size.
    if (!bytes || bytes->size() > std::size_t(INT32_MAX))
        return kDriverParamErr;
    DriverStatus status = data->CreateData(bytes->data(), std::int32_t(bytes->size()));
    CCGDataProvider provider;
    if (status == kDriverNoErr)
        status = provider.CreateWithCFData(data->GetTypeRef());
    return status == kDriverNoErr ? document->Create(provider) : status;
}

} // namespace

DriverStatus CPDFDocumentConverter::OnInitialize(CPTEDataManager* dataManager)
{
    DriverStatus status = CPDFConverter::OnInitialize(dataManager);
    // The base class may succeed without print settings, but the layout is reached through them.
    if (status == kDriverNoErr && !m_printSettings)
        status = kDriverMemFullErr;
    if (status == kDriverNoErr)
        m_layout = m_printSettings->GetLayout();
    return status;
}

DriverStatus CPDFDocumentConverter::BeginSheet()
{
    // Get creates the composer, so drawing a sheet before Get has run fails with -50.
    if (!m_composer)
        return kDriverParamErr;
    m_composer->beginPage(m_paper);
    return kDriverNoErr;
}

DriverStatus CPDFDocumentConverter::EndSheet()
{
    if (!m_composer)
        return kDriverParamErr;
    m_composer->endPage();
    return kDriverNoErr;
}

DriverStatus CPDFDocumentConverter::FillRect(const Rect& rect)
{
    if (!m_composer)
        return kDriverParamErr;
    m_composer->fillRect(rect, 0, 0, 0);
    return kDriverNoErr;
}

DriverStatus CPDFDocumentConverter::GetPaperSize(Rect* paper) { return GetPaperAndPage()->GetPaperSize(paper); }

DriverStatus CPDFDocumentConverter::Get(CCGPDFDocument* document)
{
    if (!document || !m_layout)
        return kDriverMemFullErr;
    // Inside the block each failing step throws its status, and the catch turns it back into a
    // return value.
    try {
        // The input stays the source of all pages while the new PDF is composed; the drawing
        // methods read it through m_document.
        m_document = document;
        ThrowIfError(GetPaperSize(&m_paper));
        // Written as a negated test so that a NaN size is refused along with zero and negative
        // ones.
        if (!(m_paper.width > 0 && m_paper.height > 0))
            CException::Throw(kDriverParamErr);
        m_composer = platform::graphics::PdfComposer::create();
        ThrowIfError(DrawPDFDocument(m_paper));
        CCFData data;
        CCGPDFDocument converted;
        ThrowIfError(OpenComposed(*m_composer, &data, &converted));
        m_composer = nullptr;
        // The caller's document is replaced only now, after the composed PDF has opened. A failure
        // in any earlier step leaves it as it was.
        document->Attach(converted.GetTypeRef(), 1);
    } catch (const CException& e) {
        return e.GetErrorCode();
    }
    // The status is ignored on purpose: a debug copy that cannot be written does not fail the
    // conversion.
    CreateDebugPDFDocument(document);
    return kDriverNoErr;
}

DriverStatus CPDFDocumentConverter::DrawPDFDocument(const Rect& paper)
{
    std::vector<Rect> cells{paper};
    // DrawPDFPage advances next itself, so with one cell a sheet it stays in step with page.
    long next = 1;
    for (long page = 1, pages = m_document->GetNumberOfPages(); page <= pages; ++page) {
        DriverStatus status = DrawPDFPage(cells, 1, &next, false);
        if (status != kDriverNoErr)
            return status;
    }
    return kDriverNoErr;
}

// Fills one sheet with up to count pages, starting at nextPage, and moves nextPage past each page
// drawn. This is how the following sheet knows where to go on.
DriverStatus CPDFDocumentConverter::DrawPDFPage(const std::vector<Rect>& cells, long count, long* nextPage, bool border)
{
    DriverStatus status = BeginSheet();
    if (status != kDriverNoErr)
        return status;
    long pages = m_document->GetNumberOfPages();
    for (long j = 0; j < count && j < long(cells.size()); ++j) {
        // Once the pages have run out, the remaining cells stay blank and get no border. With 10
        // pages at 4 a sheet, the third sheet starts at page 9, draws two cells and leaves two
        // empty, and is still ended normally.
        if (*nextPage > pages)
            continue;
        status = DrawPage(cells[std::size_t(j)], static_cast<unsigned long>(*nextPage));
        if (status == kDriverNoErr && border)
            status = DrawBorderLine(cells[std::size_t(j)]);
        if (status != kDriverNoErr)
            return status;
        ++*nextPage;
    }
    return EndSheet();
}

// Turns the page by the converter's angle and fits its media box into the cell; page numbers start
// at 1.
DriverStatus CPDFDocumentConverter::DrawPage(const Rect& cell, unsigned long number)
{
    CCGPDFPage page;
    DriverStatus status = m_document->GetPDFPage(std::int32_t(number), &page);
    // A lookup can report success and still give no page; that counts as -50.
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
    const platform::graphics::PdfPage* source = page;
    return m_composer && source && m_composer->placePage(*source, transform) ? kDriverNoErr : kDriverParamErr;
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
    Rect paper;
    if (status == kDriverNoErr)
        status = GetPaperSize(&paper);
    // Without a path or a paper size there is nowhere to write, so no copy is composed.
    if (status != kDriverNoErr)
        return status;
    auto copy = platform::graphics::PdfComposer::create();
    // The pages are already laid out, so the identity transform places them unchanged. The loop
    // stops at the first failure, but only after endPage has closed the page that was begun.
    for (std::int32_t number = 1; status == kDriverNoErr && number <= document->GetNumberOfPages(); ++number) {
        CCGPDFPage page;
        status = document->GetPDFPage(number, &page);
        const platform::graphics::PdfPage* source = page;
        copy->beginPage(paper);
        if (status == kDriverNoErr && !(source && copy->placePage(*source, platform::graphics::AffineTransform())))
            status = kDriverParamErr;
        copy->endPage();
    }
    // Only a complete copy is closed into bytes; after a failed page the result is empty and no
    // file is opened.
    const auto bytes = status == kDriverNoErr ? copy->close() : std::nullopt;
    if (!bytes || bytes->size() > UINT32_MAX)
        return kDriverParamErr;
    CCFURL url;
    status = url.CreateFromFileSystem(path, nullptr, 0, kPathStylePOSIX);
    CFILE file;
    if (status == kDriverNoErr)
        status = file.Open(url, 1);
    if (status == kDriverNoErr)
        status = file.WriteData(bytes->data(), std::uint32_t(bytes->size()), nullptr);
    // Runs after a failed open or write too, and before the permissions of a finished file are
    // set.
    file.Close();
    return status == kDriverNoErr ? UFileManager::SetPermission(url, 0777) : status;
}
