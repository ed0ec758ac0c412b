// Owning wrapper of a mutable platform dictionary.
#pragma once

#include <driver/utility/CCFDictionary.h>

class CCFMutableDictionary : public CCFDictionary {
public:
    DriverStatus CreateMutableDictionary(std::int32_t capacity, const DictionaryKeyCallbacks* keyCallbacks,
        const DictionaryValueCallbacks* valueCallbacks);
    DriverStatus CreateMutableDictionaryCopy(void const* dictionary, std::int32_t capacity);
    // Sets or replaces.
    DriverStatus SetValue(const DictionaryKey& key, void const* value);
    DriverStatus SetValue(const DictionaryKey& key, const CCFObject& value) { return SetValue(key, value.GetTypeRef()); }
    DriverStatus SetValue(const DictionaryKey& key, std::int32_t value);
    // Only when the key is not present yet.
    DriverStatus AddValue(const DictionaryKey& key, void const* value);
};
