#include <driver/utility/CBuffer.h>

#include <cstdlib>
#include <cstring>

CBuffer::~CBuffer() { Free(); }

void CBuffer::Free()
{
    std::free(m_block);
    m_block = nullptr;
    m_size = 0;
}

DriverStatus CBuffer::Allocate(std::uint32_t size, unsigned char zeroFill)
{
    Free();
    if (size == 0)
        return kDriverMemFullErr;
    m_block = static_cast<unsigned char*>(zeroFill ? std::calloc(size, 1) : std::malloc(size));
    if (!m_block)
        return kDriverMemFullErr;
    m_size = size;
    return kDriverNoErr;
}

DriverStatus CBuffer::Allocate(const void* bytes, std::uint32_t length)
{
    DriverStatus status = Allocate(length, 1);
    if (status != kDriverNoErr)
        return status;
    if (bytes)
        std::memcpy(m_block, bytes, length);
    return kDriverNoErr;
}

void CBuffer::Attach(unsigned char* block, std::uint32_t size)
{
    m_block = block;
    m_size = block ? size : 0;
}

unsigned char* CBuffer::Detach()
{
    unsigned char* block = m_block;
    m_block = nullptr;
    m_size = 0;
    return block;
}

DriverStatus CBuffer::Copy(const void* bytes, std::uint32_t length, std::uint32_t position)
{
    if (!m_block || m_size == 0)
        return kDriverNoErr;
    if (std::uint64_t(position) + length > m_size)
        return kDriverParamErr;
    if (bytes && length)
        std::memcpy(m_block + position, bytes, length);
    return kDriverNoErr;
}
