// Owning wrapper of a mutable platform dictionary.
#pragma once

#include <driver/utility/CCFDictionary.h>

class CCFMutableDictionary : public CCFDictionary {
public:
    DriverStatus CreateMutableDictionary(std::int32_t capacity, const CFDictionaryKeyCallBacks* keyCallbacks,
        const CFDictionaryValueCallBacks* valueCallbacks);
    DriverStatus CreateMutableDictionaryCopy(void const* dictionary, std::int32_t capacity);
    // Sets or replaces.
    DriverStatus SetValue(const CFKey& key, void const* value);
    DriverStatus SetValue(const CFKey& key, const CCFObject& value) { return SetValue(key, value.GetTypeRef()); }
    DriverStatus SetValue(const CFKey& key, std::int32_t value);
    // Only when the key is not present yet.
    DriverStatus AddValue(const CFKey& key, void const* value);
};
