// The per-handle block memory manager: every allocation of a handle is recorded in a chain of
// 30-slot blocks, so one sweep releases the whole handle and its size can be counted at any time.
#pragma once

#include <cstddef>
#include <cstdint>

struct MemSlot {
    void* pointer;  // null marks a free slot
    void* handle;
    uint64_t size;
};

constexpr int kMemSlotsPerBlock = 30;
// The largest single request the host services grant.
constexpr uint64_t kMemAllocLimit = uint64_t(1) << 30;

struct MemManageBlock {
    MemManageBlock* next;
    void* self;
    void* blockHandle;
    uint64_t blockSize;
    MemSlot slots[kMemSlotsPerBlock];
};

// Host memory services in handle style over the C heap; locking is the identity.
void* MemAlloc(uint64_t size, int flag);
void* MemLock(void* handle);
int MemUnlock(void* handle);
int MemFree(void* handle);

// Returns null without writing when status is null; 1 when the block cannot be allocated.
MemManageBlock* QRVCreateMemMgr(int32_t* status);
// zeroFill 1 asks for zero-filled memory. A request that fails after a new block was chained
// leaves that block in the chain.
void* QRVMemAlloc(MemManageBlock* manager, uint64_t size, int zeroFill, int32_t* status);
// 0 for a null pointer; 32 for a pointer this manager does not hold; 2 when the host fails.
int32_t QRVMemFree(MemManageBlock* manager, void* pointer);
// Releases every recorded allocation and every block; the first failing release's code.
int32_t QRVDeleteMemMgr(MemManageBlock* manager);
int64_t QRVMemCount(const MemManageBlock* manager);

// Typed helper for the many fixed records: zero-filled allocation of one T.
template <typename T>
T* QRVMemNew(MemManageBlock* manager, int32_t* status, uint64_t count = 1)
{
    return static_cast<T*>(QRVMemAlloc(manager, sizeof(T) * count, 1, status));
}
