// Gouraud-shaded triangle meshes: free-form (type 4) and lattice-form (type 5).
//
// The whole stream is decoded at parse time into vertices and triangles. Truncated data is no error:
// what was complete stays. At most maxVertices vertices are read; the rest of a longer stream is
// ignored. With functions, component 0 of a vertex colour holds its parametric value.
#pragma once

#include "graphics/GfxShading.h"

class PDFStream;

struct GfxGouraudVertex {
    double x, y;
    GfxColor color;
};

struct GfxGouraudTriangle {
    int v[3];
};

class GfxGouraudTriangleShading : public GfxShading {
public:
    static constexpr int maxVertices = 1 << 18;

    explicit GfxGouraudTriangleShading(int type);
    explicit GfxGouraudTriangleShading(const GfxGouraudTriangleShading* shading);
    ~GfxGouraudTriangleShading() override;
    GfxShading* copy() const override { return new GfxGouraudTriangleShading(this); }

    // Null when a function does not build; raises -21 for a bad dictionary.
    static GfxShading* parse(int type, Dict* dict, PDFStream* stream);

    int getNVertices() const { return nVertices; }
    const GfxGouraudVertex* getVertex(int i) const { return &vertices[i]; }
    int getNTriangles() const { return nTriangles; }
    void getTriangle(int i, int* v0, int* v1, int* v2) const
    {
        *v0 = triangles[i].v[0];
        *v1 = triangles[i].v[1];
        *v2 = triangles[i].v[2];
    }
    int getNFuncs() const { return funcs.getNFuncs(); }
    Function* getFunc(int i) const { return funcs.getFunc(i); }

private:
    void addTriangle(int v0, int v1, int v2);

    GfxGouraudVertex* vertices = nullptr;
    int nVertices = 0;
    int vertSize = 0;
    GfxGouraudTriangle* triangles = nullptr;
    int nTriangles = 0;
    int triSize = 0;
    GfxShadingFunctions funcs;
};
