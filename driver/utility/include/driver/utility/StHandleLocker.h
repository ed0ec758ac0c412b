// Locks a classic memory-manager handle for a scope; an empty shell on this system (see StHandleBlock).
#pragma once

#include <driver/utility/StHandleBlock.h>

class StHandleLocker {
public:
    explicit StHandleLocker(MemoryHandle handle) { Adopt(handle); }
    void Adopt(MemoryHandle handle) { m_handle = handle; }

private:
    MemoryHandle m_handle = nullptr;
};
