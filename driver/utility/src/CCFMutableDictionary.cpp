#include <driver/utility/CCFMutableDictionary.h>

#include <driver/utility/UPlatformRef.h>

DriverStatus CCFMutableDictionary::CreateMutableDictionary(std::int32_t, const DictionaryKeyCallbacks*,
    const DictionaryValueCallbacks*)
{
    return StoreDictionary(platform::Value::dictionary(), false);
}

DriverStatus CCFMutableDictionary::CreateMutableDictionaryCopy(void const* dictionary, std::int32_t)
{
    return StoreDictionary(UPlatformRef::ValueOf(dictionary), false);
}

DriverStatus CCFMutableDictionary::SetValue(const DictionaryKey& key, void const* value)
{
    platform::Value dictionary = UPlatformRef::ValueOf(m_ref);
    if (!key.IsValid() || !value || !dictionary.isDictionary())
        return kDriverParamErr;
    return dictionary.set(key.Text(), UPlatformRef::ValueOf(value)) ? kDriverNoErr : kDriverParamErr;
}

DriverStatus CCFMutableDictionary::SetValue(const DictionaryKey& key, std::int32_t value)
{
    platform::Value number(static_cast<std::int64_t>(value));
    return SetValue(key, UPlatformRef::Borrow(number));
}

DriverStatus CCFMutableDictionary::AddValue(const DictionaryKey& key, void const* value)
{
    if (IsKeyExist(key))
        return kDriverNoErr;
    return SetValue(key, value);
}
