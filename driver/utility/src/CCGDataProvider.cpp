#include <driver/utility/CCGDataProvider.h>

#include <driver/utility/CCGBitmapContext.h>
#include <driver/utility/UEnv.h>

#include "GraphicsRef.h"

using platform::graphics::DataProvider;

CCGDataProvider::operator DataProvider*() const { return graphicsOf<DataProvider>(m_ref); }

DriverStatus CCGDataProvider::CreateWithData(const void* bytes, std::size_t size)
{
    Release();
    if (!bytes && size)
        return kDriverParamErr;
    auto provider = DataProvider::withBytes(static_cast<const std::uint8_t*>(bytes), size,
        [this](const std::uint8_t* data, std::size_t length) { OnReleaseData(data, length); });
    SetTypeRef(provider.leak());
    return kDriverNoErr;
}

DriverStatus CCGDataProvider::CreateWithCFData(void const* dataRef)
{
    Release();
    platform::Value data = UPlatformRef::ValueOf(dataRef);
    if (!UEnv::IsAboveOSVersion(kOSVersion10_4) || !data.isData())
        return kDriverParamErr;
    // The provider keeps the data: a frozen copy, so later changes of mutable data cannot move the bytes.
    platform::Value frozen = data.frozenCopy();
    const auto& bytes = frozen.asData();
    auto provider = DataProvider::withBytes(bytes.data(), bytes.size(), [frozen](const std::uint8_t*, std::size_t) {});
    SetTypeRef(provider.leak());
    return kDriverNoErr;
}

DriverStatus CCGDataProvider::CreateWithBitmapContext(const CCGBitmapContext& bitmap)
{
    Release();
    platform::graphics::BitmapContext* context = bitmap.GetBitmap();
    if (!context || !bitmap.GetData())
        return kDriverParamErr;
    // The provider holds the bitmap, whose memory therefore outlives every reader of the provider.
    auto keep = platform::Ref<platform::graphics::BitmapContext>::retained(context);
    auto provider = DataProvider::withBytes(bitmap.GetData(), bitmap.GetSize(),
        [keep](const std::uint8_t*, std::size_t) {});
    SetTypeRef(provider.leak());
    return kDriverNoErr;
}
