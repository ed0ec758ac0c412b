// A drawing context that writes a new PDF document through cairo's PDF surface.
//
// Pages are drawn between beginPage and endPage; close() finishes the document, and only then is the
// output complete. A context writing to a file writes a temporary file beside it and renames it over the
// file when the document is finished, so a failed run never leaves half a PDF under the name.
#pragma once

#include <platform/core/Error.h>
#include <platform/graphics/Context.h>
#include <platform/graphics/DataConsumer.h>
#include <platform/graphics/PdfOutputIntent.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct _cairo_surface;

namespace platform::graphics {

struct PdfInfo {
    std::string title, author, subject, keywords, creator;
    std::optional<PdfOutputIntent> outputIntent;
};

class PdfContext final : public Context {
public:
    static constexpr std::string_view errorDomain = "platform.graphics.pdfcontext";

    // The media box gives the default page size and the origin of user space.
    static Expected<Ref<PdfContext>> create(Ref<DataConsumer> consumer, Rect mediaBox, const PdfInfo& info = {});
    static Expected<Ref<PdfContext>> createWithFile(const std::filesystem::path& path, Rect mediaBox,
        const PdfInfo& info = {});

    Kind kind() const override { return Kind::Pdf; }
    // Starts a page of the given media box (else the context's). A page still open is ended first.
    void beginPage(std::optional<Rect> mediaBox = std::nullopt);
    void endPage();
    // Finishes the document. False when writing failed (the consumer refused bytes, the file could not
    // be written or renamed, the output intent could not be added).
    bool close();
    bool isClosed() const { return m_closed; }
    int pageCount() const { return m_pages; }

protected:
    // The document is written in device RGB, which its readers show as sRGB: an image of another profile
    // is matched into sRGB before it is written.
    const ColorSpace* drawingColorSpace() const override;

private:
    PdfContext() = default;
    ~PdfContext() override;
    static Expected<Ref<PdfContext>> make(Ref<DataConsumer> consumer, Rect mediaBox, const PdfInfo& info);

    Ref<DataConsumer> m_consumer;
    _cairo_surface* m_surface = nullptr;
    Rect m_mediaBox;
    bool m_inPage = false;
    bool m_closed = false;
    bool m_writeFailed = false;
    int m_pages = 0;
    std::filesystem::path m_path, m_tempPath;
    int m_fd = -1;
    // With an output intent, cairo's document is held here and completed when it is closed.
    std::optional<PdfOutputIntent> m_outputIntent;
    std::vector<std::uint8_t> m_held;

    friend struct PdfWriter;
};

} // namespace platform::graphics
