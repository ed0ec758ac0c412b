// Small readers shared by the colour-space, shading and pattern parsers.
#include "graphics/GfxNumbers.h"

#include "pdf/Dict.h"
#include "pdf/ScopedObject.h"

bool readGfxNumbers(Object* array, int count, double* values)
{
    if (!array->isArray() || array->arrayGetLength() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        ScopedObject element;
        if (array->arrayGet(i, element.get())->isNum())
            values[i] = element->getNum();
    }
    return true;
}

bool readGfxNumbers(Dict* dict, const char* key, int count, double* values)
{
    ScopedObject array;
    dict->lookup(key, array.get());
    return readGfxNumbers(array.get(), count, values);
}

int gfxTruncate(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return int(value);
}

Dict* gfxDictOf(Object* obj)
{
    if (obj->isDict())
        return obj->getDict();
    if (obj->isStream())
        return obj->streamGetDict();
    return nullptr;
}
