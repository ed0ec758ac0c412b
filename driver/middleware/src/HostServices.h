// The one thin layer through which the middleware reaches its host: memory, the local copy of
// the host record, resources by number, the inert spill file and the single output path.
#ifndef LINEWRIGHT_HOSTSERVICES_H
#define LINEWRIGHT_HOSTSERVICES_H

#include "FbRecords.h"

#include <stdint.h>

struct TAG_ECL_REC;

extern "C" {

void* FB_MemAlloc(int32_t size);
void* FB_MemAllocSys(int32_t size);
int32_t FB_MemFree(void* block);
// Mode bit 0: system allocator first; bit 1: the middleware allocator (or fall back to it);
// bit 2: clear the block after allocation. Neither of bits 0 and 1: null.
void* MyMemAlloc(int32_t size, uint32_t mode);
uint32_t FB_GetMaxMemory();
uint32_t FB_GetMaxMemorySys();

FB_LOCAL_AREA* FB_AllocateLocalArea(const FB_HOST_REC* host);
void FB_DeleteLocalArea(FB_LOCAL_AREA* local);

// A native-order copy of resource `number`, or null when absent. `count` receives the number of
// 16-bit values in the copy (a trailing odd byte is dropped), so readers stay inside it.
int16_t* FB_GetResource(int32_t number, const FB_LOCAL_AREA* local, int32_t* count);
void FB_ReleaseResource(int16_t* copy, const FB_LOCAL_AREA* local);

// There is no spill file: every call reports failure.
int32_t FB_FileOpen();
int32_t FB_FileClose(void* handle);
int32_t FB_FileWrite(void* handle, const void* bytes, int32_t count);
int32_t FB_FileRead(void* handle);

int32_t FB_UniECL(const FB_LOCAL_AREA* local, uint32_t code, const uint8_t* bytes, int32_t count,
    int16_t tolerate, const TAG_ECL_REC* record);

}  // extern "C"

// A bounded view of one resource copy; reads outside it answer false.
struct FbResource {
    const int16_t* values = nullptr;
    int32_t count = 0;

    bool has(int64_t position) const { return position >= 0 && position < count; }
    bool hasRange(int64_t position, int64_t length) const
    {
        return position >= 0 && length >= 0 && position + length <= count;
    }
    int16_t at(int64_t position) const { return has(position) ? values[position] : 0; }
};

// Owns one resource copy for the span of a reader.
class FbResourceCopy {
public:
    FbResourceCopy(int32_t number, const FB_LOCAL_AREA* local);
    ~FbResourceCopy();
    FbResourceCopy(const FbResourceCopy&) = delete;
    FbResourceCopy& operator=(const FbResourceCopy&) = delete;

    bool present() const { return m_copy != nullptr; }
    const FbResource& view() const { return m_view; }

private:
    const FB_LOCAL_AREA* m_local;
    int16_t* m_copy;
    FbResource m_view;
};

#endif
