// Dither matrices and their resources.
#include <halftone/tools/DitherBuilder.h>

#include <cmath>
#include <random>
#include <stdexcept>

namespace stipplex::tools {

namespace {

// Makes threshold matrices and packs them into binary resources. A matrix starts as ranks from 0
// to cells - 1, made by recursive doubling or by void-and-cluster; scaled() stretches the ranks to
// a threshold range, and DitherResourceBuilder writes matrix values as a bit stream behind a
// header. The three resource writers put a zero in the first four bytes and patch in the total
// size at the end, so that patch has to follow the last append.
constexpr uint8_t kDitherKind[4] = {0xcf, 0xf9, 0x2e, 0x47};
constexpr uint8_t kSwitchKind[4] = {0xfc, 0xf9, 0x2e, 0xb8};
constexpr uint8_t kOffsetKind[4] = {0xe7, 0xcb, 0x0d, 0xff};

// Offset of the version-2 per-ink offset pairs, by ink count.
size_t offsetTableAt(size_t inks)
{
    switch (inks) {
    case 4:
        return 32;
    case 5:
    case 6:
        return 48;
    case 7:
        return 72;
    case 8:
    case 10:
        return 100;
    default:
        throw std::invalid_argument("offset tables exist for 4 to 8 and 10 inks");
    }
}

} // namespace

Matrix bayerMatrix(int n)
{
    Matrix m{1, 1, {0}};
    while (m.width < n) {
        Matrix next{m.width * 2, m.height * 2, std::vector<uint32_t>(size_t(m.width) * m.height * 4)};
        // Each doubling spreads the old ranks four apart and fills the gaps by quadrant: {0}
        // becomes 0 2 over 3 1, and the next top row is 0 8 2 10. The side is thus rounded up to a
        // power of two, so n = 5 yields 8 by 8.
        static constexpr uint32_t kQuadrant[4] = {0, 2, 3, 1};
        for (int q = 0; q < 4; ++q) {
            int ox = (q % 2) * m.width, oy = (q / 2) * m.height;
            for (int y = 0; y < m.height; ++y)
                for (int x = 0; x < m.width; ++x)
                    next.values[size_t(oy + y) * next.width + ox + x] = 4 * m.values[size_t(y) * m.width + x] + kQuadrant[q];
        }
        m = std::move(next);
    }
    return m;
}

Matrix voidAndClusterMatrix(int n, uint32_t seed)
{
    const size_t cells = size_t(n) * n;
    // Gaussian energy on a torus, sigma 1.5.
    std::vector<double> kernel(cells);
    for (int dy = 0; dy < n; ++dy)
        for (int dx = 0; dx < n; ++dx) {
            // Distances wrap, so the pattern tiles without a seam: with n = 8, dx = 7 counts as 1.
            int x = std::min(dx, n - dx), y = std::min(dy, n - dy);
            kernel[size_t(dy) * n + dx] = std::exp(-(x * x + y * y) / (2 * 1.5 * 1.5));
        }
    std::vector<char> on(cells, 0);
    std::vector<double> energy(cells, 0);
    auto toggle = [&](size_t cell, int sign) {
        on[cell] = sign > 0;
        int cx = int(cell % n), cy = int(cell / n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                energy[size_t(y) * n + x] += sign * kernel[size_t((y - cy + n) % n) * n + (x - cx + n) % n];
    };
    auto extreme = [&](bool wantOn, bool largest) {
        size_t best = cells;
        for (size_t c = 0; c < cells; ++c) {
            if (bool(on[c]) != wantOn)
                continue;
            if (best == cells || (largest ? energy[c] > energy[best] : energy[c] < energy[best]))
                best = c;
        }
        return best;
    };
    std::mt19937 rng(seed);
    size_t initial = cells / 10 + 1;
    for (size_t placed = 0; placed < initial;) {
        size_t c = rng() % cells;
        if (!on[c]) {
            toggle(c, +1);
            ++placed;
        }
    }
    // Spread the initial pattern: move the tightest cluster into the largest void until stable.
    for (size_t round = 0; round < cells; ++round) {
        size_t cluster = extreme(true, true);
        // The dot is removed before the search so that its own cell can win as the largest void,
        // which means the pattern has settled. The round limit ends the loop if that does not
        // happen.
        toggle(cluster, -1);
        size_t hole = extreme(false, false);
        toggle(hole, +1);
        if (hole == cluster)
            break;
    }
    Matrix m{n, n, std::vector<uint32_t>(cells)};
    std::vector<char> start = on;
    std::vector<double> startEnergy = energy;
    // Ranks below the initial count are given from the top down by removing the tightest dots, the
    // rest by filling voids from the same starting pattern. With n = 8, the 7 initial dots get 6
    // to 0 and the other cells 7 to 63.
    for (size_t rank = initial; rank-- > 0;) {
        size_t cluster = extreme(true, true);
        toggle(cluster, -1);
        m.values[cluster] = static_cast<uint32_t>(rank);
    }
    on = start;
    energy = startEnergy;
    for (size_t rank = initial; rank < cells; ++rank) {
        size_t hole = extreme(false, false);
        toggle(hole, +1);
        m.values[hole] = static_cast<uint32_t>(rank);
    }
    return m;
}

Matrix scaled(const Matrix& ranks, uint32_t maximum)
{
    Matrix m = ranks;
    const uint64_t count = ranks.values.size();
    // The top rank maps exactly to the maximum: of 64 ranks scaled to 255, 63 gives 255 and 31
    // gives 125.
    for (uint32_t& v : m.values)
        v = static_cast<uint32_t>(count > 1 ? uint64_t(v) * maximum / (count - 1) : 0);
    return m;
}

Bytes DitherResourceBuilder::build() const
{
    ByteWriter w;
    // With offsets, the values follow the pairs directly: six inks give 48 + 24 = 72.
    size_t data = offsets.empty() ? 32 : offsetTableAt(offsets.size()) + 4 * offsets.size();
    w.u32(0).append(kDitherKind).u8(0).u8(2).u16(static_cast<uint32_t>(data)).u16(matrix.width).u16(matrix.height);
    w.padTo(22).u8(bitsPerValue / 8).u8(bitsPerValue % 8).u8(shift).u8(0).u8(offsets.empty() ? 0 : 25);
    w.u8(horizontalShift ? 1 : 0);
    if (!offsets.empty()) {
        w.padTo(offsetTableAt(offsets.size()));
        for (const auto& [x, y] : offsets)
            w.u16(x).u16(y);
    }
    w.padTo(data);
    // Little-endian bit stream: low bits first.
    uint64_t accumulator = 0;
    int bits = 0;
    for (uint32_t v : matrix.values) {
        // Values run on across byte and row borders: 12-bit 0xABC then 0x123 becomes BC 3A 12. A
        // full 32-bit value needs its own mask because shifting 1u by 32 is undefined.
        accumulator |= uint64_t(v & ((bitsPerValue == 32) ? 0xFFFFFFFFu : ((1u << bitsPerValue) - 1))) << bits;
        bits += bitsPerValue;
        while (bits >= 8) {
            w.u8(static_cast<uint32_t>(accumulator & 0xFF));
            accumulator >>= 8;
            bits -= 8;
        }
    }
    if (bits)
        w.u8(static_cast<uint32_t>(accumulator));
    w.putU32(0, static_cast<uint32_t>(w.size()));
    return w.take();
}

Bytes ditherSwitchResource(const std::vector<uint16_t>& numbers)
{
    ByteWriter w;
    w.u32(0).append(kSwitchKind).u8(1).u8(static_cast<uint32_t>(numbers.size())).padTo(16);
    for (uint16_t n : numbers)
        w.u16(n);
    w.putU32(0, static_cast<uint32_t>(w.size()));
    return w.take();
}

Bytes ditherOffsetResource(const std::vector<std::array<uint8_t, 6>>& entries)
{
    ByteWriter w;
    w.u32(0).append(kOffsetKind).padTo(16).u32(static_cast<uint32_t>(entries.size()));
    for (const auto& entry : entries)
        w.append(entry);
    w.putU32(0, static_cast<uint32_t>(w.size()));
    return w.take();
}

} // namespace stipplex::tools
