// Little-endian byte building for synthetic resources.
#include <halftone/tools/ByteWriter.h>

namespace stipplex::tools {

// Builds a byte buffer in two ways: chained calls append at the end, while the put calls overwrite
// bytes at a given offset and grow the buffer if needed. Wider values are split into calls to the
// narrower ones, low byte first. A caller can thus append a zero placeholder and patch it once the
// final size is known.
ByteWriter& ByteWriter::u8(uint32_t value)
{
    m_bytes.push_back(static_cast<uint8_t>(value));
    return *this;
}

ByteWriter& ByteWriter::u16(uint32_t value)
{
    return u8(value).u8(value >> 8);
}

ByteWriter& ByteWriter::u32(uint32_t value)
{
    return u16(value).u16(value >> 16);
}

ByteWriter& ByteWriter::text(std::string_view text)
{
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
}

ByteWriter& ByteWriter::append(std::span<const uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter& ByteWriter::zeros(size_t count)
{
    m_bytes.resize(m_bytes.size() + count, 0);
    return *this;
}

// Grows the buffer but does not cut it: one already past the offset stays as it is.
ByteWriter& ByteWriter::padTo(size_t offset)
{
    if (m_bytes.size() < offset)
        m_bytes.resize(offset, 0);
    return *this;
}

void ByteWriter::ensure(size_t end)
{
    if (m_bytes.size() < end)
        m_bytes.resize(end, 0);
}

void ByteWriter::putU8(size_t offset, uint32_t value)
{
    ensure(offset + 1);
    m_bytes[offset] = static_cast<uint8_t>(value);
}

void ByteWriter::putU16(size_t offset, uint32_t value)
{
    putU8(offset, value);
    putU8(offset + 1, value >> 8);
}

void ByteWriter::putU32(size_t offset, uint32_t value)
{
    putU16(offset, value);
    putU16(offset + 2, value >> 16);
}

} // namespace stipplex::tools
