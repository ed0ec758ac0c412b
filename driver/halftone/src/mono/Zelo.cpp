// The monochrome-photo path: its colour-management build (tone LUT, its adjustments, the 511-level
// rates and their corrections), the mono halftoner and the band and page-end calls.
#include "Zelo.h"

#include "Color3d.h"
#include "QrvStatus.h"
#include "ZeloSmb.h"

// Builds the colour record of the monochrome path and the halftoner that uses it, then pushes
// bands through them. QRVInitZelo runs the build in order: QRVZeloCmm fills a record with the tone
// LUT and the rates, the getters hand out what it holds, and QRVZeloHtInit builds the halftoner
// from that. Afterwards QRVHtZelo takes one or two lines at a time through grey conversion and
// halftoning, and QRVHtPageEndZelo reseeds the random generator. Allocations come from the
// caller's memory block, so the failure returns free nothing themselves.
ZeloCmStruct* QRVZeloCmm(MemManageBlock* memory, ResManageInfo* resources, const CmmResNo* numbers,
    const CMM_INFO* cmm, const HT_INFO* ht, const QrvColorInfo* colors, int32_t exportMode, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!memory || !resources || !numbers || !cmm || !ht || !colors) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    if (cmm->cmmKind != 0 || cmm->reservedKind != 0 || !cmm->monoAdjust) {
        *status = QRV_ERR_INIT_ARGUMENT;
        return nullptr;
    }
    auto* record = QRVMemNew<ZeloCmStruct>(memory, status);
    if (!record)
        return nullptr;
    // The settings are borrowed, not copied: the record keeps the caller's monoAdjust pointer,
    // already checked to be non-null.
    record->adjust.settings = static_cast<const ZeloToneSettings*>(cmm->monoAdjust);
    qrv_init_duty_factor(&record->dutyFactor, cmm->optionList);
    qrv_init_smb_correct_data(&record->correctData, cmm->optionList);
    // The chain stops at the first failure and leaves that code in status. The LUT has to exist
    // before the colour and duty adjustments can work on it.
    if ((*status = QRVZeloLUTCreate(&record->lutInfo, &record->adjust, numbers->lutResource, resources)) != QRV_OK
        || (*status = QRVZeloCmAdjustColor(&record->lutInfo, &record->adjust)) != QRV_OK
        || (*status = QRVZeloCmAdjustDuty(&record->lutInfo, record->dutyFactor)) != QRV_OK)
        return nullptr;
    if ((*status = QRVZeloSMBCreate(&record->rateInfo, numbers->smbResource, colors, ht->dotMode, memory, resources))
        != QRV_OK)
        return nullptr;
    const SmbCorrectData& correct = record->correctData;
    int32_t key = numbers->idCorrectResource;
    const uint8_t* idData = correct.idCorrectData;
    // Mode 0 uses the id data from the correction data and, if there is none, replaces the
    // resource key with -1. Mode 1 ignores that data and keeps the key. Any other mode is an
    // error.
    if (exportMode == 0) {
        if (!idData)
            key = -1;
    } else if (exportMode == 1) {
        idData = nullptr;
    } else {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    const IdCorrectModeInfo mode{numbers->printerId1, numbers->printerId2, static_cast<int32_t>(ht->inkSetCode),
        static_cast<int32_t>(ht->dotMode)};
    *status = QRVZeloCmCorrectSMB(&record->rateInfo, &record->idCorrection, key, idData, correct.calibrationData,
        correct.correctModes, colors, &mode, memory, resources);
    return *status == QRV_OK ? record : nullptr;
}

// The result points into the record, so it is valid only as long as the record is. With a null
// status the call returns null and reports no code.
ZeloLutInfo* QRVZeloGetLutStruct(ZeloCmStruct* record, int32_t* status)
{
    if (!status)
        return nullptr;
    *status = record ? QRV_OK : QRV_ERR_BAD_OBJECT;
    return record ? &record->lutInfo : nullptr;
}

SmbTotalInfo* QRVZeloGetSmbTotalInfo(ZeloCmStruct* record, int32_t* status)
{
    if (!status)
        return nullptr;
    *status = record ? QRV_OK : QRV_ERR_BAD_OBJECT;
    return record ? &record->rateInfo : nullptr;
}

// Passes on a pointer the record holds, not the address of a member as the two getters above do,
// so a QRV_OK status says only that the record exists.
SmbIdCorrectInfo* QRVZeloGetSmbIdCorInfo(ZeloCmStruct* record, int32_t* status)
{
    if (!status)
        return nullptr;
    *status = record ? QRV_OK : QRV_ERR_BAD_OBJECT;
    return record ? record->idCorrection : nullptr;
}

int32_t QRVZeloEdParameter(const HT_INFO* ht)
{
    if (ht->method != 1)
        return 0;
    const int64_t h = ht->resolutionX, v = ht->resolutionY;
    int ratio;
    if (h == v)
        ratio = 0;
    else if (h == 2 * v)
        ratio = 1;
    else if (h == 4 * v)
        ratio = 2;
    else if (2 * h == v)
        ratio = 3;
    else
        return -1;
    // Indexed by ratio, with -1 where no kernel exists. For example 1200 by 600 gives ratio 1,
    // hence 3 for two-bit dots and 8 for one-bit dots. The numbers must agree with
    // zelo_ed_kernel_for.
    static constexpr int32_t kTwoBit[4] = {1, 3, 5, -1};
    static constexpr int32_t kOneBit[4] = {7, 8, -1, -1};
    if (ht->dotMode == 2)
        return kTwoBit[ratio];
    if (ht->dotMode == 1)
        return kOneBit[ratio];
    return -1;
}

ZeloHtStruct* QRVZeloHtInit(MemManageBlock* memory, ResManageInfo* resources, const HtResNo* numbers,
    const HT_INFO* ht, const ZeloLutInfo* lut, const SmbTotalInfo* rates, const BrsParam* brs,
    const QrvColorInfo* colors, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!memory || !resources || !lut || !ht || !rates || !brs || !numbers || !colors || colors->count <= 0) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* halftoner = QRVMemNew<ZeloHtStruct>(memory, status);
    if (!halftoner)
        return nullptr;
    halftoner->lineWidth = static_cast<int32_t>(ht->lineCapacity);
    switch (ht->inputKind) {
    case 0: case 1: case 2: case 3: case 7: case 9: case 10: break;
    default: *status = QRV_ERR_BAD_OBJECT; return nullptr;
    }
    // One 32-bit word covers two pixel columns, so a line needs about two bytes per pixel, and the
    // 24 spare bytes absorb the bit offset and the rounding. A capacity of 103 gives 224 bytes, or
    // 56 words; with the largest offset of 7, its 110 positions need 55.
    halftoner->grayLine = static_cast<uint32_t*>(
        QRVMemAlloc(memory, 8 * (uint64_t(ht->lineCapacity) / 4) + 24, 1, status));
    if (!halftoner->grayLine)
        return nullptr;
    halftoner->inkCount = QRVOutputColorNum(colors);
    if (!(halftoner->grayChange = QRVZeloInitGray(ht, memory, status)))
        return nullptr;
    const int32_t parameter = QRVZeloEdParameter(ht);
    if (parameter < 0) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    halftoner->doHalftone = QRVZeloInitDoHt(lut, ht, rates, brs, numbers, halftoner->inkCount,
        QRVGetAllOutColorCode(colors), numbers->ditherResource, parameter, memory, resources, status);
    if (!halftoner->doHalftone)
        return nullptr;
    if (!(halftoner->random = QRVInitRand(memory, status)))
        return nullptr;
    *status = QRV_OK;
    return halftoner;
}

int32_t QRVZeloHalftone(ZeloHtStruct* halftoner, const uint8_t* const* input, uint8_t** output,
    unsigned long rowBytes, int bitOffset, unsigned pixels, unsigned x, unsigned lines, unsigned raster)
{
    if (!halftoner)
        return QRV_ERR_HALFTONE_HANDLE;
    if (!input || !output)
        return QRV_ERR_HALFTONE_ARGUMENT;
    // Pointers are checked just for the lines in use, so a one-line call may leave the second
    // entries unset.
    if (lines == 2) {
        if (!output[0] || !output[1] || !input[0] || !input[1])
            return QRV_ERR_HALFTONE_ARGUMENT;
    } else if (lines == 1) {
        if (!output[0] || !input[0])
            return QRV_ERR_HALFTONE_ARGUMENT;
    } else {
        return QRV_ERR_HALFTONE_ARGUMENT;
    }
    if (!halftoner->grayChange || !halftoner->doHalftone || !halftoner->random)
        return QRV_ERR_BAD_OBJECT;
    // The sum is done in 64 bits, so large unsigned values cannot wrap past the check. It also
    // keeps the grey writes inside a buffer sized from the same capacity.
    if (static_cast<int64_t>(pixels) + x > halftoner->lineWidth)
        return QRV_ERR_HALFTONE_ARGUMENT;
    if (halftoner->inkCount > 10 || !halftoner->grayLine)
        return QRV_ERR_BAD_OBJECT;
    // The grey words are written from the bit offset on, so it is checked before the first write.
    const int bits = halftoner->doHalftone->dotBits;
    // The offset selects a pixel inside the first output byte, which holds four two-bit pixels or
    // eight one-bit ones.
    if (bitOffset < 0 || bitOffset > (bits == 2 ? 3 : 7))
        return QRV_ERR_HALFTONE_ARGUMENT;
    const int32_t status = QRVZeloChangeGray(&halftoner->grayLine, halftoner->grayChange, input,
        static_cast<int>(pixels), bitOffset, static_cast<int>(lines), halftoner->inkCount);
    if (status != QRV_OK)
        return status;
    return QRVZeloDoHalftone(output, halftoner->doHalftone, halftoner->random, &halftoner->grayLine,
        halftoner->inkCount, rowBytes, bitOffset, static_cast<int>(pixels), static_cast<int>(x),
        static_cast<int>(lines), static_cast<int>(raster));
}

// Random state carries over from band to band and is set back here. A null halftoner still gives
// QRV_OK; QRVHtPageEndZelo reports that case before calling.
int32_t QRVZeloHalftonePageEnd(ZeloHtStruct* halftoner)
{
    if (halftoner && halftoner->random)
        QRVSetRandSeed(halftoner->random);
    return QRV_OK;
}

const ZELO_DO_HALFTONE_STRUCT* QRVZeloGetHtStruct(const ZeloHtStruct* halftoner)
{
    return halftoner ? halftoner->doHalftone : nullptr;
}

ZeloInfo* QRVInitZelo(const CMM_INFO* cmm, const HT_INFO* ht, const BrsParam* brs, const PRINT_MODE_STRUCT* mode,
    const QrvColorInfo* colors, int32_t exportMode, MemManageBlock* memory, ResManageInfo* resources,
    int32_t* status)
{
    if (!status)
        return nullptr;
    CmmResNo numbers;
    HtResNo htNumbers;
    if ((*status = QRVPMGetCmmResInfo(&numbers, mode)) != QRV_OK || (*status = QRVPMGetHtResInfo(&htNumbers, mode)) != QRV_OK)
        return nullptr;
    ZeloCmStruct* cm = QRVZeloCmm(memory, resources, &numbers, cmm, ht, colors, exportMode, status);
    if (!cm)
        return nullptr;
    // The status of these getters needs no check because cm is known to be non-null. lut and rates
    // point inside cm, so the finished path depends on cm staying alive although it keeps no
    // pointer to it.
    ZeloLutInfo* lut = QRVZeloGetLutStruct(cm, status);
    SmbTotalInfo* rates = QRVZeloGetSmbTotalInfo(cm, status);
    SmbIdCorrectInfo* idCorrection = QRVZeloGetSmbIdCorInfo(cm, status);
    ZeloHtStruct* halftoner = QRVZeloHtInit(memory, resources, &htNumbers, ht, lut, rates, brs, colors, status);
    if (!halftoner)
        return nullptr;
    auto* path = QRVMemNew<ZeloInfo>(memory, status);
    if (!path)
        return nullptr;
    path->halftoner = halftoner;
    path->lut = lut;
    path->inkSetCode = ht->inkSetCode;
    path->rates = rates;
    path->idCorrection = idCorrection;
    path->outputInkCount = static_cast<uint32_t>(QRVOutputColorNum(colors));
    *status = QRV_OK;
    return path;
}

int32_t QRVHtZelo(ZeloInfo* path, const uint8_t* const* input, uint8_t** output, unsigned long stride,
    int bitOffset, unsigned pixels, unsigned firstColumn, unsigned lines, unsigned firstLine)
{
    if (!path || !path->halftoner)
        return QRV_ERR_HALFTONE_HANDLE;
    return QRVZeloHalftone(path->halftoner, input, output, stride, bitOffset, pixels, firstColumn, lines, firstLine);
}

int32_t QRVHtPageEndZelo(ZeloInfo* path)
{
    if (!path || !path->halftoner)
        return QRV_ERR_PAGE_END_HANDLE;
    return QRVZeloHalftonePageEnd(path->halftoner);
}
