// Little-endian byte building for synthetic resources: append fields, patch them later by offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace stipplex::tools {

using Bytes = std::vector<uint8_t>;

class ByteWriter {
public:
    size_t size() const { return m_bytes.size(); }
    const Bytes& bytes() const { return m_bytes; }
    Bytes take() { return std::move(m_bytes); }

    ByteWriter& u8(uint32_t value);
    ByteWriter& u16(uint32_t value);
    ByteWriter& u32(uint32_t value);
    ByteWriter& i32(int32_t value) { return u32(static_cast<uint32_t>(value)); }
    ByteWriter& text(std::string_view text);
    ByteWriter& append(std::span<const uint8_t> bytes);
    ByteWriter& zeros(size_t count);
    // Pads with zeros up to an absolute offset (nothing when already past it).
    ByteWriter& padTo(size_t offset);

    void putU8(size_t offset, uint32_t value);
    void putU16(size_t offset, uint32_t value);
    void putU32(size_t offset, uint32_t value);

private:
    void ensure(size_t end);
    Bytes m_bytes;
};

} // namespace stipplex::tools
