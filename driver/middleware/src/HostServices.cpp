// Memory, local area, resources and the output path of the middleware.
#include "HostServices.h"

#include "EclCommand.h"
#include "ResourceDictionary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {

// Serves the rest of the middleware with zeroed memory, native-order resource copies and delivery
// of finished commands to the host. The local area has to be allocated first, because both
// resource lookup and output read the host's pointers from it. Blocks from either allocator come
// from the C heap, so one free function takes them all. Resource copies belong to the caller, and
// FbResourceCopy ties that ownership to a scope.
void* FB_MemAlloc(int32_t size)
{
    if (size < 1)
        return nullptr;
    return std::calloc(1, static_cast<size_t>(size));
}

void* FB_MemAllocSys(int32_t size)
{
    if (size < 1)
        return nullptr;
    return std::calloc(1, static_cast<size_t>(size));
}

int32_t FB_MemFree(void* block)
{
    if (block)
        std::free(block);
    return 1;
}

void* MyMemAlloc(int32_t size, uint32_t mode)
{
    void* block = nullptr;
    if (mode & 1u)
        block = FB_MemAllocSys(size);
    // Reached with a null block either because bit 0 was clear or because the first allocator
    // failed, so mode 3 means try one, then the other.
    if (!block && (mode & 2u))
        block = FB_MemAlloc(size);
    if (block && (mode & 4u))
        std::memset(block, 0, static_cast<size_t>(size));
    return block;
}

uint32_t FB_GetMaxMemory()
{
    return 0x40000000u;
}

uint32_t FB_GetMaxMemorySys()
{
    return 0;
}

FB_LOCAL_AREA* FB_AllocateLocalArea(const FB_HOST_REC* host)
{
    auto* local = static_cast<FB_LOCAL_AREA*>(MyMemAlloc(sizeof(FB_LOCAL_AREA), 7));
    // A null host still yields an area, zeroed: resource lookups then find nothing and commands
    // that are not suppressed fail.
    if (local && host) {
        local->hostContext = host->hostContext;
        local->resources = host->resources;
        local->output = host->output;
        local->hostFlags = host->hostFlags;
    }
    return local;
}

void FB_DeleteLocalArea(FB_LOCAL_AREA* local)
{
    FB_MemFree(local);
}

int16_t* FB_GetResource(int32_t number, const FB_LOCAL_AREA* local, int32_t* count)
{
    if (count)
        *count = 0;
    if (!local || !local->resources)
        return nullptr;
    char key[16];
    if (std::snprintf(key, sizeof key, "%d", number) <= 0)
        return nullptr;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    if (!FbLookupResource(local->resources, key, &bytes, &size))
        return nullptr;
    // Resource memory counts against the same ceiling as raster memory.
    if (size / 2 == 0 || size > FB_GetMaxMemory())
        return nullptr;
    const int32_t values = static_cast<int32_t>(size / 2);
    // The size passed is even, so a trailing odd byte is neither allocated nor read.
    auto* copy = static_cast<int16_t*>(MyMemAlloc(values * 2, 3));
    if (!copy)
        return nullptr;
    // Resources store the high byte first; the bytes 0x01 0x2C become 300 whatever the byte order
    // of the machine.
    for (int32_t i = 0; i < values; ++i)
        copy[i] = static_cast<int16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
    if (count)
        *count = values;
    return copy;
}

void FB_ReleaseResource(int16_t* copy, const FB_LOCAL_AREA*)
{
    FB_MemFree(copy);
}

int32_t FB_FileOpen()
{
    return 0;
}

int32_t FB_FileClose(void*)
{
    return 0;
}

int32_t FB_FileWrite(void*, const void*, int32_t)
{
    return 0;
}

int32_t FB_FileRead(void*)
{
    return 0;
}

int32_t FB_UniECL(const FB_LOCAL_AREA* local, uint32_t code, const uint8_t* bytes, int32_t count,
    int16_t tolerate, const TAG_ECL_REC*)
{
    if (!local)
        return 0;
    // A command the host asked to suppress counts as sent, and this is settled before the output
    // pointer is looked at.
    if ((code == ECL_MODE_DATA && (local->hostFlags & FB_HOST_SUPPRESS_MODE_DATA))
        || (code == ECL_DOT_SIZE && (local->hostFlags & FB_HOST_SUPPRESS_DOT_SIZE)))
        return 1;
    if (!local->output)
        return 0;
    FB_OUTPUT_REC record{};
    record.code = code;
    record.bytes = bytes;
    record.count = count < 0 ? 0u : static_cast<uint32_t>(count);
    // The host answers 0 for success, the reverse of the convention in this layer.
    if (local->output(local->hostContext, &record) == 0)
        return 1;
    // A tolerated command reports success even when the host refused it.
    return tolerate != 0 ? 1 : 0;
}

}  // extern "C"

FbResourceCopy::FbResourceCopy(int32_t number, const FB_LOCAL_AREA* local)
    : m_local(local)
    , m_copy(nullptr)
{
    // The view is filled here: its own initialisers run after the copy's.
    int32_t count = 0;
    m_copy = FB_GetResource(number, local, &count);
    m_view.values = m_copy;
    m_view.count = count;
}

FbResourceCopy::~FbResourceCopy()
{
    if (m_copy)
        FB_ReleaseResource(m_copy, m_local);
}
