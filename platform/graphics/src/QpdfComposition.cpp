/*
 * Builds a new PDF in memory from pages of parsed documents and filled rectangles, writing content
 * operators as text and copying each source page in as a form. Between beginPage and endPage,
 * placePage and fillRect append to one content stream, so later items paint over earlier ones;
 * endPage makes it a page of the output. The first write() ends the open page and closes the
 * composition for good. Errors thrown by qpdf while placing, ending a page or writing are caught:
 * placePage returns false, while a failed endPage makes write() return nothing.
 */
#include "QpdfComposition.h"

#include "QpdfObject.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>

namespace platform::graphics {

struct QpdfComposition::Impl {
    QPDF out;
    bool failed = false;
    bool closed = false;
    int pages = 0;
    // The open page.
    bool inPage = false;
    float mediaBox[4] = {};
    std::ostringstream content;
    QPDFObjectHandle xobjects;
    int placed = 0;
    // Each source page's form, copied once; the sources stay open because qpdf copies stream data lazily.
    std::map<std::pair<const PdfDocumentState*, std::size_t>, QPDFObjectHandle> forms;
    // Holding the states also keeps the raw pointers in the keys of `forms` from being reused by
    // another document.
    std::vector<std::shared_ptr<PdfDocumentState>> sources;

    Impl()
    {
        out.setSuppressWarnings(true);
        out.emptyPDF();
        // PDF numbers need a decimal point and no grouping, whatever the global locale is.
        content.imbue(std::locale::classic());
    }
};

namespace {

QPDFObjectHandle rectangle(const float box[4])
{
    // A PDF rectangle is given by two corners: {10, 20, 100, 50} becomes 10 20 110 70.
    return QPDFObjectHandle::newFromRectangle(
        QPDFObjectHandle::Rectangle(box[0], box[1], double(box[0]) + box[2], double(box[1]) + box[3]));
}

} // namespace

QpdfComposition::QpdfComposition() : m_impl(std::make_unique<Impl>()) {}
QpdfComposition::~QpdfComposition() = default;

int QpdfComposition::pageCount() const { return m_impl->pages; }

void QpdfComposition::beginPage(const float mediaBox[4])
{
    Impl& d = *m_impl;
    if (d.closed)
        return;
    // A page still open is finished and kept, not dropped.
    if (d.inPage)
        endPage();
    d.inPage = true;
    for (int i = 0; i < 4; ++i)
        d.mediaBox[i] = mediaBox[i];
    d.content.str({});
    d.xobjects = QPDFObjectHandle::newDictionary();
    d.placed = 0;
}

bool QpdfComposition::placePage(const std::shared_ptr<PdfDocumentState>& state, std::size_t index,
    const float cropBox[4], const float transform[6])
{
    Impl& d = *m_impl;
    if (!d.inPage || !state)
        return false;
    try {
        const auto key = std::make_pair(static_cast<const PdfDocumentState*>(state.get()), index);
        auto found = d.forms.find(key);
        if (found == d.forms.end()) {
            // pageAsForm needs this lock held; a form already in the map is placed without it.
            std::lock_guard lock(state->mutex);
            QPDFObjectHandle form = d.out.copyForeignObject(pageAsForm(*state, index, cropBox));
            found = d.forms.emplace(key, form).first;
            bool known = false;
            for (const auto& source : d.sources)
                known = known || source == state;
            if (!known)
                d.sources.push_back(state);
        }
        // Names start again at /Fx0 on each page, as each page gets its own resource dictionary.
        const std::string name = "/Fx" + std::to_string(d.placed++);
        d.xobjects.replaceKey(name, found->second);
        // The q and Q confine the matrix to this form. A move by 72 writes "q 1 0 0 1 72 0 cm /Fx0
        // Do Q".
        d.content << "q";
        for (int i = 0; i < 6; ++i)
            d.content << ' ' << double(transform[i]);
        d.content << " cm " << name << " Do Q\n";
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void QpdfComposition::fillRect(const float rect[4], const float rgb[3])
{
    Impl& d = *m_impl;
    if (!d.inPage)
        return;
    d.content << "q " << double(rgb[0]) << ' ' << double(rgb[1]) << ' ' << double(rgb[2]) << " rg " << double(rect[0])
              << ' ' << double(rect[1]) << ' ' << double(rect[2]) << ' ' << double(rect[3]) << " re f Q\n";
}

void QpdfComposition::endPage()
{
    Impl& d = *m_impl;
    if (!d.inPage)
        return;
    // Cleared before the work, so write() does not try a failed page again.
    d.inPage = false;
    try {
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", d.xobjects);
        QPDFObjectHandle dictionary = QPDFObjectHandle::newDictionary();
        dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        dictionary.replaceKey("/MediaBox", rectangle(d.mediaBox));
        dictionary.replaceKey("/Resources", resources);
        dictionary.replaceKey("/Contents", QPDFObjectHandle::newStream(&d.out, d.content.str()));
        QPDFPageDocumentHelper(d.out).addPage(QPDFPageObjectHelper(d.out.makeIndirectObject(dictionary)), false);
        ++d.pages;
    } catch (const std::exception&) {
        d.failed = true;
    }
}

std::optional<std::vector<std::uint8_t>> QpdfComposition::write()
{
    Impl& d = *m_impl;
    if (d.closed)
        return std::nullopt;
    endPage();
    // Set ahead of the failure check, so a composition that failed is closed too.
    d.closed = true;
    if (d.failed)
        return std::nullopt;
    // The writer reads the sources' streams now.
    std::vector<std::unique_lock<std::recursive_mutex>> locks;
    // The locks last until the function returns and so cover all of writer.write().
    for (const auto& source : d.sources)
        locks.emplace_back(source->mutex);
    try {
        QPDFWriter writer(d.out);
        writer.setOutputMemory();
        // A static ID keeps the file's /ID the same from one run to the next.
        writer.setStaticID(true);
        writer.write();
        auto buffer = writer.getBufferSharedPointer();
        return std::vector<std::uint8_t>(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace platform::graphics
