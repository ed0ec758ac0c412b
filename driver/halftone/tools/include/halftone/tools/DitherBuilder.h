// Dither matrices and their resources: a Bayer matrix for tests, a void-and-cluster matrix for
// the demo, the version-2 dither resource, the switch resource and the offset resource.
#pragma once

#include <halftone/tools/ByteWriter.h>

#include <array>
#include <cstdint>
#include <vector>

namespace stipplex::tools {

struct Matrix {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> values;  // row-major ranks or thresholds
};

// Ranks 0..n*n-1 of the recursive Bayer matrix (n a power of two).
Matrix bayerMatrix(int n);
// Ranks 0..n*n-1 from the void-and-cluster method on a torus, from a fixed seed.
Matrix voidAndClusterMatrix(int n, uint32_t seed = 1);
// Ranks scaled to thresholds 0..maximum.
Matrix scaled(const Matrix& ranks, uint32_t maximum);

struct DitherResourceBuilder {
    Matrix matrix;
    int bitsPerValue = 12;
    int shift = 0;
    bool horizontalShift = false;
    // Per-ink offset pairs (version-2 table, byte 26 = 25); empty: no table.
    std::vector<std::pair<uint16_t, uint16_t>> offsets;
    Bytes build() const;
};

// A switch resource naming a matrix resource per entry.
Bytes ditherSwitchResource(const std::vector<uint16_t>& numbers);
// An offset resource: per entry {x numerator, x denominator, x addend, y numerator, y denominator, y addend}.
Bytes ditherOffsetResource(const std::vector<std::array<uint8_t, 6>>& entries);

} // namespace stipplex::tools
