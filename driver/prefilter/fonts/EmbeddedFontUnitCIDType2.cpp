// TrueType embedded programs.
#include "fonts/EmbeddedFontUnitCIDType2.h"

#include "fonts/Gfx8BitFont.h"
#include "fonts/TrueTypeFontFile.h"
#include "pdf/GString.h"
#include "pdf/gmem.h"

// Rewrites a TrueType program through TrueTypeFontFile, gives the result to the platform as a font
// and maps character codes to its glyphs. For a simple TrueType font the constructor has the font
// work out a 256-entry glyph table while the parser is alive, and GetIndex reads that table later.
// Without a table it takes the caller's first Unicode value, and for other font types the code
// itself is the glyph index.
EmbeddedFontUnitCIDType2::EmbeddedFontUnitCIDType2(GfxFontType type, GfxFont* font, unsigned int page)
    : EmbeddedFontUnit(type, font, page)
    , m_codeToGID(nullptr)
    , m_bitmap(false)
{
    int len = 0;
    char* bytes = font ? font->readEmbFontFile(&len) : nullptr;
    if (!bytes) {
        m_usePlatformFont = false;
        return;
    }
    TrueTypeFontFile* ff = new TrueTypeFontFile(bytes, len);
    if (!ff->isOk()) {
        delete ff;
        gfree(bytes);
        m_usePlatformFont = false;
        return;
    }
    m_bitmap = ff->isBitMap();
    Gfx8BitFont* simple = dynamic_cast<Gfx8BitFont*>(font);
    // A program without cmaps gets no table, because getCodeToGIDMap may fall back on cmap 0.
    if (simple && font->getType() == fontTypeTrueType && ff->getNumCmaps() > 0)
        m_codeToGID = simple->getCodeToGIDMap(ff);
    m_rebuilt = new GString();
    ff->writeTTF(m_rebuilt);
    // The rebuilt program lives as long as the unit, so the platform reads it without a copy.
    using namespace platform::graphics;
    m_platformFont = Font::withDataProvider(DataProvider::withBytes(
        reinterpret_cast<const std::uint8_t*>(m_rebuilt->getCString()), std::size_t(m_rebuilt->getLength())));
    // The parser goes before the bytes it was given; the glyph table and the rebuilt program do
    // not need either.
    delete ff;
    gfree(bytes);
    m_failed = !m_platformFont;
}

EmbeddedFontUnitCIDType2::~EmbeddedFontUnitCIDType2()
{
    // The platform font reads the rebuilt program: it goes first.
    m_platformFont = {};
    gfree(m_codeToGID);
}

unsigned short EmbeddedFontUnitCIDType2::GetIndex(int code, unsigned int* unicode)
{
    if (m_fontType == fontTypeTrueType) {
        if (m_codeToGID)
            return code >= 0 && code < 256 ? m_codeToGID[code] : 0;
        return unicode ? static_cast<unsigned short>(unicode[0] & 0xffff) : 0;
    }
    return static_cast<unsigned short>(code);
}
