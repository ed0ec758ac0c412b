// The fonts of one Font resource dictionary, one slot per entry (null where no font could be made).
#pragma once

class Dict;
class GfxFont;
class PrintParameter;

class GfxFontDict {
public:
    GfxFontDict(Dict* fontDict, PrintParameter* parameters);
    ~GfxFontDict();
    GfxFontDict(const GfxFontDict&) = delete;
    GfxFontDict& operator=(const GfxFontDict&) = delete;

    // The first font whose resource tag equals the tag, or null.
    GfxFont* lookup(const char* tag) const;
    int getNumFonts() const { return m_numFonts; }
    GfxFont* getFont(int i) const { return i >= 0 && i < m_numFonts ? m_fonts[i] : nullptr; }

private:
    GfxFont** m_fonts;
    int m_numFonts;
};
