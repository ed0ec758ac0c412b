// Owning wrapper of an immutable platform dictionary, with typed getters.
#pragma once

#include <driver/utility/CCFPropertyList.h>

#include <platform/core/Value.h>

#include <cstdint>

struct CFDictionaryKeyCallBacks;
struct CFDictionaryValueCallBacks;
extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;

class CCFDictionary : public CCFPropertyList {
public:
    CCFDictionary() = default;
    CCFDictionary(void const* dictionary, unsigned char retain) { Attach(dictionary, retain); }
    ~CCFDictionary() override { Release(); }

    DriverStatus CreateDictionaryCopy(void const* dictionary);
    // An immutable dictionary of the keys (platform strings) and values.
    DriverStatus CreateDictionary(std::int32_t count, void const* const* keys, void const* const* values,
        const CFDictionaryKeyCallBacks* keyCallbacks, const CFDictionaryValueCallBacks* valueCallbacks);

    std::int32_t GetCountOfKey(const CFKey& key) const { return IsKeyExist(key); }
    unsigned char IsKeyExist(const CFKey& key) const;
    // The value, lent; -50 when the key has none.
    DriverStatus GetValue(const CFKey& key, void const** value) const;
    // Attaches the value with retain; -50 when the key has none.
    DriverStatus GetValue(const CFKey& key, CCFObject* value) const;
    // Numbers: -50 when missing, not a number or not exact.
    DriverStatus GetValue(const CFKey& key, std::int32_t* value) const;
    DriverStatus GetValue(const CFKey& key, std::uint32_t* value) const;
    DriverStatus GetValue(const CFKey& key, double* value) const;
    // An array of exactly four numbers: top, left, bottom, right. -50 otherwise (the rectangle unchanged).
    DriverStatus GetValue(const CFKey& key, PMRect* value) const;

protected:
    DriverStatus StoreDictionary(const platform::Value& dictionary, bool frozen);
};
