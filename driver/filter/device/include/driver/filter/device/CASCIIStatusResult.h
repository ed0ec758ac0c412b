// A field found in an ASCII status reply: the value after the prefix, up to and including its ";".
#pragma once

#include <driver/utility/CBuffer.h>

#include <cstdint>

class CASCIIStatusResult {
public:
    virtual ~CASCIIStatusResult() = default;
    // Adopts the prefix's bytes; the prefix buffer is left empty.
    void SetParameter(unsigned char* parameter, std::uint8_t size, CBuffer* prefix);
    char* GetParameter() const { return reinterpret_cast<char*>(m_parameter); }
    int GetParameterSize() const { return m_size; }
    const CBuffer& GetPrefix() const { return m_prefix; }

private:
    unsigned char* m_parameter = nullptr;
    int m_size = 0;
    CBuffer m_prefix;
};
