#include <driver/utility/CCFMutableArray.h>

#include <driver/utility/UPlatformRef.h>

#include <algorithm>

DriverStatus CCFMutableArray::CreateMutableArray(std::int32_t, const ArrayCallbacks*)
{
    return StoreArray(platform::Value::array(), false);
}

DriverStatus CCFMutableArray::CreateArray(void const* array)
{
    if (!array)
        return StoreArray(platform::Value::array(), false);
    return StoreArray(UPlatformRef::ValueOf(array), false);
}

DriverStatus CCFMutableArray::CreateArray(void const* const* values, std::int32_t count, const ArrayCallbacks* callbacks)
{
    DriverStatus status = CCFArray::CreateArray(values, count, callbacks);
    if (status != kDriverNoErr)
        return status;
    return StoreArray(UPlatformRef::ValueOf(m_ref), false);
}

DriverStatus CCFMutableArray::AppendValue(void const* value)
{
    platform::Value array = UPlatformRef::ValueOf(m_ref);
    if (!array.isArray() || !value)
        return kDriverParamErr;
    array.append(UPlatformRef::ValueOf(value));
    return kDriverNoErr;
}

DriverStatus CCFMutableArray::InsertValueAtIndex(std::int32_t index, void const* value)
{
    platform::Value array = UPlatformRef::ValueOf(m_ref);
    if (!array.isArray() || !value)
        return kDriverParamErr;
    std::size_t at = std::min(std::size_t(std::max(0, index)), array.size());
    array.insert(at, UPlatformRef::ValueOf(value));
    return kDriverNoErr;
}

DriverStatus CCFMutableArray::RemoveValue(std::int32_t index)
{
    platform::Value array = UPlatformRef::ValueOf(m_ref);
    if (!array.isArray() || index < 0 || std::size_t(index) >= array.size())
        return kDriverParamErr;
    array.removeAt(std::size_t(index));
    return kDriverNoErr;
}
