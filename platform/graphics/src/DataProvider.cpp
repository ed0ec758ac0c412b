/*
 * Provides bytes that are either lent by the caller, with a release callback run on destruction,
 * or copied into the provider.
 */
#include <platform/graphics/DataProvider.h>

namespace platform::graphics {

Ref<DataProvider> DataProvider::withBytes(const std::uint8_t* bytes, std::size_t size, Release release)
{
    return Ref<DataProvider>::adopt(new DataProvider(bytes, size, std::move(release)));
}

Ref<DataProvider> DataProvider::withCopy(std::span<const std::uint8_t> bytes)
{
    auto provider = Ref<DataProvider>::adopt(new DataProvider(nullptr, 0, {}));
    provider->m_own.assign(bytes.begin(), bytes.end());
    // Pointer and size are taken after the copy, because assigning allocates the vector's storage.
    provider->m_bytes = provider->m_own.data();
    provider->m_size = provider->m_own.size();
    return provider;
}

DataProvider::~DataProvider()
{
    if (m_release)
        m_release(m_bytes, m_size);
}

} // namespace platform::graphics
