// Font resource dictionaries.
#include "fonts/GfxFontDict.h"

#include "fonts/GfxFont.h"
#include "pdf/Dict.h"
#include "pdf/gmem.h"

// Builds one slot per dictionary entry through GfxFont::makeFont and answers lookups by a linear
// scan of those slots. A slot stays null when its entry is not a dictionary or its font fails
// isOk, and lookup skips it. The object owns its fonts.
GfxFontDict::GfxFontDict(Dict* fontDict, PrintParameter* parameters)
    : m_fonts(nullptr)
    , m_numFonts(fontDict ? fontDict->getLength() : 0)
{
    m_fonts = static_cast<GfxFont**>(gmallocn(m_numFonts > 0 ? m_numFonts : 1, sizeof(GfxFont*)));
    for (int i = 0; i < m_numFonts; ++i)
        m_fonts[i] = nullptr;
    for (int i = 0; i < m_numFonts; ++i) {
        Object obj;
        fontDict->getVal(i, &obj);
        if (obj.isDict()) {
            try {
                m_fonts[i] = GfxFont::makeFont(fontDict->getKey(i), obj.getDict(), parameters);
            } catch (...) {
                // A constructor that throws never gets its destructor run, so the fonts made
                // before slot i and the array are released here.
                obj.free();
                for (int j = 0; j < i; ++j)
                    delete m_fonts[j];
                gfree(m_fonts);
                throw;
            }
            if (!m_fonts[i]->isOk()) {
                delete m_fonts[i];
                m_fonts[i] = nullptr;
            }
        }
        obj.free();
    }
}

GfxFontDict::~GfxFontDict()
{
    for (int i = 0; i < m_numFonts; ++i)
        delete m_fonts[i];
    gfree(m_fonts);
}

GfxFont* GfxFontDict::lookup(const char* tag) const
{
    for (int i = 0; i < m_numFonts; ++i) {
        if (m_fonts[i] && m_fonts[i]->matches(tag))
            return m_fonts[i];
    }
    return nullptr;
}
