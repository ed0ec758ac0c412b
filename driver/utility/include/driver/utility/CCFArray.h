// Owning wrapper of an immutable platform array.
#pragma once

#include <driver/utility/CCFPropertyList.h>

#include <platform/core/Value.h>

#include <cstdint>

// Element callbacks of the platform's arrays: the arrays hold platform objects with their standard
// reference counting; the argument is kept for the callers' shape and must be null or the standard set.
struct ArrayCallbacks;
extern const ArrayCallbacks kStandardArrayCallbacks;

class CCFArray : public CCFPropertyList {
public:
    ~CCFArray() override { Release(); }

    // An immutable copy of the array (a platform array reference).
    virtual DriverStatus CreateArray(void const* array);
    // An immutable array of the values (platform references; a null value is refused with -50).
    virtual DriverStatus CreateArray(void const* const* values, std::int32_t count, const ArrayCallbacks* callbacks);

    std::int32_t GetCount() const;
    std::int32_t GetLastIndex() const { return GetCount() - 1; }
    // The element, lent; null out of range.
    void const* GetAt(std::int32_t index) const;
    // Attaches the element with retain; -50 when there is none.
    DriverStatus GetAt(std::int32_t index, CCFObject* element) const;

protected:
    DriverStatus StoreArray(const platform::Value& array, bool frozen);
};
