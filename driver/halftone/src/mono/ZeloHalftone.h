// The monochrome-photo halftoner's band work: RGB lines to grey words (one word per 2x2 cell:
// line 0 left, line 0 right, line 1 left, line 1 right from the top byte down), the per-band
// rebuild of every ink's dot thresholds from the tone LUT, the modify data and the 511-row
// dot-size table, and the dither kernels. The error-diffusion kernels share the kernel interface.
#pragma once

#include "ColorChange.h"
#include "DitherMatrix.h"
#include "MemManager.h"
#include "PrintMode.h"
#include "Rand.h"
#include "ResManager.h"
#include "SmlTable.h"
#include "ZeloLut.h"
#include "ZeloSmb.h"

#include <halftone/Stipplex.h>

#include <cstdint>

struct ZELO_ERROR_DIFFUSION_STRUCT;

using ZeloInkTable = uint32_t[256][6];
using ZeloKernel = void (*)(uint8_t* const* rows, const ZeloInkTable* table, const uint32_t* gray,
    const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, int x, int pixels, int bitOffset, uint32_t ditherStart,
    MPS_RAND_STRUCT* rand, const ZELO_ERROR_DIFFUSION_STRUCT* ed, int* unused, int inkPosition);

struct ZELO_ERROR_DIFFUSION_STRUCT {
    int32_t* buffer[10];
    int32_t* errorLine[10];
    int32_t* spareLine[10];
    int32_t lineLength;
    int32_t threshold[256];
    ZeloKernel kernel;
};

using GrayLineFunc = void (*)(uint32_t* gray, const uint8_t** cursor0, const uint8_t** cursor1,
    const H_CONV_STRUCT_TAG* hConv, int unused, int first, int end);

struct GRAY_CHANGE_STRUCT {
    GrayLineFunc lineFunc;
    GrayLineFunc pixelFunc;
    H_CONV_STRUCT_TAG hConv;
};

struct ZELO_DO_HALFTONE_STRUCT {
    ZeloKernel inkFunc[10];
    ZELO_SML_TABLE* smlTable;
    uint32_t inkTable[10][256][6];
    SML_CORRECT_INFO* smlCorrect;
    DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG* ditherMatrix;
    ZELO_ERROR_DIFFUSION_STRUCT* errorDiffusion;
    uint32_t* lut1d;
    uint32_t* modifiedLut;
    int32_t inputKind;
    int32_t dotBits;
};

// Grey of one pixel from its R, G, B bytes.
uint8_t zelo_gray_of(const uint8_t* pixel);
GRAY_CHANGE_STRUCT* QRVZeloInitGray(const HT_INFO* ht, MemManageBlock* memory, int32_t* status);
int32_t QRVZeloChangeGray(uint32_t* const* gray, const GRAY_CHANGE_STRUCT* converter, const uint8_t* const* source,
    int pixels, int bitOffset, int lines, int inkCount);
void rgb2_gray(uint32_t* gray, const uint8_t** cursor0, const uint8_t** cursor1, const H_CONV_STRUCT_TAG* hConv,
    int unused, int first, int end);
void rgb2_gray_1pix(uint32_t* gray, const uint8_t** cursor0, const uint8_t** cursor1, const H_CONV_STRUCT_TAG* hConv,
    int unused, int first, int end);

ZELO_ERROR_DIFFUSION_STRUCT* ZeloInitEd(uint32_t method, int inkCount, uint32_t lineCapacity, uint32_t dotMode,
    int unused, int parameter, MemManageBlock* memory, int32_t* status);

ZELO_DO_HALFTONE_STRUCT* QRVZeloInitDoHt(const ZeloLutInfo* lut, const HT_INFO* ht, const SmbTotalInfo* rates,
    const BrsParam* brs, const HtResNo* numbers, int inkCount, const int32_t* inkCodes, int ditherResource,
    int edParameter, MemManageBlock* memory, ResManageInfo* resources, int32_t* status);
int32_t QRVZeloDoHalftone(uint8_t** output, ZELO_DO_HALFTONE_STRUCT* driver, MPS_RAND_STRUCT* rand,
    uint32_t* const* gray, int inkCount, unsigned long rowBytes, int bitOffset, int pixels, int x, int lines,
    int raster);
const DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG* QRVZeloGetDitherMatrix(const ZELO_DO_HALFTONE_STRUCT* driver);
// The dither start index of a matrix for page column X and raster Y (offsets already added).
uint32_t zelo_dither_start(const DITHER_MATRIX_INFO_STRUCT_TAG& matrix, int X, int Y);

void zelo_halftone_dt_1bit(uint8_t* const* rows, const ZeloInkTable* table, const uint32_t* gray,
    const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, int x, int pixels, int bitOffset, uint32_t ditherStart,
    MPS_RAND_STRUCT* rand, const ZELO_ERROR_DIFFUSION_STRUCT* ed, int* unused, int inkPosition);
void zelo_halftone_dt_2bit(uint8_t* const* rows, const ZeloInkTable* table, const uint32_t* gray,
    const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, int x, int pixels, int bitOffset, uint32_t ditherStart,
    MPS_RAND_STRUCT* rand, const ZELO_ERROR_DIFFUSION_STRUCT* ed, int* unused, int inkPosition);

#define ZELO_KERNEL_DECL(name)                                                                                \
    void name(uint8_t* const* rows, const ZeloInkTable* table, const uint32_t* gray,                          \
        const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, int x, int pixels, int bitOffset, uint32_t ditherStart,    \
        MPS_RAND_STRUCT* rand, const ZELO_ERROR_DIFFUSION_STRUCT* ed, int* unused, int inkPosition);
ZELO_KERNEL_DECL(zelo_halftone_ed_1bit_mode1x1)
ZELO_KERNEL_DECL(zelo_halftone_ed_1bit_mode2x1)
ZELO_KERNEL_DECL(zelo_halftone_ed_2bit_mode1x1)
ZELO_KERNEL_DECL(zelo_halftone_ed_2bit_mode2x1)
ZELO_KERNEL_DECL(zelo_halftone_ed_2bit_mode4x1)
#undef ZELO_KERNEL_DECL
// The error-diffusion kernel of a parameter set (1, 3, 5, 7 or 8), null for any other.
ZeloKernel zelo_ed_kernel_for(int parameter);
