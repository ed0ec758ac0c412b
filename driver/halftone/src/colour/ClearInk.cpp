// The clear-ink switch.
#include "ClearInk.h"

#include "ColorChange.h"
#include "QrvStatus.h"

CLEAR_INK_INFO* QRVInitClearOnOff(int32_t mode, const LutInfo* lut1, const LutInfo* lut2, int32_t clearInkPosition,
    MemManageBlock* memory, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!lut1 || !memory || (mode == 1 && !lut2)) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* info = QRVMemNew<CLEAR_INK_INFO>(memory, status);
    if (!info)
        return nullptr;
    // Any mode other than 1 is stored as 0, where `lut2` is not read and may be null.
    info->mode = mode == 1 ? 1 : 0;
    info->clearOff1 = lut1->clearInkOff;
    info->clearOff2 = info->mode == 1 ? lut2->clearInkOff : 0;
    info->clearInkPosition = clearInkPosition;
    *status = QRV_OK;
    return info;
}

int32_t QRVClearOnOff(INK_INFO* ink, const CLEAR_INK_INFO* info, const uint8_t** planes, int pixels, int first,
    const H_CONV_STRUCT_TAG* hConv)
{
    if (!ink || !info || !planes || !hConv)
        return QRV_ERR_BAD_OBJECT;
    // -1 means there is no clear ink, so there is nothing to blank.
    if (info->clearInkPosition == -1)
        return QRV_OK;
    if (info->mode == 1 && (!planes[2] || !planes[3]))
        return QRV_ERR_HALFTONE_ARGUMENT;
    const int32_t slot = QRVGetOutInkOrder(ink, info->clearInkPosition);
    if (slot < 0)
        return QRV_ERR_BAD_OBJECT;
    uint32_t* line = QRVGetInkBuffer(ink, slot);
    // One 32-bit word holds two neighbouring pixels, hence the loops' step of 2: with `first` 10
    // and `i` 4, word 7 is zeroed, which is pixels 14 and 15.
    auto clearPair = [&](int i) { line[(first + i) / 2] = 0; };
    if (info->mode == 0) {
        if (info->clearOff1 == 1)
            for (int i = 0; i < pixels; i += 2)
                clearPair(i);
        return QRV_OK;
    }
    // When both infos agree, the choice per pixel has no effect, so the attribute plane is neither
    // read nor advanced.
    if (info->clearOff1 == 1 && info->clearOff2 == 1) {
        for (int i = 0; i < pixels; i += 2)
            clearPair(i);
        return QRV_OK;
    }
    if (info->clearOff1 == 0 && info->clearOff2 == 0)
        return QRV_OK;
    const uint8_t* attribute = planes[2];
    uint32_t step = hConv->step_pattern;
    for (int i = 0; i < pixels; i += 2) {
        // 0x55 selects the first info and any other value the second. The pair's first attribute
        // decides for both pixels.
        const bool first_info = *attribute == 0x55;
        if ((info->clearOff1 == 1 && first_info) || (info->clearOff2 == 1 && !first_info))
            clearPair(i);
        // Each hex digit, lowest first, is the advance for one pair, and the pattern reloads once
        // only zeros remain: 0x21 advances 1, 2, 1, 2.
        attribute += step & 15;
        step >>= 4;
        if (step == 0)
            step = hConv->step_pattern;
    }
    planes[2] = attribute;
    return QRV_OK;
}
