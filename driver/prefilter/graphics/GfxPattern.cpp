// Tiling and shading patterns.
#include "graphics/GfxPattern.h"

#include "graphics/GfxNumbers.h"
#include "graphics/GfxShading.h"
#include "pdf/Dict.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

#include <cstring>

GfxPattern::~GfxPattern() = default;

GfxPattern* GfxPattern::parse(Object* obj)
{
    Dict* dict = gfxDictOf(obj);
    if (!dict)
        return nullptr;
    ScopedObject typeObj;
    if (!dict->lookup("PatternType", typeObj.get())->isInt())
        return nullptr;
    if (typeObj->getInt() == 1)
        return GfxTilingPattern::parse(obj);
    if (typeObj->getInt() == 2)
        return GfxShadingPattern::parse(obj);
    return nullptr;
}

GfxTilingPattern::GfxTilingPattern(int paintTypeA, int tilingTypeA, const double* bboxA, double xStepA,
    double yStepA, const Object* resDictA, const double* matrixA, const Object* contentStreamA)
    : GfxPattern(1), paintType(paintTypeA), tilingType(tilingTypeA), xStep(xStepA), yStep(yStepA)
{
    std::memcpy(bbox, bboxA, sizeof bbox);
    std::memcpy(matrix, matrixA, sizeof matrix);
    resDictA->copy(&resDict);
    contentStreamA->copy(&contentStream);
}

GfxTilingPattern::~GfxTilingPattern()
{
    resDict.free();
    contentStream.free();
}

GfxPattern* GfxTilingPattern::copy() const
{
    return new GfxTilingPattern(paintType, tilingType, bbox, xStep, yStep, &resDict, matrix, &contentStream);
}

GfxPattern* GfxTilingPattern::parse(Object* obj)
{
    if (!obj->isStream())
        return nullptr;
    Dict* dict = obj->streamGetDict();
    ScopedObject entry;
    if (!dict->lookup("PaintType", entry.get())->isInt())
        ThrowPrefilterError(-21, "GfxState:Invalid or missing PaintType in pattern.");
    int paintTypeA = entry->getInt();
    if (!dict->lookup("TilingType", entry.reset())->isInt())
        ThrowPrefilterError(-21, "GfxState:Invalid or missing TilingType in pattern.");
    int tilingTypeA = entry->getInt();
    double bboxA[4] = {0, 0, 1, 1};
    if (!readGfxNumbers(dict, "BBox", 4, bboxA))
        ThrowPrefilterError(-21, "GfxState:Invalid or missing BBox in pattern.");
    if (!dict->lookup("XStep", entry.reset())->isNum())
        ThrowPrefilterError(-21, "GfxState:Invalid or missing XStep in pattern.");
    double xStepA = entry->getNum();
    if (!dict->lookup("YStep", entry.reset())->isNum())
        ThrowPrefilterError(-21, "GfxState:Invalid or missing YStep in pattern.");
    double yStepA = entry->getNum();
    ScopedObject resources;
    if (!dict->lookup("Resources", resources.get())->isDict())
        ThrowPrefilterError(-21, "GfxState:Invalid or missing Resources in pattern.");
    double matrixA[6] = {1, 0, 0, 1, 0, 0};
    readGfxNumbers(dict, "Matrix", 6, matrixA);
    return new GfxTilingPattern(paintTypeA, tilingTypeA, bboxA, xStepA, yStepA, resources.get(), matrixA, obj);
}

GfxShadingPattern::GfxShadingPattern(GfxShading* shadingA, const double* matrixA)
    : GfxPattern(2), shading(shadingA)
{
    std::memcpy(matrix, matrixA, sizeof matrix);
}

GfxShadingPattern::~GfxShadingPattern() { delete shading; }

GfxPattern* GfxShadingPattern::copy() const { return new GfxShadingPattern(shading->copy(), matrix); }

GfxPattern* GfxShadingPattern::parse(Object* obj)
{
    if (!obj->isDict())
        return nullptr;
    Dict* dict = obj->getDict();
    ScopedObject entry;
    dict->lookup("Shading", entry.get());
    GfxShading* shadingA = GfxShading::parse(entry.get());
    if (!shadingA)
        return nullptr;
    double matrixA[6] = {1, 0, 0, 1, 0, 0};
    readGfxNumbers(dict, "Matrix", 6, matrixA);
    return new GfxShadingPattern(shadingA, matrixA);
}
