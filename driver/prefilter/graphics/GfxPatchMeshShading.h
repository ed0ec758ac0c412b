// Patch-mesh shadings: Coons (type 6) and tensor-product (type 7) patches.
//
// The whole stream is decoded at parse time. A patch is 4 × 4 control points, x[i][j] and y[i][j] being
// point pij (row i, column j), and the colours of its corners: color[0][0] at p00, [0][1] at p03, [1][1]
// at p33, [1][0] at p30. Coons patches get their interior points computed. Truncated data is no error;
// at most maxPatches patches are read.
#pragma once

#include "graphics/GfxShading.h"

class PDFStream;

struct GfxPatch {
    double x[4][4];
    double y[4][4];
    GfxColor color[2][2];
};

class GfxPatchMeshShading : public GfxShading {
public:
    static constexpr int maxPatches = 1 << 16;

    explicit GfxPatchMeshShading(int type);
    explicit GfxPatchMeshShading(const GfxPatchMeshShading* shading);
    ~GfxPatchMeshShading() override;
    GfxShading* copy() const override { return new GfxPatchMeshShading(this); }

    // Null when a function does not build; raises -21 for a bad dictionary.
    static GfxShading* parse(int type, Dict* dict, PDFStream* stream);

    int getNPatches() const { return nPatches; }
    const GfxPatch* getPatch(int i) const { return &patches[i]; }
    int getNFuncs() const { return funcs.getNFuncs(); }
    Function* getFunc(int i) const { return funcs.getFunc(i); }

private:
    GfxPatch* patches = nullptr;
    int nPatches = 0;
    int patchSize = 0;
    GfxShadingFunctions funcs;
};
