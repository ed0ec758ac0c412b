#include <driver/utility/UPlatformRef.h>

#include <typeinfo>

unsigned long UPlatformRef::TypeID(void const* ref)
{
    if (!ref)
        return 0;
    platform::Value value = ValueOf(ref);
    if (value.type() != platform::ValueType::Opaque)
        return 1 + static_cast<unsigned long>(value.type());
    // Other objects: a number per class, clear of the value kinds.
    const auto& object = *ObjectOf(ref);
    return static_cast<unsigned long>(typeid(object).hash_code() | 0x100);
}
