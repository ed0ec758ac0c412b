#include <driver/utility/CCFDictionary.h>

#include <driver/utility/CCFNumber.h>
#include <driver/utility/CException.h>
#include <driver/utility/UPlatformRef.h>

struct DictionaryKeyCallbacks {
    int version;
};
struct DictionaryValueCallbacks {
    int version;
};
const DictionaryKeyCallbacks kStandardDictionaryKeyCallbacks{0};
const DictionaryValueCallbacks kStandardDictionaryValueCallbacks{0};

DriverStatus CCFDictionary::StoreDictionary(const platform::Value& dictionary, bool frozen)
{
    Release();
    if (!dictionary.isDictionary())
        return kDriverParamErr;
    // A mutable copy shares the values; an immutable one is frozen through and through.
    return AdoptCreated(
        UPlatformRef::Create(frozen ? dictionary.frozenCopy() : platform::Value::dictionary(dictionary.asDictionary())));
}

DriverStatus CCFDictionary::CreateDictionaryCopy(void const* dictionary)
{
    return StoreDictionary(UPlatformRef::ValueOf(dictionary), true);
}

DriverStatus CCFDictionary::CreateDictionary(std::int32_t count, void const* const* keys, void const* const* values,
    const DictionaryKeyCallbacks*, const DictionaryValueCallbacks*)
{
    platform::Value dictionary = platform::Value::dictionary();
    for (std::int32_t i = 0; i < count; ++i) {
        DictionaryKey key(keys ? keys[i] : nullptr);
        if (!key.IsValid() || !values || !values[i]) {
            Release();
            return kDriverParamErr;
        }
        dictionary.set(key.Text(), UPlatformRef::ValueOf(values[i]));
    }
    return StoreDictionary(dictionary, true);
}

unsigned char CCFDictionary::IsKeyExist(const DictionaryKey& key) const
{
    platform::Value dictionary = UPlatformRef::ValueOf(m_ref);
    return key.IsValid() && dictionary.isDictionary() && dictionary.contains(key.Text()) ? 1 : 0;
}

DriverStatus CCFDictionary::GetValue(const DictionaryKey& key, void const** value) const
{
    platform::Value dictionary = UPlatformRef::ValueOf(m_ref);
    if (!value || !key.IsValid() || !dictionary.isDictionary())
        return kDriverParamErr;
    const auto& entries = dictionary.asDictionary();
    auto found = entries.find(key.Text());
    if (found == entries.end() || found->second.isNull())
        return kDriverParamErr;
    *value = UPlatformRef::Borrow(found->second);
    return kDriverNoErr;
}

DriverStatus CCFDictionary::GetValue(const DictionaryKey& key, CCFObject* value) const
{
    void const* raw = nullptr;
    DriverStatus status = GetValue(key, &raw);
    if (status != kDriverNoErr)
        return status;
    if (!value)
        return kDriverParamErr;
    value->Attach(raw, 1);
    return kDriverNoErr;
}

DriverStatus CCFDictionary::GetValue(const DictionaryKey& key, std::int32_t* value) const
{
    void const* raw = nullptr;
    DriverStatus status = GetValue(key, &raw);
    return status != kDriverNoErr ? status : CCFNumber::Convert(raw, kNumberSInt32, value);
}

DriverStatus CCFDictionary::GetValue(const DictionaryKey& key, std::uint32_t* value) const
{
    return GetValue(key, reinterpret_cast<std::int32_t*>(value));
}

DriverStatus CCFDictionary::GetValue(const DictionaryKey& key, double* value) const
{
    void const* raw = nullptr;
    DriverStatus status = GetValue(key, &raw);
    return status != kDriverNoErr ? status : CCFNumber::Convert(raw, kNumberDouble, value);
}

DriverStatus CCFDictionary::GetValue(const DictionaryKey& key, PMRect* value) const
{
    void const* raw = nullptr;
    DriverStatus status = GetValue(key, &raw);
    if (status != kDriverNoErr)
        return status;
    platform::Value array = UPlatformRef::ValueOf(raw);
    if (!value || !array.isArray() || array.size() != 4)
        return kDriverParamErr;
    double sides[4];
    for (std::size_t i = 0; i < 4; ++i) {
        status = CCFNumber::Convert(UPlatformRef::Borrow(array.asArray()[i]), kNumberDouble, &sides[i]);
        if (status != kDriverNoErr)
            return status;
    }
    *value = PMRect{sides[0], sides[1], sides[2], sides[3]};
    return kDriverNoErr;
}
