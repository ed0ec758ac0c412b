// Function-based, axial and radial shadings.
#include "graphics/GfxParametricShadings.h"

#include "graphics/GfxNumbers.h"
#include "pdf/Dict.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

#include <memory>

GfxFunctionShading::GfxFunctionShading() : GfxShading(1) {}

GfxFunctionShading::GfxFunctionShading(const GfxFunctionShading* shading)
    : GfxShading(shading), x0(shading->x0), y0(shading->y0), x1(shading->x1), y1(shading->y1),
      funcs(shading->funcs)
{
    for (int i = 0; i < 6; ++i)
        matrix[i] = shading->matrix[i];
}

GfxShading* GfxFunctionShading::parse(Dict* dict)
{
    std::unique_ptr<GfxFunctionShading> shading(new GfxFunctionShading());
    double domain[4] = {0, 1, 0, 1};
    ScopedObject entry;
    dict->lookup("Domain", entry.get());
    bool numeric = entry->isArray() && entry->arrayGetLength() == 4;
    for (int i = 0; numeric && i < 4; ++i) {
        ScopedObject element;
        numeric = entry->arrayGet(i, element.get())->isNum();
    }
    if (numeric)
        readGfxNumbers(entry.get(), 4, domain);
    shading->x0 = domain[0];
    shading->x1 = domain[1];
    shading->y0 = domain[2];
    shading->y1 = domain[3];
    readGfxNumbers(dict, "Matrix", 6, shading->matrix);
    if (!shading->funcs.parse(dict, -22))
        return nullptr;
    if (!shading->init(dict))
        return nullptr;
    return shading.release();
}

void GfxFunctionShading::getColor(double x, double y, GfxColor* color) const
{
    const double in[2] = {x, y};
    funcs.getColor(in, 2, color);
}

GfxUnivariateShading::GfxUnivariateShading(const GfxUnivariateShading* shading)
    : GfxShading(shading), t0(shading->t0), t1(shading->t1), funcs(shading->funcs), extend0(shading->extend0),
      extend1(shading->extend1)
{
}

void GfxUnivariateShading::getColor(double t, GfxColor* color) const { funcs.getColor(&t, 1, color); }

bool GfxUnivariateShading::parseParameters(Dict* dict)
{
    double domain[2] = {0, 1};
    readGfxNumbers(dict, "Domain", 2, domain);
    t0 = domain[0];
    t1 = domain[1];
    if (!funcs.parse(dict, -21))
        return false;
    ScopedObject entry;
    if (dict->lookup("Extend", entry.get())->isArray() && entry->arrayGetLength() == 2) {
        ScopedObject flag;
        extend0 = entry->arrayGet(0, flag.get())->isBool() && flag->getBool();
        extend1 = entry->arrayGet(1, flag.reset())->isBool() && flag->getBool();
    }
    return init(dict) != 0;
}

namespace {

// Coords of exactly `count` numbers, else -21.
void readCoords(Dict* dict, int count, double* values)
{
    ScopedObject entry;
    dict->lookup("Coords", entry.get());
    bool numeric = entry->isArray() && entry->arrayGetLength() == count;
    for (int i = 0; numeric && i < count; ++i) {
        ScopedObject element;
        numeric = entry->arrayGet(i, element.get())->isNum();
        if (numeric)
            values[i] = element->getNum();
    }
    if (!numeric)
        ThrowPrefilterError(-21, "GfxState:Missing or invalid Coords in shading dictionary.");
}

} // namespace

GfxAxialShading::GfxAxialShading(const GfxAxialShading* shading)
    : GfxUnivariateShading(shading), x0(shading->x0), y0(shading->y0), x1(shading->x1), y1(shading->y1)
{
}

GfxShading* GfxAxialShading::parse(Dict* dict)
{
    std::unique_ptr<GfxAxialShading> shading(new GfxAxialShading());
    double coords[4];
    readCoords(dict, 4, coords);
    shading->x0 = coords[0], shading->y0 = coords[1], shading->x1 = coords[2], shading->y1 = coords[3];
    if (!shading->parseParameters(dict))
        return nullptr;
    return shading.release();
}

GfxRadialShading::GfxRadialShading(const GfxRadialShading* shading)
    : GfxUnivariateShading(shading), x0(shading->x0), y0(shading->y0), r0(shading->r0), x1(shading->x1),
      y1(shading->y1), r1(shading->r1)
{
}

GfxShading* GfxRadialShading::parse(Dict* dict)
{
    std::unique_ptr<GfxRadialShading> shading(new GfxRadialShading());
    double coords[6];
    readCoords(dict, 6, coords);
    shading->x0 = coords[0], shading->y0 = coords[1], shading->r0 = coords[2];
    shading->x1 = coords[3], shading->y1 = coords[4], shading->r1 = coords[5];
    if (!shading->parseParameters(dict))
        return nullptr;
    return shading.release();
}
