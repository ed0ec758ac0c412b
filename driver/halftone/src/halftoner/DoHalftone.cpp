// The halftone driver and its per-ink algorithms.
#include "DoHalftone.h"

#include "QrvStatus.h"

#include <cstring>

namespace {

// Bridges the common per-ink signature to the chosen dither kernel. The kernel gets pixels +
// bitOffset as its count because it starts at the first pixel of the first output byte, not at x;
// phaseOf takes the same bitOffset off the column, so thresholds keep their place on the page.
int32_t QRVDtHalftone(uint8_t* const* rows, NML_HT_KINDS_INFO* kinds, MPS_RAND_STRUCT*, INK_INFO* ink,
    const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, const HV_STRUCT_TAG* phase, const ToneTable* tone, int pixels,
    int bitOffset, int position, uint32_t* counters)
{
    if (!kinds || !kinds->dither || !*kinds->dither || !ink || !matrix || !matrix->thresholds || !tone || !phase)
        return QRV_ERR_BAD_OBJECT;
    const int32_t slot = QRVGetOutInkOrder(ink, position);
    if (slot < 0)
        return QRV_ERR_BAD_OBJECT;
    (*kinds->dither)(rows, tone, matrix, phase, QRVGetInkBuffer(ink, slot), QRVGetEdgeBuffer(ink),
        pixels + bitOffset, counters);
    return QRV_OK;
}

int32_t edHalftone(uint8_t* const* rows, NML_HT_KINDS_INFO* kinds, MPS_RAND_STRUCT* rand, INK_INFO* ink,
    const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, const HV_STRUCT_TAG* phase, const ToneTable* tone, int pixels,
    int bitOffset, int position, uint32_t* counters)
{
    return QRVEdHalftone(rows, kinds, rand, ink, matrix, phase, tone, pixels, bitOffset, position, counters);
}

using HtFunc = int32_t (*)(uint8_t* const*, NML_HT_KINDS_INFO*, MPS_RAND_STRUCT*, INK_INFO*,
    const DITHER_MATRIX_INFO_STRUCT_TAG*, const HV_STRUCT_TAG*, const ToneTable*, int, int, int, uint32_t*);
// Indexed by the ink's algorithm code, 0 for dither and 1 for error diffusion. QRVInitNormalHt
// folds larger codes to 0, which keeps the index inside these two entries.
constexpr HtFunc ht_func[2] = {QRVDtHalftone, edHalftone};

int32_t QRVInitDtHt(NML_HT_KINDS_INFO* kinds, int dotMode, MemManageBlock* memory)
{
    if (!kinds)
        return QRV_ERR_BAD_OBJECT;
    // Cleared before anything can fail, so QRVDtHalftone sees null and refuses to run if setup
    // stops early.
    kinds->dither = nullptr;
    if (!memory)
        return QRV_ERR_BAD_OBJECT;
    int32_t status = QRV_OK;
    auto* holder = QRVMemNew<DitherKernel>(memory, &status);
    if (!holder)
        return status;
    if (dotMode == 1)
        *holder = ink_halftone_dt_1bit;
    else if (dotMode == 2)
        *holder = ink_halftone_dt_2bit;
    else
        return QRV_ERR_UNSUPPORTED;
    kinds->dither = holder;
    return QRV_OK;
}

// Scans the inks first and sets up just the algorithm families they use. A job with no diffused
// ink therefore skips QRVInitEdHt, and one with no dithered ink leaves kinds->dither unset.
NML_HT_KINDS_INFO* QRVInitNmlHtAlg(const COLOR_ALGO_TYPE* algorithm, int dotMode, int inkCount, unsigned capacity,
    ED_PARAM_NO edNumber, MemManageBlock* memory, int32_t* status)
{
    auto* kinds = QRVMemNew<NML_HT_KINDS_INFO>(memory, status);
    if (!kinds)
        return nullptr;
    bool dither = false, ed = false;
    for (int i = 0; i < inkCount; ++i) {
        dither = dither || algorithm[i] == 0;
        ed = ed || algorithm[i] == 1;
    }
    if (dither && (*status = QRVInitDtHt(kinds, dotMode, memory)) != QRV_OK)
        return nullptr;
    if (ed && (*status = QRVInitEdHt(kinds, capacity, inkCount, edNumber, memory)) != QRV_OK)
        return nullptr;
    *status = QRV_OK;
    return kinds;
}

NORMAL_HT_STRUCT* QRVInitNormalHt(DO_HALFTONE_STRUCT* driver, const COLOR_ALGO_TYPE* algorithm,
    const HtResNo* numbers, int dotMode, unsigned capacity, const SmbTotalInfo* rates, int inkCount,
    ED_PARAM_NO edNumber, MemManageBlock* memory, ResManageInfo* resources, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!driver || !numbers || !algorithm || !rates || !memory || !resources) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    if (dotMode != 1 && dotMode != 2) {
        *status = QRV_ERR_UNSUPPORTED;
        return nullptr;
    }
    auto* normal = QRVMemNew<NORMAL_HT_STRUCT>(memory, status);
    if (!normal)
        return nullptr;
    normal->sml = QRVSetSmlTable(rates, dotMode & 15, memory, status);
    if (!normal->sml)
        return nullptr;
    normal->matrices = QRVSetDitherMatrix(numbers->ditherResource, inkCount, 0, memory, resources, status);
    if (!normal->matrices)
        return nullptr;
    // A resource number of -1 means no separate offsets, and the ones in the total structure stay
    // as QRVSetDitherMatrix left them.
    if (numbers->ditherOffsetResource != -1) {
        *status = QRVSetDitherOffsetRes(normal->matrices, numbers->ditherOffsetResource, inkCount, resources);
        if (*status != QRV_OK)
            return nullptr;
    }
    // Codes of 2 and above fall back to dither. This must come before QRVInitNmlHtAlg, which
    // recognises just 0 and 1.
    for (int i = 0; i < inkCount; ++i)
        normal->algorithm[i] = algorithm[i] >= 2 ? 0 : algorithm[i];
    normal->algorithms = QRVInitNmlHtAlg(normal->algorithm, dotMode, inkCount, capacity, edNumber, memory, status);
    if (!normal->algorithms)
        return nullptr;
    driver->dotMode = dotMode;
    return normal;
}

// C++ truncating division and remainder are the signed arithmetic the phase asks for.
HV_STRUCT_TAG phaseOf(const DITHER_MATRIX_INFO_STRUCT_TAG& m, const HV_STRUCT_TAG& offset, int x, int y, int bitOffset)
{
    // The width is unsigned in the matrix. Without this cast the remainder below would be computed
    // unsigned, and a negative hh would wrap to a wrong column.
    const int32_t w = static_cast<int32_t>(m.width), h = m.height;
    const int32_t hh = offset.h + x - bitOffset, vv = offset.v + y;
    // Each full matrix height down the page moves the column by hShift, and each full width across
    // moves the row by vShift. With width 16, height 8, hShift 4, vShift 0, no offsets, x 20, y 10
    // and bitOffset 4, hh is 16 and vv is 10, so the column is (16 + 1 * 4) % 16 = 4 and the row
    // is 10 % 8 = 2.
    int32_t column = (hh + (vv / h) * m.hShift) % w;
    int32_t row = ((hh / w) * m.vShift + vv) % h;
    // A negative remainder would index before the matrix; bring it into range.
    if (column < 0)
        column += w;
    if (row < 0)
        row += h;
    // Thresholds are stored in row pairs, so the phase has to start on an even row: row 5 becomes
    // 4. The column may stay odd.
    return {column, row & ~1};
}

} // namespace

int32_t QRVGetColorAlgo(uint32_t method, int inkCount, COLOR_ALGO_TYPE* algorithm)
{
    if (inkCount < 1 || inkCount > 10)
        return QRV_ERR_INIT_ARGUMENT;
    // These two methods treat all inks alike: 5 diffuses them and 3 dithers them.
    if (method == 3 || method == 5) {
        for (int i = 0; i < inkCount; ++i)
            algorithm[i] = method == 5 ? 1 : 0;
        return QRV_OK;
    }
    if (method != 1)
        return QRV_ERR_INIT_ARGUMENT;
    // The row index is the ink count and the column the ink position; with four inks the first two
    // are diffused and the other two dithered. Empty rows would read as all dither, so their
    // counts are refused before the copy.
    static constexpr COLOR_ALGO_TYPE kRows[11][10] = {
        {}, {1}, {}, {}, {1, 1, 0, 0}, {1, 1, 0, 0, 0}, {0, 0, 0, 0, 1, 1}, {1, 1, 0, 0, 1, 1, 0},
        {1, 0, 0, 0, 1, 1, 1, 0}, {}, {1, 0, 0, 0, 1, 1, 1, 0, 0, 0}};
    if (inkCount == 2 || inkCount == 3 || inkCount == 9)
        return QRV_ERR_INIT_ARGUMENT;
    std::memcpy(algorithm, kRows[inkCount], sizeof(COLOR_ALGO_TYPE) * static_cast<size_t>(inkCount));
    return QRV_OK;
}

DO_HALFTONE_STRUCT* QRVInitDoHt(const HT_INFO* ht, const HtResNo* numbers, const SmbTotalInfo* rates,
    const BrsParam* brs, int inkCount, const int32_t* inkCodes, ED_PARAM_NO edNumber, MemManageBlock* memory,
    ResManageInfo* resources, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!ht || !numbers || !rates || !brs || !inkCodes || !memory || !resources || inkCount > 10) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* driver = QRVMemNew<DO_HALFTONE_STRUCT>(memory, status);
    if (!driver)
        return nullptr;
    driver->correction = QRVSetSmlCorrectInfo(rates, brs, memory, status);
    if (!driver->correction)
        return nullptr;
    // This ink set is accepted with method 3 alone, where every ink is dithered.
    if (ht->inkSetCode == 35 && ht->method != 3) {
        *status = QRV_ERR_INIT_ARGUMENT;
        return nullptr;
    }
    // The algorithms are chosen before QRVInitNormalHt because QRVGetColorAlgo also rejects ink
    // counts below 1.
    COLOR_ALGO_TYPE algorithm[10] = {};
    if ((*status = QRVGetColorAlgo(ht->method, inkCount, algorithm)) != QRV_OK)
        return nullptr;
    driver->normal = QRVInitNormalHt(driver, algorithm, numbers, static_cast<int>(ht->dotMode), ht->lineCapacity,
        rates, inkCount, edNumber, memory, resources, status);
    if (!driver->normal)
        return nullptr;
    *status = QRV_OK;
    return driver;
}

int32_t QRVDoHalftone(uint8_t** output, DO_HALFTONE_STRUCT* driver, MPS_RAND_STRUCT* rand, INK_INFO* ink,
    DOT_COUNT_INFO* counter, unsigned long stride, int bitOffset, int pixels, int x, int lines, int y,
    COLOR_CHANGE_STRUCT* converter, ChangeLine* line)
{
    if (!ink || !driver || !rand || !driver->normal || !driver->correction)
        return QRV_ERR_BAD_OBJECT;
    NORMAL_HT_STRUCT* normal = driver->normal;
    const int dotMode = driver->dotMode;
    if (dotMode != 1 && dotMode != 2)
        return QRV_ERR_UNSUPPORTED;
    // bitOffset is the position of x inside its output byte, which holds 8 pixels at one bit and 4
    // at two bits: x 13 needs 5 or 1. A negative x can give a matching negative remainder, hence
    // the second test.
    if (bitOffset != x % (dotMode == 2 ? 4 : 8) || bitOffset < 0)
        return QRV_ERR_HALFTONE_ARGUMENT;
    // Refreshes the modify rows for this y. It has to run before the tone loop, which compares
    // them with the rows used last time.
    if (QRVGetBrsModifyData(driver->correction->brs, &driver->correction->modify, y) != 0)
        return QRV_ERR_BAD_OBJECT;
    BandCounters band = {};
    const int inks = QRVGetInkNum(ink);

    // Tone tables: row v of each ink is a fractional row of its SML entry, by the modify data. A call
    // of no pixels (one that only steps the noise) reads none, and the next call with pixels builds them.
    for (int i = 0; i < inks && pixels > 0; ++i) {
        const int32_t* modify = driver->correction->modify[i];
        if (normal->toneBuilt[i] && std::memcmp(normal->toneModify[i], modify, sizeof normal->toneModify[i]) == 0)
            continue;
        std::memcpy(normal->toneModify[i], modify, sizeof normal->toneModify[i]);
        normal->toneBuilt[i] = true;
        const SmlEntry& S = normal->sml->entries[normal->sml->inkEntry[i]];
        for (int v = 0; v < 256; ++v) {
            // The modify value holds a row number in bits 8 to 15 and a fraction in 256ths below.
            // 0x0A40 means row 10 plus 64/256; with 100 in row 10 and 200 in row 11 the result is
            // 200 + 100 * (64 - 256) / 256 = 125.
            const int32_t m = driver->correction->modify[i][v];
            const int32_t r = (m >> 8) & 0xff, f = m & 0xff;
            for (int c = 0; c < 3; ++c) {
                // Row 255 has no row after it to blend with, so it is taken as it stands and its
                // fraction is ignored.
                if (r == 0xff) {
                    normal->tone[i][v][c] = S.rows[255][c];
                    continue;
                }
                // Signed values are needed because a level may fall from one row to the next, and
                // f - 256 is negative. A fraction of 0 gives exactly lo.
                const int32_t hi = static_cast<int32_t>(S.rows[r + 1][c]), lo = static_cast<int32_t>(S.rows[r][c]);
                normal->tone[i][v][c] = static_cast<uint32_t>(hi + (hi - lo) * (f - 256) / 256);
            }
        }
    }

    uint8_t saved[10][2] = {};
    uint8_t* rows[10][2];
    for (int i = 0; i < inks; ++i) {
        rows[i][0] = output[0] + i * stride;
        // For a single line both row pointers name the same memory. The edge repair then runs
        // twice on the same bytes, which gives the same result as once.
        rows[i][1] = (lines == 2 ? output[1] : output[0]) + i * stride;
        // The first byte also holds pixels left of x, and the algorithms start writing at that
        // byte, so it is kept here before any of them runs.
        if (bitOffset >= 1) {
            saved[i][0] = rows[i][0][0];
            saved[i][1] = rows[i][1][0];
        }
    }
    for (int i = 0; i < inks; ++i) {
        const DITHER_MATRIX_INFO_STRUCT_TAG& M = normal->matrices->matrices[normal->matrices->matrixIndex[i]];
        // Besides missing thresholds this stops a zero width or height from reaching the divisions
        // in phaseOf.
        if (!M.thresholds || M.width == 0 || M.height <= 0)
            return QRV_ERR_BAD_OBJECT;
        const HV_STRUCT_TAG phase = phaseOf(M, normal->matrices->offsets[i], x, y, bitOffset);
        const COLOR_ALGO_TYPE algorithm = normal->algorithm[i];
        // With a converter the first ink goes to the grey kernel whatever its algorithm code; the
        // other inks use the table. A failing ink ends the call before edge repair and counting.
        const int32_t code = i == 0 && converter
            ? QRVEdHalftoneGrey(rows[i], normal->algorithms, rand, ink, &normal->tone[i], pixels, bitOffset, band[i],
                  converter, line)
            : ht_func[algorithm](rows[i], normal->algorithms, rand, ink, &M, &phase, &normal->tone[i], pixels,
                  bitOffset, i, band[i]);
        if (code != QRV_OK)
            return code;
    }
    const int perByte = 8 / dotMode;
    for (int i = 0; i < inks; ++i) {
        for (int l = 1; l >= 0; --l) {
            if (bitOffset >= 1) {
                // The mask covers the pixels left of x, which sit in the high bits. At one bit and
                // bitOffset 3 it is 0xe0, so three old bits return and five new ones stay.
                const uint8_t mask = static_cast<uint8_t>(0xff << (8 - bitOffset * dotMode));
                rows[i][l][0] = static_cast<uint8_t>((saved[i][l] & mask) | (rows[i][l][0] & ~mask));
            }
            const int t = (pixels + bitOffset) % perByte;
            // Clears the pixels past the end in the last byte. At one bit, 10 pixels with
            // bitOffset 3 end at 13, so t is 5 and byte 1 is masked with 0xf8. When t is 0 the row
            // ends on a byte boundary and the byte after it must not be touched.
            if (t > 0) {
                uint8_t& last = rows[i][l][(pixels + bitOffset) / perByte];
                last = static_cast<uint8_t>(last & (0xff << (8 - t * dotMode)));
            }
        }
    }
    // The band's counts reach the counter in one step after all inks have succeeded, so a failed
    // call adds nothing.
    return QRVDotCountAdd(counter, &band) == QRV_OK ? QRV_OK : QRV_ERR_BAD_OBJECT;
}

bool QRVHasGreyKernel(const DO_HALFTONE_STRUCT* driver)
{
    return driver && driver->normal && driver->dotMode == 1 && driver->normal->algorithm[0] == 1
        && driver->normal->algorithms && driver->normal->algorithms->ed && driver->normal->algorithms->ed->greyKernel;
}

// The first diffused ink is enough to trigger the clearing, since one call is given the whole ink
// count. With dithered inks alone there is nothing to reset and the result is QRV_OK.
int32_t QRVPageEndDoHt(DO_HALFTONE_STRUCT* driver, int inkCount)
{
    if (!driver || !driver->normal || !driver->normal->algorithms)
        return QRV_ERR_BAD_OBJECT;
    const NORMAL_HT_STRUCT* normal = driver->normal;
    for (int i = 0; i < inkCount && i < 10; ++i) {
        if (normal->algorithm[i] == 1) {
            if (!normal->algorithms->ed)
                return QRV_ERR_BAD_OBJECT;
            return QRVClearErrorBuffer(normal->algorithms->ed, inkCount);
        }
    }
    return QRV_OK;
}

const DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG* QRVGetDitherMatrix(const DO_HALFTONE_STRUCT* driver)
{
    return driver && driver->normal ? driver->normal->matrices : nullptr;
}
