// One page of a parsed PDF document: its boxes, rotation and dictionary.
#pragma once

#include <platform/core/Object.h>
#include <platform/graphics/Geometry.h>
#include <platform/graphics/PdfObject.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::graphics {

enum class PdfBox { Media, Crop, Bleed, Trim, Art };

struct PdfDocumentState;

class PdfPage final : public Object {
public:
    std::size_t number() const { return m_number; }
    // The box as the page (or an ancestor in the page tree) gives it, normalised and clipped to the media
    // box. A missing crop box is the media box; missing bleed, trim and art boxes are the crop box.
    Rect box(PdfBox kind) const;
    // The page's /Rotate, normalised to 0, 90, 180 or 270.
    int rotation() const { return m_rotation; }
    // The transform that maps `box` of the page, turned by its own rotation plus `rotate` degrees (a
    // multiple of 90), into `rect`: centred, and scaled down (never up) to fit, keeping the aspect ratio
    // when asked.
    AffineTransform drawingTransform(PdfBox kind, Rect rect, int rotate, bool preserveAspectRatio) const;
    const PdfObject* dictionary() const { return m_dictionary; }
    // A new one-page PDF whose page, of `mediaBox`, shows this page as a context draws it (its user
    // space, clipped to its crop box, its /Rotate left aside) through `transform`. The page's content,
    // fonts, images and other resources are copied as they are, never re-encoded. Empty when the page
    // cannot be copied.
    std::vector<std::uint8_t> asOnePageDocument(Rect mediaBox, const AffineTransform& transform) const;

    const std::shared_ptr<PdfDocumentState>& state() const { return m_state; }

    PdfPage(std::shared_ptr<PdfDocumentState> state, std::size_t number, const PdfObject* dictionary,
        const Rect boxes[5], int rotation);

private:
    ~PdfPage() override = default;
    std::shared_ptr<PdfDocumentState> m_state;
    std::size_t m_number;
    const PdfObject* m_dictionary;
    Rect m_boxes[5];
    int m_rotation;
};

} // namespace platform::graphics
