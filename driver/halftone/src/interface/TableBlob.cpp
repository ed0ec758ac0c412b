// The packed table blob. Its layout is written together with the colour path's halftoner tables,
// so this library does not export blobs yet and answers with the unsupported-parameter code.
#include "TableBlob.h"

#include "QrvStatus.h"

int32_t QRVGetSlutColor3d(Color3dInfo* path, MemManageBlock* memory, uint8_t** blob, uint32_t* size)
{
    if (!path || !memory || !blob || !size)
        return QRV_ERR_BAD_OBJECT;
    return QRV_ERR_UNSUPPORTED;
}

int32_t QRVGetSlutZelo(ZeloInfo* path, MemManageBlock* memory, uint8_t** blob, uint32_t* size)
{
    if (!path || !memory || !blob || !size)
        return QRV_ERR_BAD_OBJECT;
    return QRV_ERR_UNSUPPORTED;
}
