// A font made from the bytes of a font program (Type 1, bare CFF, TrueType or OpenType) through
// FreeType: its glyph count, glyph names and glyph outlines. The provider's bytes live as long as the
// font, and as long as a document being written still draws with it (Context::fillGlyphs).
//
// A font is used by one thread at a time; the writing of a document may read its glyphs later, on the
// thread that finishes the document.
#pragma once

#include <platform/core/Object.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/Geometry.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _cairo_font_face;

namespace platform::graphics {

// One element of a glyph outline: the points it uses (1 for moves and lines, 2 for quadratic and 3
// for cubic curves, none for a close), in em units (the font's units per em scaled to 1), y up.
struct GlyphPathElement {
    enum class Kind { MoveTo, LineTo, QuadTo, CurveTo, Close };
    Kind kind;
    Point points[3];
};

class Font final : public Object {
public:
    // Null when the bytes are no font program FreeType can read.
    static Ref<Font> withDataProvider(Ref<DataProvider> provider);

    std::size_t glyphCount() const;
    // The program's name of the glyph; none when the program has no names or the index is out of range.
    std::optional<std::string> glyphName(unsigned glyph) const;
    // The glyph's outline, each contour closed; empty for an empty glyph, a bitmap-only font or an
    // index out of range.
    std::vector<GlyphPathElement> glyphOutline(unsigned glyph) const;
    // The glyph the font's Unicode map (or, for Type 1 and compact programs, the Unicode values of its
    // glyph names) gives the character; 0 when it has none.
    unsigned glyphForUnicode(std::uint32_t character) const;
    // A Type 1 accented composite (seac): the glyphs of its base and its accent, and where the accent's
    // origin stands from the base's, in em units. None for any other glyph.
    struct AccentedComposite {
        unsigned base = 0, accent = 0;
        Point accentOffset;
    };
    std::optional<AccentedComposite> accentedComposite(unsigned glyph) const;
    // The PostScript name of the font, empty when it has none.
    std::string postScriptName() const;

    // The FreeType face and the bytes under it (private to the font's source).
    struct Program;

private:
    explicit Font(std::shared_ptr<Program> program) : m_program(std::move(program)) {}
    ~Font() override;

    // The font as cairo draws it: a face whose glyphs are the program's outlines, made on first use.
    // It keeps the program for as long as cairo holds it.
    _cairo_font_face* cairoFace() const;
    friend class Context;

    std::shared_ptr<Program> m_program;
    mutable _cairo_font_face* m_cairoFace = nullptr;
};

} // namespace platform::graphics
