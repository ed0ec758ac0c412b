// Fonts from program bytes through FreeType.
#include <platform/graphics/Font.h>

#include <ft2build.h>
#include FT_FREETYPE_H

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

std::string Font::postScriptName() const
{
    const char* name = FT_Get_Postscript_Name(static_cast<FT_Face>(m_face));
    return name ? name : "";
}

} // namespace platform::graphics
