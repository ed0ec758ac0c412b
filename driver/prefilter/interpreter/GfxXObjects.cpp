// The interpreter's XObjects: images with their colour maps, key masks and soft masks, forms and
// transparency groups, PostScript XObjects; inline images are refused.
#include "interpreter/Gfx.h"

#include "devices/PDFOut.h"
#include "graphics/GfxColorSpace.h"
#include "graphics/GfxDeviceColorSpaces.h"
#include "graphics/GfxImageColorMap.h"
#include "graphics/GfxState.h"
#include "interpreter/OptionalContent.h"
#include "pdf/Array.h"
#include "pdf/Dict.h"
#include "pdf/GfxResources.h"
#include "pdf/PDFStream.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

#include <cstring>
#include <memory>

void Gfx::opXObject(Object args[], int)
{
    const char* name = args[0].getName();
    ScopedObject obj;
    // An unknown name is skipped without an error, whereas a name that leads to something other
    // than a stream throws, even inside hidden content.
    if (!m_res->LookupXObject(name, obj.get()))
        return;
    if (!obj->isStream())
        ThrowPrefilterError(-27, "Gfx:XObject '%s' is wrong type.", name);
    if (contentHidden())
        return;
    ScopedObject oc;
    obj->streamGetDict()->lookup("OC", oc.get());
    // This is the visibility of the object itself, tested in addition to that of the content
    // around it.
    if (m_optionalContent->IsHidden(oc.get()))
        return;
    ScopedObject subtype;
    obj->streamGetDict()->lookup("Subtype", subtype.get());
    if (!subtype->isName())
        ThrowPrefilterError(-27, "Gfx:XObject subtype is missing or wrong type.");
    if (subtype->isName("Image")) {
        doImage(obj.get(), obj->getStream(), 0);
    } else if (subtype->isName("Form")) {
        doForm(obj.get());
    } else if (subtype->isName("PS")) {
        ScopedObject level1;
        obj->streamGetDict()->lookup("Level1", level1.get());
        // The Level1 stream is optional; the device gets null when the entry is absent or of
        // another type.
        m_out->psXObject(obj->getStream(), level1->isStream() ? level1->getStream() : nullptr);
    } else {
        ThrowPrefilterError(-27, "Gfx:Unknown XObject subtype '%s'", subtype->getName());
    }
}

void Gfx::opBeginImage(Object*, int) { ThrowPrefilterError(-8, "Gfx:Internal: got 'BI' operator."); }
void Gfx::opImageData(Object*, int) { ThrowPrefilterError(-8, "Gfx:Internal: got 'ID' operator."); }
void Gfx::opEndImage(Object*, int) { ThrowPrefilterError(-8, "Gfx:Internal: got 'EI' operator."); }

namespace {

[[noreturn]] void badImage() { ThrowPrefilterError(-28, "Gfx:Bad image parameters."); }

// The entry under its full name, else under the abbreviation.
Object* lookupImageKey(Dict* dict, const char* name, const char* abbreviation, Object* destination)
{
    // destination must be empty on entry, which is why callers that use one object for several
    // keys pass it through reset(). If neither key is present it is left null, and the caller
    // decides whether that is an error.
    dict->lookup(name, destination);
    if (destination->isNull()) {
        destination->free();
        dict->lookup(abbreviation, destination);
    }
    return destination;
}

// A named colour space replaced by the resource of that name, when there is one.
void resolveColorSpace(GfxResources* res, Object* cs)
{
    if (!cs->isName())
        return;
    ScopedObject resource;
    res->LookupColorSpace(cs->getName(), resource.get());
    if (resource->isNull())
        return;
    // The old name is freed before the copy overwrites it. A name without a resource was left
    // alone above, so that it can still be parsed as the name of a built-in space.
    cs->free();
    resource->copy(cs);
}

// The colour space of JPEG data that the platform decodes into four bytes per pixel: kept CMYK only when
// a Decode array inverts it.
GfxColorSpace* jpegColorSpace(Object* cs, Object* decode)
{
    if (!cs->isName() && !cs->isArray())
        badImage();
    ScopedObject first;
    const char* name = "";
    if (cs->isName()) {
        name = cs->getName();
    } else {
        // An array is judged by the name in its first element alone, so an ICCBased array ends up
        // as RGBX whatever its profile holds.
        cs->arrayGet(0, first.get());
        if (first->isName())
            name = first->getName();
    }
    if (std::strcmp(name, "DeviceCMYK") != 0 && std::strcmp(name, "CMYK") != 0)
        return new GfxDeviceRGBXColorSpace();
    if (!decode->isArray())
        return new GfxDeviceRGBXColorSpace();
    // One pair that is not 0 to 1 is enough: [1 0 1 0 1 0 1 0] gives CMYK at the first pair, [0 1
    // 0 1 0 1 0 1] gives RGBX. An incomplete pair at the end of a short array is not looked at.
    for (int i = 0; i < 4 && 2 * i + 1 < decode->arrayGetLength(); ++i) {
        ScopedObject low, high;
        decode->arrayGet(2 * i, low.get());
        decode->arrayGet(2 * i + 1, high.get());
        bool identity = low->isNum() && high->isNum() && low->getNum() == 0 && high->getNum() == 1;
        if (!identity)
            return new GfxDeviceCMYKColorSpace();
    }
    return new GfxDeviceRGBXColorSpace();
}

} // namespace

void Gfx::doImage(Object* ref, PDFStream* str, int inlineImg)
{
    Dict* dict = str->getDict();
    ScopedObject obj;
    lookupImageKey(dict, "Width", "W", obj.get());
    if (!obj->isInt())
        badImage();
    int width = obj->getInt();
    lookupImageKey(dict, "Height", "H", obj.reset());
    if (!obj->isInt())
        badImage();
    int height = obj->getInt();

    bool mask = false;
    lookupImageKey(dict, "ImageMask", "IM", obj.reset());
    if (obj->isBool())
        mask = obj->getBool();
    else if (!obj->isNull())
        badImage();

    int bits = 0;
    lookupImageKey(dict, "BitsPerComponent", "BPC", obj.reset());
    // The depth may be missing only for a mask, where it stays 0 and is accepted along with 1.
    if (obj->isInt())
        bits = obj->getInt();
    else if (!mask)
        badImage();

    if (mask) {
        if (bits != 0 && bits != 1)
            badImage();
        bool invert = false;
        lookupImageKey(dict, "Decode", "D", obj.reset());
        if (obj->isArray()) {
            ScopedObject first;
            obj->arrayGet(0, first.get());
            // The first element settles it: [1 0] inverts the mask and [0 1] does not.
            invert = first->isInt() && first->getInt() == 1;
        } else if (!obj->isNull()) {
            badImage();
        }
        // A mask is painted in the current colour, so it leaves here before any colour space is
        // looked up and needs none in its dictionary.
        m_out->drawImageMask(m_state, ref, str, width, height, invert, inlineImg != 0);
        return;
    }

    ScopedObject cs, decode;
    lookupImageKey(dict, "ColorSpace", "CS", cs.get());
    resolveColorSpace(m_res, cs.get());
    lookupImageKey(dict, "Decode", "D", decode.get());
    // JPEG data has its space chosen to suit the four decoded bytes per pixel; other data is
    // described by its own colour space entry.
    GfxColorSpace* space = str->GetKind() == PDFStream::kFormatJPEG ? jpegColorSpace(cs.get(), decode.get())
                                                                    : GfxColorSpace::parse(cs.get());
    if (!space)
        badImage();
    std::unique_ptr<GfxImageColorMap> colorMap(new GfxImageColorMap(bits, decode.get(), space));
    if (!colorMap->isOk())
        badImage();

    int maskColors[2 * gfxColorMaxComps];
    bool haveMaskColors = false;
    ScopedObject maskObj;
    dict->lookup("Mask", maskObj.get());
    if (maskObj->isArray()) {
        // The array is cleared first, so a short Mask array leaves zeros behind, and elements
        // beyond the room for 2 * gfxColorMaxComps are ignored.
        for (int i = 0; i < 2 * gfxColorMaxComps; ++i)
            maskColors[i] = 0;
        for (int i = 0; i < maskObj->arrayGetLength() && i < 2 * gfxColorMaxComps; ++i) {
            ScopedObject element;
            maskObj->arrayGet(i, element.get());
            maskColors[i] = element->isInt() ? element->getInt() : 0;
        }
        haveMaskColors = true;
    }

    ScopedObject smask;
    dict->lookup("SMask", smask.get());
    if (smask->isStream()) {
        PDFStream* maskStream = smask->getStream();
        Dict* maskDict = maskStream->getDict();
        ScopedObject maskCS, maskBits, maskDecode;
        lookupImageKey(maskDict, "ColorSpace", "CS", maskCS.get());
        resolveColorSpace(m_res, maskCS.get());
        lookupImageKey(maskDict, "BitsPerComponent", "BPC", maskBits.get());
        lookupImageKey(maskDict, "Decode", "D", maskDecode.get());
        // The test follows resolveColorSpace, so a name that stands for a resource is judged by
        // what it resolves to. A JPEG mask in plain gray is parsed as gray, and one in another
        // space is read as four bytes per pixel.
        bool gray = maskCS->isName("DeviceGray") || maskCS->isName("G");
        GfxColorSpace* maskSpace = maskStream->GetKind() == PDFStream::kFormatJPEG && !gray
            ? new GfxDeviceRGBXColorSpace()
            : GfxColorSpace::parse(maskCS.get());
        if (!maskSpace)
            badImage();
        // A missing depth is passed on as 0, and isOk decides whether the map can be used.
        std::unique_ptr<GfxImageColorMap> maskMap(
            new GfxImageColorMap(maskBits->isInt() ? maskBits->getInt() : 0, maskDecode.get(), maskSpace));
        if (!maskMap->isOk())
            badImage();
        // The devices pair mask and image samples one to one, so the mask goes with the image's size.
        m_out->drawImage(m_state, smask.get(), maskStream, width, height, maskMap.get(), nullptr, inlineImg != 0, 1);
        // The last argument tells the calls apart: 1 for the soft mask, 2 for the image that goes
        // with it and 0 for an image without one. The mask has to go first, so that the device has
        // it when the image arrives.
        m_out->drawImage(m_state, ref, str, width, height, colorMap.get(), haveMaskColors ? maskColors : nullptr,
            inlineImg != 0, 2);
        return;
    }
    m_out->drawImage(m_state, ref, str, width, height, colorMap.get(), haveMaskColors ? maskColors : nullptr,
        inlineImg != 0, 0);
}

namespace {

// Up to `count` numbers of the array; other elements read as 0.
void readNumbers(Object* array, int count, double* values)
{
    for (int i = 0; i < count; ++i) {
        ScopedObject element;
        array->arrayGet(i, element.get());
        values[i] = element->isNum() ? element->getNum() : 0;
    }
}

} // namespace

void Gfx::doForm(Object* str)
{
    // A form may draw itself, directly or through others. Past the bound it is dropped without an
    // error, and the content around it goes on.
    if (m_formDepth > maxFormDepth)
        return;
    Dict* dict = str->streamGetDict();
    ScopedObject obj;
    // The key is optional; a form without it is of type 1.
    dict->lookup("FormType", obj.get());
    if (!obj->isNull() && (!obj->isInt() || obj->getInt() != 1))
        ThrowPrefilterError(-29, "Gfx:Unknown form type.");
    double bbox[4];
    dict->lookup("BBox", obj.reset());
    if (!obj->isArray())
        ThrowPrefilterError(-29, "Gfx:Bad form bounding box.");
    readNumbers(obj.get(), 4, bbox);
    double matrix[6] = {1, 0, 0, 1, 0, 0};
    dict->lookup("Matrix", obj.reset());
    // A Matrix with fewer than six elements is ignored as a whole, and the identity stays in
    // place.
    if (obj->isArray() && obj->arrayGetLength() >= 6)
        readNumbers(obj.get(), 6, matrix);
    ScopedObject resources;
    dict->lookup("Resources", resources.get());
    bool group = false;
    dict->lookup("Group", obj.reset());
    if (obj->isDict()) {
        ScopedObject subtype;
        obj->dictLookup("S", subtype.get());
        group = subtype->isName("Transparency");
    }
    ++m_formDepth;
    // The count goes down again when doForm is left by an exception too; otherwise every failed
    // form would bring later ones closer to the bound.
    struct Depth {
        int* depth;
        ~Depth() { --*depth; }
    } depth{&m_formDepth};
    // Without a Resources dictionary null is passed on, and doForm1 still pushes a level for it,
    // which keeps its pop in balance.
    doForm1(str, resources->isDict() ? resources->getDict() : nullptr, matrix, bbox, group);
}

// Runs a stream as a form in its own state and resource level. Forms come here with a bounding
// box, pattern cells without box or group, and then the clip set around the cells is the only one.
void Gfx::doForm1(Object* str, Dict* resDict, const double* matrix, const double* bbox, int transpGroup)
{
    // The return comes before anything is pushed or saved, so there is nothing to undo.
    if (m_nestDepth >= maxNestDepth)
        return;
    pushResources(resDict);
    saveState();
    m_state->clearPath();
    // The matrix goes in before the box, because the box is given in the form's own space: with a
    // scale of 2, a box 100 by 50 clips to 200 by 100 in the units outside.
    m_state->concatCTM(matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]);
    m_out->updateCTM(m_state, matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]);
    // What a form (or a pattern cell) draws stays inside its bounding box.
    if (bbox) {
        addRectangle(bbox[0], bbox[1], bbox[2], bbox[3]);
        m_state->clip();
        m_out->clip(m_state);
        // The box must not stay behind as the current path, or the form's first painting operator
        // would paint it too.
        m_state->clearPath();
    }
    double oldBase[6];
    for (int i = 0; i < 6; ++i) {
        oldBase[i] = m_baseMatrix[i];
        // Pattern matrices count from the base matrix, so from here on patterns used inside the
        // form are placed relative to the form's own space.
        m_baseMatrix[i] = m_state->getCTM()[i];
    }
    // The group, base matrix, state and resources are put back however the form's content ends: an error
    // inside a group must not leave the device drawing into the group for the rest of the document. The
    // states the form's content saved and left (an error inside its q) go first, so the group ends at the
    // depth it began.
    struct Unwind {
        Gfx* gfx;
        bool group;
        const double* oldBase;
        int depth;
        ~Unwind()
        {
            // If the content fails with two saves open, say at depth 5 in a form that began at 3,
            // this loop restores twice. The form's own save is not among them: it is undone last,
            // after the group has ended.
            while (gfx->m_saveDepth > depth && gfx->m_state->hasSaves())
                gfx->restoreState();
            if (group)
                gfx->m_out->endTransparencyGroup(gfx->m_state);
            for (int i = 0; i < 6; ++i)
                gfx->m_baseMatrix[i] = oldBase[i];
            gfx->restoreState();
            gfx->popResources();
        }
    };
    if (transpGroup)
        m_out->beginTransparencyGroup(m_state);
    // It is built after the group has begun, so an end is sent only for a group that was started.
    // The depth is read after this function's saveState and so marks where the content's own saves
    // begin.
    Unwind unwind{this, transpGroup != 0, oldBase, m_saveDepth};
    runNested(str->getStream());
}
