#include <driver/filter/raster/CPTEPDFConverter.h>

#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/raster/CPDFConvertAutoRotate.h>

#include <driver/utility/CCGDataProvider.h>
#include <driver/utility/CCGPDFContext.h>
#include <driver/utility/CCGPDFPage.h>
#include <driver/utility/CException.h>

#include <new>

CPTEPDFConverter::CPTEPDFConverter() = default;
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
        CCGPDFContext context;
        ThrowIfError(context.Create(paper, nullptr));
        CCGPDFPage source;
        ThrowIfError(m_printDocument->GetPDFPage(number, &source));
        ThrowIfError(ConvertPDFContext(source, &context));
        CCGDataProvider provider;
        ThrowIfError(provider.CreateWithCFData(context.GetData()));
        ThrowIfError(m_onePageDocument.Create(provider));
        ThrowIfError(m_onePageDocument.GetPDFPage(1, page));
        if (!page->IsValid())
            CException::Throw(kDriverParamErr);
        return kDriverNoErr;
    } catch (const CException& e) {
        return e.GetErrorCode();
    }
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
    DriverStatus ended = context->PDFEndPage();
    DriverStatus closed = context->Close();
    if (status == kDriverNoErr)
        status = ended != kDriverNoErr ? ended : closed;
    return status;
}
