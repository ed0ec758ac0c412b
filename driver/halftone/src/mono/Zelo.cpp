// The monochrome-photo path. Its tone LUT, rates and kernels are not part of this library yet, so
// a handle for colour mode 7 is refused as an unsupported parameter.
#include "Zelo.h"

#include "QrvStatus.h"

ZeloInfo* QRVInitZelo(const CMM_INFO*, const HT_INFO*, const BrsParam*, const PRINT_MODE_STRUCT*,
    const QrvColorInfo*, int32_t, MemManageBlock*, ResManageInfo*, int32_t* status)
{
    if (status)
        *status = QRV_ERR_UNSUPPORTED;
    return nullptr;
}

int32_t QRVHtZelo(ZeloInfo* path, const uint8_t* const*, uint8_t**, unsigned long, int, unsigned, unsigned,
    unsigned, unsigned)
{
    return path ? QRV_ERR_UNSUPPORTED : QRV_ERR_HALFTONE_HANDLE;
}

int32_t QRVHtPageEndZelo(ZeloInfo* path)
{
    return path ? QRV_ERR_UNSUPPORTED : QRV_ERR_PAGE_END_HANDLE;
}
