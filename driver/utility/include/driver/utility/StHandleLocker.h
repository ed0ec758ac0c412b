// Locks a classic memory-manager handle for a scope; an empty shell on this system (see StHandleBlock).
#pragma once

#include <driver/utility/StHandleBlock.h>

class StHandleLocker {
public:
    explicit StHandleLocker(Handle handle) { Adopt(handle); }
    void Adopt(Handle handle) { m_handle = handle; }

private:
    Handle m_handle = nullptr;
};
