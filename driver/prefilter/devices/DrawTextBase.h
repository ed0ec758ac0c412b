// One text string drawn character by character: what the string needs (state, font, the current
// character, its code and Unicode bytes, positions) and the choice, per character, of one of four glyph
// routes. A text object lives for one drawString call; ready and fatal are read after construction and
// after the characters have been drawn. Nothing is raised: failures are reported through the flags.
#pragma once

#include <string>

class EmbeddedFont;
class EmbeddedFontUnit;
class GfxFont;
class GfxState;
class GString;
class UnicodeMap;

class DrawTextBase {
public:
    // The glyph routes: 0 glyph by code (through the embedded unit; CID fonts always take it), 2 one-byte
    // glyph by Unicode, 3 Type 1 accented composite.
    enum Route { kRouteCode = 0, kRouteByteUnicode = 2, kRouteSeac = 3 };
    static constexpr int kMaxUnicode = 8;

    DrawTextBase(GfxState* state, GfxFont* font, GString* text, UnicodeMap* map, EmbeddedFont* fonts, int length,
        unsigned page);
    virtual ~DrawTextBase();
    DrawTextBase(const DrawTextBase&) = delete;
    DrawTextBase& operator=(const DrawTextBase&) = delete;

    virtual void SetupFontAndCG() = 0;
    virtual void Draw(int mode, int route, unsigned code) = 0;

    void SetData(unsigned code, const unsigned* unicode, int count, const char* position, double x, double y);
    // Chooses the route of the current character and draws it.
    void MakeFontData(int mode);

    float GetXPosition(double x, double y) const;
    float GetXPositionFromTextMatrix(double x, double y) const;
    float GetYPosition(double x, double y) const;
    void SetLeftSideBearing(unsigned short glyph);
    // The glyph of routes 0 and 3: the unit's index of the first two code bytes, else that value itself.
    unsigned short GlyphOfCode() const;

    bool IsReady() const { return m_ready; }
    bool IsFatal() const { return m_fatal; }
    bool IsEmbedded() const { return m_embedded; }
    double GetLeftSideBearing() const { return m_leftSideBearing; }
    const std::string& GetCodeBytes() const { return m_codeBytes; }
    const std::string& GetUnicodeBytes() const { return m_unicodeBytes; }

    // The font kind of the two Japanese names given as CID TrueType fonts, and the test for those names
    // after a seven-character subset prefix.
    static int fontKindOf(const GfxFont* font);
    static bool isResidentJapaneseName(const GString* name);

protected:
    GfxState* m_state;
    GfxFont* m_font;
    UnicodeMap* m_map;
    EmbeddedFont* m_fonts;
    int m_length;
    unsigned m_code = 0;
    unsigned m_unicode[kMaxUnicode] = {};
    int m_unicodeCount = 0;
    const char* m_position = nullptr;
    double m_x = 0, m_y = 0;
    int m_drawingMode = 0;
    bool m_embedded = false;
    std::string m_mappedText;
    std::string m_unicodeBytes;
    std::string m_codeBytes;
    int m_writingMode = 0;
    EmbeddedFontUnit* m_unit = nullptr;
    double m_xOffset = 0;
    double m_startX = 0, m_startY = 0;
    double m_fontMatrix[4] = {1, 0, 0, 1};
    bool m_ready = false;
    bool m_fatal = false;
    bool m_transformed = false;
    unsigned m_page;
    double m_leftSideBearing = 0;
};
