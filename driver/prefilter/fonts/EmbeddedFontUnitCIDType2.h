// A TrueType embedded program, simple or CID-keyed, rewritten so the platform font engine accepts it.
// A program that cannot be read or parsed leaves the unit asking for a system font instead.
#pragma once

#include "fonts/EmbeddedFontUnit.h"

class EmbeddedFontUnitCIDType2 : public EmbeddedFontUnit {
public:
    EmbeddedFontUnitCIDType2(GfxFontType type, GfxFont* font, unsigned int page);
    ~EmbeddedFontUnitCIDType2() override;

    unsigned short GetIndex(int code, unsigned int* unicode) override;
    bool isBitMap() override { return m_bitmap; }
    const unsigned short* getCodeToGID() const { return m_codeToGID; }

private:
    unsigned short* m_codeToGID;
    bool m_bitmap;
};
