/*
 * Records drawing as a PDF through a cairo stream surface and passes the bytes to a DataConsumer,
 * which for createWithFile writes to a temporary file. cairo calls PdfWriter::write whenever it
 * has bytes; with an output intent they are held back until close() can rework the whole document.
 * Failures along the way gather in m_writeFailed, which decides what close() returns and whether
 * the temporary file takes its final name.
 */
#include <platform/graphics/PdfContext.h>

#include <platform/graphics/ColorSpace.h>

#include "OutputIntentWriter.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::graphics {

namespace {

Error pdfContextError(std::string message)
{
    return Error(std::string(PdfContext::errorDomain), 1, std::move(message));
}

} // namespace

struct PdfWriter {
    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length)
    {
        // cairo keeps only this bare pointer, so the context has to stay alive until the surface
        // is finished.
        auto* context = static_cast<PdfContext*>(closure);
        // The output intent is added to a complete document, so nothing reaches the consumer
        // before close().
        if (context->m_outputIntent) {
            context->m_held.insert(context->m_held.end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        }
        // A short count is a failure as well. The error status stays on the surface, where close()
        // finds it again.
        if (!context->m_consumer || context->m_consumer->put(data, length) != length) {
            context->m_writeFailed = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        return CAIRO_STATUS_SUCCESS;
    }
};

Expected<Ref<PdfContext>> PdfContext::make(Ref<DataConsumer> consumer, Rect mediaBox, const PdfInfo& info)
{
    // Written as a negation so that a NaN width or height is refused too.
    if (!(mediaBox.width > 0 && mediaBox.height > 0) || mediaBox.width > 14400 || mediaBox.height > 14400)
        return pdfContextError("media box out of range");
    auto context = Ref<PdfContext>::adopt(new PdfContext());
    context->m_consumer = std::move(consumer);
    context->m_mediaBox = mediaBox;
    // The write callback reads the consumer and the output intent, so both are set before the
    // surface that may call it exists.
    context->m_outputIntent = info.outputIntent;
    context->m_surface = cairo_pdf_surface_create_for_stream(&PdfWriter::write, context.get(), mediaBox.width,
        mediaBox.height);
    // cairo returns a surface in an error state rather than null, so the status is what has to be
    // tested.
    if (cairo_surface_status(context->m_surface) != CAIRO_STATUS_SUCCESS)
        return pdfContextError("cairo refused the PDF surface");
    auto setText = [&](cairo_pdf_metadata_t key, const std::string& text) {
        if (!text.empty())
            cairo_pdf_surface_set_metadata(context->m_surface, key, text.c_str());
    };
    setText(CAIRO_PDF_METADATA_TITLE, info.title);
    setText(CAIRO_PDF_METADATA_AUTHOR, info.author);
    setText(CAIRO_PDF_METADATA_SUBJECT, info.subject);
    setText(CAIRO_PDF_METADATA_KEYWORDS, info.keywords);
    setText(CAIRO_PDF_METADATA_CREATOR, info.creator);
    cairo_t* cr = cairo_create(context->m_surface);
    context->adopt(cr, mediaBox.height);
    context->resetUserSpace(mediaBox.x, mediaBox.y, mediaBox.height);
    return context;
}

Expected<Ref<PdfContext>> PdfContext::create(Ref<DataConsumer> consumer, Rect mediaBox, const PdfInfo& info)
{
    if (!consumer)
        return pdfContextError("no data consumer");
    return make(std::move(consumer), mediaBox, info);
}

Expected<Ref<PdfContext>> PdfContext::createWithFile(const std::filesystem::path& path, Rect mediaBox,
    const PdfInfo& info)
{
    std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // For "out/a.pdf" the pattern is "out/.a.pdf.XXXXXX", and mkstemp replaces the X's in place,
    // so afterwards the string is the real name.
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        return Error::posix(errno, "cannot write beside " + path.string());
    // The finished document is an ordinary file for its readers, not a private temporary one.
    ::fchmod(fd, 0644);
    // write() may take only part of the bytes, so the loop goes on from where it stopped and
    // repeats a call that a signal interrupted. After any other error the count returned is short,
    // which PdfWriter::write reports as a failure.
    auto consumer = DataConsumer::create([fd](const std::uint8_t* bytes, std::size_t count) -> std::size_t {
        std::size_t done = 0;
        while (done < count) {
            ssize_t put = ::write(fd, bytes + done, count - done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                break;
            done += std::size_t(put);
        }
        return done;
    });
    auto context = make(consumer, mediaBox, info);
    // The context takes over the descriptor and the temporary name only further down, so on
    // failure both are still released here.
    if (!context) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return context;
    }
    (*context)->m_fd = fd;
    (*context)->m_path = path;
    (*context)->m_tempPath = pattern;
    return context;
}

const ColorSpace* PdfContext::drawingColorSpace() const
{
    // The static reference keeps the colour space alive behind the bare pointer that is returned.
    static const Ref<ColorSpace> sRGB = ColorSpace::named("sRGB");
    return sRGB.get();
}

PdfContext::~PdfContext()
{
    // Finishing the surface can still call back into this object, so it happens while the members
    // exist.
    close();
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

void PdfContext::beginPage(std::optional<Rect> mediaBox)
{
    if (m_closed)
        return;
    if (m_inPage)
        endPage();
    // A missing or empty box falls back to the one given for the whole document.
    Rect box = mediaBox && mediaBox->width > 0 && mediaBox->height > 0 ? *mediaBox : m_mediaBox;
    // cairo accepts a new page size only before anything is drawn on that page.
    cairo_pdf_surface_set_size(m_surface, box.width, box.height);
    // Each page starts with a fresh drawing state.
    cairo_save(cairo());
    resetUserSpace(box.x, box.y, box.height);
    m_inPage = true;
}

void PdfContext::endPage()
{
    if (!m_inPage)
        return;
    // Saves left open by the drawing code are unwound first, so that the restore below pairs with
    // the save in beginPage.
    unwindGStates();
    cairo_show_page(cairo());
    cairo_restore(cairo());
    m_inPage = false;
    ++m_pages;
}

bool PdfContext::close()
{
    // A second call does no work and repeats the first outcome, which lets the destructor call
    // this freely.
    if (m_closed)
        return !m_writeFailed;
    endPage();
    // Finishing makes cairo emit the rest of the document, so m_held is complete and the surface
    // status final only after this call.
    cairo_surface_finish(m_surface);
    m_closed = true;
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        m_writeFailed = true;
    if (m_outputIntent && !m_writeFailed) {
        auto completed = withOutputIntent(m_held, *m_outputIntent);
        if (!completed || !m_consumer || m_consumer->put(completed->data(), completed->size()) != completed->size())
            m_writeFailed = true;
    }
    m_held.clear();
    if (m_fd >= 0) {
        // The data is forced to disk before the rename, so the final name does not come to stand
        // for a file whose contents are still unwritten.
        if (::fsync(m_fd) != 0)
            m_writeFailed = true;
        if (::close(m_fd) != 0)
            m_writeFailed = true;
        m_fd = -1;
        // Readers find either the finished document or whatever stood at the path before, since a
        // failed document is removed under its temporary name.
        if (m_writeFailed || std::rename(m_tempPath.c_str(), m_path.c_str()) != 0) {
            ::unlink(m_tempPath.c_str());
            m_writeFailed = true;
        }
    }
    m_consumer = nullptr;
    return !m_writeFailed;
}

} // namespace platform::graphics
