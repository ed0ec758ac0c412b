// Pages of the input document.
#include "pdf/PDFPage.h"

#include "pdf/Dict.h"
#include "pdf/GfxResources.h"
#include "pdf/PDFStream.h"
#include "pdf/PrefilterError.h"

#include <platform/graphics/PdfObject.h>

using platform::graphics::PdfObject;
using platform::graphics::PdfObjectType;

// Holds one page's content stream, boxes and rotation, read once at construction, and converts its
// resources only on demand. Keys that a page may inherit are looked up by climbing the Parent
// links of the platform objects. The converted dictionary and the GfxResources built from it are a
// cache that can be dropped and rebuilt, and the content stream is held as one counted reference,
// deleted when the last one goes.
void PDFPage::StreamRelease::operator()(PDFStream* stream) const
{
    if (stream->decRef() == 0)
        delete stream;
}

PDFPage::PDFPage(const PdfObject* pageDict, PrintParameter* parameters)
    : m_pageDict(pageDict), m_parameters(parameters)
{
    // Contents must be in the page's own dictionary, whereas Resources may come from a node above
    // it.
    m_contents.reset(new PDFStream(pageDict, "Contents"));
    m_platformResources = Inherited("Resources");
    if (!m_platformResources || m_platformResources->type() != PdfObjectType::Dictionary)
        ThrowPrefilterError(-3, "PDFPage:The 'Resources' key cannot be acquired.");
    SetupPageAttributes();
}

PDFPage::~PDFPage() { ReleaseResources(); }

Dict* PDFPage::GetResourceDict() const
{
    if (!m_resourceDict.isDict())
        m_resourceDict.initDict(m_platformResources);
    return m_resourceDict.getDict();
}

GfxResources* PDFPage::GetResources() const
{
    if (!m_resources)
        m_resources = std::make_unique<GfxResources>(GetResourceDict(), m_parameters, nullptr);
    return m_resources.get();
}

void PDFPage::ReleaseResources()
{
    // The GfxResources were built over the converted dictionary, so they go first, before the
    // dictionary they were given is freed.
    m_resources.reset();
    m_resourceDict.free();
}

const PdfObject* PDFPage::Inherited(const char* key) const
{
    const PdfObject* node = m_pageDict;
    // The page itself is the first of at most 64 nodes visited; the limit also ends a chain of
    // Parent links that loops back.
    for (int depth = 0; node && node->type() == PdfObjectType::Dictionary && depth < maxInheritanceDepth; ++depth) {
        if (const PdfObject* value = node->get(key))
            return value;
        node = node->get("Parent");
    }
    return nullptr;
}

bool PDFPage::ReadBox(const char* key, PDFRectangle* box) const
{
    const PdfObject* array = Inherited(key);
    if (!array || array->type() != PdfObjectType::Array || array->count() < 4)
        return false;
    // The numbers are gathered apart so that a bad fourth element cannot leave the caller's box
    // half written; SetupPageAttributes relies on this for its defaults.
    double values[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const PdfObject* element = array->at(i);
        std::optional<double> number = element ? element->numberValue() : std::nullopt;
        if (!number)
            return false;
        values[i] = *number;
    }
    *box = PDFRectangle{values[0], values[1], values[2], values[3]};
    return true;
}

void PDFPage::SetupPageAttributes()
{
    // Only whole quarter turns exist; anything else reads as none.
    const PdfObject* rotate = Inherited("Rotate");
    if (rotate && rotate->type() == PdfObjectType::Integer) {
        // The remainder keeps the sign of the entry, so -90 stays -90 and becomes 270 below; 450
        // gives 90, and 45 gives 0.
        long long turn = rotate->integerValue() % 360;
        if (turn < 0)
            turn += 360;
        m_rotate = turn % 90 == 0 ? short(turn) : 0;
    }
    m_mediaBox = PDFRectangle{0, 0, 612, 792};
    ReadBox("MediaBox", &m_mediaBox);
    // The crop box starts as a copy of the media box, which therefore has to be read first.
    m_cropBox = m_mediaBox;
    // The crop box stays in the page's own space: the interpreter clips in user space, and the box is
    // turned only together with the media box for a device that cannot rotate.
    if (ReadBox("CropBox", &m_cropBox))
        m_haveCropBox = true;
}
