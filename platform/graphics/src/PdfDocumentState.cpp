/*
 * Does the qpdf and poppler work behind a PDF document: it parses the bytes, reads page geometry,
 * wraps objects for callers and writes pages out as new files. open() fills `parse`, on which the
 * page, object and export methods depend, while poppler opens the same bytes by itself on first
 * use. Wrapped objects live in the arena and hold handles into the parse, so they share the
 * state's lifetime. Exceptions from qpdf end here as null, empty or error results, except in
 * pageAsForm and flattenAnnotations, which leave them to their callers.
 */
#include "QpdfObject.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <glib-object.h>
#include <poppler.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace platform::graphics {

namespace {

std::optional<PdfPageGeometry::Box> rectOf(QPDFObjectHandle box)
{
    if (!box.isRectangle())
        return std::nullopt;
    auto r = box.getArrayAsRectangle();
    // A PDF rectangle may name any two opposite corners, so they are sorted first: [612 792 0 0]
    // gives {0, 0, 612, 792}.
    double x1 = std::min(r.llx, r.urx), x2 = std::max(r.llx, r.urx);
    double y1 = std::min(r.lly, r.ury), y2 = std::max(r.lly, r.ury);
    if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2))
        return std::nullopt;
    return PdfPageGeometry::Box{float(x1), float(y1), float(x2 - x1), float(y2 - y1)};
}

// A page attribute, looked up through the page tree's inheritance with a bound on the depth.
QPDFObjectHandle inherited(QPDFObjectHandle page, const std::string& key)
{
    // The bound ends the walk when a damaged file's /Parent links form a loop. At the root the
    // missing /Parent reads as null, which is no dictionary and stops it as well.
    for (int depth = 0; depth < 64 && page.isDictionary(); ++depth) {
        if (page.hasKey(key))
            return page.getKey(key);
        page = page.getKey("/Parent");
    }
    return QPDFObjectHandle::newNull();
}

constexpr long long kMaxBitsPerComponent = 16;

// Exactly 16 bits pass and 17 do not. A value that is not an integer is not counted as too many.
bool tooManyBits(QPDFObjectHandle bits) { return bits.isInteger() && bits.getIntValue() > kMaxBitsPerComponent; }

bool isBitsKey(QPDFObjectHandle key)
{
    // Inline images may use the short form /BPC of the key.
    return key.isName() && (key.getName() == "/BitsPerComponent" || key.getName() == "/BPC");
}

// Finds inline images of too many bits a component: the objects between "BI" and "ID" are the image's
// dictionary, its keys and values in turn. A stray word among them ends nothing, as the renderer reads on.
class InlineImageCheck : public QPDFObjectHandle::ParserCallbacks {
public:
    bool found = false;

    void handleObject(QPDFObjectHandle object) override
    {
        if (object.isOperator()) {
            const std::string word = object.getOperatorValue();
            // Operators other than these two leave the flag as it is, so the dictionary lasts
            // until "ID".
            if (word == "BI" || word == "ID")
                m_inDictionary = word == "BI";
            m_last = QPDFObjectHandle::newNull();
            return;
        }
        if (!m_inDictionary)
            return;
        // The key is the object seen just before: in "/BPC 32" the name is remembered first, and
        // 32 is then tested against it.
        if (isBitsKey(m_last) && tooManyBits(object)) {
            // Set before terminateParsing, which leaves this method by throwing.
            found = true;
            terminateParsing();
        }
        m_last = object;
    }
    void handleEOF() override { }

private:
    bool m_inDictionary = false;
    QPDFObjectHandle m_last = QPDFObjectHandle::newNull();
};

// Whether a stream can hold drawing operators: pages, forms, patterns and glyphs, not images, fonts,
// profiles, functions or the file's own structures.
bool mayHoldContent(QPDFObjectHandle dictionary)
{
    // A missing subtype passes, because the content streams of pages carry none.
    QPDFObjectHandle subtype = dictionary.getKey("/Subtype");
    if (!subtype.isNull() && !(subtype.isName() && subtype.getName() == "/Form"))
        return false;
    QPDFObjectHandle type = dictionary.getKey("/Type");
    if (type.isName() && type.getName() != "/XObject" && type.getName() != "/Pattern")
        return false;
    // These keys mark embedded font programs (/Length1 to /Length3), colour profiles and object
    // streams (/N) and functions.
    for (const char* key : { "/Length1", "/Length2", "/Length3", "/N", "/FunctionType" })
        if (dictionary.hasKey(key))
            return false;
    return true;
}

// Whether a content stream may begin an inline image: reading its operators costs far more than
// looking for the two letters in its bytes, and few streams hold them. Data that cannot be decoded
// here is read as before.
bool mayHoldInlineImage(QPDFObjectHandle stream)
{
    try {
        // At this level qpdf undoes general filters such as Flate and throws for a stream it
        // cannot fully decode, which leads to the careful answer below.
        std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
        const std::string_view bytes(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        // The letters may also turn up inside a string or a name; that costs only a needless
        // parse.
        return bytes.find("BI") != std::string_view::npos;
    } catch (const std::exception&) {
        return true;
    }
}

} // namespace

bool PdfDocumentState::imagesDrawable()
{
    if (m_imagesDrawable)
        return *m_imagesDrawable;
    bool drawable = true;
    try {
        // This goes through the objects of the whole file, so an image counts even when no page
        // shows it.
        for (QPDFObjectHandle object : parse ? parse->qpdf.getAllObjects() : std::vector<QPDFObjectHandle>()) {
            if (!object.isStream())
                continue;
            QPDFObjectHandle dictionary = object.getDict();
            QPDFObjectHandle subtype = dictionary.getKey("/Subtype");
            if (subtype.isName() && subtype.getName() == "/Image") {
                if (tooManyBits(dictionary.getKey("/BitsPerComponent")))
                    drawable = false;
            } else if (mayHoldContent(dictionary) && mayHoldInlineImage(object)) {
                // Each stream gets a new check, as the dictionary flag and the last object must
                // not carry over from one stream to the next.
                InlineImageCheck check;
                try {
                    QPDFObjectHandle::parseContentStream(object, &check);
                } catch (const std::exception&) {
                    // What cannot be read as content holds no inline image the renderer would draw.
                }
                drawable = drawable && !check.found;
            }
            if (!drawable)
                break;
        }
    } catch (const std::exception&) {
    }
    m_imagesDrawable = drawable;
    return drawable;
}

const PdfObject* wrapObject(PdfDocumentState& state, QPDFObjectHandle handle)
{
    // A key of 0 stands for an object that cannot be shared, so it is wrapped anew on each call,
    // and PdfObject keeps such children itself. Any other key leads back to the same wrapper, so
    // two pages naming one font get the same pointer.
    const std::uint64_t key = identityOf(handle);
    if (key != 0) {
        auto found = state.indirect.find(key);
        if (found != state.indirect.end())
            return found->second;
    }
    auto impl = std::make_unique<PdfObject::Impl>();
    // A bare pointer is enough because the state owns the object; a shared one would keep both
    // alive for good.
    impl->state = &state;
    impl->handle = handle;
    // The arena holds pointers, so a wrapper stays at its address while the arena grows, and
    // callers may keep it as long as the state lives.
    state.arena.push_back(std::make_unique<PdfObject>(std::move(impl)));
    const PdfObject* object = state.arena.back().get();
    if (key != 0)
        state.indirect.emplace(key, object);
    return object;
}

PdfDocumentState::PdfDocumentState() = default;

PdfDocumentState::~PdfDocumentState()
{
    // The map points into the arena, so it is emptied first.
    indirect.clear();
    arena.clear(); // the objects hold qpdf handles into the parse
    parse.reset();
    // The poppler document reads from `bytes` without a copy. Releasing it here comes before the
    // members are destroyed.
    if (poppler)
        g_object_unref(poppler);
}

PdfDocumentState::OpenResult PdfDocumentState::open(std::size_t maxPages, std::string& message)
{
    try {
        parse = std::make_unique<QpdfParse>();
        QPDF& qpdf = parse->qpdf;
        qpdf.setSuppressWarnings(true);
        // Lets qpdf rebuild a damaged cross-reference table instead of giving up.
        qpdf.setAttemptRecovery(true);
        // qpdf keeps reading from this memory as objects are resolved, so `bytes` must not change
        // or move from here on.
        qpdf.processMemoryFile("document", reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // Getting this far means the file opened without a password. It is turned down only when
        // its permissions allow neither accessibility nor extraction. One that does need a
        // password makes the call above throw and ends as Unreadable.
        if (qpdf.isEncrypted() && !qpdf.allowAccessibility() && !qpdf.allowExtractAll())
            return OpenResult::Encrypted;
        parse->pages = qpdf.getAllPages();
        if (parse->pages.size() > maxPages)
            return OpenResult::TooManyPages;
    } catch (const std::exception& e) {
        message = e.what();
        return OpenResult::Unreadable;
    }
    return OpenResult::Opened;
}

std::size_t PdfDocumentState::pageCount() const { return parse ? parse->pages.size() : 0; }

const PdfObject* PdfDocumentState::page(std::size_t index, PdfPageGeometry& geometry)
{
    if (index >= pageCount())
        return nullptr;
    QPDFObjectHandle pageObject = parse->pages[index];
    try {
        const PdfObject* dictionary = wrapObject(*this, pageObject);
        // PDF lets the media box, crop box and rotation come from a parent node, so these go
        // through inherited(). The other three boxes count only on the page itself.
        geometry.media = rectOf(inherited(pageObject, "/MediaBox"));
        geometry.crop = rectOf(inherited(pageObject, "/CropBox"));
        geometry.bleed = rectOf(pageObject.getKey("/BleedBox"));
        geometry.trim = rectOf(pageObject.getKey("/TrimBox"));
        geometry.art = rectOf(pageObject.getKey("/ArtBox"));
        QPDFObjectHandle rotate = inherited(pageObject, "/Rotate");
        if (rotate.isInteger()) {
            // The remainder keeps the sign in C++, so -90 stays -90 and becomes 270 below. An odd
            // value such as 100 is brought down to 90.
            long long r = rotate.getIntValue() % 360;
            if (r < 0)
                r += 360;
            geometry.rotation = int(r / 90 * 90);
        }
        return dictionary;
    } catch (const std::exception&) {
        return nullptr;
    }
}

const PdfObject* PdfDocumentState::catalog()
{
    try {
        return parse ? wrapObject(*this, parse->qpdf.getRoot()) : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

PopplerPage* PdfDocumentState::popplerPage(std::size_t number)
{
    // A failed opening is remembered, so a broken file is not parsed again for each page drawn.
    if (!poppler && !popplerFailed) {
        // The bytes are wrapped without a copy, so they have to outlive the poppler document.
        GBytes* data = g_bytes_new_static(bytes.data(), bytes.size());
        GError* error = nullptr;
        poppler = poppler_document_new_from_bytes(data, nullptr, &error);
        g_bytes_unref(data);
        if (error)
            g_error_free(error);
        popplerFailed = poppler == nullptr;
    }
    // poppler parses the file by itself and may count pages differently from qpdf, so its own
    // count is the limit here.
    if (!poppler || number == 0 || number > std::size_t(poppler_document_get_n_pages(poppler)))
        return nullptr;
    return poppler_document_get_page(poppler, int(number - 1));
}

} // namespace platform::graphics

namespace platform::graphics {

namespace {

QPDFObjectHandle rectangleOf(const float box[4])
{
    // Turns a size into a second corner: {10, 20, 100, 50} becomes [10 20 110 70]. Adding as
    // double avoids another rounding to float.
    return QPDFObjectHandle::newFromRectangle(
        QPDFObjectHandle::Rectangle(box[0], box[1], double(box[0]) + box[2], double(box[1]) + box[3]));
}

} // namespace

void PdfDocumentState::flattenAnnotations()
{
    // Printable annotations (filled form fields, stamps) belong to the printed page, as a context draws
    // them; they become part of each page's content once.
    if (m_annotationsFlattened || !parse)
        return;
    // Set before the work starts, so an exception halfway is not followed by a second run over
    // pages already changed.
    m_annotationsFlattened = true;
    // Only annotations with the print flag are taken in, and qpdf's default leaves out hidden and
    // invisible ones.
    QPDFPageDocumentHelper(parse->qpdf).flattenAnnotations(an_print);
}

QPDFObjectHandle pageAsForm(PdfDocumentState& state, std::size_t index, const float cropBox[4])
{
    if (!state.parse || index >= state.parse->pages.size())
        throw std::runtime_error("no such page");
    // The form takes its content from the page as it stands, so annotations have to be merged
    // before it is made.
    state.flattenAnnotations();
    // With false, qpdf does not build the page's rotation into the form; turning the page is left
    // to the caller's transform.
    QPDFObjectHandle form = QPDFPageObjectHelper(state.parse->pages[index]).getFormXObjectForPage(false);
    // A form is clipped to its /BBox, so this is what confines the drawing to the crop box.
    form.replaceKey("/BBox", rectangleOf(cropBox));
    return form;
}

std::vector<std::uint8_t> PdfDocumentState::pageAsDocument(std::size_t index, const float mediaBox[4],
    const float cropBox[4], const float transform[6])
{
    if (!parse || index >= parse->pages.size())
        return {};
    try {
        QPDFObjectHandle form = pageAsForm(*this, index, cropBox);
        QPDF out;
        out.setSuppressWarnings(true);
        out.emptyPDF();
        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        // Stream data may be fetched from the source only when `out` is written, so the parse must
        // stay open until then. As a member it outlives this call.
        xobjects.replaceKey("/Fx0", out.copyForeignObject(form));
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
        std::ostringstream content;
        // A global locale with a decimal comma would otherwise write numbers that PDF cannot read.
        content.imbue(std::locale::classic());
        content << "q";
        for (int i = 0; i < 6; ++i)
            content << ' ' << double(transform[i]);
        // For the identity transform the whole content reads "q 1 0 0 1 0 0 cm /Fx0 Do Q".
        content << " cm /Fx0 Do Q\n";
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/MediaBox", rectangleOf(mediaBox));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&out, content.str()));
        QPDFPageDocumentHelper(out).addPage(QPDFPageObjectHelper(out.makeIndirectObject(page)), false);
        QPDFWriter writer(out);
        writer.setOutputMemory();
        // A fixed file ID keeps the output the same from run to run for the same page.
        writer.setStaticID(true);
        writer.write();
        auto buffer = writer.getBufferSharedPointer();
        return std::vector<std::uint8_t>(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
    } catch (const std::exception&) {
        return {};
    }
}

std::optional<std::vector<std::uint8_t>> PdfDocumentState::replacingPages(const std::vector<std::uint8_t>& bytes,
    const std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>>& pages)
{
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("document", reinterpret_cast<const char*>(bytes.data()), bytes.size());
        QPDFPageDocumentHelper helper(document);
        // This list is taken before any change, so each number refers to the document as it came
        // in, whatever was replaced earlier in the loop.
        std::vector<QPDFPageObjectHelper> existing = helper.getAllPages();
        // The one-page documents stay open until the document is written: their objects are copied lazily.
        std::vector<std::unique_ptr<QPDF>> sources;
        for (const auto& [number, one] : pages) {
            // One bad number abandons the whole request, so no partly replaced document is
            // returned.
            if (number == 0 || number > existing.size())
                return std::nullopt;
            auto source = std::make_unique<QPDF>();
            source->setSuppressWarnings(true);
            source->processMemoryFile("page", reinterpret_cast<const char*>(one.data()), one.size());
            std::vector<QPDFPageObjectHelper> sourcePages = QPDFPageDocumentHelper(*source).getAllPages();
            if (sourcePages.size() != 1)
                return std::nullopt;
            QPDFObjectHandle copied = document.copyForeignObject(sourcePages.front().getObjectHandle());
            // The new page goes in before the old one, which is then removed, so the position is
            // kept and later pages do not shift. A number given twice fails, because the page it
            // refers to has already left the page tree.
            helper.addPageAt(QPDFPageObjectHelper(copied), true, existing[number - 1]);
            helper.removePage(existing[number - 1]);
            sources.push_back(std::move(source));
        }
        QPDFWriter writer(document);
        writer.setOutputMemory();
        writer.setStaticID(true);
        writer.write();
        auto buffer = writer.getBufferSharedPointer();
        return std::vector<std::uint8_t>(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace platform::graphics
