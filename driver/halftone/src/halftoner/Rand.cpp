// Noise generator.
#include "Rand.h"

#include "QrvStatus.h"

MPS_RAND_STRUCT* QRVInitRand(MemManageBlock* memory, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!memory) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* rand = QRVMemNew<MPS_RAND_STRUCT>(memory, status);
    if (rand)
        QRVSetRandSeed(rand);
    return rand;
}

void QRVSetRandSeed(MPS_RAND_STRUCT* rand)
{
    if (!rand)
        return;
    *rand = {0x207a4465u, 0x218701aeu, 0x4225cab8u, 0x17b9061bu};
}

uint32_t QRVGetRandUint32(MPS_RAND_STRUCT* rand)
{
    if (!rand)
        return 0;
    uint32_t next = ((rand->w1 << 3) | (rand->w0 >> 29)) ^ ((rand->w3 << 1) | (rand->w2 >> 31));
    rand->w3 = rand->w2;
    rand->w2 = rand->w1;
    rand->w1 = rand->w0;
    rand->w0 = next;
    return next;
}

uint32_t QRVGetHtStartRand(MPS_RAND_STRUCT* rand)
{
    if (!rand)
        return 0;
    uint32_t v = QRVGetRandUint32(rand);
    while (v - 0x01000000u > 0xfe000000u)
        v = v * 17u - 1u;
    return v;
}
