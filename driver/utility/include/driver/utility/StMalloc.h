// A block of memory freed when the holder goes out of scope.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstdint>

class StMalloc {
public:
    // Throws CException (-108) when the allocation fails.
    StMalloc(std::uint32_t size, unsigned char zeroFill);
    // Adopts a block allocated with malloc.
    explicit StMalloc(void* block) : m_block(block) {}
    virtual ~StMalloc();
    StMalloc(const StMalloc&) = delete;
    StMalloc& operator=(const StMalloc&) = delete;

    // Frees the held block, then allocates. -108 when that fails (nothing is then held).
    DriverStatus Allocate(std::uint32_t size, unsigned char zeroFill);
    void* GetPtr() const { return m_block; }
    operator void*() const { return m_block; }
    operator char*() const { return static_cast<char*>(m_block); }
    operator unsigned char*() const { return static_cast<unsigned char*>(m_block); }

private:
    void* m_block = nullptr;
};
