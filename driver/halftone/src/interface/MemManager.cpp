// Block memory manager and the host memory services it sits on.
#include "MemManager.h"

#include "QrvStatus.h"

#include <cstdlib>
#include <cstring>

// Hands out heap memory and records it in a free slot of the manager's chain, so that it can be
// freed by pointer, released in one sweep or counted. The chain's first block is the manager
// itself; a further one is appended when no slot is free and stays until the whole chain is
// deleted. A slot counts as free by its null pointer, while the final sweep goes by the handle.
void* MemAlloc(uint64_t size, int flag)
{
    // No table of a handle comes near this; a larger request is a corrupt length field.
    if (size > kMemAllocLimit)
        return nullptr;
    // A size of 0 is raised to 1 byte, so null means failure and not an empty request; QRVMemAlloc
    // relies on that.
    if (flag == 1)
        return std::calloc(1, size ? size : 1);
    return std::malloc(size ? size : 1);
}

void* MemLock(void* handle)
{
    return handle;
}

int MemUnlock(void*)
{
    return 0;
}

int MemFree(void* handle)
{
    if (handle)
        std::free(handle);
    return 0;
}

namespace {

// The block keeps its own handle and size, so that deleting and counting need nothing but the
// chain.
MemManageBlock* newBlock()
{
    void* handle = MemAlloc(sizeof(MemManageBlock), 1);
    if (!handle)
        return nullptr;
    auto* block = static_cast<MemManageBlock*>(MemLock(handle));
    if (!block) {
        MemFree(handle);
        return nullptr;
    }
    std::memset(block->slots, 0, sizeof(block->slots));
    block->next = nullptr;
    block->self = block;
    block->blockHandle = handle;
    block->blockSize = sizeof(MemManageBlock);
    return block;
}

int32_t releaseHandle(void* handle)
{
    int32_t code = QRV_OK;
    if (MemUnlock(handle) != 0)
        code = QRV_ERR_RELEASE;
    if (MemFree(handle) != 0)
        code = QRV_ERR_RELEASE;
    return code;
}

} // namespace

MemManageBlock* QRVCreateMemMgr(int32_t* status)
{
    if (!status)
        return nullptr;
    MemManageBlock* block = newBlock();
    *status = block ? QRV_OK : QRV_ERR_MEMORY;
    return block;
}

void* QRVMemAlloc(MemManageBlock* manager, uint64_t size, int zeroFill, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!manager) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    MemSlot* slot = nullptr;
    MemManageBlock* last = manager;
    // Slots emptied by QRVMemFree are used again before the chain grows. With 30 live records in
    // the only block, the search ends without a slot and with `last` at the tail, and the 31st
    // record goes to slot 0 of a new block.
    for (MemManageBlock* block = manager; block && !slot; block = block->next) {
        last = block;
        for (MemSlot& candidate : block->slots) {
            if (!candidate.pointer) {
                slot = &candidate;
                break;
            }
        }
    }
    if (!slot) {
        MemManageBlock* block = newBlock();
        if (!block) {
            *status = QRV_ERR_MEMORY;
            return nullptr;
        }
        last->next = block;
        slot = &block->slots[0];
    }
    void* handle = MemAlloc(size, zeroFill);
    void* pointer = handle ? MemLock(handle) : nullptr;
    if (!pointer) {
        MemFree(handle);
        *status = QRV_ERR_MEMORY;
        return nullptr;
    }
    *slot = {pointer, handle, size};
    *status = QRV_OK;
    return pointer;
}

int32_t QRVMemFree(MemManageBlock* manager, void* pointer)
{
    if (!pointer)
        return QRV_OK;
    for (MemManageBlock* block = manager; block; block = block->next) {
        for (MemSlot& slot : block->slots) {
            if (slot.pointer != pointer)
                continue;
            if (!slot.handle)
                return QRV_ERR_BAD_OBJECT;
            if (MemUnlock(slot.handle) != 0 || MemFree(slot.handle) != 0)
                return QRV_ERR_RELEASE;
            // Cleared only after a successful release, so that a failed one stays on record.
            slot = {nullptr, nullptr, 0};
            return QRV_OK;
        }
    }
    return QRV_ERR_BAD_OBJECT;
}

int32_t QRVDeleteMemMgr(MemManageBlock* manager)
{
    if (!manager)
        return QRV_ERR_BAD_OBJECT;
    int32_t result = QRV_OK;
    for (MemManageBlock* block = manager; block;) {
        // Read before the block is released, because the link lies inside it. `manager` is the
        // first block and therefore invalid after the call.
        MemManageBlock* next = block->next;
        for (MemSlot& slot : block->slots) {
            if (!slot.handle)
                continue;
            int32_t code = releaseHandle(slot.handle);
            if (result == QRV_OK)
                result = code;
        }
        int32_t code = releaseHandle(block->blockHandle);
        if (result == QRV_OK)
            result = code;
        block = next;
    }
    return result;
}

// Adds the blocks' own size to the requested sizes: an empty manager counts as one MemManageBlock,
// a null one as 0.
int64_t QRVMemCount(const MemManageBlock* manager)
{
    int64_t total = 0;
    for (const MemManageBlock* block = manager; block; block = block->next) {
        total += static_cast<int64_t>(block->blockSize);
        for (const MemSlot& slot : block->slots) {
            if (slot.pointer)
                total += static_cast<int64_t>(slot.size);
        }
    }
    return total;
}
