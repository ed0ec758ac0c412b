// Fonts from program bytes through FreeType.
#include <platform/graphics/Font.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_CID_H
#include FT_FONT_FORMATS_H

#include <initializer_list>
#include <string_view>

namespace platform::graphics {

Ref<Font> Font::withDataProvider(Ref<DataProvider> provider)
{
    if (!provider || provider->bytes().empty())
        return {};
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library))
        return {};
    FT_Face face = nullptr;
    auto bytes = provider->bytes();
    if (FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, &face)) {
        FT_Done_FreeType(library);
        return {};
    }
    return Ref<Font>::adopt(new Font(std::move(provider), library, face));
}

Font::~Font()
{
    FT_Done_Face(static_cast<FT_Face>(m_face));
    FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

std::size_t Font::glyphCount() const { return std::size_t(static_cast<FT_Face>(m_face)->num_glyphs); }

std::optional<std::string> Font::glyphName(unsigned glyph) const
{
    FT_Face face = static_cast<FT_Face>(m_face);
    if (!FT_HAS_GLYPH_NAMES(face) || glyph >= unsigned(face->num_glyphs))
        return std::nullopt;
    char buf[256];
    if (FT_Get_Glyph_Name(face, glyph, buf, sizeof(buf)) || !buf[0])
        return std::nullopt;
    return std::string(buf);
}

namespace {

struct OutlineSink {
    std::vector<GlyphPathElement>* out;
    float scale;
    bool open = false;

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

} // namespace

std::vector<GlyphPathElement> Font::glyphOutline(unsigned glyph) const
{
    std::vector<GlyphPathElement> out;
    FT_Face face = static_cast<FT_Face>(m_face);
    if (glyph >= unsigned(face->num_glyphs) || !FT_IS_SCALABLE(face))
        return out;
    // FreeType loads the glyphs of a CID-keyed program by their CIDs, not by their indexes.
    FT_UInt load = glyph;
    if (FT_IS_CID_KEYED(face) && FT_Get_CID_From_Glyph_Index(face, glyph, &load))
        return out;
    if (FT_Load_Glyph(face, load, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
        return out;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return out;
    OutlineSink sink{&out, face->units_per_EM ? 1.0f / float(face->units_per_EM) : 0.001f};
    FT_Outline_Funcs funcs{&moveTo, &lineTo, &conicTo, &cubicTo, 0, 0};
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink)) {
        out.clear();
        return out;
    }
    if (sink.open)
        sink.add(GlyphPathElement::Kind::Close, {});
    return out;
}

unsigned Font::glyphForUnicode(std::uint32_t character) const
{
    FT_Face face = static_cast<FT_Face>(m_face);
    if (character == 0 || FT_Select_Charmap(face, FT_ENCODING_UNICODE))
        return 0;
    return FT_Get_Char_Index(face, character);
}

std::optional<Font::AccentedComposite> Font::accentedComposite(unsigned glyph) const
{
    FT_Face face = static_cast<FT_Face>(m_face);
    const char* format = FT_Get_Font_Format(face);
    if (!format || std::string_view(format) != "Type 1" || glyph >= unsigned(face->num_glyphs))
        return std::nullopt;
    // Unexpanded, a seac glyph loads as its two parts.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_RECURSE)
        || face->glyph->format != FT_GLYPH_FORMAT_COMPOSITE || face->glyph->num_subglyphs != 2)
        return std::nullopt;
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
    const char* name = FT_Get_Postscript_Name(static_cast<FT_Face>(m_face));
    return name ? name : "";
}

} // namespace platform::graphics
