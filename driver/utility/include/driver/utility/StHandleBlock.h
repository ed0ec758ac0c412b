// Guard of a classic memory-manager handle. This system has no classic memory manager: handles are
// always null here, so the guard never disposes of anything and reports empty values.
#pragma once

#include <cstdint>

using MemoryHandle = char**;

class StHandleBlock {
public:
    StHandleBlock(MemoryHandle handle, unsigned char disposeAtEnd) : m_handle(handle), m_dispose(disposeAtEnd && handle) {}
    virtual ~StHandleBlock() { Dispose(); }
    StHandleBlock(const StHandleBlock&) = delete;
    StHandleBlock& operator=(const StHandleBlock&) = delete;

    char* GetPtr() const { return m_handle ? *m_handle : nullptr; }
    std::int32_t GetHandleSize() const { return 0; }
    void Dispose()
    {
        m_dispose = false;
        m_handle = nullptr;
    }

private:
    MemoryHandle m_handle;
    bool m_dispose;
};
