// Owning wrapper of a platform number (integer or real).
#pragma once

#include <driver/utility/CCFPropertyList.h>

#include <cstdint>

class CCFNumber : public CCFPropertyList {
public:
    ~CCFNumber() override { Release(); }
    DriverStatus CreateNumber(ENumberType type, const void* value);
    DriverStatus CreateNumber(double value);
    DriverStatus CreateNumber(std::int32_t value);
    // Converts into the destination of `type`; -50 when the conversion is not exact or out of range
    // (the destination still receives the converted value).
    DriverStatus GetValue(ENumberType type, void* destination) const;
    DriverStatus GetValue(std::int32_t* destination) const;
    DriverStatus GetValue(std::uint32_t* destination) const;
    DriverStatus GetValue(double* destination) const;
    // The value as a signed 32-bit integer; 0 when nothing can be read.
    std::int32_t GetValue() const;

    // Conversion shared with the dictionary's typed getters.
    static DriverStatus Convert(void const* numberRef, ENumberType type, void* destination);
};
