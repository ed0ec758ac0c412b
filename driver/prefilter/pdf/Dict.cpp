// PDF dictionaries, built from the platform's dictionaries or by the parser, and the conversion of one
// platform value.
#include "pdf/Dict.h"

#include "pdf/Array.h"
#include "pdf/GString.h"
#include "pdf/ObjectConversion.h"
#include "pdf/PDFStream.h"
#include "pdf/gmem.h"

#include <platform/graphics/PdfObject.h>

#include <cstdint>
#include <cstring>

using platform::graphics::PdfObject;
using platform::graphics::PdfObjectType;

Dict::Dict(const PdfObject* platform) : platformDictionary(platform)
{
    if (!platform)
        return;
    ObjectConversion level;
    try {
        for (const std::string& key : platform->keys())
            AddItem(key.c_str(), platform->get(key), this);
    } catch (...) {
        clearEntries();
        throw;
    }
}

Dict::~Dict() { clearEntries(); }

void Dict::clearEntries()
{
    for (int i = 0; i < length; ++i) {
        gfree(entries[i].key);
        entries[i].val.free();
    }
    gfree(entries);
    entries = nullptr;
    length = size = 0;
}

void Dict::add(char* key, Object* value)
{
    if (length == size) {
        size = size == 0 ? 8 : 2 * size;
        entries = static_cast<DictEntry*>(greallocn(entries, size, sizeof(DictEntry)));
    }
    entries[length].key = key;
    entries[length].val = *value;
    ++length;
}

const DictEntry* Dict::find(const char* key) const
{
    for (int i = 0; i < length; ++i)
        if (std::strcmp(entries[i].key, key) == 0)
            return &entries[i];
    return nullptr;
}

Object* Dict::lookup(const char* key, Object* destination) const
{
    const DictEntry* entry = find(key);
    return entry ? entry->val.copy(destination) : destination->initNull();
}

Object* Dict::lookupNF(const char* key, Object* destination) const { return lookup(key, destination); }

bool Dict::is(const char* type) const
{
    const DictEntry* entry = find("Type");
    return entry && entry->val.isName(type);
}

Object* Dict::getVal(int index, Object* destination) const { return entries[index].val.fetch(xref, destination); }

Object* Dict::getValNF(int index, Object* destination) const { return entries[index].val.copy(destination); }

Object* Dict::GetObject(const PdfObject* value, Object* destination)
{
    ObjectConversion::countValue();
    if (!value)
        return destination->initNull();
    switch (value->type()) {
    case PdfObjectType::Boolean:
        return destination->initBool(value->booleanValue() ? 1 : 0);
    case PdfObjectType::Integer:
        return destination->initInt(static_cast<std::int32_t>(static_cast<std::uint32_t>(value->integerValue())));
    case PdfObjectType::Real:
        return destination->initReal(value->numberValue().value_or(0.0));
    case PdfObjectType::Name:
        return destination->initName(copyString(value->nameValue().c_str()));
    case PdfObjectType::String: {
        std::string bytes = value->stringValue();
        return destination->initString(new GString(bytes.data(), static_cast<int>(bytes.size())));
    }
    case PdfObjectType::Array:
        return destination->initArray(value);
    case PdfObjectType::Dictionary:
        return destination->initDict(value);
    case PdfObjectType::Stream:
        return destination->initStream(value);
    case PdfObjectType::Null:
        break;
    }
    return destination->initNull();
}

void Dict::AddItem(const char* key, const PdfObject* value, void* context)
{
    Dict* dict = static_cast<Dict*>(context);
    Object converted;
    GetObject(value, &converted);
    dict->add(copyString(key), &converted);
}
