// Shadings of the input document: the base part every kind shares (colour space, Background, BBox) and
// the dispatch by ShadingType.
//
// Parsing raises prefilter errors (-20 for the colour space, -21 for other entries, -22 for the
// function array of a function-based shading); a function that does not build gives a null shading.
// Shadings never change after parsing; copy() is exact and deep, since a pattern in the graphics state
// is copied on every save.
#pragma once

#include "graphics/GfxColor.h"

class Dict;
class Function;
class GfxColorSpace;
class Object;

class GfxShading {
public:
    static constexpr int maxFuncs = gfxColorMaxComps;

    explicit GfxShading(int type);
    // The base part of a copy: type, a copy of the colour space, background and bounding box.
    explicit GfxShading(const GfxShading* shading);
    virtual ~GfxShading();
    GfxShading(const GfxShading&) = delete;
    GfxShading& operator=(const GfxShading&) = delete;

    virtual GfxShading* copy() const = 0;

    // A new shading (the caller's) from a dictionary or stream; null for other objects, unimplemented
    // types (reported on the error stream) and functions that do not build.
    static GfxShading* parse(Object* obj);
    // Reads ColorSpace, Background and BBox; returns 1 or raises.
    int init(Dict* dict);

    int getType() const { return type; }
    GfxColorSpace* getColorSpace() const { return colorSpace; }
    const GfxColor* getBackground() const { return &background; }
    int getHasBackground() const { return hasBackground; }
    void getBBox(double* xMinA, double* yMinA, double* xMaxA, double* yMaxA) const
    {
        *xMinA = xMin;
        *yMinA = yMin;
        *xMaxA = xMax;
        *yMaxA = yMax;
    }
    int getHasBBox() const { return hasBBox; }

protected:
    int type;
    GfxColorSpace* colorSpace = nullptr;
    GfxColor background;
    int hasBackground = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int hasBBox = 0;
};

// The Function entry of a shading: an array of at most GfxShading::maxFuncs functions or one function.
// Raises `code` "GfxState:Invalid Function array in shading dictionary." for a longer array.
class GfxShadingFunctions {
public:
    GfxShadingFunctions() = default;
    ~GfxShadingFunctions();
    GfxShadingFunctions(const GfxShadingFunctions& other);
    GfxShadingFunctions& operator=(const GfxShadingFunctions&) = delete;

    // False when a function does not build (what was built is released). A missing entry is parsed as
    // a function (and so refused) unless the functions are optional, as for mesh shadings.
    bool parse(Dict* dict, int code, bool optional = false);
    // Function i writes its outputs from position i on; positions past 31 are dropped; every component
    // is the output times 65536. Nothing is clipped.
    void getColor(const double* in, int nIn, GfxColor* color) const;

    int getNFuncs() const { return nFuncs; }
    Function* getFunc(int i) const { return funcs[i]; }

private:
    void clear();

    Function* funcs[GfxShading::maxFuncs] = {};
    int nFuncs = 0;
};
