// A field found in a binary status reply: identifier byte, length byte, value.
#pragma once

#include <cstdint>

class CBinaryStatusResult {
public:
    virtual ~CBinaryStatusResult() = default;
    void SetPtr(unsigned char* field) { m_field = field; }
    unsigned char* GetParameter() const { return m_field ? m_field + 2 : nullptr; }
    int GetParameterSize() const { return m_field ? m_field[1] : 0; }

private:
    unsigned char* m_field = nullptr;
};
