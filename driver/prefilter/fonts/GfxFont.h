// What the content interpreter needs of a font: its kind, writing mode, matrix, character decoding and,
// for Type 3 fonts, the glyph procedures and their resources. The font objects derive from it.
#pragma once

#include "pdf/Object.h"

enum GfxFontType {
    fontUnknownType = 0,
    fontType1,
    fontType1C,
    fontType1COT,
    fontType3,
    fontTrueType,
    fontTrueTypeOT,
    fontCIDType0,
    fontCIDType0C,
    fontCIDType0COT,
    fontCIDType2,
    fontCIDType2OT,
};

class GfxFont {
public:
    static constexpr int maxUnicodes = 8;

    virtual ~GfxFont() = default;

    virtual GfxFontType getType() const = 0;
    // 0 horizontal, 1 vertical.
    virtual int getWMode() const { return 0; }
    // Six numbers, text space per glyph space.
    virtual const double* getFontMatrix() const = 0;
    // Decodes the character at the head of the bytes: its byte count (at least 1 while bytes remain),
    // code, up to uSize Unicode values, advance and origin offset in text space before the font size.
    virtual int getNextChar(const char* s, int length, unsigned* code, unsigned* u, int uSize, int* uLen,
        double* dx, double* dy, double* ox, double* oy) = 0;
    // Type 3 only: the glyph procedure of the code (objNull when there is none) and the font's resources.
    virtual Object* getCharProc(unsigned, Object* destination)
    {
        destination->initNull();
        return destination;
    }
    virtual Dict* getResources() { return nullptr; }
};
