/*
 * Offers bytes to the platform from caller memory, a data object or a bitmap. The sources differ
 * in what keeps the bytes alive: the release callback captures the frozen data or the bitmap,
 * while for caller memory it reports through OnReleaseData(). A shared ReleaseLink lets that
 * callback outlive this wrapper, since others may still hold the provider.
 */
#include <driver/utility/CCGDataProvider.h>

#include <driver/utility/CCGBitmapContext.h>
#include <driver/utility/UEnv.h>

#include "GraphicsRef.h"

using platform::graphics::DataProvider;

// Release() comes first, so a callback it triggers still finds its owner, and it stays outside the
// lock because the callback takes that lock itself. Once the link is cut, a later callback does
// nothing.
CCGDataProvider::~CCGDataProvider()
{
    Release();
    if (m_releaseLink) {
        std::lock_guard guard(m_releaseLink->lock);
        m_releaseLink->owner = nullptr;
    }
}

CCGDataProvider::operator DataProvider*() const { return graphicsOf<DataProvider>(m_ref); }

DriverStatus CCGDataProvider::CreateWithData(const void* bytes, std::size_t size)
{
    Release();
    // Null is accepted for an empty block, but not together with a size.
    if (!bytes && size)
        return kDriverParamErr;
    if (!m_releaseLink) {
        m_releaseLink = std::make_shared<ReleaseLink>();
        m_releaseLink->owner = this;
    }
    auto provider = DataProvider::withBytes(static_cast<const std::uint8_t*>(bytes), size,
        [link = m_releaseLink](const std::uint8_t* data, std::size_t length) {
            std::lock_guard guard(link->lock);
            if (link->owner)
                link->owner->OnReleaseData(data, length);
        });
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
    // The callback body is empty; its capture of frozen is what keeps the bytes in place.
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
