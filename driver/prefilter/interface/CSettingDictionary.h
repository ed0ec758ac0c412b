// The print settings of a prefilter job: a dictionary of integer values by key.
#pragma once

#include <driver/utility/CCFDictionary.h>

#include <cstdint>

class CSettingDictionary : public CCFDictionary {
public:
    // The entry as a signed 32-bit integer; -50 when the key is missing or its value is no such number
    // (the out-parameter is then left as it was).
    DriverStatus GetData(const DictionaryKey& key, std::int32_t* value) const { return GetValue(key, value); }
};
