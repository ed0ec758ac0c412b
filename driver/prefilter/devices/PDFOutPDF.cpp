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

#include <algorithm>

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
        output ? Output{[output](const std::uint8_t* bytes, std::size_t count) {
                            output->insert(output->end(), bytes, bytes + count);
                            return count;
                        },
            [output] { return *output; }, [output](const std::vector<std::uint8_t>& bytes) { *output = bytes; }}
               : Output{})
{
}

PDFOutPDF::PDFOutPDF(PDFReference* document, PrintParameter* parameters, PageController* pages, TwoPass* twoPass,
    CCFMutableData* output)
    : PDFOutPDF(document, parameters, pages, twoPass,
        output ? Output{[output](const std::uint8_t* bytes, std::size_t count) -> std::size_t {
                            // The data's length is a 32-bit count; a document that would pass it is refused.
                            if (count > std::size_t(INT32_MAX) || output->GetLength() > INT32_MAX - std::int32_t(count))
                                return 0;
                            return output->Append(bytes, std::int32_t(count)) == kDriverNoErr ? count : 0;
                        },
            [output] {
                const auto* bytes = static_cast<const std::uint8_t*>(output->GetBytePtr());
                return bytes ? std::vector<std::uint8_t>(bytes, bytes + std::max(output->GetLength(), 0))
                             : std::vector<std::uint8_t>();
            },
            [output](const std::vector<std::uint8_t>& bytes) {
                output->Delete(MakeTextRange(0, output->GetLength()));
                if (bytes.size() <= std::size_t(INT32_MAX))
                    output->Append(bytes.data(), std::int32_t(bytes.size()));
            }}
               : Output{})
{
}

PDFOutPDF::PDFOutPDF(PDFReference* document, PrintParameter* parameters, PageController* pages, TwoPass* twoPass,
    Output output)
    : PDFOutCG(document, parameters, pages, twoPass), m_output(std::move(output))
{
    if (document)
        document->GetMediaBox(1, &m_pageBox);
    m_firstWidth = m_pageBox.width;
    if (document)
        m_outputIntent = ReadOutputIntent(document->GetDocument());
    m_firstHeight = m_pageBox.height;
    if (!m_output.append)
        return;
    auto consumer = pg::DataConsumer::create(m_output.append);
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
    pg::PdfContext* pdf = pdfOf(m_context.get());
    const bool closed = pdf && pdf->close();
    m_context = nullptr;
    if (!closed || m_unconverted.empty() || !m_output.read || !m_output.replace)
        return;
    // The pages printed as they stand go in now, copied from the job's PDF. A document they cannot be
    // put into is no rewrite: it is left empty, and the job prints from its own PDF.
    auto spliced = pg::PdfDocument::replacingPages(m_output.read(), m_unconverted);
    m_output.replace(spliced ? *spliced : std::vector<std::uint8_t>());
}

void PDFOutPDF::physicalStartPage(long page, CCGRect* mediaBox)
{
    ++m_pagesBegun;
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
    m_devicePage = pg::Rect{0, 0, width, height};
    pdf->beginPage(m_devicePage);
    if (m_rotate180) {
        // (x, y) of the device page lands at (w - x, h - y).
        pdf->rotateCTM(float(std::numbers::pi));
        pdf->translateCTM(-width, -height);
    }
}

bool PDFOutPDF::DrawUnconvertedPage(short number)
{
    const pg::PdfDocument* input = m_document ? m_document->GetDocument() : nullptr;
    auto page = input ? input->page(std::size_t(number > 0 ? number : 0)) : platform::Ref<pg::PdfPage>();
    if (!pdfOf(m_context.get()) || !page || number > m_document->GetNumPages() || m_pagesBegun == 0)
        return false;
    // The page goes into the new document as it stands, its content, fonts and images copied, never
    // redrawn: on the device page (the media box at the origin, its sides swapped for a quarter turn)
    // through the interpreter's page matrix, and turned by 180 degrees when the rewrite turns its pages.
    PDFPage* source = m_document->GetCatalog()->GetPage(number);
    GfxState placement(source->GetMediaBox(), source->GetRotate(), false);
    const double* m = placement.getCTM();
    pg::AffineTransform transform{float(m[0]), float(m[1]), float(m[2]), float(m[3]), float(m[4]), float(m[5])};
    if (m_rotate180)
        transform = pg::AffineTransform{-transform.a, -transform.b, -transform.c, -transform.d,
            m_devicePage.width - transform.tx, m_devicePage.height - transform.ty};
    auto copy = page->asOnePageDocument(pg::Rect{0, 0, m_devicePage.width, m_devicePage.height}, transform);
    if (copy.empty())
        return false;
    m_unconverted.emplace_back(std::size_t(m_pagesBegun), std::move(copy));
    return true;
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
