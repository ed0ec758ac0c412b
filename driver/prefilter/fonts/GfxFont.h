// A font object: the prefilter's reading of one font resource of a page. It tells the font's kind,
// cuts character codes out of shown strings, gives their Unicode values and advances, and keeps the
// embedded font program. The simple fonts are Gfx8BitFont (and Gfx8BitFontCID), composite fonts
// GfxCIDFont; makeFont chooses the class. A font is complete when built and only read afterwards.
// Building never raises for malformed font data: wrong entries fall back to defaults.
#pragma once

#include "pdf/Object.h"

#include <cstdint>

class Dict;
class GString;
class PrintParameter;

// The numbers are stable; other code compares against them.
enum GfxFontType {
    fontTypeUnknown = 0,
    fontTypeType1 = 1,
    fontTypeType1C = 2,
    fontTypeType3 = 3,
    fontTypeTrueType = 4,
    fontTypeCIDType0 = 5,
    fontTypeCIDType0C = 6,
    fontTypeCIDType2 = 7,
    fontTypeResidentJapanese = 255,
    // The spelling the interpreter started with.
    fontType3 = fontTypeType3,
};

// Descriptor flag bits read by this code.
constexpr int fontFixedWidth = 0x1;
constexpr int fontSerif = 0x2;
constexpr int fontSymbolic = 0x4;
constexpr int fontItalic = 0x40;
constexpr int fontBold = 0x40000;

class GfxFont {
public:
    static constexpr int maxUnicodes = 8;
    // Embedded font programs larger than this are not read.
    static constexpr int maxFontFileSize = 64 << 20;

    // Never null; the caller checks isOk and deletes the font.
    static GfxFont* makeFont(const char* tag, Dict* fontDict, PrintParameter* parameters);

    GfxFont(const char* tag, GString* name, GfxFontType type, PrintParameter* parameters);
    virtual ~GfxFont();
    GfxFont(const GfxFont&) = delete;
    GfxFont& operator=(const GfxFont&) = delete;

    bool isOk() const { return m_ok; }
    GString* getTag() const { return m_tag; }
    bool matches(const char* tag) const;
    GString* getName() const { return m_name; }
    GString* getOrigName() const { return m_origName; }
    GfxFontType getType() const { return m_type; }
    int getFlags() const { return m_flags; }
    bool isFixedWidth() const { return m_flags & fontFixedWidth; }
    bool isSerif() const { return m_flags & fontSerif; }
    bool isSymbolic() const { return m_flags & fontSymbolic; }
    bool isItalic() const { return m_flags & fontItalic; }
    bool isBold() const { return m_flags & fontBold; }
    GString* getEmbeddedFontName() const { return m_embFontName; }
    GString* getExtFontFile() const { return m_extFontFile; }
    const double* getFontMatrix() const { return m_fontMat; }
    const double* getFontBBox() const { return m_fontBBox; }
    double getMissingWidth() const { return m_missingWidth; }
    double getAscent() const { return m_ascent; }
    double getDescent() const { return m_descent; }
    PrintParameter* getPrintParameter() const { return m_parameters; }
    // The font dictionary's number and generation in the file (number << 16 | generation); 0 for a
    // dictionary stored inside another object. Fonts of one identity read the same.
    std::uint64_t getObjectIdentity() const { return m_objectIdentity; }
    // objStream with the program, or objNull.
    const Object& getEmbeddedFontStream() const { return m_embFontStream; }
    bool hasEmbeddedFont() const { return m_embFontStream.isStream(); }

    virtual bool isCIDFont() const { return false; }
    // 0 horizontal, 1 vertical.
    virtual int getWMode() const { return 0; }
    // Decodes the character at the head of the bytes: its byte count (at least 1), code, up to uSize
    // Unicode values, advance and vertical origin offset in text space before the font size.
    virtual int getNextChar(const char* s, int len, unsigned int* code, unsigned int* u, int uSize, int* uLen,
        double* dx, double* dy, double* ox, double* oy) = 0;
    // Type 3 only: the glyph procedure of the code (objNull when there is none) and the resources.
    virtual Object* getCharProc(unsigned int, Object* destination)
    {
        destination->initNull();
        return destination;
    }
    virtual Dict* getResources() { return nullptr; }

    // The embedded program's bytes (gmalloc'd, the caller's) and length; null when empty or too large.
    char* readEmbFontFile(int* len);
    // The whole external font file; null when it cannot be opened.
    char* readExtFontFile(int* len);

protected:
    void readFontDescriptor(Dict* fontDict);
    // The ToUnicode stream merged into ctu (returned), or a new table when ctu is null; null when the
    // font has no ToUnicode stream.
    class CharCodeToUnicode* readToUnicodeCMap(Dict* fontDict, int nBits, class CharCodeToUnicode* ctu);

    GString* m_tag;
    GString* m_name;
    GString* m_origName;
    GfxFontType m_type;
    int m_flags;
    GString* m_embFontName;
    GString* m_extFontFile;
    double m_fontMat[6];
    double m_fontBBox[4];
    double m_missingWidth;
    double m_ascent;
    double m_descent;
    bool m_ok;
    PrintParameter* m_parameters;
    Object m_embFontStream;
    std::uint64_t m_objectIdentity = 0;
};
