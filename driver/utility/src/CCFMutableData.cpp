#include <driver/utility/CCFMutableData.h>

#include <driver/utility/UPlatformRef.h>

#include <algorithm>

DriverStatus CCFMutableData::CreateMutableData(std::int32_t) { return Store(nullptr, 0, false); }

DriverStatus CCFMutableData::Append(const void* bytes, std::int32_t length)
{
    platform::Value data = UPlatformRef::ValueOf(m_ref);
    if (!bytes || !data.isData()) {
        Release();
        return kDriverParamErr;
    }
    if (length <= 0)
        return kDriverNoErr;
    auto* begin = static_cast<const std::uint8_t*>(bytes);
    return data.appendBytes({begin, std::size_t(length)}) ? kDriverNoErr : kDriverParamErr;
}

DriverStatus CCFMutableData::Delete(TextRange range)
{
    platform::Value data = UPlatformRef::ValueOf(m_ref);
    if (!data.isData())
        return kDriverParamErr;
    // In place: a copy of the whole storage for every deletion made the band buffer's discards and
    // compactions cost as much as the buffer is large.
    return data.removeBytes(std::size_t(std::max(0, range.location)), std::size_t(std::max(0, range.length))) ? kDriverNoErr
                                                                                                            : kDriverParamErr;
}
