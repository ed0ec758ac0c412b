// Owning wrapper of an immutable platform dictionary, with typed getters.
#pragma once

#include <driver/utility/CCFPropertyList.h>

#include <platform/core/Value.h>

#include <cstdint>

struct DictionaryKeyCallbacks;
struct DictionaryValueCallbacks;
extern const DictionaryKeyCallbacks kStandardDictionaryKeyCallbacks;
extern const DictionaryValueCallbacks kStandardDictionaryValueCallbacks;

class CCFDictionary : public CCFPropertyList {
public:
    CCFDictionary() = default;
    CCFDictionary(void const* dictionary, unsigned char retain) { Attach(dictionary, retain); }
    ~CCFDictionary() override { Release(); }

    DriverStatus CreateDictionaryCopy(void const* dictionary);
    // An immutable dictionary of the keys (platform strings) and values.
    DriverStatus CreateDictionary(std::int32_t count, void const* const* keys, void const* const* values,
        const DictionaryKeyCallbacks* keyCallbacks, const DictionaryValueCallbacks* valueCallbacks);

    std::int32_t GetCountOfKey(const DictionaryKey& key) const { return IsKeyExist(key); }
    unsigned char IsKeyExist(const DictionaryKey& key) const;
    // The value, lent; -50 when the key has none.
    DriverStatus GetValue(const DictionaryKey& key, void const** value) const;
    // Attaches the value with retain; -50 when the key has none.
    DriverStatus GetValue(const DictionaryKey& key, CCFObject* value) const;
    // Numbers: -50 when missing, not a number or not exact.
    DriverStatus GetValue(const DictionaryKey& key, std::int32_t* value) const;
    DriverStatus GetValue(const DictionaryKey& key, std::uint32_t* value) const;
    DriverStatus GetValue(const DictionaryKey& key, double* value) const;
    // An array of exactly four numbers: top, left, bottom, right. -50 otherwise (the rectangle unchanged).
    DriverStatus GetValue(const DictionaryKey& key, PMRect* value) const;

protected:
    DriverStatus StoreDictionary(const platform::Value& dictionary, bool frozen);
};
