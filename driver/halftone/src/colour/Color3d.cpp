// Colour path assembly. The path reads the colour LUT and the dot-size-rate tables of its first
// colour info; the halftoner joins it with the colour conversion, and until a halftoner is present
// the band calls answer with their bad-handle codes.
#include "Color3d.h"

#include "LutInfo.h"
#include "QrvStatus.h"
#include "SmbInfo.h"

namespace {

CmStruct* buildCmm(const CMM_INFO* cmm, const HT_INFO* ht, const CmmResNo& numbers, int32_t clearOff,
    const QrvColorInfo* colors, MemManageBlock* memory, ResManageInfo* resources, int32_t* status)
{
    if (cmm->cmmKind != 0 || cmm->reservedKind != 0) {
        *status = QRV_ERR_INIT_ARGUMENT;
        return nullptr;
    }
    auto* record = QRVMemNew<CmStruct>(memory, status);
    if (!record)
        return nullptr;
    record->brightness = cmm->brightness;
    record->contrast = cmm->contrast;
    record->saturation = cmm->saturation;
    record->red = cmm->red;
    record->green = cmm->green;
    record->blue = cmm->blue;
    record->gamma = -1;
    record->adjustSwitch = static_cast<int32_t>(cmm->adjustSwitch);
    record->adjustIntent = (ht->inkSetCode != 0 && cmm->adjustSwitch != 4) ? static_cast<int32_t>(cmm->colorMode) : 0;
    record->clearInkOff = clearOff;
    record->dutyFactor = -1;
    record->lut = QRVLUTCreate(record, numbers.lutResource, static_cast<int>(ht->inkSetCode), memory, resources, status);
    if (!record->lut)
        return nullptr;
    record->rates = QRVSMBCreate(numbers.smbResource, colors, ht->dotMode, memory, resources, status);
    if (!record->rates)
        return nullptr;
    return record;
}

} // namespace

Color3dInfo* QRVInitColor3d(const CMM_INFO* cmm1, const CMM_INFO* cmm2, const HT_INFO* ht, int32_t clearOff1,
    int32_t clearOff2, const BrsParam*, const PRINT_MODE_STRUCT* mode, const QrvColorInfo* colors, int32_t,
    MemManageBlock* memory, ResManageInfo* resources, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!cmm1 || !ht || !mode || !colors || !memory || !resources) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    CmmResNo numbers;
    *status = QRVPMGetCmmResInfo(&numbers, mode);
    if (*status != QRV_OK)
        return nullptr;
    CmStruct* first = buildCmm(cmm1, ht, numbers, clearOff1, colors, memory, resources, status);
    if (!first)
        return nullptr;
    CmStruct* second = nullptr;
    if (cmm2) {
        second = buildCmm(cmm2, ht, numbers, clearOff2, colors, memory, resources, status);
        if (!second)
            return nullptr;
    }
    auto* path = QRVMemNew<Color3dInfo>(memory, status);
    if (!path)
        return nullptr;
    path->lut = first->lut;
    path->inkSetCode = static_cast<int32_t>(ht->inkSetCode);
    path->rates = first->rates;
    path->idCorrection = first->idCorrection;
    path->outputInkCount = QRVOutputColorNum(colors);
    *status = QRVMemFree(memory, first);
    if (*status == QRV_OK && second)
        *status = QRVMemFree(memory, second);
    return *status == QRV_OK ? path : nullptr;
}

int32_t QRVHtColor3d(Color3dInfo* path, const uint8_t* const*, uint8_t**, unsigned long, int, unsigned, unsigned,
    unsigned, unsigned)
{
    if (!path || !path->halftoner)
        return QRV_ERR_HALFTONE_HANDLE;
    return QRV_ERR_UNSUPPORTED;
}

int32_t QRVHtPageEndColor3d(Color3dInfo* path)
{
    if (!path || !path->halftoner)
        return QRV_ERR_PAGE_END_HANDLE;
    return QRV_ERR_UNSUPPORTED;
}

int32_t QRVHalftoneGIWColor3d(Color3dInfo* path, uint32_t*, unsigned)
{
    if (!path || !path->halftoner)
        return QRV_ERR_GIW_HANDLE;
    return QRV_ERR_UNSUPPORTED;
}

int32_t QRVHalftoneGDCColor3d(Color3dInfo* path, uint32_t*, unsigned)
{
    if (!path || !path->halftoner)
        return QRV_ERR_GDC_HANDLE;
    return QRV_ERR_UNSUPPORTED;
}
