// Shading dispatch, the common entries and the function lists.
#include "graphics/GfxShading.h"

#include "graphics/GfxColorSpace.h"
#include "graphics/GfxGouraudTriangleShading.h"
#include "graphics/GfxNumbers.h"
#include "graphics/GfxParametricShadings.h"
#include "graphics/GfxPatchMeshShading.h"
#include "pdf/Dict.h"
#include "pdf/Function.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"
#include "pdf/StitchingFunction.h"

#include <cstdio>

// Builds shadings from document objects and turns function results into colours. GfxShading::parse
// reads ShadingType and hands the dictionary, plus the stream for mesh types, to the matching
// class. Entries common to all kinds are read by init, which needs the colour space before it can
// check Background. GfxShadingFunctions owns the functions of one shading: parse fills the list,
// getColor evaluates it, and copying clones each function. Malformed entries raise errors, whereas
// a function that fails to build is reported through the return value.
GfxShading::GfxShading(int typeA) : type(typeA) { clearColor(&background); }

// The destructor deletes the colour space, so the copy needs one of its own; sharing the pointer
// would free it twice.
GfxShading::GfxShading(const GfxShading* shading)
    : type(shading->type), colorSpace(shading->colorSpace ? shading->colorSpace->copy() : nullptr),
      background(shading->background), hasBackground(shading->hasBackground), xMin(shading->xMin),
      yMin(shading->yMin), xMax(shading->xMax), yMax(shading->yMax), hasBBox(shading->hasBBox)
{
}

GfxShading::~GfxShading() { delete colorSpace; }

GfxShading* GfxShading::parse(Object* obj)
{
    Dict* dict = gfxDictOf(obj);
    if (!dict)
        return nullptr;

    ScopedObject typeObj;
    // A missing entry fails the integer test too, so absent and wrongly typed values raise the
    // same error.
    if (!dict->lookup("ShadingType", typeObj.get())->isInt())
        ThrowPrefilterError(-21, "GfxState:ShadingType in shading dictionary.");
    int typeA = typeObj->getInt();
    switch (typeA) {
    case 1:
        return GfxFunctionShading::parse(dict);
    case 2:
        return GfxAxialShading::parse(dict);
    case 3:
        return GfxRadialShading::parse(dict);
    case 4:
    case 5:
    case 6:
    case 7:
        // The dictionary may have come from a plain dictionary object, but types 4 to 7 also pass
        // on the stream, so getStream must not be reached without this test.
        if (!obj->isStream())
            ThrowPrefilterError(-21, "Invalid Type %d shading object.", typeA);
        if (typeA <= 5)
            return GfxGouraudTriangleShading::parse(typeA, dict, obj->getStream());
        return GfxPatchMeshShading::parse(typeA, dict, obj->getStream());
    default:
        std::fprintf(stderr, "ERROR:GfxState:Unimplemented shading type %d \n", typeA);
        return nullptr;
    }
}

int GfxShading::init(Dict* dict)
{
    ScopedObject entry;
    // This entry comes first because the component count of the colour space decides how long
    // Background has to be.
    dict->lookup("ColorSpace", entry.get());
    colorSpace = GfxColorSpace::parse(entry.get());
    if (!colorSpace)
        ThrowPrefilterError(-20, "GfxState:Bad color space in shading dictionary.");

    // Background is optional: if it is absent or not an array, hasBackground stays 0 and the
    // cleared colour remains.
    if (dict->lookup("Background", entry.reset())->isArray()) {
        int n = colorSpace->getNComps();
        if (entry->arrayGetLength() != n)
            ThrowPrefilterError(-21, "GfxState:Bad Background in shading dictionary.");
        double values[gfxColorMaxComps] = {};
        readGfxNumbers(entry.get(), n, values);
        // Components are stored scaled by 65536, so 0.5 becomes 32768.
        for (int i = 0; i < n; ++i)
            background.c[i] = dblToCol(values[i]);
        hasBackground = 1;
    }

    if (dict->lookup("BBox", entry.reset())->isArray()) {
        double box[4] = {0, 0, 0, 0};
        if (!readGfxNumbers(entry.get(), 4, box))
            ThrowPrefilterError(-21, "GfxState:Bad BBox in shading dictionary.");
        xMin = box[0], yMin = box[1], xMax = box[2], yMax = box[3];
        hasBBox = 1;
    }
    return 1;
}

GfxShadingFunctions::~GfxShadingFunctions() { clear(); }

// Only the first nFuncs slots are filled; the rest stay null from the member initialiser.
GfxShadingFunctions::GfxShadingFunctions(const GfxShadingFunctions& other) : nFuncs(other.nFuncs)
{
    for (int i = 0; i < nFuncs; ++i)
        funcs[i] = other.funcs[i]->copy();
}

void GfxShadingFunctions::clear()
{
    for (int i = 0; i < nFuncs; ++i)
        delete funcs[i];
    // Resetting the count keeps the destructor or a later parse from deleting the same functions
    // again; the stale pointers lie beyond the count.
    nFuncs = 0;
}

bool GfxShadingFunctions::parse(Dict* dict, int code, bool optional)
{
    clear();
    ScopedObject entry;
    // When the functions are required, a null entry falls through to Function::parse below. When
    // they are optional, success with a count of zero means that there are none.
    if (dict->lookup("Function", entry.get())->isNull() && optional)
        return true;
    if (entry->isArray()) {
        int length = entry->arrayGetLength();
        // The list has a fixed capacity, so the length is checked before anything is stored.
        if (length > GfxShading::maxFuncs)
            ThrowPrefilterError(code, "GfxState:Invalid Function array in shading dictionary.");
        for (int i = 0; i < length; ++i) {
            ScopedObject element;
            Function* func = Function::parse(entry->arrayGet(i, element.get()));
            if (!func) {
                clear();
                return false;
            }
            // The count rises only after a function is built, so a failure at element 2 makes
            // clear release exactly elements 0 and 1.
            funcs[nFuncs++] = func;
        }
        return true;
    }
    Function* func = Function::parse(entry.get());
    if (!func)
        return false;
    funcs[nFuncs++] = func;
    return true;
}

namespace {

// A stitching function without a Range writes as many outputs as its subfunctions.
int outputCount(const Function* func)
{
    // Follows the first subfunction through nested stitching functions until one states its output
    // size. The depth limit ends the walk on overly deep nesting, which then counts as 0 outputs.
    for (int depth = 0; func && depth <= Function::maxNesting; ++depth) {
        // The type test also protects the cast below, which is valid only for type 3.
        if (func->getOutputSize() > 0 || func->getType() != 3)
            return func->getOutputSize();
        auto* stitching = static_cast<const StitchingFunction*>(func);
        func = stitching->getNumFuncs() > 0 ? stitching->getFunc(0) : nullptr;
    }
    return 0;
}

} // namespace

void GfxShadingFunctions::getColor(const double* inA, int nIn, GfxColor* color) const
{
    // Zero filling gives a function that reads more inputs than the caller supplied a defined
    // value.
    double in[Function::funcMaxOutputs] = {};
    for (int i = 0; i < nIn && i < Function::funcMaxOutputs; ++i)
        in[i] = inA[i];
    double vector[gfxColorMaxComps] = {};
    for (int i = 0; i < nFuncs; ++i) {
        double out[Function::funcMaxOutputs] = {};
        funcs[i]->transform(in, out);
        int n = outputCount(funcs[i]);
        // Three functions with one output each fill positions 0, 1 and 2, as does one function
        // with three outputs. If function 0 has several outputs, function 1 overwrites them from
        // position 1 on.
        for (int j = 0; j < n && j < Function::funcMaxOutputs && i + j < gfxColorMaxComps; ++j)
            vector[i + j] = out[j];
    }
    // Every component is written, so those that no function reached become 0 instead of keeping
    // the caller's old values.
    for (int i = 0; i < gfxColorMaxComps; ++i)
        color->c[i] = dblToCol(vector[i]);
}
