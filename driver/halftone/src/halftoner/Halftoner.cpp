// The colour-path halftoner.
#include "Halftoner.h"

#include "ColorChange.h"
#include "QrvStatus.h"

// Builds and drives the handle that carries a band from input lines to halftoned output. QRVHtInit
// creates the parts in order, since later steps use earlier ones, and QRVHalftone then converts
// the input to ink lines, halftones them and finishes with text enhancement, stopping at the first
// error. The ink lines, random generator and dot counts live in the handle and are shared by
// successive bands, so QRVHalftonePageEnd has to close a page. The remaining calls read results or
// inner parts out of the handle.
int32_t QRVCheckBandLines(const uint8_t* const* input, uint8_t* const* output, unsigned lines)
{
    if (!input || !output || (lines != 1 && lines != 2))
        return QRV_ERR_HALFTONE_ARGUMENT;
    for (unsigned l = 0; l < lines; ++l)
        if (!input[l] || !output[l])
            return QRV_ERR_HALFTONE_ARGUMENT;
    return QRV_OK;
}

HT_STRUCT* QRVHtInit(MemManageBlock* memory, ResManageInfo* resources, const HtResNo* numbers, const HT_INFO* ht,
    const LutInfo* lut, const LutInfo* lut2, int secondLut, SmbTotalInfo* rates, const BrsParam* brs,
    const QrvColorInfo* colors, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!memory || !resources || !ht || !lut || !rates || !numbers || !brs || !colors) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    const int inks = QRVOutputColorNum(colors);
    const int32_t* codes = QRVGetAllOutColorCode(colors);
    if (inks == 0 || !codes) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    if (ht->dotMode != 1 && ht->dotMode != 2) {
        *status = QRV_ERR_UNSUPPORTED;
        return nullptr;
    }
    // From here on each builder receives status, and a null result returns at once with whatever
    // code the builder left there; QRV_OK is written only after the last part exists.
    auto* h = QRVMemNew<HT_STRUCT>(memory, status);
    if (!h)
        return nullptr;
    h->lineCapacity = ht->lineCapacity;
    h->ink = QRVInitInkInfo(ht->lineCapacity, inks, memory, status);
    if (!h->ink)
        return nullptr;
    if (ht->inkSetCode == 35) {
        // A permutation of 0 to 9 that interleaves 4 and 5 with the first entries. Entry 0 stays
        // 0.
        static constexpr int kOrder[10] = {0, 4, 1, 5, 2, 3, 6, 7, 8, 9};
        QRVSetOutInkOrder(h->ink, kOrder);
    }
    const int dotMode = static_cast<int>(ht->dotMode);
    ED_PARAM_NO edNumber = 0;
    if (ht->method == 5)
        edNumber = QRVGetLineEdParaNo(ht->resolutionX, ht->resolutionY, dotMode, inks);
    else if (ht->method == 1)
        edNumber = QRVGetEdParaNo(ht->resolutionX, ht->resolutionY, dotMode, inks);
    // Only methods 1 and 5 need a parameter set, so for them 0 is an error, while other methods
    // pass 0 on to QRVInitDoHt. A 600 by 300 request at dot mode 2 works with method 1 but fails
    // with method 5, whose two-bit case accepts only 1:2.
    if ((ht->method == 1 || ht->method == 5) && edNumber == 0) {
        *status = QRV_ERR_UNSUPPORTED;
        return nullptr;
    }
    h->converter = QRVInitCmyk(ht, lut, lut2, colors, secondLut, inks, codes, memory, status);
    if (!h->converter)
        return nullptr;
    h->driver = QRVInitDoHt(ht, numbers, rates, brs, inks, codes, edNumber, memory, resources, status);
    if (!h->driver)
        return nullptr;
    h->rand = QRVInitRand(memory, status);
    if (!h->rand)
        return nullptr;
    // Colour code 0 is looked up first and 12 is the fallback. If neither is among the output
    // colours, text enhancement is given -1 as the position.
    int32_t black = QRVOutputColorOrder(colors, 0);
    if (black < 0)
        black = QRVOutputColorOrder(colors, 12);
    h->textEnhance = QRVInitTextEnhance(static_cast<int>(ht->textEnhance), ht->hConvType, dotMode, inks,
        black < 0 ? -1 : black, memory, status);
    if (!h->textEnhance)
        return nullptr;
    h->dotCount = QRVInitDotCount(rates, inks, memory, status);
    if (!h->dotCount)
        return nullptr;
    // The conversion's clear ink would change the ink line after the line is made.
    h->greyRoad = inks == 1 && QRVIsGreyLine(h->converter) && QRVHasGreyKernel(h->driver)
        && h->converter->clear_info->clearInkPosition == -1;
    *status = QRV_OK;
    return h;
}

int32_t QRVHalftone(HT_STRUCT* h, const uint8_t* const* input, uint8_t** output, unsigned long stride,
    int bitOffset, unsigned pixels, unsigned x, unsigned lines, unsigned y)
{
    if (!h)
        return QRV_ERR_HALFTONE_HANDLE;
    if (int32_t code = QRVCheckBandLines(input, output, lines); code != QRV_OK)
        return code;
    // The sum is formed in 64 bits so that a large x cannot wrap round and pass the capacity test.
    if (!h->ink || !h->converter || !h->driver || !h->rand || uint64_t(x) + pixels > h->lineCapacity
        || QRVCheckInkInfo(h->ink) != 0)
        return QRV_ERR_BAD_OBJECT;
    // The kernels work from the first output byte: its pixels before the band, the band and the
    // rounding to whole blocks must fit the ink lines.
    if (bitOffset < 0 || bitOffset > 7 || uint64_t(pixels) + bitOffset + 4 > 2 * uint64_t(h->ink->stride))
        return QRV_ERR_HALFTONE_ARGUMENT;
    // On the grey road only the line's head and tail are converted here; the kernel converts the rest.
    ChangeLine line;
    int32_t code = h->greyRoad
        ? QRVChangeCmykHead(h->ink, h->converter, input, h->rand, static_cast<int>(pixels), bitOffset,
              static_cast<int>(lines), &line)
        : QRVChangeCmyk(h->ink, h->converter, input, h->rand, static_cast<int>(pixels), bitOffset,
              static_cast<int>(lines));
    if (code != QRV_OK)
        return code;
    code = QRVDoHalftone(output, h->driver, h->rand, h->ink, h->dotCount, stride, bitOffset,
        static_cast<int>(pixels), static_cast<int>(x), static_cast<int>(lines), static_cast<int>(y),
        h->greyRoad ? h->converter : nullptr, h->greyRoad ? &line : nullptr);
    if (code != QRV_OK)
        return code;
    // Runs last because it takes the finished output together with the original input lines.
    return QRVTextEnhance(output, h->textEnhance, input, pixels, static_cast<unsigned>(bitOffset), stride, lines);
}

int32_t QRVHalftonePageEnd(HT_STRUCT* h)
{
    if (!h || !h->ink || !h->rand || !h->driver)
        return QRV_ERR_PAGE_END_HANDLE;
    // The generator's state carries over from band to band, so the seed is set at the page end and
    // not in QRVHalftone.
    QRVSetRandSeed(h->rand);
    return QRVPageEndDoHt(h->driver, QRVGetInkNum(h->ink));
}

int32_t QRVHalftoneGIW(HT_STRUCT* h, uint32_t* out, int scale)
{
    if (!h || !h->ink || !h->dotCount)
        return QRV_ERR_GIW_HANDLE;
    // Reads from the dotCount object that QRVHalftone hands to QRVDoHalftone with every band. The
    // null test has its own error code, which tells this call's failure from that of
    // QRVHalftoneGDC.
    return QRVGetInkWeight(h->dotCount, QRVGetInkNum(h->ink), scale, out);
}

int32_t QRVHalftoneGDC(HT_STRUCT* h, uint32_t* out, int scale)
{
    if (!h || !h->ink || !h->dotCount)
        return QRV_ERR_GDC_HANDLE;
    return QRVGetDotCount(h->dotCount, QRVGetInkNum(h->ink), scale, out);
}

const uint32_t* QRVGetRebuildLut(const HT_STRUCT* h)
{
    return h ? QRVGetRebuildLutCore(h->converter) : nullptr;
}

const DO_HALFTONE_STRUCT* QRVGetHtStruct(const HT_STRUCT* h)
{
    // Hands out the handle's own driver as a read-only view, not a copy; a null handle gives null.
    return h ? h->driver : nullptr;
}
