/*
 * Opens PDF bytes into a PdfDocumentState and hands out pages that share it, so a page stays
 * usable after its document is gone. PdfDocument::page reads the raw geometry from the state,
 * settles the five boxes and caches the page. A PdfPage then answers from its own copies and takes
 * the state's mutex only when it writes itself out as a one-page document.
 */
#include <platform/graphics/PdfDocument.h>

#include <platform/graphics/PdfPage.h>

#include "PdfDocumentState.h"

#include <algorithm>
#include <cmath>

namespace platform::graphics {

namespace {

Error pdfError(PdfDocument::ErrorCode code, std::string message)
{
    return Error(std::string(PdfDocument::errorDomain), code, std::move(message));
}

Rect intersect(Rect a, Rect b)
{
    float x1 = std::max(a.minX(), b.minX()), y1 = std::max(a.minY(), b.minY());
    float x2 = std::min(a.maxX(), b.maxX()), y2 = std::min(a.maxY(), b.maxY());
    // Rectangles that only touch count as disjoint: x from 0 to 10 against x from 10 to 15 gives
    // x1 = x2 = 10 and so an empty result.
    if (x2 <= x1 || y2 <= y1)
        return {};
    return {x1, y1, x2 - x1, y2 - y1};
}

} // namespace

Expected<Ref<PdfDocument>> PdfDocument::create(const Ref<DataProvider>& provider)
{
    if (!provider)
        return pdfError(Unreadable, "no data provider");
    auto bytes = provider->bytes();
    if (bytes.size() > maxDocumentSize)
        return pdfError(TooLarge, "PDF document too large");
    auto state = std::make_shared<PdfDocumentState>();
    // The state keeps its own copy because qpdf and poppler both read from this memory for as long
    // as they are open.
    state->bytes.assign(bytes.begin(), bytes.end());
    std::string message;
    switch (state->open(maxPages, message)) {
    case PdfDocumentState::OpenResult::Opened:
        break;
    case PdfDocumentState::OpenResult::Encrypted:
        return pdfError(Encrypted, "PDF document is encrypted");
    case PdfDocumentState::OpenResult::TooManyPages:
        return pdfError(TooLarge, "PDF document has too many pages");
    case PdfDocumentState::OpenResult::Unreadable:
        return pdfError(Unreadable, "not a readable PDF: " + message);
    }
    auto document = Ref<PdfDocument>::adopt(new PdfDocument());
    document->m_state = std::move(state);
    return document;
}

PdfDocument::~PdfDocument() = default;

std::size_t PdfDocument::pageCount() const { return m_state->pageCount(); }

Ref<PdfPage> PdfDocument::page(std::size_t number) const
{
    std::lock_guard lock(m_state->mutex);
    const std::size_t pages = m_state->pageCount();
    // Pages are numbered from 1, so 0 is as invalid as a number past the end.
    if (number == 0 || number > pages)
        return nullptr;
    if (m_pages.size() != pages)
        m_pages.resize(pages);
    if (m_pages[number - 1])
        return m_pages[number - 1];
    PdfPageGeometry geometry;
    const PdfObject* dictionary = m_state->page(number - 1, geometry);
    // Nothing is cached for a page that cannot be read, so a later call tries again.
    if (!dictionary)
        return nullptr;
    auto rect = [](const PdfPageGeometry::Box& b) { return Rect{b.x, b.y, b.width, b.height}; };
    Rect boxes[5] = {};
    // Without a usable media box the page is taken as US Letter, 612 by 792 points.
    const Rect media = geometry.media ? rect(*geometry.media) : Rect{0, 0, 612, 792};
    boxes[0] = media;
    // With that media box, a crop box {-10, -10, 400, 900} becomes {0, 0, 390, 792}. One lying
    // wholly outside becomes empty.
    boxes[1] = geometry.crop ? intersect(rect(*geometry.crop), media) : media;
    const std::optional<PdfPageGeometry::Box>* others[] = {&geometry.bleed, &geometry.trim, &geometry.art};
    // Bleed, trim and art boxes that are absent take the crop box already settled above, so the
    // crop has to come first. The order of the array must match the values of PdfBox, which
    // PdfPage::box uses as indexes.
    for (int i = 0; i < 3; ++i)
        boxes[2 + i] = *others[i] ? intersect(rect(**others[i]), media) : boxes[1];
    const int rotation = geometry.rotation;
    m_pages[number - 1] = makeRef<PdfPage>(m_state, number, dictionary, boxes, rotation);
    return m_pages[number - 1];
}

std::optional<std::vector<std::uint8_t>> PdfDocument::replacingPages(const std::vector<std::uint8_t>& bytes,
    const std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>>& pages)
{
    return PdfDocumentState::replacingPages(bytes, pages);
}

const PdfObject* PdfDocument::catalog() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->catalog();
}

PdfPage::PdfPage(std::shared_ptr<PdfDocumentState> state, std::size_t number, const PdfObject* dictionary,
    const Rect boxes[5], int rotation)
    : m_state(std::move(state)), m_number(number), m_dictionary(dictionary), m_rotation(rotation)
{
    std::copy(boxes, boxes + 5, m_boxes);
}

Rect PdfPage::box(PdfBox kind) const { return m_boxes[static_cast<int>(kind)]; }

std::vector<std::uint8_t> PdfPage::asOnePageDocument(Rect mediaBox, const AffineTransform& transform) const
{
    // The negated test turns away NaN sizes along with zero and negative ones; the answer is then
    // an empty vector.
    if (!m_state || !(mediaBox.width > 0 && mediaBox.height > 0))
        return {};
    const Rect crop = box(PdfBox::Crop);
    const float media[4] = {mediaBox.x, mediaBox.y, mediaBox.width, mediaBox.height};
    const float clip[4] = {crop.x, crop.y, crop.width, crop.height};
    const float matrix[6] = {transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty};
    std::lock_guard lock(m_state->mutex);
    return m_state->pageAsDocument(m_number - 1, media, clip, matrix);
}

AffineTransform PdfPage::drawingTransform(PdfBox kind, Rect rect, int rotate, bool preserveAspectRatio) const
{
    Rect b = box(kind);
    if (b.isEmpty())
        return {};
    // Brings the sum into 0 to 359 and down to a quarter turn: 270 + 180 = 450 gives 90, and 0 -
    // 90 gives 270.
    int turn = ((m_rotation + rotate) % 360 + 360) % 360 / 90 * 90;
    // A quarter turn swaps the sides, so the scale is measured against the box as it will stand
    // after turning.
    float bw = turn % 180 ? b.height : b.width, bh = turn % 180 ? b.width : b.height;
    // The cap at 1 means a page is shrunk but not enlarged. A 612 by 792 box in a 306 by 792
    // rectangle gives 0.5 and 1, or 0.5 for both when the aspect ratio is kept.
    float sx = std::min(1.0f, rect.width / bw), sy = std::min(1.0f, rect.height / bh);
    if (preserveAspectRatio)
        sx = sy = std::min(sx, sy);
    // Move the box's centre to the origin, turn it clockwise, scale, then centre it in the rectangle.
    AffineTransform t{1, 0, 0, 1, -(b.minX() + b.width / 2), -(b.minY() + b.height / 2)};
    // With y pointing up a positive angle turns anticlockwise, hence the minus sign: for 90 the
    // point (1, 0) goes to (0, -1).
    double radians = -turn * M_PI / 180.0;
    float c = float(std::cos(radians)), s = float(std::sin(radians));
    // The cosine of 90 degrees comes out as a tiny non-zero number. Since only quarter turns get
    // here, rounding gives exactly 0, 1 or -1 and keeps edges straight.
    c = std::round(c);
    s = std::round(s);
    AffineTransform rotation{c, s, -s, c, 0, 0};
    AffineTransform scale{sx, 0, 0, sy, 0, 0};
    AffineTransform place{1, 0, 0, 1, rect.x + rect.width / 2, rect.y + rect.height / 2};
    return place.concat(scale.concat(rotation.concat(t)));
}

} // namespace platform::graphics
