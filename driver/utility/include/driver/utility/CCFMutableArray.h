// Owning wrapper of a mutable platform array.
#pragma once

#include <driver/utility/CCFArray.h>

class CCFMutableArray : public CCFArray {
public:
    DriverStatus CreateMutableArray(std::int32_t capacity, const ArrayCallbacks* callbacks);
    // A mutable copy; for null an empty mutable array.
    DriverStatus CreateArray(void const* array) override;
    DriverStatus CreateArray(void const* const* values, std::int32_t count, const ArrayCallbacks* callbacks) override;
    // Comparison hook for sorting; 0 here.
    virtual std::int32_t OnSortValues(void const*, void const*) { return 0; }

    DriverStatus AppendValue(void const* value);
    DriverStatus AppendValue(const CCFObject& value) { return AppendValue(value.GetTypeRef()); }
    // An index beyond the count appends.
    DriverStatus InsertValueAtIndex(std::int32_t index, void const* value);
    DriverStatus RemoveValue(std::int32_t index);
};
