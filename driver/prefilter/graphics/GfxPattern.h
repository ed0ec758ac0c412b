// Patterns of the input document: tiling patterns (type 1, a content stream repeated over a grid) and
// shading patterns (type 2). Parsing raises prefilter errors with code -21 for bad entries.
#pragma once

#include "pdf/Object.h"

class GfxShading;

class GfxPattern {
public:
    explicit GfxPattern(int typeA) : type(typeA) {}
    virtual ~GfxPattern();
    GfxPattern(const GfxPattern&) = delete;
    GfxPattern& operator=(const GfxPattern&) = delete;

    virtual GfxPattern* copy() const = 0;

    // A new pattern (the caller's) by PatternType; null for other types or objects.
    static GfxPattern* parse(Object* obj);

    int getType() const { return type; }

private:
    int type;
};

class GfxTilingPattern : public GfxPattern {
public:
    // Copies the arrays and takes shared references to both objects.
    GfxTilingPattern(int paintType, int tilingType, const double* bbox, double xStep, double yStep,
        const Object* resDict, const double* matrix, const Object* contentStream);
    ~GfxTilingPattern() override;

    GfxPattern* copy() const override;
    // Null unless the object is a stream.
    static GfxPattern* parse(Object* obj);

    int getPaintType() const { return paintType; }
    int getTilingType() const { return tilingType; }
    const double* getBBox() const { return bbox; }
    double getXStep() const { return xStep; }
    double getYStep() const { return yStep; }
    Dict* getResDict() const { return resDict.isDict() ? resDict.getDict() : nullptr; }
    const double* getMatrix() const { return matrix; }
    const Object* getContentStream() const { return &contentStream; }

private:
    int paintType;
    int tilingType;
    double bbox[4];
    double xStep;
    double yStep;
    Object resDict;
    double matrix[6];
    Object contentStream;
};

class GfxShadingPattern : public GfxPattern {
public:
    // Takes ownership of the shading.
    GfxShadingPattern(GfxShading* shading, const double* matrix);
    ~GfxShadingPattern() override;

    GfxPattern* copy() const override;
    // Null unless the object is a dictionary, or when the shading yields nothing.
    static GfxPattern* parse(Object* obj);

    GfxShading* getShading() const { return shading; }
    const double* getMatrix() const { return matrix; }

private:
    GfxShading* shading;
    double matrix[6];
};
