// Text enhancement.
#include "TextEnhance.h"

#include "QrvStatus.h"

TEXT_ENHANCE_INFO* QRVInitTextEnhance(int textSwitch, int hConvType, int dotMode, int inkCount, int blackPosition,
    MemManageBlock* memory, int32_t* status)
{
    if (!status)
        return nullptr;
    auto* info = QRVMemNew<TEXT_ENHANCE_INFO>(memory, status);
    if (!info)
        return nullptr;
    info->planeCount = inkCount;
    info->blackPosition = blackPosition;
    info->enabled = textSwitch == 3 && hConvType == -1 && dotMode == 2
        && (inkCount == 1 || inkCount == 4 || inkCount == 5);
    *status = QRV_OK;
    return info;
}

int32_t QRVTextEnhance(uint8_t** output, const TEXT_ENHANCE_INFO* info, const uint8_t* const* input, unsigned pixels,
    unsigned bitOffset, unsigned long stride, unsigned lines)
{
    if (!info || !info->enabled || info->blackPosition < 0 || pixels == 0 || !output || !input)
        return QRV_OK;
    const int planes = info->planeCount;
    for (unsigned l = 0; l < (lines == 2 ? 2u : 1u); ++l) {
        const uint8_t* in = input[l];
        uint8_t* out = output[l];
        for (unsigned k = 0; k < pixels; ++k) {
            const unsigned x = bitOffset + k;
            bool edge;
            if (planes == 1) {
                const uint8_t a = in[2 * k], b = in[2 * k + 1];
                edge = (a == 0 && b == 255) || (a == 255 && b == 0);
            } else {
                const uint8_t* p = in + 8 * k;
                const bool aBlack = !p[0] && !p[1] && !p[2], bBlack = !p[4] && !p[5] && !p[6];
                const bool aWhite = p[0] == 255 && p[1] == 255 && p[2] == 255;
                const bool bWhite = p[4] == 255 && p[5] == 255 && p[6] == 255;
                edge = (aBlack && bWhite) || (aWhite && bBlack);
            }
            if (!edge)
                continue;
            const int shift = 6 - 2 * static_cast<int>(x % 4);
            const uint8_t mask = static_cast<uint8_t>(3 << shift);
            for (int p = 0; p < planes; ++p)
                out[p * stride + x / 4] &= static_cast<uint8_t>(~mask);
            out[info->blackPosition * stride + x / 4] |= static_cast<uint8_t>(2 << shift);
        }
    }
    return QRV_OK;
}
