// A PDF dictionary: (key, value) entries in insertion order with their own reference count.
//
// Lookups scan from the first entry, so a key present twice (possible only in a parser-built
// dictionary) resolves to its first value. The dictionary owns its key texts.
#pragma once

#include "pdf/Object.h"

struct DictEntry {
    char* key;
    Object val;
};

class Dict {
public:
    // Builds the whole dictionary from the platform value (deeply), or an empty one for null. Raises -3
    // when the nesting passes the conversion limits.
    explicit Dict(const platform::graphics::PdfObject* platformDictionary);
    ~Dict();
    Dict(const Dict&) = delete;
    Dict& operator=(const Dict&) = delete;

    int getLength() const { return length; }
    // Takes over the key (allocated with the memory helpers) and the value's payload.
    void add(char* key, Object* value);
    // A copy of the first value under the key, or objNull.
    Object* lookup(const char* key, Object* destination) const;
    Object* lookupNF(const char* key, Object* destination) const;
    // Whether the Type entry is that name.
    bool is(const char* type) const;
    // Entry `index` (0..length-1): its key, its value through fetch, its value through copy.
    char* getKey(int index) const { return entries[index].key; }
    Object* getVal(int index, Object* destination) const;
    Object* getValNF(int index, Object* destination) const;

    // Converts one platform value into the destination and returns it.
    static Object* GetObject(const platform::graphics::PdfObject* value, Object* destination);
    // Appends (key, converted value) to the dictionary the context names.
    static void AddItem(const char* key, const platform::graphics::PdfObject* value, void* context);

    // The platform dictionary it was built from; null for one the parser built.
    const platform::graphics::PdfObject* GetPlatformDictionary() const { return platformDictionary; }

    int incRef() { return ++ref; }
    int decRef() { return --ref; }

private:
    const DictEntry* find(const char* key) const;
    void clearEntries();

    XRef* xref = nullptr;
    DictEntry* entries = nullptr;
    int size = 0;
    int length = 0;
    int ref = 1;
    const platform::graphics::PdfObject* platformDictionary;
};
