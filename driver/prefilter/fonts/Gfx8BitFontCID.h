// A TrueType simple font whose Encoding holds a Differences array: it answers isCIDFont with whether
// all its glyph names without a standard value are numeric codes.
#pragma once

#include "fonts/Gfx8BitFont.h"

class Gfx8BitFontCID : public Gfx8BitFont {
public:
    using Gfx8BitFont::Gfx8BitFont;
    ~Gfx8BitFontCID() override = default;

    bool isCIDFont() const override { return m_cidLike; }
};
