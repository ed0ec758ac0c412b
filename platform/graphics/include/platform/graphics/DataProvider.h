// A block of bytes that images and PDF documents are read from.
#pragma once

#include <platform/core/Object.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace platform::graphics {

class DataProvider final : public Object {
public:
    // Runs once when the provider lets go of the bytes (at its destruction).
    using Release = std::function<void(const std::uint8_t* bytes, std::size_t size)>;

    // A provider over bytes that stay the caller's; they must stay valid until `release` runs.
    static Ref<DataProvider> withBytes(const std::uint8_t* bytes, std::size_t size, Release release = {});
    // A provider over its own copy of the bytes.
    static Ref<DataProvider> withCopy(std::span<const std::uint8_t> bytes);

    std::span<const std::uint8_t> bytes() const { return {m_bytes, m_size}; }

private:
    DataProvider(const std::uint8_t* bytes, std::size_t size, Release release)
        : m_bytes(bytes), m_size(size), m_release(std::move(release)) {}
    ~DataProvider() override;

    const std::uint8_t* m_bytes;
    std::size_t m_size;
    Release m_release;
    std::vector<std::uint8_t> m_own;
};

} // namespace platform::graphics
