// Grey conversion, the per-band driver and the dither kernels of the monochrome-photo path.
#include "ZeloHalftone.h"

#include "ErrorDiffusion.h"
#include "ZeloKernelFrame.h"
#include "QrvStatus.h"

#include <cstring>

namespace {

// Column order of the tone LUT for the ink positions.
constexpr int kLutOrder[10] = {0, 2, 4, 5, 1, 3, 6, 7, 8, 9};

// Turns RGB lines into grey words and grey words into dots for each ink. QRVZeloChangeGray fills
// one word per two columns; QRVZeloDoHalftone then rebuilds the ink tables for the band and runs
// the kernels, ink by ink, over the same words. QRVZeloInitDoHt prepares what lasts across bands:
// the reordered LUT, the dot-size table, the dither matrices, the error lines and the choice of
// kernels. modifiedLut and inkTable are scratch space inside the driver, overwritten by each band,
// so one driver cannot serve two bands at once.
uint32_t splat(uint8_t line0, uint8_t line1)
{
    return uint32_t(line0) << 24 | uint32_t(line0) << 16 | uint32_t(line1) << 8 | line1;
}

} // namespace

using zeloframe::MonoKernel;

// The weights add up to 100, so the result tops out at 255 and fits the byte; the division rounds
// down. For 200, 100, 50 the sum is 12450, giving 124.
uint8_t zelo_gray_of(const uint8_t* pixel)
{
    return static_cast<uint8_t>((30u * pixel[0] + 59u * pixel[1] + 11u * pixel[2]) / 100);
}

GRAY_CHANGE_STRUCT* QRVZeloInitGray(const HT_INFO* ht, MemManageBlock* memory, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!ht || !memory) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* converter = QRVMemNew<GRAY_CHANGE_STRUCT>(memory, status);
    if (!converter)
        return nullptr;
    switch (ht->hConvType) {
    case 0: case 1: case 3: case 7: case 15: break;
    default: *status = QRV_ERR_UNSUPPORTED; return nullptr;
    }
    if ((*status = QRVSetHConvInfo(&converter->hConv, ht->hConvType)) != QRV_OK)
        return nullptr;
    converter->lineFunc = rgb2_gray;
    converter->pixelFunc = rgb2_gray_1pix;
    return converter;
}

void rgb2_gray(uint32_t* gray, const uint8_t** cursor0, const uint8_t** cursor1, const H_CONV_STRUCT_TAG* hConv, int,
    int first, int end)
{
    // With a low nibble of 1 a single source pixel fills both columns of the cell; otherwise two
    // neighbouring pixels, 4 bytes apart, supply them.
    const bool onePixel = (hConv->read_pattern & 0xF) == 1;
    uint32_t steps = hConv->step_pattern;
    for (int p = first; p < end; p += 2) {
        const uint8_t* a = *cursor0;
        const uint8_t* c = *cursor1;
        if (onePixel)
            gray[p / 2] = splat(zelo_gray_of(a), zelo_gray_of(c));
        else
            gray[p / 2] = uint32_t(zelo_gray_of(a)) << 24 | uint32_t(zelo_gray_of(a + 4)) << 16
                | uint32_t(zelo_gray_of(c)) << 8 | zelo_gray_of(c + 4);
        *cursor0 += 4 * (steps & 0xF);
        *cursor1 += 4 * (steps & 0xF);
        // Each hex digit of the step pattern, lowest first, is the number of pixels to move after
        // one cell, and the pattern restarts once only zeros remain. With 0x21 the cursors move 1
        // pixel, then 2, then 1 again.
        steps >>= 4;
        if (steps == 0)
            steps = hConv->step_pattern;
    }
}

// Fills a whole cell from one pixel, for a band edge that covers half a cell. Only conversion type
// 0 moves the cursors; for other types the next cell starts from the same pixel.
void rgb2_gray_1pix(uint32_t* gray, const uint8_t** cursor0, const uint8_t** cursor1, const H_CONV_STRUCT_TAG* hConv,
    int, int first, int)
{
    gray[first / 2] = splat(zelo_gray_of(*cursor0), zelo_gray_of(*cursor1));
    if (hConv->type == 0) {
        *cursor0 += 4;
        *cursor1 += 4;
    }
}

int32_t QRVZeloChangeGray(uint32_t* const* gray, const GRAY_CHANGE_STRUCT* converter, const uint8_t* const* source,
    int pixels, int bitOffset, int lines, int)
{
    if (!gray || !*gray || !converter || !source || !converter->lineFunc || !converter->pixelFunc)
        return QRV_ERR_BAD_OBJECT;
    if (pixels <= 0)
        return QRV_OK;
    const uint8_t* cursor0 = source[0];
    const uint8_t* cursor1 = lines == 2 ? source[1] : source[0];
    const int end = bitOffset + pixels;
    if (bitOffset & 1)
        converter->pixelFunc(*gray, &cursor0, &cursor1, &converter->hConv, 0, bitOffset, bitOffset + 1);
    // Whole cells lie between the two possible half cells. With offset 3 and 6 pixels, position 3
    // goes to word 1, positions 4 to 7 to words 2 and 3, and position 8 to word 4. The order
    // matters because all three calls share the same cursors.
    converter->lineFunc(*gray, &cursor0, &cursor1, &converter->hConv, 0, (bitOffset + 1) & ~1, end & ~1);
    if (end & 1)
        converter->pixelFunc(*gray, &cursor0, &cursor1, &converter->hConv, 0, end & ~1, end);
    return QRV_OK;
}

ZELO_ERROR_DIFFUSION_STRUCT* ZeloInitEd(uint32_t method, int inkCount, uint32_t lineCapacity, uint32_t dotMode, int,
    int parameter, MemManageBlock* memory, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!memory) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* ed = QRVMemNew<ZELO_ERROR_DIFFUSION_STRUCT>(memory, status);
    if (!ed)
        return nullptr;
    // Without diffusion the record is still returned, with no lines or kernel set up, because
    // QRVZeloDoHalftone rejects a null one.
    if (method != 1) {
        *status = QRV_OK;
        return ed;
    }
    // Each half of the buffer has 30 spare entries at both ends, as margin around the line. A
    // capacity of 1000 gives halves of 1060, with the spare line starting at 30 and the error line
    // at 1090.
    const uint64_t line = uint64_t(lineCapacity) + 60;
    for (int k = 0; k < inkCount && k < 10; ++k) {
        ed->buffer[k] = QRVMemNew<int32_t>(memory, status, 2 * line);
        if (!ed->buffer[k])
            return nullptr;
        ed->errorLine[k] = ed->buffer[k] + line + 30;
        ed->spareLine[k] = ed->buffer[k] + 30;
    }
    ed->lineLength = static_cast<int32_t>(2 * line);
    const bool known = (dotMode == 2 && (parameter == 1 || parameter == 3 || parameter == 5))
        || (dotMode == 1 && (parameter == 7 || parameter == 8));
    if (!known || QRVEdThresholdTable(parameter, ed->threshold) != QRV_OK) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    ed->kernel = zelo_ed_kernel_for(parameter);
    *status = QRV_OK;
    return ed;
}

ZELO_DO_HALFTONE_STRUCT* QRVZeloInitDoHt(const ZeloLutInfo* lut, const HT_INFO* ht, const SmbTotalInfo* rates,
    const BrsParam* brs, const HtResNo* numbers, int inkCount, const int32_t* inkCodes, int ditherResource,
    int edParameter, MemManageBlock* memory, ResManageInfo* resources, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!lut || !ht || !rates || !brs || !numbers || !inkCodes || !memory || !resources
        || (inkCount != 8 && inkCount != 10)) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* driver = QRVMemNew<ZELO_DO_HALFTONE_STRUCT>(memory, status);
    if (!driver)
        return nullptr;
    driver->inputKind = static_cast<int32_t>(ht->inputKind);
    driver->dotBits = static_cast<int32_t>(ht->dotMode);
    if (lut->inkCount != inkCount) {
        *status = QRV_ERR_NO_PRINT_MODE;
        return nullptr;
    }
    if (lut->levelCount != 256) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    driver->lut1d = QRVMemNew<uint32_t>(memory, status, 256u * inkCount);
    if (!driver->lut1d)
        return nullptr;
    // Puts the LUT columns into ink-position order once, so the band code can index by ink. With 8
    // inks, level 3 and ink 1, entry 25 takes LUT value 26.
    for (int level = 0; level < 256; ++level)
        for (int j = 0; j < inkCount; ++j)
            driver->lut1d[level * inkCount + j] = lut->values[level * inkCount + kLutOrder[j]];
    driver->modifiedLut = QRVMemNew<uint32_t>(memory, status, 256u * inkCount);
    if (!driver->modifiedLut)
        return nullptr;
    if (!(driver->smlTable = QRVZeloSetSmlTable(rates, ht, inkCount, memory, status)))
        return nullptr;
    if (!(driver->smlCorrect = QRVSetSmlCorrectInfo(rates, brs, memory, status)))
        return nullptr;
    if (!(driver->ditherMatrix = QRVSetDitherMatrix(ditherResource, inkCount, 0, memory, resources, status)))
        return nullptr;
    if (numbers->ditherOffsetResource != -1
        && (*status = QRVSetDitherOffsetRes(driver->ditherMatrix, numbers->ditherOffsetResource, inkCount, resources))
            != QRV_OK)
        return nullptr;
    if (!(driver->errorDiffusion = ZeloInitEd(ht->method, inkCount, ht->lineCapacity, ht->dotMode, 0, edParameter,
              memory, status)))
        return nullptr;
    ZeloKernel dither;
    if (ht->dotMode == 1)
        dither = zelo_halftone_dt_1bit;
    else if (ht->dotMode == 2)
        dither = zelo_halftone_dt_2bit;
    else {
        *status = QRV_ERR_UNSUPPORTED;
        return nullptr;
    }
    for (int k = 0; k < inkCount; ++k)
        driver->inkFunc[k] = dither;
    if (ht->method == 1) {
        const ZeloKernel ed = driver->errorDiffusion->kernel;
        if (!ed || (ht->inkSetCode != 16 && ht->inkSetCode != 9)) {
            *status = QRV_ERR_UNSUPPORTED;
            return nullptr;
        }
        // Positions 4 to 6 alone switch to diffusion; the rest keep the dither kernel. They exist
        // in both accepted ink counts, 8 and 10.
        for (int k = 4; k <= 6; ++k)
            driver->inkFunc[k] = ed;
    }
    *status = QRV_OK;
    return driver;
}

// The index counts two entries per column inside a pair of rows, so the row is rounded down to
// even. Repeats of the matrix are displaced by hShift and vShift, and mod keeps negative positions
// in range. For a 16 by 16 matrix without shifts, column 5 and raster 3 give 2 * 16 + 2 * 5 = 42.
uint32_t zelo_dither_start(const DITHER_MATRIX_INFO_STRUCT_TAG& m, int X, int Y)
{
    const int64_t w = m.width, h = m.height;
    auto mod = [](int64_t a, int64_t n) { return ((a % n) + n) % n; };
    const int64_t c = mod(X + (Y / h) * m.hShift, w);
    const int64_t r = mod(Y + (X / w) * m.vShift, h);
    return static_cast<uint32_t>((r & ~int64_t(1)) * w + 2 * c);
}

int32_t QRVZeloDoHalftone(uint8_t** output, ZELO_DO_HALFTONE_STRUCT* driver, MPS_RAND_STRUCT* rand,
    uint32_t* const* gray, int inkCount, unsigned long rowBytes, int bitOffset, int pixels, int x, int lines,
    int raster)
{
    if (!output || !driver || !rand || !gray || !*gray || !driver->smlCorrect || !driver->ditherMatrix
        || !driver->errorDiffusion || !driver->lut1d || !driver->modifiedLut || !driver->smlTable || inkCount < 1
        || inkCount > 10)
        return QRV_ERR_BAD_OBJECT;
    for (int k = 0; k < inkCount; ++k)
        if (!driver->inkFunc[k])
            return QRV_ERR_BAD_OBJECT;
    const int bits = driver->dotBits;
    if (bitOffset < 0 || (bits == 1 && bitOffset > 7) || (bits == 2 && bitOffset > 3))
        return QRV_ERR_HALFTONE_ARGUMENT;
    SML_CORRECT_INFO* correct = driver->smlCorrect;
    // The modify data is fetched for this raster, so both tables below are rebuilt for each band,
    // the LUT first because the ink tables read it.
    if (QRVGetBrsModifyData(correct->brs, &correct->modify, raster) != 0)
        return QRV_ERR_BAD_OBJECT;

    for (int level = 0; level < 256; ++level) {
        for (int k = 0; k < inkCount; ++k) {
            const uint32_t v = driver->lut1d[level * inkCount + k];
            const uint32_t hi = (v >> 8) & 0xFF, lo = v & 0xFF;
            const int32_t* c = correct->modify[k];
            // The high byte picks a curve point and the low byte blends towards the next. With hi
            // 18, lo 64 and points 4000 and 4400 the result is 4100. At 255 there is no next
            // point, so the last one is used unblended.
            driver->modifiedLut[level * inkCount + k] = hi == 255
                ? static_cast<uint32_t>(c[255])
                : static_cast<uint32_t>(c[hi] + (int64_t(c[hi + 1] - c[hi]) * lo) / 256);
        }
    }
    const ZELO_SML_TABLE* sml = driver->smlTable;
    for (int k = 0; k < inkCount; ++k) {
        const ZeloSmlEntry& entry = sml->entries[sml->inkEntry[k]];
        for (int level = 0; level < 256; ++level) {
            const uint32_t w = driver->modifiedLut[level * inkCount + k];
            uint32_t* slots = driver->inkTable[k][level];
            for (int s = 0; s < 6; ++s) {
                if (s >= entry.sizeCount) {
                    slots[s] = 0;
                    continue;
                }
                // 65280 is 510 * 128, the position of the last row; from there on row i + 1 would
                // not exist.
                if (w >= 65280) {
                    slots[s] = entry.rows[510][s];
                    continue;
                }
                // Rows are 128 apart, and the added 64 is for rounding. For w 1000, i is 7 and f
                // is 104; rows holding 100 and 228 give 204.
                const uint32_t i = (w >> 7) & 0x1FF, f = w & 0x7F;
                const int64_t a = entry.rows[i][s], b = entry.rows[i + 1][s];
                slots[s] = static_cast<uint32_t>(a + ((b - a) * f + 64) / 128);
            }
            if (bits == 2) {
                // Makes the slots cumulative, which relies on this order: 10, 20, 30 become 60,
                // 50, 30.
                slots[1] += slots[2];
                slots[0] += slots[1];
            }
        }
    }
    const DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG* total = driver->ditherMatrix;
    const int halftoned = inkCount < 8 ? inkCount : 8;
    for (int k = 0; k < inkCount; ++k) {
        uint8_t* rows[2] = {output[0] + k * rowBytes, (lines == 2 ? output[1] : output[0]) + k * rowBytes};
        // Inks beyond the eighth get no dots, just cleared rows. The byte count includes the bit
        // offset and rounds up: 10 two-bit pixels at offset 3 take 26 bits, so 4 bytes.
        if (k >= halftoned) {
            const size_t bytes = (size_t(pixels + bitOffset) * bits + 7) / 8;
            std::memset(rows[0], 0, bytes);
            std::memset(rows[1], 0, bytes);
            continue;
        }
        const int32_t index = total->matrixIndex[k];
        if (index < 0 || index > 9 || !total->matrices[index].thresholds || total->matrices[index].width == 0
            || total->matrices[index].height <= 0)
            return QRV_ERR_BAD_OBJECT;
        const DITHER_MATRIX_INFO_STRUCT_TAG& matrix = total->matrices[index];
        // The ink's offsets shift only the matrix start; the kernel still receives the plain x.
        const uint32_t start = zelo_dither_start(matrix, x + total->offsets[k].h, raster + total->offsets[k].v);
        driver->inkFunc[k](rows, &driver->inkTable[k], *gray, &matrix, x, pixels, bitOffset, start, rand,
            driver->errorDiffusion, nullptr, k);
    }
    return QRV_OK;
}

const DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG* QRVZeloGetDitherMatrix(const ZELO_DO_HALFTONE_STRUCT* driver)
{
    return driver ? driver->ditherMatrix : nullptr;
}

// The random generator, error record and ink position go unused; they are in the signature so that
// dither and diffusion kernels fit the same inkFunc array.
void zelo_halftone_dt_1bit(uint8_t* const* rows, const ZeloInkTable* table, const uint32_t* gray,
    const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, int x, int pixels, int bitOffset, uint32_t ditherStart,
    MPS_RAND_STRUCT*, const ZELO_ERROR_DIFFUSION_STRUCT*, int*, int)
{
    MonoKernel<1> kernel{{nullptr, nullptr}, {0, 0}, table};
    kernel.run(rows, gray, matrix, x, pixels, bitOffset, ditherStart, kernel.ditherBlock());
}

void zelo_halftone_dt_2bit(uint8_t* const* rows, const ZeloInkTable* table, const uint32_t* gray,
    const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, int x, int pixels, int bitOffset, uint32_t ditherStart,
    MPS_RAND_STRUCT*, const ZELO_ERROR_DIFFUSION_STRUCT*, int*, int)
{
    MonoKernel<2> kernel{{nullptr, nullptr}, {0, 0}, table};
    kernel.run(rows, gray, matrix, x, pixels, bitOffset, ditherStart, kernel.ditherBlock());
}
