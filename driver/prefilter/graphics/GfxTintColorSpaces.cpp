// Separation and DeviceN colour spaces.
#include "graphics/GfxTintColorSpaces.h"

#include "pdf/Array.h"
#include "pdf/Function.h"
#include "pdf/GString.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

#include <memory>

// Runs the first count tints through func and stores its outputs as a colour of alt. The
// conversions of both spaces go through here, Separation with a count of 1 and DeviceN with
// nComps. count is not checked, so it must fit both color->c and the funcMaxOutputs slots of in.
void gfxTintToAlternate(const Function* func, const GfxColorSpace* alt, const GfxColor* color, int count,
    GfxColor* altColor)
{
    double in[Function::funcMaxOutputs] = {};
    // Zeroed so that an output the transform does not write reads as 0 instead of leftover stack
    // data.
    double out[Function::funcMaxOutputs] = {};
    for (int i = 0; i < count; ++i)
        in[i] = colToDbl(color->c[i]);
    func->transform(in, out);
    clearColor(altColor);
    // Copying stops at the smaller of the alternate's component count and the size of out. A
    // 3-component alternate takes out[0] to out[2], and the later components keep what clearColor
    // gave them.
    int n = alt->getNComps();
    for (int j = 0; j < n && j < Function::funcMaxOutputs; ++j)
        altColor->c[j] = dblToCol(out[j]);
}

GfxSeparationColorSpace::GfxSeparationColorSpace(GString* nameA, GfxColorSpace* altA, Function* funcA)
    : name(nameA), alt(altA), func(funcA)
{
}

GfxSeparationColorSpace::~GfxSeparationColorSpace()
{
    delete name;
    delete alt;
    delete func;
}

GfxColorSpace* GfxSeparationColorSpace::copy() const
{
    // Each part is copied because the destructor deletes all three; a part shared by two spaces
    // would be freed twice.
    return new GfxSeparationColorSpace(name->copy(), alt->copy(), func->copy());
}

GfxColorSpace* GfxSeparationColorSpace::parse(Array* arr)
{
    if (arr->getLength() != 4)
        ThrowPrefilterError(-20, "GfxState:Bad Separation color space.");
    ScopedObject element;
    if (!arr->get(1, element.get())->isName())
        ThrowPrefilterError(-20, "GfxState:Bad Separation color space (name).");
    // The name goes into a GString of its own before element is reset for the next array entry.
    std::unique_ptr<GString> nameA(new GString(element->getName()));
    std::unique_ptr<GfxColorSpace> altA(GfxColorSpace::parse(arr->get(2, element.reset())));
    if (!altA)
        ThrowPrefilterError(-20, "GfxState:Bad Separation color space (alternate color space).");
    std::unique_ptr<Function> funcA(Function::parse(arr->get(3, element.reset())));
    // A transform that does not build raises nothing: the caller gets null, and the unique_ptrs
    // free the name and alternate already built.
    if (!funcA)
        return nullptr;
    return new GfxSeparationColorSpace(nameA.release(), altA.release(), funcA.release());
}

void GfxSeparationColorSpace::getGray(const GfxColor* color, GfxGray* gray) const
{
    GfxColor altColor;
    // altColor lives only for this call; the alternate space makes the final conversion from it.
    gfxTintToAlternate(func, alt, color, 1, &altColor);
    alt->getGray(&altColor, gray);
}

void GfxSeparationColorSpace::getRGB(const GfxColor* color, GfxRGB* rgb) const
{
    GfxColor altColor;
    gfxTintToAlternate(func, alt, color, 1, &altColor);
    alt->getRGB(&altColor, rgb);
}

void GfxSeparationColorSpace::getCMYK(const GfxColor* color, GfxCMYK* cmyk) const
{
    GfxColor altColor;
    gfxTintToAlternate(func, alt, color, 1, &altColor);
    alt->getCMYK(&altColor, cmyk);
}

GfxDeviceNColorSpace::GfxDeviceNColorSpace(int nCompsA, GfxColorSpace* altA, Function* funcA)
    : nComps(nCompsA), alt(altA), func(funcA)
{
}

GfxDeviceNColorSpace::~GfxDeviceNColorSpace()
{
    // Walks the whole fixed array rather than nComps entries; unset slots are null, and deleting
    // null does nothing.
    for (GString* name : names)
        delete name;
    delete alt;
    delete func;
}

GfxColorSpace* GfxDeviceNColorSpace::copy() const
{
    auto* space = new GfxDeviceNColorSpace(nComps, alt->copy(), func->copy());
    // The constructor leaves the names null until they are set, so a missing one is carried over
    // as null.
    for (int i = 0; i < nComps; ++i)
        space->names[i] = names[i] ? names[i]->copy() : nullptr;
    return space;
}

GfxColorSpace* GfxDeviceNColorSpace::parse(Array* arr)
{
    // The optional fifth entry is accepted but not read.
    if (arr->getLength() != 4 && arr->getLength() != 5)
        ThrowPrefilterError(-20, "GfxState:Bad DeviceN color space.");
    ScopedObject namesObj;
    if (!arr->get(1, namesObj.get())->isArray())
        ThrowPrefilterError(-20, "GfxState:Bad DeviceN color space (names).");
    int nCompsA = namesObj->arrayGetLength();
    // Has to precede the loop, because namesA and the space's own array hold exactly
    // gfxColorMaxComps names. A count equal to the limit still passes.
    if (nCompsA > gfxColorMaxComps)
        ThrowPrefilterError(-20, "DeviceN color space with too many (nCompsA > gfxColorMaxComps) components.");
    std::unique_ptr<GString> namesA[gfxColorMaxComps];
    for (int i = 0; i < nCompsA; ++i) {
        ScopedObject name;
        if (!namesObj->arrayGet(i, name.get())->isName())
            ThrowPrefilterError(-20, "GfxState:Bad DeviceN color space (names).");
        namesA[i].reset(new GString(name->getName()));
    }
    ScopedObject element;
    std::unique_ptr<GfxColorSpace> altA(GfxColorSpace::parse(arr->get(2, element.get())));
    if (!altA)
        ThrowPrefilterError(-20, "GfxState:Bad DeviceN color space (alternate color space).");
    std::unique_ptr<Function> funcA(Function::parse(arr->get(3, element.reset())));
    if (!funcA)
        return nullptr;
    // The names move over only once the space exists; until then the unique_ptrs free them when an
    // error is raised or the transform does not build.
    auto* space = new GfxDeviceNColorSpace(nCompsA, altA.release(), funcA.release());
    for (int i = 0; i < nCompsA; ++i)
        space->names[i] = namesA[i].release();
    return space;
}

void GfxDeviceNColorSpace::getGray(const GfxColor* color, GfxGray* gray) const
{
    GfxColor altColor;
    gfxTintToAlternate(func, alt, color, nComps, &altColor);
    alt->getGray(&altColor, gray);
}

void GfxDeviceNColorSpace::getRGB(const GfxColor* color, GfxRGB* rgb) const
{
    GfxColor altColor;
    gfxTintToAlternate(func, alt, color, nComps, &altColor);
    alt->getRGB(&altColor, rgb);
}

void GfxDeviceNColorSpace::getCMYK(const GfxColor* color, GfxCMYK* cmyk) const
{
    GfxColor altColor;
    gfxTintToAlternate(func, alt, color, nComps, &altColor);
    alt->getCMYK(&altColor, cmyk);
}
