// Fonts from program bytes through FreeType.
#include <platform/graphics/Font.h>

#include "GlyphPath.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_CID_H
#include FT_FONT_FORMATS_H

#include <initializer_list>
#include <mutex>
#include <string_view>

namespace platform::graphics {

// The FreeType face over the program's bytes. The font and the cairo face that draws its glyphs share
// it, so it lives until both have let go; its glyph slot is loaded by whichever of them reads a glyph.
struct Font::Program {
    // FreeType reads from these bytes without copying them, so they must outlast the face. The
    // destructor's body runs before members are destroyed, which keeps that order.
    Ref<DataProvider> provider;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Held while the glyph slot or the selected character map is in use, since both are state of
    // the shared face.
    std::mutex mutex;

    ~Program()
    {
        // The face goes first: closing the library destroys the faces that are still open in it.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

Ref<Font> Font::withDataProvider(Ref<DataProvider> provider)
{
    if (!provider || provider->bytes().empty())
        return {};
    auto program = std::make_shared<Program>();
    if (FT_Init_FreeType(&program->library))
        return {};
    auto bytes = provider->bytes();
    if (FT_New_Memory_Face(program->library, bytes.data(), FT_Long(bytes.size()), 0, &program->face)) {
        // The destructor must not close a face that was never opened; it still closes the library.
        program->face = nullptr;
        return {};
    }
    program->provider = std::move(provider);
    return Ref<Font>::adopt(new Font(std::move(program)));
}

Font::~Font()
{
    // This gives up only the font's own reference. Cairo may keep the face longer, and the program
    // stays alive through the share attached to it in cairoFace.
    if (m_cairoFace)
        cairo_font_face_destroy(m_cairoFace);
}

std::size_t Font::glyphCount() const { return std::size_t(m_program->face->num_glyphs); }

std::optional<std::string> Font::glyphName(unsigned glyph) const
{
    std::lock_guard lock(m_program->mutex);
    FT_Face face = m_program->face;
    if (!FT_HAS_GLYPH_NAMES(face) || glyph >= unsigned(face->num_glyphs))
        return std::nullopt;
    char buf[256];
    // An empty name counts as no name.
    if (FT_Get_Glyph_Name(face, glyph, buf, sizeof(buf)) || !buf[0])
        return std::nullopt;
    return std::string(buf);
}

namespace {

// Receives the callbacks of FT_Outline_Decompose and collects path elements. FreeType announces
// where a contour starts but not where it ends, so open records that a Close is still owed.
struct OutlineSink {
    std::vector<GlyphPathElement>* out;
    float scale;
    bool open = false;

    // With 1000 units to the em the scale is 0.001, and a coordinate of 500 becomes 0.5.
    Point point(const FT_Vector* v) const { return {float(v->x) * scale, float(v->y) * scale}; }
    void add(GlyphPathElement::Kind kind, std::initializer_list<Point> points)
    {
        GlyphPathElement e{kind, {}};
        int i = 0;
        for (Point p : points)
            e.points[i++] = p;
        out->push_back(e);
    }
};

OutlineSink* sinkOf(void* user) { return static_cast<OutlineSink*>(user); }

int moveTo(const FT_Vector* to, void* user)
{
    OutlineSink* s = sinkOf(user);
    // A new contour begins, so the one before it is closed first.
    if (s->open)
        s->add(GlyphPathElement::Kind::Close, {});
    s->add(GlyphPathElement::Kind::MoveTo, {s->point(to)});
    s->open = true;
    return 0;
}

int lineTo(const FT_Vector* to, void* user)
{
    sinkOf(user)->add(GlyphPathElement::Kind::LineTo, {sinkOf(user)->point(to)});
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    OutlineSink* s = sinkOf(user);
    s->add(GlyphPathElement::Kind::QuadTo, {s->point(control), s->point(to)});
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    OutlineSink* s = sinkOf(user);
    s->add(GlyphPathElement::Kind::CurveTo, {s->point(c1), s->point(c2), s->point(to)});
    return 0;
}

// The glyph's outline in em units; `advance`, when given, gets its advance width in em units.
std::vector<GlyphPathElement> outlineOf(FT_Face face, unsigned long glyph, double* advance = nullptr)
{
    // Stays empty for a glyph out of range, a font without outlines or a failed load, so callers
    // draw nothing. The caller must hold the program's mutex, because the load overwrites the
    // face's glyph slot.
    std::vector<GlyphPathElement> out;
    if (glyph >= unsigned(face->num_glyphs) || !FT_IS_SCALABLE(face))
        return out;
    // FreeType loads the glyphs of a CID-keyed program by their CIDs, not by their indexes.
    FT_UInt load = FT_UInt(glyph);
    if (FT_IS_CID_KEYED(face) && FT_Get_CID_From_Glyph_Index(face, FT_UInt(glyph), &load))
        return out;
    // Unscaled and unhinted, the coordinates come in the font's own units, ready to be divided by
    // the units of the em.
    if (FT_Load_Glyph(face, load, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
        return out;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return out;
    // A face that states no em size is taken to have 1000 units.
    OutlineSink sink{&out, face->units_per_EM ? 1.0f / float(face->units_per_EM) : 0.001f};
    // The earlier returns leave the advance as the caller set it.
    if (advance)
        *advance = double(face->glyph->metrics.horiAdvance) * sink.scale;
    FT_Outline_Funcs funcs{&moveTo, &lineTo, &conicTo, &cubicTo, 0, 0};
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink)) {
        // A failure midway leaves a partial outline, which is dropped.
        out.clear();
        return out;
    }
    // The last contour has no following move to close it.
    if (sink.open)
        sink.add(GlyphPathElement::Kind::Close, {});
    return out;
}

// Cairo tells keys apart by address, so the contents do not matter, but setting and reading must
// use this same object.
const cairo_user_data_key_t programKey {};

// Draws a glyph of the cairo face as the program's outline in em units, filled by the nonzero rule;
// cairo takes its ink extents from what is drawn. With the program's advance, a document written with
// the font places most glyphs without a correction of its own.
cairo_status_t renderGlyph(cairo_scaled_font_t* scaled, unsigned long glyph, cairo_t* cr, cairo_text_extents_t* extents)
{
    auto* program = static_cast<std::shared_ptr<Font::Program>*>(
        cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(scaled), &programKey));
    // A face without its program draws blank glyphs; an error status would put the scaled font
    // into an error state.
    if (!program)
        return CAIRO_STATUS_SUCCESS;
    std::vector<GlyphPathElement> outline;
    {
        // The lock covers only the reading of the outline. Cairo then draws from a copy, and other
        // threads can use the face meanwhile.
        std::lock_guard lock((*program)->mutex);
        outline = outlineOf((*program)->face, glyph, &extents->x_advance);
    }
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    appendGlyphPath(cr, outline, identity);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::vector<GlyphPathElement> Font::glyphOutline(unsigned glyph) const
{
    std::lock_guard lock(m_program->mutex);
    // The advance is not asked for; only renderGlyph needs it.
    return outlineOf(m_program->face, glyph);
}

_cairo_font_face* Font::cairoFace() const
{
    // Made at the first call and kept, so later calls give cairo the same face and its glyphs can
    // be reused.
    if (m_cairoFace)
        return m_cairoFace;
    cairo_font_face_t* face = cairo_user_font_face_create();
    cairo_user_font_face_set_render_glyph_func(face, &renderGlyph);
    // The cairo face gets a share of its own on the heap, since cairo stores a plain pointer. The
    // callback deletes it with the face; if attaching fails it is deleted here and renderGlyph
    // finds nothing.
    auto* program = new std::shared_ptr<Program>(m_program);
    if (cairo_font_face_set_user_data(face, &programKey, program,
            [](void* held) { delete static_cast<std::shared_ptr<Program>*>(held); })
        != CAIRO_STATUS_SUCCESS)
        delete program;
    m_cairoFace = face;
    return m_cairoFace;
}

unsigned Font::glyphForUnicode(std::uint32_t character) const
{
    std::lock_guard lock(m_program->mutex);
    FT_Face face = m_program->face;
    // Selecting the map changes the shared face, hence the lock. Without a Unicode map the answer
    // is 0, the same as for a character the font lacks.
    if (character == 0 || FT_Select_Charmap(face, FT_ENCODING_UNICODE))
        return 0;
    return FT_Get_Char_Index(face, character);
}

std::optional<Font::AccentedComposite> Font::accentedComposite(unsigned glyph) const
{
    std::lock_guard lock(m_program->mutex);
    FT_Face face = m_program->face;
    const char* format = FT_Get_Font_Format(face);
    // Other formats can build glyphs from parts too, so the format is tested before the glyph is
    // loaded.
    if (!format || std::string_view(format) != "Type 1" || glyph >= unsigned(face->num_glyphs))
        return std::nullopt;
    // Unexpanded, a seac glyph loads as its two parts.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_RECURSE)
        || face->glyph->format != FT_GLYPH_FORMAT_COMPOSITE || face->glyph->num_subglyphs != 2)
        return std::nullopt;
    // Both parts carry their own offset, and the result is the second's relative to the first:
    // offsets (0, 0) and (120, 200) with 1000 units to the em give (0.12, 0.2).
    FT_Int index[2] = {}, x[2] = {}, y[2] = {};
    FT_UInt flags = 0;
    FT_Matrix matrix;
    for (FT_UInt i = 0; i < 2; ++i)
        if (FT_Get_SubGlyph_Info(face->glyph, i, &index[i], &flags, &x[i], &y[i], &matrix))
            return std::nullopt;
    const float scale = face->units_per_EM ? 1.0f / float(face->units_per_EM) : 0.001f;
    return AccentedComposite{unsigned(index[0]), unsigned(index[1]),
        Point{float(x[1] - x[0]) * scale, float(y[1] - y[0]) * scale}};
}

std::string Font::postScriptName() const
{
    std::lock_guard lock(m_program->mutex);
    // FreeType gives null when the font has no such name, which a string cannot be built from. The
    // text belongs to the face, so it is copied under the lock.
    const char* name = FT_Get_Postscript_Name(m_program->face);
    return name ? name : "";
}

} // namespace platform::graphics
