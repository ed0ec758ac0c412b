// PDF arrays, built from the platform's arrays or by the parser.
#include "pdf/Array.h"

#include "pdf/Dict.h"
#include "pdf/ObjectConversion.h"
#include "pdf/PrefilterError.h"
#include "pdf/gmem.h"

#include <platform/graphics/PdfObject.h>

Array::Array(const platform::graphics::PdfObject* platform) : platformArray(platform)
{
    if (!platform)
        return;
    ObjectConversion level;
    try {
        int count = static_cast<int>(platform->count());
        for (int i = 0; i < count; ++i) {
            Object element;
            GetCGPDFArray(i, &element);
            add(&element);
        }
    } catch (...) {
        clearElements();
        throw;
    }
}

Array::~Array() { clearElements(); }

void Array::clearElements()
{
    for (int i = 0; i < length; ++i)
        elems[i].free();
    gfree(elems);
    elems = nullptr;
    length = size = 0;
}

void Array::add(Object* element)
{
    if (length == size) {
        // Doubling: a long array grown by a fixed step copies itself once per step.
        size = size == 0 ? 8 : 2 * size;
        elems = static_cast<Object*>(greallocn(elems, size, sizeof(Object)));
    }
    elems[length++] = *element;
}

Object* Array::get(int index, Object* destination) const
{
    if (index < 0 || index >= length)
        return destination->initNull();
    return elems[index].copy(destination);
}

Object* Array::getNF(int index, Object* destination) const { return get(index, destination); }

Object* Array::GetCGPDFArray(int index, Object* destination) const
{
    const platform::graphics::PdfObject* value = platformArray ? platformArray->at(std::size_t(index)) : nullptr;
    if (!value)
        ThrowPrefilterError(-3, "Array:lookup(Object):The 'Array' key cannot be acquired.");
    return Dict::GetObject(value, destination);
}
