// What a parsed PDF document shares with its pages and objects: the bytes, the qpdf parse, the lazily
// opened poppler document used for drawing, and the arena of object handles.
#pragma once

#include <platform/graphics/PdfObject.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _PopplerDocument PopplerDocument;
typedef struct _PopplerPage PopplerPage;

namespace platform::graphics {

struct QpdfParse;

// A page's boxes as its dictionary (or the page tree above it) gives them, before they are clipped to the
// media box, and its rotation turned into 0, 90, 180 or 270.
struct PdfPageGeometry {
    struct Box {
        float x, y, width, height;
    };
    std::optional<Box> media, crop, bleed, trim, art;
    int rotation = 0;
};

struct PdfDocumentState {
    enum class OpenResult { Opened, Encrypted, TooManyPages, Unreadable };

    std::vector<std::uint8_t> bytes;
    std::unique_ptr<QpdfParse> parse;
    std::recursive_mutex mutex; // qpdf parses lazily, so reads change it as well
    std::deque<std::unique_ptr<PdfObject>> arena;
    // The arena's object of each indirect object, however it is reached, so the objects under it are
    // wrapped once too: pages that share their fonts wrap them once.
    std::map<std::uint64_t, const PdfObject*> indirect;
    PopplerDocument* poppler = nullptr;
    bool popplerFailed = false;

    PdfDocumentState();
    ~PdfDocumentState();
    // Parses `bytes`; `message` says why when the result is Unreadable.
    OpenResult open(std::size_t maxPages, std::string& message);
    std::size_t pageCount() const;
    // Page `index` (0-based) and its geometry; null when its dictionary cannot be read. The caller holds
    // `mutex`.
    const PdfObject* page(std::size_t index, PdfPageGeometry& geometry);
    const PdfObject* catalog();
    // The poppler page of page `number` (1-based), opening the poppler document on first use. The caller
    // holds `mutex` and unrefs the page.
    PopplerPage* popplerPage(std::size_t number);
    // False when the document holds an image of more than 16 bits a component, inline or not: no valid
    // document has one, and the renderer ends the whole process on some of them. Worked out once; the
    // caller holds `mutex`.
    bool imagesDrawable();
    // Page `index` (0-based) as a document of its own (see PdfPage::asOnePageDocument); the boxes are
    // {x, y, width, height}, the transform {a, b, c, d, tx, ty}. Empty on failure; the caller holds `mutex`.
    std::vector<std::uint8_t> pageAsDocument(std::size_t index, const float mediaBox[4], const float cropBox[4],
        const float transform[6]);
    // Makes the printable annotations of every page part of its content, once; the caller holds `mutex`.
    void flattenAnnotations();
    // See PdfDocument::replacingPages.
    static std::optional<std::vector<std::uint8_t>> replacingPages(const std::vector<std::uint8_t>& bytes,
        const std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>>& pages);

private:
    std::optional<bool> m_imagesDrawable;
    bool m_annotationsFlattened = false;
};

} // namespace platform::graphics
