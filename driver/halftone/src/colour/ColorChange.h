// The RGB and grey to ink converter: resamples each band line pair horizontally, looks every
// colour up in the regridded 64-node LUT with noise choosing between neighbouring nodes, and
// writes the ink line buffers with an edge bit per pixel pair.
#pragma once

#include "ClearInk.h"
#include "InkInfo.h"
#include "Lut3d.h"
#include "LutInfo.h"
#include "MemManager.h"
#include "OutputColor.h"
#include "Rand.h"

#include <halftone/Stipplex.h>

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct H_CONV_STRUCT_TAG {
    int32_t type;
    uint32_t read_pattern;
    uint32_t step_pattern;
    uint32_t pattern_length;
};

struct COLOR_CHANGE_STRUCT;

// Returns the bytes each source line advances.
using PixFunc = int (*)(uint32_t* result, const uint8_t** planes, int type, int inkCount,
    const HT_LUT_STRUCT_TAG* lut, uint32_t noise);
using LineFunc = void (*)(INK_INFO* ink, uint32_t* noise, const uint8_t** planes, const COLOR_CHANGE_STRUCT* converter,
    int begin, int end);

struct COLOR_CHANGE_FUNC_STRUCT_TAG {
    PixFunc pix_func;
    LineFunc line_func;
};

struct COLOR_CHANGE_STRUCT {
    COLOR_CHANGE_FUNC_STRUCT_TAG func;
    H_CONV_STRUCT_TAG h_conv;
    HT_LUT_STRUCT_TAG lut;
    CLEAR_INK_INFO* clear_info;
    // Grey input: the grey diagonal's value of every grey at every even noise offset, row
    // offset / 2 of 256 bytes; null where the offsets could leave the diagonal.
    uint8_t* grey_rows;
};

int32_t QRVIsInkDirect(uint32_t inputKind);
int32_t QRVIsInputMono(uint32_t inputKind);
int32_t QRVIsInputRgb(uint32_t inputKind);

int32_t QRVSetHConvInfo(H_CONV_STRUCT_TAG* record, int32_t type);
COLOR_CHANGE_STRUCT* QRVInitCmyk(const HT_INFO* ht, const LutInfo* lut, const LutInfo* lut2,
    const QrvColorInfo* colors, int32_t secondLut, int inkCount, const int32_t* inkCodes, MemManageBlock* memory,
    int32_t* status);
// input: source line 0, source line 1 (read with two lines), and with two colour infos the
// attribute planes of both lines.
int32_t QRVChangeCmyk(INK_INFO* ink, COLOR_CHANGE_STRUCT* converter, const uint8_t* const* input,
    MPS_RAND_STRUCT* rand, int width, int start, int lines);

// QRVChangeCmyk in three steps, for a caller that takes the line kernel's blocks as they are made:
// the head converts the columns before the line kernel's (the bit offset's and an odd first
// column), the caller runs the line from `line` and leaves the noise and planes where it stopped,
// and the tail converts the columns after it.
struct ChangeLine {
    const uint8_t* const* input;
    int lines, width, start;
    const uint8_t* planes[4];
    uint32_t noise;
    int begin, end;  // the line kernel's columns
};
int32_t QRVChangeCmykHead(INK_INFO* ink, COLOR_CHANGE_STRUCT* converter, const uint8_t* const* input,
    MPS_RAND_STRUCT* rand, int width, int start, int lines, ChangeLine* line);
int32_t QRVChangeCmykTail(INK_INFO* ink, COLOR_CHANGE_STRUCT* converter, ChangeLine* line);
// Whether the line kernel is the grey one of GreyLineWalk, so that a caller may take its blocks.
bool QRVIsGreyLine(const COLOR_CHANGE_STRUCT* converter);
const uint32_t* QRVGetRebuildLutCore(const COLOR_CHANGE_STRUCT* converter);

// The per-line kernel of an ink count, expanding or reducing; null when the count has none.
LineFunc QRVGetLineFunc(int inkCount, bool reduce);

// The grey diagonal's value at node i: its first ink's byte.
inline uint8_t QRVGreyDiagonal(const HT_LUT_STRUCT_TAG& lut, uint32_t i)
{
    return static_cast<uint8_t>(lut.rebuild_lut[i * 4161u] >> 24);
}

// The diagonal node of grey c at noise offset a; within the diagonal where grey_rows is set.
inline uint32_t QRVGreyNode(const int32_t* pre, int32_t c, uint32_t a)
{
    return static_cast<uint32_t>((pre[c] + static_cast<int32_t>(a)) >> 8);
}

// The noise offset of the block at column p: drawn from the noise v on the first block of each
// pair of blocks and kept in m, turned half way round on the second.
inline uint32_t QRVBlockOffset(int p, uint32_t v, uint32_t& m)
{
    if ((p & 2) == 0) {
        m = (v >> 24) & 0xfe;
        return m;
    }
    return m < 128 ? m + 128 : m - 128;
}

// One block of a line kernel's block loop at column p, after its pixels are read: marks its edge
// bit, converts it by `block`, stores a whole word of edge bits and steps the read pattern.
template <typename Block>
[[gnu::always_inline]] inline void lineBlock(int p, bool edge, uint32_t& E, uint32_t* edges, uint32_t& read,
    uint32_t& step, const H_CONV_STRUCT_TAG& hConv, Block block)
{
    if (edge)
        E |= 1u << ((p / 2) % 32);
    block();
    if ((p / 2) % 32 == 31) {
        edges[p / 64] = E;
        E = 0;
    }
    read >>= 4;
    step >>= 4;
    if (read == 0) {
        read = hConv.read_pattern;
        step = hConv.step_pattern;
    }
}

#if defined(__SSE2__)
// The stretches of sixteen blocks from p on, while a whole one is left, of a line whose every
// block reads two source pixels of `Bytes` bytes on each line: `edgesOf` tests the sixteen
// blocks for edges at once, a block pair shares its noise offset turned half way round, and
// `block` converts one block from its first pixel on each line, stepping the noise.
template <int Bytes, typename EdgesOf, typename Block>
[[gnu::always_inline]] inline void pairStretches(int& p, int end, const uint8_t*& line0, const uint8_t*& line1,
    const uint32_t& noise, uint32_t& E, uint32_t* edges, EdgesOf edgesOf, Block block)
{
    for (; end - p >= 32; p += 32) {
        const uint32_t mask = edgesOf(line0, line1);
        E |= mask << ((p / 2) % 32);
        for (int k = 0; k < 16; k += 2) {
            const uint32_t n = (noise >> 24) & 0xfe;
            block(uint32_t(p / 2 + k), n, line0, line1, (mask >> k) & 1);
            block(uint32_t(p / 2 + k + 1), n ^ 128, line0 + 2 * Bytes, line1 + 2 * Bytes, (mask >> (k + 1)) & 1);
            line0 += 4 * Bytes;
            line1 += 4 * Bytes;
        }
        if ((p / 2) % 32 == 16) {
            edges[p / 64] = E;
            E = 0;
        }
    }
}
#endif

// Grey input: one channel, so every node lies on the grey diagonal of the LUT and only the first
// ink's byte of it is read; the values and the noise steps are those of the colour members with
// one ink, byte for byte. Needs grey_rows. Walks a line's blocks from `begin` on, marking the edge
// buffer and stepping the noise and the planes as a line kernel does, and hands each block to
// `block(b, n, a0, a1, b0, b1, edge, value)`: block b of pixels a0, a1 over b0, b1 at noise offset
// n, an edge block's values to be looked up, a flat one's `value` made here. `run` may be called
// again to go on where it stopped.
template <bool Reduce>
struct GreyLineWalk {
    const H_CONV_STRUCT_TAG* hConv;
    const int32_t* pre;
    uint32_t* edges;
    const uint8_t* line0;
    const uint8_t* line1;
    uint32_t v, read, step, E, m;
    bool prevEdge = true;
    int32_t prevGrey = -9;
    uint32_t prevValue = 0;
    int begin, p;
    // Two source pixels a block on every block: the line runs in stretches of sixteen blocks.
    bool pairs;
    uint8_t diagonal[64];

    [[gnu::always_inline]] GreyLineWalk(INK_INFO* ink, uint32_t noise, const uint8_t* const* planes,
        const COLOR_CHANGE_STRUCT* cc, int begin)
        : hConv(&cc->h_conv), pre(cc->lut.pre_table), edges(QRVGetEdgeBuffer(ink)), line0(planes[0]),
          line1(planes[1]), v(noise), read(hConv->read_pattern), step(hConv->step_pattern),
          E(QRVGetEdgeUnitLeftVal(ink, begin)), m((v >> 24) & 0xfe), begin(begin), p(begin),
          pairs(!Reduce && hConv->read_pattern == 0x22222222u && hConv->step_pattern == 0x22222222u)
    {
        for (uint32_t i = 0; i < 64; ++i)
            diagonal[i] = QRVGreyDiagonal(cc->lut, i);
    }

    // The blocks from where the walk stands up to column `end`.
    template <typename Block>
    [[gnu::always_inline]] void run(int end, Block block)
    {
        auto far = [](int32_t x, int32_t y) { return x - y > 25 || y - x > 25; };
        auto convert = [&](uint32_t b, uint32_t n, int32_t a0, int32_t a1, int32_t b0, int32_t b1, bool edge)
                           __attribute__((always_inline)) {
            uint32_t value = 0;
            if (edge) {
                prevEdge = true;
            } else {
                const int32_t c = pre[(a0 + a1 + b0 + b1 + static_cast<int32_t>((v >> 23) & 3)) >> 2]
                    + static_cast<int32_t>(n / 2);
                // Averaging a node with itself gives the node, so no test of the two is needed.
                value = (diagonal[c >> 8] + diagonal[(c + 128) >> 8] + ((v >> 22) & 1)) >> 1;
                if (!prevEdge && a0 - prevGrey <= 8 && prevGrey - a0 <= 8)
                    value = (value + prevValue + ((v >> 20) & 1)) >> 1;
                prevValue = value;
                prevGrey = a0;
                prevEdge = false;
            }
            block(b, n, a0, a1, b0, b1, edge, value);
            v = v * 17u - 1u;
        };
#if defined(__SSE2__)
        auto edgeMask = [](const uint8_t* top, const uint8_t* bottom) -> uint32_t {
            const __m128i low = _mm_set1_epi16(0xff), limit = _mm_set1_epi16(25), zero = _mm_setzero_si128();
            auto far8 = [&](__m128i t, __m128i u) {
                const __m128i a0 = _mm_and_si128(t, low), a1 = _mm_srli_epi16(t, 8);
                const __m128i b0 = _mm_and_si128(u, low), b1 = _mm_srli_epi16(u, 8);
                auto apart = [&](__m128i x, __m128i y) {
                    const __m128i d = _mm_sub_epi16(x, y);
                    return _mm_cmpgt_epi16(_mm_max_epi16(d, _mm_sub_epi16(zero, d)), limit);
                };
                return _mm_or_si128(_mm_or_si128(apart(a0, b1), apart(a1, a0)), apart(a1, b0));
            };
            auto load = [](const uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
            const __m128i first = far8(load(top), load(bottom)), second = far8(load(top + 16), load(bottom + 16));
            return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(first, second)));
        };
#endif
        for (; p < end; p += 2) {
#if defined(__SSE2__)
            if (pairs && p % 32 == 0 && end - p >= 32) {
                pairStretches<1>(p, end, line0, line1, v, E, edges, edgeMask,
                    [&](uint32_t b, uint32_t n, const uint8_t* top, const uint8_t* bottom, bool edge)
                        __attribute__((always_inline)) { convert(b, n, top[0], top[1], bottom[0], bottom[1], edge); });
                if (p >= end)
                    break;
            }
#endif
            const uint32_t n = QRVBlockOffset(p, v, m);
            int32_t a0, a1, b0, b1;
            bool edge;
            if (Reduce) {
                auto mn = [](uint8_t x, uint8_t y) { return int32_t(x < y ? x : y); };
                a0 = mn(line0[0], line0[1]);
                a1 = mn(line0[2], line0[3]);
                b0 = mn(line1[0], line1[1]);
                b1 = mn(line1[2], line1[3]);
                edge = far(a0, b1) || far(a1, a0) || far(a1, b0);
                line0 += 4;
                line1 += 4;
            } else {
                if ((read & 15) == 1) {
                    a0 = a1 = line0[0];
                    b0 = b1 = line1[0];
                    edge = far(a0, b0);
                } else {
                    a0 = line0[0];
                    a1 = line0[1];
                    b0 = line1[0];
                    b1 = line1[1];
                    edge = far(a0, b1) || far(a1, a0) || far(a1, b0);
                }
                line0 += step & 15;
                line1 += step & 15;
            }
            lineBlock(p, edge, E, edges, read, step, *hConv,
                [&]() __attribute__((always_inline)) { convert(uint32_t(p / 2), n, a0, a1, b0, b1, edge); });
        }
    }

    // Hands the noise and the planes back as the walk leaves them, and marks the last edges.
    [[gnu::always_inline]] void finish(uint32_t* noise, const uint8_t** planes)
    {
        planes[0] = line0;
        planes[1] = line1;
        const int q = p > begin ? p : begin;
        if ((q / 2) % 32 != 0)
            edges[(q - 2) / 64] = E;
        *noise = v;
    }
};
