// Colour path assembly: the colour-management build of each colour info (LUT, adjustment,
// dot-size rates, duty limits, calibration and printer-id correction), then the halftoner over
// the first colour info's tables and, with two colour infos, the second one's LUT.
#include "Color3d.h"

#include "Halftoner.h"
#include "IdCorrect.h"
#include "LutAdjust.h"
#include "LutInfo.h"
#include "QrvStatus.h"
#include "SmbCorrect.h"
#include "SmbInfo.h"

#include <cstring>

namespace {

// The host's list: a 32-bit count, then 16-byte entries {32-bit id, pointer}.
struct OptionEntry {
    // The pointer needs 8-byte alignment, so four padding bytes follow the id; that makes up the
    // 16 bytes asserted below.
    int32_t id;
    const void* value;
};
static_assert(sizeof(OptionEntry) == 16, "option entries are 16 bytes on a 64-bit host");

// The host sets the count; a list claiming more is read no further than this.
constexpr int32_t kMaxOptions = 4096;

} // namespace

// Linear search in list order. A missing list, an absent id and an entry whose value is null give
// the same result, so callers need only one null test.
const void* QRVGetOption(const void* optionList, int32_t id)
{
    if (!optionList)
        return nullptr;
    // Signed on purpose of the loop below: a count of zero or less makes no pass and ends in null.
    int32_t count;
    std::memcpy(&count, optionList, sizeof count);
    if (count > kMaxOptions)
        count = kMaxOptions;
    // Entries start at offset 8, not 4, because the 32-bit count is padded to the pointer
    // alignment; entry i lies at 8 + 16 * i.
    const auto* entries = reinterpret_cast<const OptionEntry*>(static_cast<const uint8_t*>(optionList) + 8);
    for (int32_t i = 0; i < count; ++i)
        if (entries[i].id == id)
            return entries[i].value;
    return nullptr;
}

// Writes -1 when option 768 is absent. QRVCmm tests for that value, so it has to stay distinct
// from a factor the host can give.
void qrv_init_duty_factor(int32_t* duty, const void* optionList)
{
    if (!duty)
        return;
    const auto* value = static_cast<const int32_t*>(QRVGetOption(optionList, 768));
    *duty = value ? *value : -1;
}

// The three pointers lead into the host's own option data; nothing is copied here, and a null
// member means the option was not given.
void qrv_init_smb_correct_data(SmbCorrectData* data, const void* optionList)
{
    if (!data)
        return;
    data->idCorrectData = static_cast<const uint8_t*>(QRVGetOption(optionList, 514));
    data->calibrationData = static_cast<const uint8_t*>(QRVGetOption(optionList, 560));
    data->correctModes = static_cast<const int32_t*>(QRVGetOption(optionList, 769));
}

// Builds one record in a fixed order: settings, LUT, LUT adjustment, rates, duty limits, then
// calibration and id correction. A later step works on what an earlier one stored in the record.
// On failure the result is null and status holds the code of the step that stopped.
CmStruct* QRVCmm(MemManageBlock* memory, ResManageInfo* resources, const CmmResNo* numbers, const CMM_INFO* cmm,
    const HT_INFO* ht, int32_t clearOff, const QrvColorInfo* colors, int32_t exportMode, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!memory || !resources || !cmm || !ht || !numbers) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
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
    const auto* gamma = static_cast<const int32_t*>(QRVGetOption(cmm->optionList, 1));
    // An absent option 1 and a value of 0 both become -1, so later code has one value to test for
    // no gamma.
    record->gamma = gamma && *gamma != 0 ? *gamma : -1;
    // The colour mode counts as intent only for a nonzero ink set code and an adjust switch other
    // than 4; otherwise the intent is 0.
    record->adjustIntent = (ht->inkSetCode != 0 && cmm->adjustSwitch != 4) ? static_cast<int32_t>(cmm->colorMode) : 0;
    record->adjustSwitch = static_cast<int32_t>(cmm->adjustSwitch);
    record->clearInkOff = clearOff;
    qrv_init_duty_factor(&record->dutyFactor, cmm->optionList);
    qrv_init_smb_correct_data(&record->correctData, cmm->optionList);
    // Correction modes take the place of a given duty factor, which must be settled before the LUT
    // adjustment below receives it. An absent factor stays -1 even when modes are present.
    if (record->correctData.correctModes && record->dutyFactor != -1)
        record->dutyFactor = kDutyUnchanged;

    record->lut = QRVLUTCreate(record, numbers->lutResource, static_cast<int>(ht->inkSetCode), memory, resources, status);
    if (!record->lut)
        return nullptr;
    // The adjustment needs the finished LUT and the final duty factor, so it cannot move above
    // either.
    if ((*status = QRVCmAdjustLut(record->lut, record, record->dutyFactor, record->clearInkOff, memory)) != QRV_OK)
        return nullptr;
    record->rates = QRVSMBCreate(numbers->smbResource, colors, ht->dotMode, memory, resources, status);
    if (!record->rates)
        return nullptr;
    const SmbCorrectData& correct = record->correctData;
    // Id correction data without calibration data turns off the separate duty limit pass; with
    // both present, or with neither, the pass runs in export mode 0.
    const bool limitsInIdCorrection = correct.idCorrectData && !correct.calibrationData;
    if (exportMode == 0 && !limitsInIdCorrection) {
        if ((*status = QRVMultiDutyFactor(record->rates, &correct, 256, memory)) != QRV_OK)
            return nullptr;
    }
    int32_t key = numbers->idCorrectResource;
    const uint8_t* idData = correct.idCorrectData;
    // Mode 0 without id data passes key -1. Mode 1 keeps the resource key but drops the host's id
    // data. Any other mode fails, though only after the LUT and the rates have been built.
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
    *status = QRVCmCorrectSMB(record->rates, &record->idCorrection, key, idData, correct.calibrationData,
        correct.correctModes, colors, &mode, memory, resources);
    if (*status != QRV_OK)
        return nullptr;
    return record;
}

// A record without a LUT gives null and an error status, so callers may test either one.
LutInfo* QRVGetLutStruct(const CmStruct* record, int32_t* status)
{
    if (!status)
        return nullptr;
    *status = record && record->lut ? QRV_OK : QRV_ERR_BAD_OBJECT;
    return record ? record->lut : nullptr;
}

SmbTotalInfo* QRVGetSmbTotalInfo(const CmStruct* record, int32_t* status)
{
    if (!status)
        return nullptr;
    *status = record && record->rates ? QRV_OK : QRV_ERR_BAD_OBJECT;
    return record ? record->rates : nullptr;
}

// Unlike the two getters above, a null result can come with QRV_OK: only a missing record is an
// error, since a record may have no id correction.
SmbIdCorrectInfo* QRVGetSmbIdCorInfo(const CmStruct* record, int32_t* status)
{
    if (!status)
        return nullptr;
    *status = record ? QRV_OK : QRV_ERR_BAD_OBJECT;
    return record ? record->idCorrection : nullptr;
}

// cmm2 is the one pointer besides status that the argument check leaves out: null means a single
// colour info.
Color3dInfo* QRVInitColor3d(const CMM_INFO* cmm1, const CMM_INFO* cmm2, const HT_INFO* ht, int32_t clearOff1,
    int32_t clearOff2, const BrsParam* brs, const PRINT_MODE_STRUCT* mode, const QrvColorInfo* colors,
    int32_t exportMode, MemManageBlock* memory, ResManageInfo* resources, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!cmm1 || !ht || !mode || !colors || !memory || !resources || !brs) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    CmmResNo numbers;
    HtResNo htNumbers;
    if ((*status = QRVPMGetCmmResInfo(&numbers, mode)) != QRV_OK || (*status = QRVPMGetHtResInfo(&htNumbers, mode)) != QRV_OK)
        return nullptr;
    CmStruct* first = QRVCmm(memory, resources, &numbers, cmm1, ht, clearOff1, colors, exportMode, status);
    LutInfo* lut = first ? QRVGetLutStruct(first, status) : nullptr;
    if (!lut)
        return nullptr;
    CmStruct* second = nullptr;
    LutInfo* lut2 = nullptr;
    // The second colour info gets a complete record of its own, but only its LUT is used further;
    // rates and id correction come from the first.
    if (cmm2) {
        second = QRVCmm(memory, resources, &numbers, cmm2, ht, clearOff2, colors, exportMode, status);
        lut2 = second ? QRVGetLutStruct(second, status) : nullptr;
        if (!lut2)
            return nullptr;
    }
    SmbTotalInfo* rates = QRVGetSmbTotalInfo(first, status);
    if (!rates)
        return nullptr;
    // No null test follows, because a path without id correction is allowed.
    SmbIdCorrectInfo* idCorrection = QRVGetSmbIdCorInfo(first, status);
    HT_STRUCT* halftoner = QRVHtInit(memory, resources, &htNumbers, ht, lut, lut2, cmm2 ? 1 : 0, rates, brs, colors, status);
    if (!halftoner)
        return nullptr;
    // The records were only carriers by now: the LUT, rates and id correction pointers were read
    // out above and live on in the halftoner and the path.
    if ((*status = QRVMemFree(memory, first)) != QRV_OK)
        return nullptr;
    // Without a second record the left side is false and status is not touched.
    if (second && (*status = QRVMemFree(memory, second)) != QRV_OK)
        return nullptr;
    auto* path = QRVMemNew<Color3dInfo>(memory, status);
    if (!path)
        return nullptr;
    path->halftoner = halftoner;
    path->lut = lut;
    path->inkSetCode = static_cast<int32_t>(ht->inkSetCode);
    path->rates = rates;
    path->idCorrection = idCorrection;
    path->outputInkCount = QRVOutputColorNum(colors);
    *status = QRV_OK;
    return path;
}

// This and the three calls below differ in the status they give for a missing path or halftoner,
// which tells the caller which call was refused.
int32_t QRVHtColor3d(Color3dInfo* path, const uint8_t* const* input, uint8_t** output, unsigned long stride,
    int bitOffset, unsigned pixels, unsigned firstColumn, unsigned lines, unsigned firstLine)
{
    if (!path || !path->halftoner)
        return QRV_ERR_HALFTONE_HANDLE;
    return QRVHalftone(path->halftoner, input, output, stride, bitOffset, pixels, firstColumn, lines, firstLine);
}

int32_t QRVHtPageEndColor3d(Color3dInfo* path)
{
    if (!path || !path->halftoner)
        return QRV_ERR_PAGE_END_HANDLE;
    return QRVHalftonePageEnd(path->halftoner);
}

int32_t QRVHalftoneGIWColor3d(Color3dInfo* path, uint32_t* weights, unsigned scale)
{
    if (!path || !path->halftoner)
        return QRV_ERR_GIW_HANDLE;
    return QRVHalftoneGIW(path->halftoner, weights, static_cast<int>(scale));
}

int32_t QRVHalftoneGDCColor3d(Color3dInfo* path, uint32_t* counts, unsigned scale)
{
    if (!path || !path->halftoner)
        return QRV_ERR_GDC_HANDLE;
    return QRVHalftoneGDC(path->halftoner, counts, static_cast<int>(scale));
}
