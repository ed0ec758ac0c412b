// Untyped platform references as the wrappers hold them: a pointer to a reference-counted platform
// object (a platform::Object: values of the platform core, graphics objects, bundles ...), or null.
#pragma once

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <cstddef>

class UPlatformRef {
public:
    static platform::Object* ObjectOf(void const* ref)
    {
        return const_cast<platform::Object*>(static_cast<platform::Object const*>(ref));
    }
    // A Value handle of the referenced object (one reference of its own); null for a null reference.
    static platform::Value ValueOf(void const* ref) { return platform::Value::retained(ObjectOf(ref)); }
    // The reference of a Value with one count that the caller now owns (create rule).
    static void const* Create(const platform::Value& value) { return value.retainedObject(); }
    // The reference of a Value, lent (get rule).
    static void const* Borrow(const platform::Value& value) { return value.object(); }

    static void Retain(void const* ref)
    {
        if (ref)
            ObjectOf(ref)->retain();
    }
    static void Release(void const* ref)
    {
        if (ref)
            ObjectOf(ref)->release();
    }
    static std::size_t RetainCount(void const* ref) { return ref ? ObjectOf(ref)->retainCount() : 0; }
    // 1 + the value type for the platform's values (null 1, boolean 2, integer 3, real 4, string 5,
    // data 6, date 7, array 8, dictionary 9); for other objects a number that is the same for every
    // object of one class; 0 for a null reference.
    static unsigned long TypeID(void const* ref);
};
