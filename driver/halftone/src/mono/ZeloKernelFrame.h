// The frame every kernel of the monochrome-photo path shares: the matrix walk over
// pair-interleaved thresholds, the first-pixel cell of an odd bit offset, one 2x2 block per grey
// word and the word-wise stores with a partial last store.
#pragma once

#include "DitherMatrix.h"
#include "ZeloHalftone.h"

#include <cstdint>

namespace zeloframe {

// The matrix walk of the mono kernels: four thresholds per cell, pair-interleaved.
struct MonoWalk {
    const DITHER_MATRIX_INFO_STRUCT_TAG* m;
    int64_t d;
    uint32_t at(int k) const
    {
        const uint64_t cells = uint64_t(m->width) * uint64_t(m->height);
        uint64_t i = static_cast<uint64_t>(d) + k;
        // The matrix carries two wrap entries; an index beyond them reads from the start.
        if (i >= cells + 2)
            i -= cells;
        return m->thresholds[i];
    }
    void next()
    {
        const int64_t w = m->width, cells = w * m->height;
        d += 4;
        if (m->vShift != 2 && (d % (2 * w) == 0 || d % (2 * w) == 2))
            d += w * (m->vShift - 2);
        if (d >= cells || d < 0) {
            d %= cells;
            if (d < 0)
                d += cells;
        }
    }
};

template <int Bits>
struct MonoKernel {
    static constexpr int kPerWord = 32 / Bits;

    uint8_t* out[2];
    uint32_t word[2] = {0, 0};
    const ZeloInkTable* table;

    static int shiftOf(int position) { return 32 - Bits * (position % kPerWord + 1); }

    uint32_t code(uint32_t threshold, uint8_t gray) const
    {
        const uint32_t* slot = (*table)[gray];
        if constexpr (Bits == 1)
            return threshold < slot[0] ? 1 : 0;
        else
            return threshold < slot[2] ? 3 : threshold < slot[1] ? 2 : threshold < slot[0] ? 1 : 0;
    }

    // Levels TL, TR, BL, BR into the words at output position `position` (the left pixel).
    void put(int position, const uint32_t* level)
    {
        const int left = shiftOf(position), right = shiftOf(position + 1);
        word[0] |= level[0] << left | level[1] << right;
        word[1] |= level[2] << left | level[3] << right;
    }

    void dither(uint32_t gray, const MonoWalk& walk, uint32_t* level) const
    {
        level[0] = code(walk.at(0), uint8_t(gray >> 24));
        level[1] = code(walk.at(2), uint8_t(gray >> 16));
        level[2] = code(walk.at(1), uint8_t(gray >> 8));
        level[3] = code(walk.at(3), uint8_t(gray));
    }

    void cell(int position, uint32_t gray, const MonoWalk& walk)
    {
        uint32_t level[4];
        dither(gray, walk, level);
        put(position, level);
    }

    // The block function of the dither kernels.
    auto ditherBlock() const
    {
        return [this](int, uint32_t gray, const MonoWalk& walk, uint32_t* level) { dither(gray, walk, level); };
    }

    void store(int bytes)
    {
        for (int r = 1; r >= 0; --r) {
            for (int k = 0; k < bytes; ++k)
                out[r][k] = uint8_t(word[r] >> (24 - 8 * k));
            out[r] += bytes;
            word[r] = 0;
        }
    }

    // The frame: the first-pixel cell by dither, then every block at page position i through
    // `block`, which fills the levels of the block's four pixels; returns the last position
    // handled, or -1 when no block ran.
    template <class Block>
    int run(uint8_t* const* rows, const uint32_t* gray, const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, int x,
        int pixels, int b, uint32_t start, Block&& block)
    {
        int last = -1;
        out[0] = rows[0];
        out[1] = rows[1];
        MonoWalk walk{matrix, start};
        if (b & 1) {
            cell(b - 1, gray[b / 2], walk);
            walk.next();
        }
        if (b >= 1) {
            const uint8_t keep = uint8_t(0xFF00u >> (Bits * b));
            for (int r = 0; r < 2; ++r) {
                const uint8_t first = uint8_t((out[r][0] & keep) | (uint8_t(word[r] >> 24) & ~keep));
                word[r] = uint32_t(first) << 24;
            }
        }
        const int end = b + pixels;
        int position = (b + 1) & ~1;
        for (int i = (b & 1) ? x + 1 : x; i < x + pixels; i += 2, position += 2) {
            uint32_t level[4];
            block(i, gray[position / 2], walk, level);
            put(position, level);
            last = i;
            walk.next();
            if ((position + 1) % kPerWord == kPerWord - 1 && i + 1 < x + pixels)
                store(4);
        }
        if (end & 1) {
            const uint32_t mask = ~(((1u << Bits) - 1) << shiftOf(end));
            word[0] &= mask;
            word[1] &= mask;
        }
        if (const int rest = end % kPerWord)
            store((rest * Bits + 7) / 8);
        return last;
    }
};

} // namespace zeloframe
