// Owning wrapper of a mutable platform data value.
#pragma once

#include <driver/utility/CCFData.h>

class CCFMutableData : public CCFData {
public:
    // Empty mutable data; the capacity is a hint (0 for unbounded).
    DriverStatus CreateMutableData(std::int32_t capacity);
    // -50 for null bytes or no data held, and the wrapper then releases its data; a length of 0 or less
    // appends nothing.
    DriverStatus Append(const void* bytes, std::int32_t length);
    DriverStatus Delete(TextRange range);
    static void InitializeClass() {}
    static void CleanupClass() {}
};
