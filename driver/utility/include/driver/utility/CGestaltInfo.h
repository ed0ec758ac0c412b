// Single values of a model's capability table ("GestaltInfo" of its printer-information dictionary).
#pragma once

#include <driver/utility/CCFDictionary.h>

#include <cstdint>

class CGestaltInfo {
public:
    virtual ~CGestaltInfo() = default;
    // -108 for a null argument; the lookup's status when the table is missing.
    DriverStatus OnInitialize(const CCFDictionary* printerInfo);
    // 1 with the value when the table has the key and it reads as a signed 32-bit number, else 0.
    unsigned char Gestalt(const DictionaryKey& key, std::int32_t* value) const;

private:
    CCFDictionary m_table;
};
