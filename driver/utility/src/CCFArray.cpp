#include <driver/utility/CCFArray.h>

#include <driver/utility/CException.h>
#include <driver/utility/UPlatformRef.h>

struct ArrayCallbacks {
    int version;
};
const ArrayCallbacks kStandardArrayCallbacks{0};

DriverStatus CCFArray::StoreArray(const platform::Value& array, bool frozen)
{
    Release();
    if (!array.isArray())
        return kDriverParamErr;
    // A mutable copy shares the elements; an immutable one is frozen through and through.
    return AdoptCreated(UPlatformRef::Create(frozen ? array.frozenCopy() : platform::Value::array(array.asArray())));
}

DriverStatus CCFArray::CreateArray(void const* array) { return StoreArray(UPlatformRef::ValueOf(array), true); }

DriverStatus CCFArray::CreateArray(void const* const* values, std::int32_t count, const ArrayCallbacks*)
{
    platform::Value array = platform::Value::array();
    for (std::int32_t i = 0; i < count; ++i) {
        if (!values || !values[i]) {
            Release();
            return kDriverParamErr;
        }
        array.append(UPlatformRef::ValueOf(values[i]));
    }
    return StoreArray(array, true);
}

std::int32_t CCFArray::GetCount() const
{
    platform::Value array = UPlatformRef::ValueOf(m_ref);
    return array.isArray() ? std::int32_t(array.size()) : 0;
}

void const* CCFArray::GetAt(std::int32_t index) const
{
    platform::Value array = UPlatformRef::ValueOf(m_ref);
    if (!array.isArray() || index < 0 || std::size_t(index) >= array.size())
        return nullptr;
    return UPlatformRef::Borrow(array.asArray()[std::size_t(index)]);
}

DriverStatus CCFArray::GetAt(std::int32_t index, CCFObject* element) const
{
    void const* value = GetAt(index);
    if (!value || !element)
        return kDriverParamErr;
    element->Attach(value, 1);
    return kDriverNoErr;
}
