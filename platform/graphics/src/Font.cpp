// Fonts from program bytes through FreeType.
#include <platform/graphics/Font.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_CID_H

#include <initializer_list>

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

std::string Font::postScriptName() const
{
    const char* name = FT_Get_Postscript_Name(static_cast<FT_Face>(m_face));
    return name ? name : "";
}

} // namespace platform::graphics
