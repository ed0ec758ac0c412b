// An owned block of memory with its size.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstdint>

class CBuffer {
public:
    CBuffer() = default;
    virtual ~CBuffer();
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;

    // Frees what is held, then allocates `size` bytes (zero-filled when asked). -108 for size 0 or when
    // the allocation fails; the buffer is then empty.
    DriverStatus Allocate(std::uint32_t size, unsigned char zeroFill);
    // Frees what is held, then holds a copy of the bytes. -108 when the allocation fails.
    DriverStatus Allocate(const void* bytes, std::uint32_t length);
    // Adopts a block (allocated with malloc) without copying. Only into an empty buffer.
    void Attach(unsigned char* block, std::uint32_t size);
    unsigned char* Detach();
    unsigned char* GetBuffer() const { return m_block; }
    operator unsigned char*() const { return m_block; }
    std::uint32_t GetSize() const { return m_size; }
    // Copies the bytes in at `position`. 0 and nothing copied without a block; -50 past the end.
    DriverStatus Copy(const void* bytes, std::uint32_t length, std::uint32_t position);

private:
    void Free();
    unsigned char* m_block = nullptr;
    std::uint32_t m_size = 0;
};
