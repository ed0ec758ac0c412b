// Fuzz target: the resource container and its decoder, including the planar colour-LUT payload.
#include <Decompressor.h>
#include <MemManager.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    int32_t status = 0;
    MemManageBlock* memory = QRVCreateMemMgr(&status);
    DecompCommonInfo* state = nullptr;
    if (memory && QRVDeCompNew(&state, memory) == 0) {
        const uint8_t* out = nullptr;
        uint32_t length = 0;
        QRVDeComp(state, data, static_cast<uint32_t>(size), &out, &length, memory);
        // The raw stream as well, into a small buffer.
        uint8_t small[512];
        QRVDecompress(data, static_cast<uint32_t>(size), small, sizeof(small), state);
    }
    QRVDeleteMemMgr(memory);
    return 0;
}
