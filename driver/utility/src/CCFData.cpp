#include <driver/utility/CCFData.h>

#include <driver/utility/CBuffer.h>
#include <driver/utility/CException.h>
#include <driver/utility/UPlatformRef.h>

#include <algorithm>
#include <cstring>

CCFData::~CCFData() { Release(); }

DriverStatus CCFData::Store(const void* bytes, std::int32_t length, bool frozen)
{
    Release();
    if (length < 0 || (length > 0 && !bytes))
        return kDriverParamErr;
    auto* begin = static_cast<const std::uint8_t*>(bytes);
    platform::Value data = platform::Value::data(platform::Value::Bytes(begin, begin + length));
    if (frozen)
        data.freeze();
    return AdoptCreated(UPlatformRef::Create(data));
}

DriverStatus CCFData::CreateData(const void* bytes, std::int32_t length) { return Store(bytes, length, true); }

DriverStatus CCFData::CreateData(const CBuffer& buffer)
{
    return CreateData(buffer.GetBuffer(), std::int32_t(buffer.GetSize()));
}

DriverStatus CCFData::CreateData(MemoryHandle)
{
    Release();
    return kDriverParamErr;
}

DriverStatus CCFData::CreateData(StPointerBlock&)
{
    Release();
    return kDriverParamErr;
}

std::int32_t CCFData::GetLength() const
{
    platform::Value data = UPlatformRef::ValueOf(m_ref);
    return data.isData() ? std::int32_t(data.asData().size()) : 0;
}

DriverStatus CCFData::GetBytes(void* destination, const TextRange* range) const
{
    platform::Value data = UPlatformRef::ValueOf(m_ref);
    if (!data.isData() || !destination)
        return kDriverNoErr;
    const auto& bytes = data.asData();
    std::size_t location = range ? std::size_t(std::max(0, range->location)) : 0;
    std::size_t length = range ? std::size_t(std::max(0, range->length)) : bytes.size();
    if (location > bytes.size())
        return kDriverNoErr;
    length = std::min(length, bytes.size() - location);
    if (length)
        std::memcpy(destination, bytes.data() + location, length);
    return kDriverNoErr;
}

const std::uint8_t* CCFData::GetBytePtr() const
{
    platform::Value data = UPlatformRef::ValueOf(m_ref);
    return data.isData() ? data.asData().data() : nullptr;
}
