// Colour values of the prefilter's graphics code: 32-bit fixed point components, 65536 standing for 1.0.
#pragma once

#include "graphics/GfxNumbers.h"

constexpr int gfxColorMaxComps = 32;

using GfxColorComp = int;
using GfxGray = GfxColorComp;

struct GfxColor {
    GfxColorComp c[gfxColorMaxComps];
};

struct GfxRGB {
    GfxColorComp r, g, b;
};

struct GfxCMYK {
    GfxColorComp c, m, y, k;
};

constexpr GfxColorComp gfxColorComp1 = 0x10000;

// Truncates toward zero; values far out of range saturate (see gfxTruncate).
inline GfxColorComp dblToCol(double x) { return gfxTruncate(x * gfxColorComp1); }
inline double colToDbl(GfxColorComp x) { return double(x) / double(gfxColorComp1); }
inline GfxColorComp clip01(GfxColorComp x) { return x < 0 ? 0 : x > gfxColorComp1 ? gfxColorComp1 : x; }
inline double clip01(double x) { return x < 0 ? 0 : x > 1 ? 1 : x; }

// All components 0.
inline void clearColor(GfxColor* color)
{
    for (GfxColorComp& component : color->c)
        component = 0;
}
