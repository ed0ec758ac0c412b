// Dither matrices of a print mode: one matrix for every ink or one per ink through a switch
// resource, stored pair-interleaved so a 2x2 block reads its four thresholds from four
// consecutive words, and the 1-bit and 2-bit dither kernels over the ink line buffers.
#pragma once

#include "MemManager.h"
#include "ResManager.h"

#include <cstdint>

struct HV_STRUCT_TAG {
    int32_t h;
    int32_t v;
};

struct DITHER_MATRIX_INFO_STRUCT_TAG {
    uint32_t* thresholds;  // width * height + 2 wrap entries
    uint32_t width;
    int32_t height;
    int32_t hShift;
    int32_t vShift;
    void* cellOrder;
    int32_t cellsAcross;
    int32_t cellsDown;
    int32_t cellWidth;
    int32_t cellHeight;
};

struct DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG {
    DITHER_MATRIX_INFO_STRUCT_TAG matrices[10];
    int32_t matrixIndex[10];
    int32_t matrixCount;
    HV_STRUCT_TAG offsets[10];
};

enum : int32_t {
    QRV_ERR_DITHER_MATRIX = 34,
    QRV_ERR_UBEC_MATRIX = 35,
    QRV_ERR_DITHER_OFFSET = 36,
    QRV_ERR_DITHER_SWITCH = 37,
};

// Each matrix is at most this many thresholds; a resource asking for more is refused with 34.
constexpr uint64_t kMaxMatrixCells = uint64_t(1) << 22;

DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG* QRVSetDitherMatrix(int number, int inkCount, int sortMode,
    MemManageBlock* memory, ResManageInfo* resources, int32_t* status);
int32_t QRVSetDitherOffsetRes(DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG* total, int number, int inkCount,
    ResManageInfo* resources);
int32_t read_matrix_resource(DITHER_MATRIX_INFO_STRUCT_TAG* matrix, HV_STRUCT_TAG* offsets, int inkCount,
    int sortMode, MemManageBlock* memory, const uint8_t* data, uint32_t length);

using ToneTable = uint32_t[256][6];
using DitherKernel = void (*)(uint8_t* const* lines, const ToneTable* tone, const DITHER_MATRIX_INFO_STRUCT_TAG* m,
    const HV_STRUCT_TAG* phase, const uint32_t* ink, const uint32_t* edges, int n, uint32_t* counters);
void ink_halftone_dt_1bit(uint8_t* const* lines, const ToneTable* tone, const DITHER_MATRIX_INFO_STRUCT_TAG* m,
    const HV_STRUCT_TAG* phase, const uint32_t* ink, const uint32_t* edges, int n, uint32_t* counters);
void ink_halftone_dt_2bit(uint8_t* const* lines, const ToneTable* tone, const DITHER_MATRIX_INFO_STRUCT_TAG* m,
    const HV_STRUCT_TAG* phase, const uint32_t* ink, const uint32_t* edges, int n, uint32_t* counters);

// Adds one output word's fields of `bits` bits to the counters, lowest field first, up to the
// highest non-zero field; an all-zero word counts once in entry 0.
void QRVCountWord(uint32_t word, int bits, uint32_t* counters);
// Any field width, one field at a time.
void countWordFields(uint32_t word, int bits, uint32_t* counters);

// Set bits of a word. Without a population-count instruction in the target the builtin is a
// library call per word, slower than counting in the register.
inline uint32_t popCount(uint32_t x)
{
#if defined(__POPCNT__)
    return static_cast<uint32_t>(__builtin_popcount(x));
#else
    x -= (x >> 1) & 0x55555555u;
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0fu;
    return (x * 0x01010101u) >> 24;
#endif
}

// The counting of QRVCountWord for 1- and 2-bit fields by population counts: every field from
// the lowest up to the highest non-zero one is counted by its value, an all-zero word counts
// once as empty.
template <int Bits>
inline void countWord(uint32_t word, uint32_t* counters)
{
    static_assert(Bits == 1 || Bits == 2);
    if (word == 0) {
        ++counters[0];
        return;
    }
    const uint32_t fields = (32u - static_cast<uint32_t>(__builtin_clz(word)) + Bits - 1) / Bits;
    if constexpr (Bits == 1) {
        const uint32_t dots = popCount(word);
        counters[1] += dots;
        counters[0] += fields - dots;
    } else {
        const uint32_t low = word & 0x55555555u, high = (word >> 1) & 0x55555555u;
        const uint32_t large = popCount(low & high);
        const uint32_t medium = popCount(high & ~low);
        const uint32_t small = popCount(low & ~high);
        counters[1] += small;
        counters[2] += medium;
        counters[3] += large;
        counters[0] += fields - small - medium - large;
    }
}

// Stores a word with its most significant byte first.
inline void storeBigEndian(uint8_t* at, uint32_t word)
{
    at[0] = static_cast<uint8_t>(word >> 24);
    at[1] = static_cast<uint8_t>(word >> 16);
    at[2] = static_cast<uint8_t>(word >> 8);
    at[3] = static_cast<uint8_t>(word);
}
// Walks a dither matrix block by block as the kernels do.
struct MatrixWalk {
    const DITHER_MATRIX_INFO_STRUCT_TAG* m;
    int32_t h, v;
    uint32_t j;
    MatrixWalk(const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, const HV_STRUCT_TAG& phase);
    const uint32_t* cells() const { return m->thresholds + j; }
    void next();
};
