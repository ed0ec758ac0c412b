// A new PDF document whose pages hold pages of other documents placed as they stand, and plain filled
// rectangles over them.
//
// A placed page keeps its content, fonts and images as they are, copied once into the new document
// however often the page or its resources are placed; nothing is redrawn, so every mark the source
// draws (its fonts of every kind included) stays what it was. The source documents stay alive, and
// are only read, until the composer is closed. One thread at a time.
#pragma once

#include <platform/core/Object.h>
#include <platform/graphics/Geometry.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::graphics {

class PdfPage;

class PdfComposer final : public Object {
public:
    static Ref<PdfComposer> create();

    // Starts a page of the media box; a page still open is ended first.
    void beginPage(Rect mediaBox);
    // Draws `page` as a context draws it (its user space clipped to its crop box, its /Rotate left
    // aside) through `transform`; false when the page cannot be copied.
    bool placePage(const PdfPage& page, const AffineTransform& transform);
    // Fills the rectangle of the open page with an opaque RGB colour (components 0 to 1).
    void fillRect(Rect rect, float red, float green, float blue);
    void endPage();
    int pageCount() const;
    // The finished document; nothing when a page could not be added or the document cannot be written.
    // The composer is spent.
    std::optional<std::vector<std::uint8_t>> close();

private:
    struct Impl;
    PdfComposer();
    ~PdfComposer() override;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform::graphics
