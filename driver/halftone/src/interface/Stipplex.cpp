// The exported entry points of the halftoning library and the creation of a handle.
#include <halftone/Stipplex.h>

#include "Color3d.h"
#include "HalftoneHandle.h"
#include "OutputColor.h"
#include "PrintMode.h"
#include "QrvStatus.h"
#include "ResManager.h"
#include "TableBlob.h"
#include "Zelo.h"

namespace {

constexpr int kInterfaceVersion = 1;
constexpr unsigned kMaxScale = 9;

// Releases the resource manager (when there is one) and the whole memory manager of a failed
// creation; the failing step's code is what the caller returns.
int32_t discard(MemManageBlock* memory, ResManageInfo* resources, int32_t code)
{
    if (resources)
        QRVDeleteResMgr(resources);
    QRVDeleteMemMgr(memory);
    return code;
}

} // namespace

int32_t vemt_init(HalftoneHandle** handle, int version, const HALFTONE_INIT_INFO* info, int32_t exportMode)
{
    if (!handle)
        return QRV_ERR_INIT_HANDLE;
    if (!info)
        return QRV_ERR_INIT_ARGUMENT;
    if (version != kInterfaceVersion)
        return QRV_ERR_INIT_VERSION;
    if (!info->cmm1 || !info->ht)
        return QRV_ERR_INIT_ARGUMENT;
    if (info->secondInfo > 1)
        return QRV_ERR_INIT_ARGUMENT;
    const bool two = info->secondInfo == 1;
    if (two && (!info->cmm2 || info->cmm2->colorMode != info->cmm1->colorMode))
        return QRV_ERR_INIT_ARGUMENT;

    BrsParam brs = info->brs;
    *handle = nullptr;
    int32_t status = QRV_OK;
    MemManageBlock* memory = QRVCreateMemMgr(&status);
    if (!memory)
        return status;
    auto* record = QRVMemNew<HalftoneHandle>(memory, &status);
    if (!record)
        return discard(memory, nullptr, status);
    record->memory = memory;

    ResManageInfo* resources = QRVCreateResMgr(memory, info->resources, &status);
    if (!resources)
        return discard(memory, nullptr, status);
    SEARCH_PRINT_MODE_INFO key;
    QRVGetSearchPrintModeInfo(&key, info->cmm1, info->ht);
    PRINT_MODE_STRUCT* mode = QRVPMCreate(memory, resources, &key, &status);
    if (!mode)
        return discard(memory, resources, status);
    auto* colors = QRVMemNew<QrvColorInfo>(memory, &status);
    if (!colors)
        return discard(memory, resources, status);
    status = QRVOutputColorCreate(colors, static_cast<int>(info->ht->inkSetCode), QRVGetBkInkCodeFromPrintMode(mode), 0);
    if (status != QRV_OK)
        return discard(memory, resources, status);

    if (info->cmm1->colorMode == 7) {
        record->pathKind = kPathZelo;
        record->path = QRVInitZelo(info->cmm1, info->ht, &brs, mode, colors, exportMode, memory, resources, &status);
    } else {
        record->pathKind = kPathColor3d;
        record->path = QRVInitColor3d(info->cmm1, two ? info->cmm2 : nullptr, info->ht, info->clearOff1,
            two ? info->clearOff2 : 0, &brs, mode, colors, exportMode, memory, resources, &status);
    }
    if (!record->path)
        return discard(memory, resources, status);
    status = QRVDeleteResMgr(resources);
    if (status != QRV_OK)
        return discard(memory, nullptr, status);
    *handle = record;
    return QRV_OK;
}

extern "C" {

int32_t VemtInit(HalftoneHandle** handle, int version, const HALFTONE_INIT_INFO* info)
{
    return vemt_init(handle, version, info, 0);
}

int32_t VemtEnd(HalftoneHandle* handle)
{
    if (!handle)
        return QRV_OK;
    if (!handle->memory)
        return QRV_ERR_BAD_OBJECT;
    return QRVDeleteMemMgr(handle->memory);
}

int64_t VemtWorkSize(const HalftoneHandle* handle)
{
    if (!handle)
        return 0;
    return QRVMemCount(handle->memory);
}

int32_t Halftone(HalftoneHandle* handle, const uint8_t* const* input, uint8_t** output, unsigned long stride,
    int bitOffset, unsigned pixels, unsigned firstColumn, unsigned lines, unsigned firstLine, int, void*)
{
    if (!handle)
        return QRV_ERR_HALFTONE_HANDLE;
    switch (handle->pathKind) {
    case kPathColor3d:
        return QRVHtColor3d(static_cast<Color3dInfo*>(handle->path), input, output, stride, bitOffset, pixels,
            firstColumn, lines, firstLine);
    case kPathZelo:
        return QRVHtZelo(static_cast<ZeloInfo*>(handle->path), input, output, stride, bitOffset, pixels,
            firstColumn, lines, firstLine);
    default:
        return QRV_ERR_HALFTONE_HANDLE;
    }
}

int32_t HalftonePageEnd(HalftoneHandle* handle)
{
    if (!handle)
        return QRV_ERR_PAGE_END_HANDLE;
    switch (handle->pathKind) {
    case kPathColor3d:
        return QRVHtPageEndColor3d(static_cast<Color3dInfo*>(handle->path));
    case kPathZelo:
        return QRVHtPageEndZelo(static_cast<ZeloInfo*>(handle->path));
    default:
        return QRV_ERR_PAGE_END_HANDLE;
    }
}

int32_t HalftoneGenerateInkWeight(HalftoneHandle* handle, uint32_t* weights, unsigned scale)
{
    if (!handle)
        return QRV_ERR_GIW_HANDLE;
    if (!weights)
        return QRV_ERR_GIW_BUFFER;
    if (scale > kMaxScale)
        return QRV_ERR_GIW_SCALE;
    if (handle->pathKind != kPathColor3d)
        return QRV_ERR_GIW_HANDLE;
    return QRVHalftoneGIWColor3d(static_cast<Color3dInfo*>(handle->path), weights, scale);
}

int32_t HalftoneGenerateDotCount(HalftoneHandle* handle, uint32_t* counts, unsigned scale)
{
    if (!handle)
        return QRV_ERR_GDC_HANDLE;
    if (!counts)
        return QRV_ERR_GDC_BUFFER;
    if (scale > kMaxScale)
        return QRV_ERR_GDC_SCALE;
    if (handle->pathKind != kPathColor3d)
        return QRV_ERR_GDC_HANDLE;
    return QRVHalftoneGDCColor3d(static_cast<Color3dInfo*>(handle->path), counts, scale);
}

int32_t VemtGetE3Slut(HalftoneHandle** handle, uint8_t** blob, uint32_t* size, int version,
    const HALFTONE_INIT_INFO* info)
{
    if (!blob)
        return QRV_ERR_SLUT_BLOB;
    if (!size)
        return QRV_ERR_SLUT_SIZE;
    if (!handle)
        return QRV_ERR_SLUT_HANDLE;
    *handle = nullptr;
    HalftoneHandle* created = nullptr;
    int32_t status = vemt_init(&created, version, info, 1);
    switch (status) {
    case QRV_OK:
        break;
    case QRV_ERR_INIT_HANDLE:
        return QRV_ERR_SLUT_HANDLE;
    case QRV_ERR_INIT_VERSION:
        return QRV_ERR_SLUT_VERSION;
    case QRV_ERR_INIT_ARGUMENT:
        return QRV_ERR_SLUT_ARGUMENT;
    default:
        return status;
    }
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    switch (created->pathKind) {
    case kPathColor3d:
        status = QRVGetSlutColor3d(static_cast<Color3dInfo*>(created->path), created->memory, &bytes, &length);
        break;
    case kPathZelo:
        status = QRVGetSlutZelo(static_cast<ZeloInfo*>(created->path), created->memory, &bytes, &length);
        break;
    default:
        status = QRV_ERR_SLUT_HANDLE;
    }
    if (status != QRV_OK) {
        QRVDeleteMemMgr(created->memory);
        return status;
    }
    *handle = created;
    *blob = bytes;
    *size = length;
    return QRV_OK;
}

int HalftoneOutColorOrder(uint8_t* order, int capacity, int version, const HALFTONE_INIT_INFO* info)
{
    if (version != kInterfaceVersion || !info || !order || !info->cmm1 || !info->ht)
        return -1;
    // The print mode only contributes its black ink code; without one the order still comes out,
    // with black code 0.
    int32_t black = 0;
    int32_t status = QRV_OK;
    if (MemManageBlock* memory = QRVCreateMemMgr(&status)) {
        if (ResManageInfo* resources = QRVCreateResMgr(memory, info->resources, &status)) {
            SEARCH_PRINT_MODE_INFO key;
            QRVGetSearchPrintModeInfo(&key, info->cmm1, info->ht);
            black = QRVGetBkInkCode(memory, resources, &key, &status);
            if (status != QRV_OK || black < 0)
                black = 0;
            if (QRVDeleteResMgr(resources) != QRV_OK)
                black = 0;
        }
        QRVDeleteMemMgr(memory);
    }
    // The planes a handle writes come from the ink-set table without the special rows, so the
    // order and count answer from the same table.
    QrvColorInfo colors;
    if (QRVOutputColorCreate(&colors, static_cast<int>(info->ht->inkSetCode), black, 0) != QRV_OK)
        return -1;
    if (colors.count <= 0 || colors.count > capacity)
        return -1;
    for (int i = 0; i < colors.count; ++i)
        order[i] = static_cast<uint8_t>(colors.codes[i]);
    return colors.count;
}

int HalftoneOutColorNum(int inkSetCode)
{
    QrvColorInfo colors;
    if (QRVOutputColorCreate(&colors, inkSetCode, 0, 0) != QRV_OK)
        return 0;
    return colors.count;
}

} // extern "C"
