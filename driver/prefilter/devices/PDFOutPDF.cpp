// The PDF writer device: a platform PDF context over the job's output buffer.
#include "devices/PDFOutPDF.h"

#include "graphics/GfxState.h"
#include "pdf/PDFCatalog.h"
#include "pdf/PDFPage.h"
#include "pdf/PDFReference.h"
#include "photo/TwoPass.h"

#include <driver/utility/CCFMutableData.h>

#include <platform/graphics/ColorProfile.h>
#include <platform/graphics/DataConsumer.h>
#include <platform/graphics/PdfContext.h>
#include <platform/graphics/PdfDocument.h>
#include <platform/graphics/PdfObject.h>
#include <platform/graphics/PdfPage.h>

#include <climits>
#include <cstdint>
#include <numbers>
#include <utility>

namespace pg = platform::graphics;

namespace {

pg::PdfContext* pdfOf(pg::Context* context)
{
    return context && context->kind() == pg::Context::Kind::Pdf ? static_cast<pg::PdfContext*>(context) : nullptr;
}

} // namespace

PDFOutPDF::PDFOutPDF(PDFReference* document, PrintParameter* parameters, PageController* pages, TwoPass* twoPass,
    std::vector<std::uint8_t>* output)
    : PDFOutPDF(document, parameters, pages, twoPass,
        output ? [output](const std::uint8_t* bytes, std::size_t count) {
            output->insert(output->end(), bytes, bytes + count);
            return count;
        } : std::function<std::size_t(const std::uint8_t*, std::size_t)>())
{
}

PDFOutPDF::PDFOutPDF(PDFReference* document, PrintParameter* parameters, PageController* pages, TwoPass* twoPass,
    CCFMutableData* output)
    : PDFOutPDF(document, parameters, pages, twoPass,
        output ? [output](const std::uint8_t* bytes, std::size_t count) -> std::size_t {
            // The data's length is a 32-bit count; a document that would pass it is refused.
            if (count > std::size_t(INT32_MAX) || output->GetLength() > INT32_MAX - std::int32_t(count))
                return 0;
            return output->Append(bytes, std::int32_t(count)) == kDriverNoErr ? count : 0;
        } : std::function<std::size_t(const std::uint8_t*, std::size_t)>())
{
}

PDFOutPDF::PDFOutPDF(PDFReference* document, PrintParameter* parameters, PageController* pages, TwoPass* twoPass,
    std::function<std::size_t(const std::uint8_t*, std::size_t)> sink)
    : PDFOutCG(document, parameters, pages, twoPass)
{
    if (document)
        document->GetMediaBox(1, &m_pageBox);
    m_firstWidth = m_pageBox.width;
    if (document)
        m_outputIntent = ReadOutputIntent(document->GetDocument());
    m_firstHeight = m_pageBox.height;
    if (!sink)
        return;
    auto consumer = pg::DataConsumer::create(std::move(sink));
    if (!consumer)
        return;
    pg::PdfInfo info;
    if (m_outputIntent.present) {
        pg::PdfOutputIntent intent;
        intent.subtype = m_outputIntent.subtype;
        intent.identifier = m_outputIntent.identifier;
        intent.condition = m_outputIntent.condition;
        intent.info = m_outputIntent.info;
        intent.profile = m_outputIntent.profileData;
        info.outputIntent = intent;
    }
    auto context = pg::PdfContext::create(consumer, m_pageBox, info);
    if (context)
        SetContext(*context);
}

PDFOutPDF::OutputIntent PDFOutPDF::ReadOutputIntent(const pg::PdfDocument* document)
{
    OutputIntent intent;
    const pg::PdfObject* catalog = document ? document->catalog() : nullptr;
    const pg::PdfObject* intents = catalog ? catalog->get("OutputIntents") : nullptr;
    if (!intents || intents->type() != pg::PdfObjectType::Array || intents->count() == 0)
        return intent;
    const pg::PdfObject* first = intents->at(0);
    if (!first || first->type() != pg::PdfObjectType::Dictionary)
        return intent;
    intent.present = true;
    std::optional<std::string>* texts[] = {&intent.subtype, &intent.identifier, &intent.condition, &intent.info};
    const char* const keys[] = {"S", "OutputConditionIdentifier", "OutputCondition", "Info", "DestOutputProfile"};
    for (int i = 0; i < 5; ++i) {
        const pg::PdfObject* value = first->get(keys[i]);
        if (!value)
            break;
        if (i < 4) {
            if (value->type() == pg::PdfObjectType::String)
                *texts[i] = value->stringValue();
            else if (value->type() == pg::PdfObjectType::Name)
                *texts[i] = value->nameValue();
            continue;
        }
        if (value->type() != pg::PdfObjectType::Stream)
            continue;
        auto bytes = value->streamData();
        if (!bytes)
            continue;
        auto profile = pg::ColorProfile::openData(*bytes);
        if (!profile)
            continue;
        auto space = pg::ColorSpace::withProfile(*profile);
        if (space && space->components() == 3) {
            intent.profile = space;
            intent.profileData = *bytes;
        }
    }
    return intent;
}

PDFOutPDF::~PDFOutPDF()
{
    if (pg::PdfContext* pdf = pdfOf(m_context.get()))
        pdf->close();
    m_context = nullptr;
}

void PDFOutPDF::physicalStartPage(long page, CCGRect* mediaBox)
{
    if (mediaBox)
        m_pageBox = *mediaBox;
    pg::PdfContext* pdf = pdfOf(m_context.get());
    if (!pdf)
        return;
    // The interpreter's page matrix already moves the box's origin to 0,0 and turns a page of /Rotate 90
    // or 270, so the device page is the box at the origin, its sides swapped for a quarter turn.
    float width = m_pageBox.width, height = m_pageBox.height;
    if (m_document && page > 0 && page <= m_document->GetNumPages()) {
        const short rotate = m_document->GetCatalog()->GetPage(int(page))->GetRotate();
        if (rotate == 90 || rotate == 270)
            std::swap(width, height);
    }
    pdf->beginPage(pg::Rect{0, 0, width, height});
    if (m_rotate180) {
        // (x, y) of the device page lands at (w - x, h - y).
        pdf->rotateCTM(float(std::numbers::pi));
        pdf->translateCTM(-width, -height);
    }
}

bool PDFOutPDF::DrawUnconvertedPage(short number)
{
    pg::PdfContext* pdf = pdfOf(m_context.get());
    const pg::PdfDocument* input = m_document ? m_document->GetDocument() : nullptr;
    auto page = input ? input->page(std::size_t(number > 0 ? number : 0)) : platform::Ref<pg::PdfPage>();
    if (!pdf || !page || number > m_document->GetNumPages())
        return false;
    // The platform draws the page in its own user space; the interpreter's page matrix (the media box
    // moved to the origin and turned by the page's /Rotate) puts it where the rewritten page would be.
    PDFPage* source = m_document->GetCatalog()->GetPage(number);
    GfxState placement(source->GetMediaBox(), source->GetRotate(), false);
    const double* m = placement.getCTM();
    pdf->saveGState();
    pdf->concatCTM(pg::AffineTransform{float(m[0]), float(m[1]), float(m[2]), float(m[3]), float(m[4]), float(m[5])});
    bool drawn = pdf->drawPdfPage(*page);
    pdf->restoreGState();
    return drawn;
}

void PDFOutPDF::physicalEndPage()
{
    if (pg::PdfContext* pdf = pdfOf(m_context.get()))
        pdf->endPage();
}

void PDFOutPDF::PostProcess()
{
    DiscardAllImage();
    if (m_twoPass)
        m_twoPass->DisposeAllElem();
    PDFOutCG::PostProcess();
}
