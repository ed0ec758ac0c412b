// PDF values: initialisers, copies and release.
#include "pdf/Object.h"

#include "pdf/Array.h"
#include "pdf/Dict.h"
#include "pdf/GString.h"
#include "pdf/PDFStream.h"
#include "pdf/PrefilterError.h"
#include "pdf/gmem.h"

#include <cstring>

// Like the other initialisers, overwrites kind and payload without releasing what the object held,
// so an object with a payload must be freed first. Each returns the object itself, which lets
// callers chain a test or return the result directly. Any non-zero value is stored as 1.
Object* Object::initBool(int value)
{
    type = objBool;
    booln = value ? 1 : 0;
    return this;
}

Object* Object::initInt(int value)
{
    type = objInt;
    intg = value;
    return this;
}

Object* Object::initReal(double value)
{
    type = objReal;
    real = value;
    return this;
}

// Takes the pointer as it is; free later deletes it, so the string must come from new and have no
// other owner.
Object* Object::initString(GString* value)
{
    type = objString;
    string = value;
    return this;
}

// free hands this pointer to gfree, so a string literal must go through copyString first.
Object* Object::initName(char* value)
{
    type = objName;
    name = value;
    return this;
}

Object* Object::initCmd(char* value)
{
    type = objCmd;
    cmd = value;
    return this;
}

// Sets only the kind; the payload keeps its old bytes, which no code may read under this kind.
Object* Object::initNull()
{
    type = objNull;
    return this;
}

Object* Object::initRef(int num, int gen)
{
    type = objRef;
    ref = Ref{num, gen};
    return this;
}

Object* Object::initError()
{
    type = objError;
    return this;
}

Object* Object::initEOF()
{
    type = objEOF;
    return this;
}

Object* Object::initArray(const platform::graphics::PdfObject* platformArray)
{
    // Built before the kind is set: if the constructor throws, this object still has its former
    // kind and payload. The dictionary and platform stream initialisers keep the same order.
    Array* built = new Array(platformArray);
    type = objArray;
    array = built;
    return this;
}

Object* Object::initDict(const platform::graphics::PdfObject* platformDictionary)
{
    Dict* built = new Dict(platformDictionary);
    type = objDict;
    dict = built;
    return this;
}

Object* Object::initStream(const platform::graphics::PdfObject* platformStream)
{
    PDFStream* built = new PDFStream(platformStream);
    type = objStream;
    stream = built;
    return this;
}

// The caller's reference passes to this object, whose free will drop it. A caller that keeps using
// the stream needs a reference of its own.
Object* Object::initStream(PDFStream* value)
{
    type = objStream;
    stream = value;
    return this;
}

// Duplicates strings, names and commands, but shares containers and streams by raising their
// count, so a change made to an array through one copy shows in the other. The destination's
// former payload is not released.
Object* Object::copy(Object* destination) const
{
    *destination = *this;
    // The assignment has already copied kind and payload bits, which is enough for plain kinds.
    // For the pointer kinds, both objects would otherwise free one payload while holding a single
    // reference.
    switch (type) {
    case objString:
        destination->string = string->copy();
        break;
    case objName:
        destination->name = copyString(name);
        break;
    case objCmd:
        destination->cmd = copyString(cmd);
        break;
    case objArray:
        array->incRef();
        break;
    case objDict:
        dict->incRef();
        break;
    case objStream:
        stream->incRef();
        break;
    default:
        break;
    }
    return destination;
}

// The first parameter is ignored, because references are not resolved here.
Object* Object::fetch(XRef*, Object* destination) const
{
    if (type == objRef)
        ThrowPrefilterError(-3, "Object:Type is objRef.");
    return copy(destination);
}

// Deletes strings and gives names and commands to gfree, matching how each was allocated.
// Containers and streams go only when the last reference is dropped.
void Object::free()
{
    switch (type) {
    case objString:
        delete string;
        break;
    case objName:
        gfree(name);
        break;
    case objCmd:
        gfree(cmd);
        break;
    case objArray:
        if (array->decRef() == 0)
            delete array;
        break;
    case objDict:
        if (dict->decRef() == 0)
            delete dict;
        break;
    case objStream:
        if (stream->decRef() == 0)
            delete stream;
        break;
    default:
        break;
    }
    // With the kind cleared, a second free falls into the default case and does nothing.
    type = objNone;
}

// The kind is tested first because the payload is a union: name is a valid pointer only under
// objName.
bool Object::isName(const char* value) const { return type == objName && std::strcmp(name, value) == 0; }

bool Object::isCmd(const char* command) const { return type == objCmd && std::strcmp(cmd, command) == 0; }

bool Object::isDict(const char* dictType) const { return type == objDict && dict->is(dictType); }

// This shortcut and those below read the union without testing the kind, so the caller must have
// checked it.
int Object::arrayGetLength() const { return array->getLength(); }

Object* Object::arrayGet(int index, Object* destination) const { return array->get(index, destination); }

int Object::dictGetLength() const { return dict->getLength(); }

Object* Object::dictLookup(const char* key, Object* destination) const { return dict->lookup(key, destination); }

Dict* Object::streamGetDict() const { return stream->getDict(); }

const char* Object::getTypeName() const
{
    // Indexed by the kind, so the order must match ObjType from objBool at 0 to objNone at 13; a
    // new kind needs an entry at its own number.
    static const char* const names[] = {"boolean", "integer", "real", "string", "name", "null", "array",
        "dictionary", "stream", "ref", "cmd", "error", "eof", "none"};
    return names[type];
}
