// Embedded font units: the shared part.
#include "fonts/EmbeddedFontUnit.h"

#include "pdf/GString.h"
#include "pdf/gmem.h"

#include <driver/utility/UEnv.h>

#include <cstring>

// Holds what the unit classes for the different font formats share: copies of the font's names and
// tag, and the platform font made from the program bytes. The constructor sets up the names; a
// derived class then loads its program and passes it to makePlatformFont, which also decides
// whether the unit counts as failed.
EmbeddedFontUnit::EmbeddedFontUnit(GfxFontType type, GfxFont* font, unsigned int page)
    : m_fontName(nullptr)
    , m_fontType(type)
    , m_psName(new GString())
    , m_usePlatformFont(true)
    , m_tag(new GString(font ? font->getTag()->getCString() : ""))
    , m_page(page)
    , m_failed(false)
    , m_rebuilt(nullptr)
{
    // A font without an embedded font name gets its resource name as its PostScript name.
    GString* name = font ? font->getEmbeddedFontName() : nullptr;
    if (!name && font)
        name = font->getName();
    m_fontName = name ? name->copy() : new GString();
    GetTrueName(m_fontName, m_psName);
}

EmbeddedFontUnit::~EmbeddedFontUnit()
{
    m_platformFont = {};
    delete m_fontName;
    delete m_psName;
    delete m_tag;
    delete m_rebuilt;
}

void EmbeddedFontUnit::GetTrueName(const GString* name, GString* out)
{
    const char* s = name->getCString();
    // The last plus sign counts: "ABCDEF+Name" gives "Name", and a name without one is appended
    // whole.
    const char* plus = strrchr(s, '+');
    out->append(plus ? plus + 1 : s);
}

void EmbeddedFontUnit::makePlatformFont(unsigned char* bytes, int length)
{
    using namespace platform::graphics;
    if (!bytes || length <= 0) {
        gfree(bytes);
        m_failed = true;
        return;
    }
    // Above this version the font reads the bytes in place, so they must live until the callback
    // frees them. Otherwise the provider has its own copy and the bytes can go at once.
    if (UEnv::IsAboveOSVersion(100900)) {
        m_platformFont = Font::withDataProvider(DataProvider::withBytes(bytes, std::size_t(length),
            [](const std::uint8_t* data, std::size_t) { gfree(const_cast<std::uint8_t*>(data)); }));
    } else {
        m_platformFont = Font::withDataProvider(DataProvider::withCopy({bytes, std::size_t(length)}));
        gfree(bytes);
    }
    m_failed = !m_platformFont;
}
