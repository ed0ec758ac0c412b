#include <platform/graphics/PdfDocument.h>

#include <platform/graphics/PdfPage.h>

#include "PdfDocumentState.h"

#include <glib-object.h>
#include <poppler.h>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
#include <cmath>
#include <set>

namespace platform::graphics {

namespace {

Error pdfError(PdfDocument::ErrorCode code, std::string message)
{
    return Error(std::string(PdfDocument::errorDomain), code, std::move(message));
}

// Collects decoded stream bytes and refuses to grow past the limit, so a compression bomb stops early.
class CappedBuffer final : public Pipeline {
public:
    CappedBuffer(std::vector<std::uint8_t>& out, std::size_t limit) : Pipeline("capped", nullptr), m_out(out), m_limit(limit) {}
    void write(unsigned char const* data, size_t len) override
    {
        if (m_out.size() + len > m_limit)
            throw std::length_error("stream too large");
        m_out.insert(m_out.end(), data, data + len);
    }
    void finish() override {}

private:
    std::vector<std::uint8_t>& m_out;
    std::size_t m_limit;
};

std::optional<Rect> rectOf(QPDFObjectHandle box)
{
    if (!box.isRectangle())
        return std::nullopt;
    auto r = box.getArrayAsRectangle();
    double x1 = std::min(r.llx, r.urx), x2 = std::max(r.llx, r.urx);
    double y1 = std::min(r.lly, r.ury), y2 = std::max(r.lly, r.ury);
    if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2))
        return std::nullopt;
    return Rect{float(x1), float(y1), float(x2 - x1), float(y2 - y1)};
}

// A page attribute, looked up through the page tree's inheritance with a bound on the depth.
QPDFObjectHandle inherited(QPDFObjectHandle page, const std::string& key)
{
    for (int depth = 0; depth < 64 && page.isDictionary(); ++depth) {
        if (page.hasKey(key))
            return page.getKey(key);
        page = page.getKey("/Parent");
    }
    return QPDFObjectHandle::newNull();
}

Rect intersect(Rect a, Rect b)
{
    float x1 = std::max(a.minX(), b.minX()), y1 = std::max(a.minY(), b.minY());
    float x2 = std::min(a.maxX(), b.maxX()), y2 = std::min(a.maxY(), b.maxY());
    if (x2 <= x1 || y2 <= y1)
        return {};
    return {x1, y1, x2 - x1, y2 - y1};
}

} // namespace

PdfObject::PdfObject(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
PdfObject::~PdfObject() = default;

PdfDocumentState::~PdfDocumentState()
{
    if (poppler)
        g_object_unref(poppler);
}

const PdfObject* PdfDocumentState::wrap(QPDFObjectHandle handle)
{
    auto impl = std::make_unique<PdfObject::Impl>();
    impl->state = this;
    impl->handle = handle;
    arena.push_back(std::make_unique<PdfObject>(std::move(impl)));
    return arena.back().get();
}

PopplerPage* PdfDocumentState::popplerPage(std::size_t number)
{
    if (!poppler && !popplerFailed) {
        GBytes* data = g_bytes_new_static(bytes.data(), bytes.size());
        GError* error = nullptr;
        poppler = poppler_document_new_from_bytes(data, nullptr, &error);
        g_bytes_unref(data);
        if (error)
            g_error_free(error);
        popplerFailed = poppler == nullptr;
    }
    if (!poppler || number == 0 || number > std::size_t(poppler_document_get_n_pages(poppler)))
        return nullptr;
    return poppler_document_get_page(poppler, int(number - 1));
}

PdfObjectType PdfObject::type() const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        QPDFObjectHandle h = m_impl->handle;
        if (h.isBool())
            return PdfObjectType::Boolean;
        if (h.isInteger())
            return PdfObjectType::Integer;
        if (h.isReal())
            return PdfObjectType::Real;
        if (h.isName())
            return PdfObjectType::Name;
        if (h.isString())
            return PdfObjectType::String;
        if (h.isArray())
            return PdfObjectType::Array;
        if (h.isStream())
            return PdfObjectType::Stream;
        if (h.isDictionary())
            return PdfObjectType::Dictionary;
    } catch (const std::exception&) {
    }
    return PdfObjectType::Null;
}

bool PdfObject::booleanValue() const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        return m_impl->handle.isBool() && m_impl->handle.getBoolValue();
    } catch (const std::exception&) {
        return false;
    }
}

std::int64_t PdfObject::integerValue() const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        return m_impl->handle.isInteger() ? m_impl->handle.getIntValue() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::optional<double> PdfObject::numberValue() const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        if (m_impl->handle.isNumber())
            return m_impl->handle.getNumericValue();
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::string PdfObject::nameValue() const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        if (m_impl->handle.isName())
            return m_impl->handle.getName().substr(1);
    } catch (const std::exception&) {
    }
    return {};
}

std::string PdfObject::stringValue() const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        if (m_impl->handle.isString())
            return m_impl->handle.getStringValue();
    } catch (const std::exception&) {
    }
    return {};
}

std::size_t PdfObject::count() const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        QPDFObjectHandle h = m_impl->handle;
        if (h.isArray())
            return std::size_t(std::max(0, h.getArrayNItems()));
        if (h.isStream())
            h = h.getDict();
        if (h.isDictionary())
            return h.getKeys().size();
    } catch (const std::exception&) {
    }
    return 0;
}

const PdfObject* PdfObject::at(std::size_t index) const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        QPDFObjectHandle h = m_impl->handle;
        if (!h.isArray() || index >= std::size_t(std::max(0, h.getArrayNItems())))
            return nullptr;
        std::string key = "#" + std::to_string(index);
        auto found = m_impl->children.find(key);
        if (found != m_impl->children.end())
            return found->second;
        const PdfObject* child = m_impl->state->wrap(h.getArrayItem(int(index)));
        m_impl->children.emplace(key, child);
        return child;
    } catch (const std::exception&) {
        return nullptr;
    }
}

const PdfObject* PdfObject::get(const std::string& key) const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        QPDFObjectHandle h = m_impl->handle;
        if (h.isStream())
            h = h.getDict();
        std::string name = "/" + key;
        if (!h.isDictionary() || !h.hasKey(name))
            return nullptr;
        auto found = m_impl->children.find(name);
        if (found != m_impl->children.end())
            return found->second;
        QPDFObjectHandle value = h.getKey(name);
        if (value.isNull())
            return nullptr;
        const PdfObject* child = m_impl->state->wrap(value);
        m_impl->children.emplace(name, child);
        return child;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::vector<std::string> PdfObject::keys() const
{
    std::lock_guard lock(m_impl->state->mutex);
    std::vector<std::string> result;
    try {
        QPDFObjectHandle h = m_impl->handle;
        if (h.isStream())
            h = h.getDict();
        if (h.isDictionary())
            for (const auto& key : h.getKeys())
                result.push_back(key.substr(1));
    } catch (const std::exception&) {
    }
    return result;
}

std::optional<std::vector<std::uint8_t>> PdfObject::streamData(PdfDataFormat* format) const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        QPDFObjectHandle h = m_impl->handle;
        if (!h.isStream())
            return std::nullopt;
        QPDFObjectHandle filter = h.getDict().getKey("/Filter");
        std::vector<std::string> filters;
        if (filter.isName())
            filters.push_back(filter.getName());
        else if (filter.isArray())
            for (int i = 0, n = filter.getArrayNItems(); i < n; ++i)
                if (filter.getArrayItem(i).isName())
                    filters.push_back(filter.getArrayItem(i).getName());
        PdfDataFormat kind = PdfDataFormat::Raw;
        if (!filters.empty() && filters.back() == "/DCTDecode")
            kind = PdfDataFormat::JPEGEncoded;
        else if (!filters.empty() && filters.back() == "/JPXDecode")
            kind = PdfDataFormat::JPEG2000;

        std::vector<std::uint8_t> out;
        bool ok;
        if (kind != PdfDataFormat::Raw && filters.size() == 1) {
            auto raw = h.getRawStreamData();
            if (raw->getSize() > maxStreamSize)
                return std::nullopt;
            out.assign(raw->getBuffer(), raw->getBuffer() + raw->getSize());
            ok = true;
        } else {
            // qpdf decodes every filter or none: a final image codec behind other filters is refused.
            CappedBuffer sink(out, maxStreamSize);
            ok = kind == PdfDataFormat::Raw && h.pipeStreamData(&sink, 0, qpdf_dl_all);
        }
        if (!ok)
            return std::nullopt;
        if (format)
            *format = kind;
        return out;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Expected<Ref<PdfDocument>> PdfDocument::create(const Ref<DataProvider>& provider)
{
    if (!provider)
        return pdfError(Unreadable, "no data provider");
    auto bytes = provider->bytes();
    if (bytes.size() > maxDocumentSize)
        return pdfError(TooLarge, "PDF document too large");
    auto state = std::make_shared<PdfDocumentState>();
    state->bytes.assign(bytes.begin(), bytes.end());
    try {
        state->qpdf = std::make_unique<QPDF>();
        state->qpdf->setSuppressWarnings(true);
        state->qpdf->setAttemptRecovery(true);
        state->qpdf->processMemoryFile("document", reinterpret_cast<const char*>(state->bytes.data()),
            state->bytes.size());
        if (state->qpdf->isEncrypted() && !state->qpdf->allowAccessibility() && !state->qpdf->allowExtractAll())
            return pdfError(Encrypted, "PDF document is encrypted");
        state->pages = state->qpdf->getAllPages();
        if (state->pages.size() > maxPages)
            return pdfError(TooLarge, "PDF document has too many pages");
    } catch (const std::exception& e) {
        return pdfError(Unreadable, std::string("not a readable PDF: ") + e.what());
    }
    auto document = Ref<PdfDocument>::adopt(new PdfDocument());
    document->m_state = std::move(state);
    return document;
}

PdfDocument::~PdfDocument() = default;

std::size_t PdfDocument::pageCount() const { return m_state->pages.size(); }

Ref<PdfPage> PdfDocument::page(std::size_t number) const
{
    std::lock_guard lock(m_state->mutex);
    if (number == 0 || number > m_state->pages.size())
        return nullptr;
    if (m_pages.size() != m_state->pages.size())
        m_pages.resize(m_state->pages.size());
    if (m_pages[number - 1])
        return m_pages[number - 1];
    QPDFObjectHandle pageObject = m_state->pages[number - 1];
    const PdfObject* dictionary = nullptr;
    Rect boxes[5] = {};
    int rotation = 0;
    try {
        dictionary = m_state->wrap(pageObject);
        Rect media = rectOf(inherited(pageObject, "/MediaBox")).value_or(Rect{0, 0, 612, 792});
        boxes[0] = media;
        auto crop = rectOf(inherited(pageObject, "/CropBox"));
        boxes[1] = crop ? intersect(*crop, media) : media;
        const char* keys[] = {"/BleedBox", "/TrimBox", "/ArtBox"};
        for (int i = 0; i < 3; ++i) {
            auto box = rectOf(pageObject.getKey(keys[i]));
            boxes[2 + i] = box ? intersect(*box, media) : boxes[1];
        }
        QPDFObjectHandle rotate = inherited(pageObject, "/Rotate");
        if (rotate.isInteger()) {
            long long r = rotate.getIntValue() % 360;
            if (r < 0)
                r += 360;
            rotation = int(r / 90 * 90);
        }
    } catch (const std::exception&) {
        return nullptr;
    }
    m_pages[number - 1] = makeRef<PdfPage>(m_state, number, dictionary, boxes, rotation);
    return m_pages[number - 1];
}

const PdfObject* PdfDocument::catalog() const
{
    std::lock_guard lock(m_state->mutex);
    try {
        return m_state->wrap(m_state->qpdf->getRoot());
    } catch (const std::exception&) {
        return nullptr;
    }
}

PdfPage::PdfPage(std::shared_ptr<PdfDocumentState> state, std::size_t number, const PdfObject* dictionary,
    const Rect boxes[5], int rotation)
    : m_state(std::move(state)), m_number(number), m_dictionary(dictionary), m_rotation(rotation)
{
    std::copy(boxes, boxes + 5, m_boxes);
}

Rect PdfPage::box(PdfBox kind) const { return m_boxes[static_cast<int>(kind)]; }

AffineTransform PdfPage::drawingTransform(PdfBox kind, Rect rect, int rotate, bool preserveAspectRatio) const
{
    Rect b = box(kind);
    if (b.isEmpty())
        return {};
    int turn = ((m_rotation + rotate) % 360 + 360) % 360 / 90 * 90;
    float bw = turn % 180 ? b.height : b.width, bh = turn % 180 ? b.width : b.height;
    float sx = std::min(1.0f, rect.width / bw), sy = std::min(1.0f, rect.height / bh);
    if (preserveAspectRatio)
        sx = sy = std::min(sx, sy);
    // Move the box's centre to the origin, turn it clockwise, scale, then centre it in the rectangle.
    AffineTransform t{1, 0, 0, 1, -(b.minX() + b.width / 2), -(b.minY() + b.height / 2)};
    double radians = -turn * M_PI / 180.0;
    float c = float(std::cos(radians)), s = float(std::sin(radians));
    c = std::round(c);
    s = std::round(s);
    AffineTransform rotation{c, s, -s, c, 0, 0};
    AffineTransform scale{sx, 0, 0, sy, 0, 0};
    AffineTransform place{1, 0, 0, 1, rect.x + rect.width / 2, rect.y + rect.height / 2};
    return place.concat(scale.concat(rotation.concat(t)));
}

} // namespace platform::graphics
