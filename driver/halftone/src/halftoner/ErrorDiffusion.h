// Error diffusion: the thirteen parameter sets chosen by resolution ratio, dot depth and ink
// count, the per-handle record with one two-line error buffer per ink, the threshold table each
// set expands into, and the per-band call of the set's kernel.
#pragma once

#include "DitherMatrix.h"
#include "InkInfo.h"
#include "MemManager.h"
#include "Rand.h"

#include <cstdint>

using ED_PARAM_NO = int32_t;

struct ED_LINE_RECORD {
    int32_t* words[6];  // 0: line A, 1: line B; the rest unused
};

using EdKernel = void (*)(uint8_t* const* rows, ED_LINE_RECORD* lines, const ToneTable* tone,
    const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, HV_STRUCT_TAG* phase, const int32_t* thresholds,
    MPS_RAND_STRUCT* rand, const uint32_t* ink, const uint32_t* edges, int count, uint32_t* counters);

struct COLOR_CHANGE_STRUCT;
struct ChangeLine;

// One ink from grey at one bit a dot: converts the line from `line` on and diffuses each block as
// it is made, then has the converter's tail run before the last blocks.
using EdGreyKernel = int32_t (*)(uint8_t* const* rows, ED_LINE_RECORD* lines, const ToneTable* tone,
    const int32_t* thresholds, MPS_RAND_STRUCT* rand, INK_INFO* ink, COLOR_CHANGE_STRUCT* converter,
    ChangeLine* line, int count, uint32_t* counters);

struct ERROR_DIFFUSION_STRUCT {
    int32_t* base[10];
    ED_LINE_RECORD lines[10];
    int32_t bufferLength;
    int32_t thresholds[256];
    EdKernel kernel;
    EdGreyKernel greyKernel;  // null where the set has none
};

struct NML_HT_KINDS_INFO {
    DitherKernel* dither;
    ERROR_DIFFUSION_STRUCT* ed;
};

constexpr int kEdMargin = 30;

ED_PARAM_NO QRVGetEdParaNo(int resolutionX, int resolutionY, int dotBits, int inkCount);
ED_PARAM_NO QRVGetLineEdParaNo(int resolutionX, int resolutionY, int dotBits, int inkCount);
// Fills the 256 thresholds of a set: 0, or 32 for a number outside 1..13.
int32_t QRVEdThresholdTable(ED_PARAM_NO number, int32_t* table);
int32_t QRVInitEdHt(NML_HT_KINDS_INFO* kinds, uint32_t width, int inkCount, ED_PARAM_NO number,
    MemManageBlock* memory);
int32_t QRVEdHalftone(uint8_t* const* rows, NML_HT_KINDS_INFO* kinds, MPS_RAND_STRUCT* rand, INK_INFO* ink,
    const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, const HV_STRUCT_TAG* phase, const ToneTable* tone, int pixels,
    int bitOffset, int position, uint32_t* counters);
// QRVEdHalftone of the first ink with its line converted on the way, by the set's grey kernel.
int32_t QRVEdHalftoneGrey(uint8_t* const* rows, NML_HT_KINDS_INFO* kinds, MPS_RAND_STRUCT* rand, INK_INFO* ink,
    const ToneTable* tone, int pixels, int bitOffset, uint32_t* counters, COLOR_CHANGE_STRUCT* converter,
    ChangeLine* line);
int32_t QRVClearErrorBuffer(ERROR_DIFFUSION_STRUCT* ed, int inkCount);

// The kernels, by dot depth and resolution class.
EdKernel QRVEdKernelFor(ED_PARAM_NO number);
EdGreyKernel QRVEdGreyKernelFor(ED_PARAM_NO number);
