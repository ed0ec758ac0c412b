// One embedded font program turned into a platform font, with the mapping from the PDF font's
// character codes to that font's glyph indexes. Units are made once per font object (per tag and page
// for a font stored inside another object) before drawing starts and are only read afterwards; the tag
// and page are those of the font's first use.
#pragma once

#include "fonts/GfxFont.h"

#include <platform/graphics/Font.h>

class GString;

class EmbeddedFontUnit {
public:
    EmbeddedFontUnit(GfxFontType type, GfxFont* font, unsigned int page);
    virtual ~EmbeddedFontUnit();
    EmbeddedFontUnit(const EmbeddedFontUnit&) = delete;
    EmbeddedFontUnit& operator=(const EmbeddedFontUnit&) = delete;

    // The glyph index of a code; `unicode` points at the character's Unicode values.
    virtual unsigned short GetIndex(int code, unsigned int* unicode) = 0;
    virtual bool isBitMap() { return false; }
    virtual bool isSeacOp(int) { return false; }
    virtual const void* GetSeacTable(int) { return nullptr; }
    virtual int GetSeacIndex(int) { return 0; }
    virtual double GetLeftSideBearing(unsigned short) { return 0; }

    // Appends the name without its subset tag (everything up to the last "+").
    static void GetTrueName(const GString* name, GString* out);

    platform::graphics::Font* getPlatformFont() const { return m_platformFont.get(); }
    GString* getFontName() const { return m_fontName; }
    GString* getPostScriptName() const { return m_psName; }
    GfxFontType getFontType() const { return m_fontType; }
    GString* getTag() const { return m_tag; }
    unsigned int getPage() const { return m_page; }
    bool usePlatformFont() const { return m_usePlatformFont; }
    bool isFailed() const { return m_failed; }

protected:
    // Makes the platform font over the program bytes (gmalloc'd), which it takes over: they are freed
    // when the platform lets them go, or at once on systems without the release callback.
    void makePlatformFont(unsigned char* bytes, int length);

    platform::Ref<platform::graphics::Font> m_platformFont;
    GString* m_fontName;
    GfxFontType m_fontType;
    GString* m_psName;
    bool m_usePlatformFont;
    GString* m_tag;
    unsigned int m_page;
    bool m_failed;
    GString* m_rebuilt;
};
