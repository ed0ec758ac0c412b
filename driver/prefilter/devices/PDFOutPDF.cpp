// The PDF writer device: a platform PDF context over the job's output buffer.
#include "devices/PDFOutPDF.h"

#include "pdf/PDFReference.h"
#include "photo/TwoPass.h"

#include <driver/utility/CCFMutableData.h>

#include <platform/graphics/ColorProfile.h>
#include <platform/graphics/DataConsumer.h>
#include <platform/graphics/PdfContext.h>
#include <platform/graphics/PdfDocument.h>
#include <platform/graphics/PdfObject.h>

#include <climits>
#include <cstdint>
#include <numbers>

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
    auto context = pg::PdfContext::create(consumer, m_pageBox);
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
        if (space && space->components() == 3)
            intent.profile = space;
    }
    return intent;
}

PDFOutPDF::~PDFOutPDF()
{
    if (pg::PdfContext* pdf = pdfOf(m_context.get()))
        pdf->close();
    m_context = nullptr;
}

void PDFOutPDF::physicalStartPage(long, CCGRect* mediaBox)
{
    if (mediaBox)
        m_pageBox = *mediaBox;
    pg::PdfContext* pdf = pdfOf(m_context.get());
    if (!pdf)
        return;
    pdf->beginPage(pg::Rect(m_pageBox));
    if (m_rotate180) {
        // Turned about the box's centre: (x, y) lands at (2 x0 + w - x, 2 y0 + h - y), so a box off the
        // origin stays on its page.
        pdf->rotateCTM(float(std::numbers::pi));
        pdf->translateCTM(-(m_pageBox.width + 2 * m_pageBox.x), -(m_pageBox.height + 2 * m_pageBox.y));
    }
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
