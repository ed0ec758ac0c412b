/*
 * Makes a platform consumer that appends whatever it is given to a caller's mutable data object.
 */
#include <driver/utility/CCGDataConsumer.h>

#include <driver/utility/UEnv.h>

#include "GraphicsRef.h"

using platform::graphics::DataConsumer;

CCGDataConsumer::operator DataConsumer*() const { return graphicsOf<DataConsumer>(m_ref); }

DriverStatus CCGDataConsumer::CreateWithCFData(void const* mutableData)
{
    Release();
    platform::Value data = UPlatformRef::ValueOf(mutableData);
    if (!UEnv::IsAboveOSVersion(kOSVersion10_4) || !data.isData() || !data.isMutable())
        return kDriverParamErr;
    // The lambda keeps its own handle on the data. Returning 0 instead of count tells the writer
    // that the append failed.
    auto consumer = DataConsumer::create([data](const std::uint8_t* bytes, std::size_t count) mutable {
        return data.appendBytes({bytes, count}) ? count : std::size_t(0);
    });
    SetTypeRef(consumer.leak());
    return kDriverNoErr;
}
