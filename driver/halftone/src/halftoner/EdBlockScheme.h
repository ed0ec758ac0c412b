// The block scheme shared by the error-diffusion kernels of both paths: one 2x2 block of amounts
// is diffused into two error lines, coarse for light blocks and pixel by pixel for darker ones.
#pragma once

#include "DitherMatrix.h"

#include <cstdint>

namespace edscheme {

constexpr int32_t kDot = 4080;
constexpr int32_t kFullBlock = 4 * kDot;

enum class Stage { OneBit, Medium, Small };

// What differs between the resolution classes in the frame: the zero run and the split of an
// error that is passed on without a dot; grey-cell kernels use their own raise rules.
struct ClassInfo {
    int zeroRun;
    int kind;  // 0 1x1, 1 1x2, 2 2x1, 3 4x1
    bool twoBit;
    bool mono;
    bool grey;
};

struct Diffusion {
    int32_t* E;
    int32_t CT = 0, CB = 0, WL = 0, WR = 0, DR = 0;
    uint32_t hist = 0;
    int zeroRun = 0;
};

struct Noise {
    uint32_t n = 0;
    uint32_t g = 0;
    // Inlined where the kernels step it; a draw is due about every fourth block.
    void advance(uint32_t multiplier)
    {
        n >>= 4;
        if (n == 0) {
            g = g * multiplier - 1;
            n = g >> 16;
        }
    }
};

// One stage of one block at error-line position x; a are the amounts TL, TR, BL, BR and level
// the 2-bit fields the stage adds its dots to.
void runStage(Diffusion& d, const ClassInfo& c, int x, const int32_t* a, uint32_t* level, Stage stage,
    const int32_t* thresholds, const Noise& noise);
// A two-bit block: large dots where the level's word 2 passes the block's four matrix cells (line
// 0 left, line 1 left, line 0 right, line 1 right), then the medium-dot and small-dot stages.
void twoBitBlock(Diffusion& medium, Diffusion& small, const ClassInfo& c, int x, const uint32_t* bytes,
    const ToneTable* tone, const uint32_t* cells, uint32_t* level, const int32_t* thresholds, Noise& noise);
// Stores the pending values of the last block handled at x and x + 1.
void finishLine(Diffusion& d, int last);

} // namespace edscheme
