// The resource manager: fetches one resource at a time from the host's dictionary by number and
// unpacks it when it carries the library's container. It lives only while a handle is built.
#pragma once

#include "Decompressor.h"
#include "MemManager.h"

#include <cstddef>
#include <cstdint>

struct ResManageInfo {
    DecompCommonInfo* decompressor;
    MemManageBlock* memory;
    const void* dictionary;
    uint8_t* current;         // raw copy held now, null when none
    uint32_t currentLength;   // its length
    uint32_t dataLength;      // length of the bytes the last fetch returned
};

// Host resource services over the platform's dictionary object (a platform::Object pointer).
// Returns a C-heap copy of the data of key "%d" of number, null when absent; *length its size.
uint8_t* VemtGetResource(const void* dictionary, int number, uint32_t* length);
void VemtFreeResource(const void* dictionary, uint8_t* copy);

ResManageInfo* QRVCreateResMgr(MemManageBlock* memory, const void* dictionary, int32_t* status);
// The bytes of resource `number`, decoded when packed; valid until QRVFreeResource (raw) or the
// next decoding (packed). 32 while another resource is held, 3 when the host has none.
const uint8_t* QRVGetResource(ResManageInfo* manager, int number, int32_t* status);
// Length of the bytes the last successful QRVGetResource returned; every reader bounds itself by it.
uint32_t QRVGetResourceLength(const ResManageInfo* manager);
int32_t QRVFreeResource(ResManageInfo* manager);
// Fetches resource `number`, hands its bytes and length to `reader` and releases it. A failing
// fetch or reader returns its code and leaves the resource held, as every reader expects.
template <typename Reader>
int32_t QRVReadResource(ResManageInfo* manager, int number, Reader&& reader)
{
    int32_t status = 0;
    const uint8_t* data = QRVGetResource(manager, number, &status);
    if (!data)
        return status;
    status = reader(data, QRVGetResourceLength(manager));
    if (status != 0)
        return status;
    return QRVFreeResource(manager);
}
int32_t QRVDeleteResMgr(ResManageInfo* manager);
