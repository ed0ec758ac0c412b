// The qpdf side of a composed document (see PdfComposer), in plain types: boxes are {x, y, width,
// height}, transforms {a, b, c, d, tx, ty}, colours {r, g, b}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::graphics {

struct PdfDocumentState;

class QpdfComposition {
public:
    QpdfComposition();
    ~QpdfComposition();
    QpdfComposition(const QpdfComposition&) = delete;
    QpdfComposition& operator=(const QpdfComposition&) = delete;

    void beginPage(const float mediaBox[4]);
    // Page `index` (0-based) of the document, bounded by its crop box, through the transform.
    bool placePage(const std::shared_ptr<PdfDocumentState>& state, std::size_t index, const float cropBox[4],
        const float transform[6]);
    void fillRect(const float rect[4], const float rgb[3]);
    void endPage();
    int pageCount() const;
    // Ends the open page and writes the document; nothing after a failure, without pages, or a second time.
    std::optional<std::vector<std::uint8_t>> write();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform::graphics
