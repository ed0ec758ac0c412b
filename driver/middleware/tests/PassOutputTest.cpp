// Row compression and the choice between compressed and raw rows.
#include "PassOutput.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes compress(const Bytes& in, int8_t threshold)
{
    // Room for input that does not shrink: a header byte for each 128 literals and a few bytes to
    // spare. 130 bytes get 139.
    Bytes out(in.size() + in.size() / 128 + 8);
    const uint16_t size = FB_Compress(nullptr, in.data(), out.data(), static_cast<uint32_t>(in.size()), 1, threshold);
    out.resize(size);
    // The same call with no output buffer and the write flag 0 only measures. It has to agree with
    // the writing call, or a buffer sized from it would not fit the row.
    EXPECT_EQ(FB_Compress(nullptr, in.data(), nullptr, static_cast<uint32_t>(in.size()), 0, threshold), size)
        << "measuring gives the written size";
    return out;
}

// Reverses the encoding independently of the encoder. A header n from 0 up is followed by n + 1
// literal bytes; a negative one repeats the next byte 1 - n times, so 0xFD, which is -3, stands
// for four copies. It expects a complete stream and does not check for a missing tail.
Bytes unpack(const Bytes& in)
{
    Bytes out;
    for (size_t i = 0; i < in.size();) {
        const auto header = static_cast<int8_t>(in[i++]);
        if (header >= 0) {
            out.insert(out.end(), in.begin() + static_cast<ptrdiff_t>(i), in.begin() + static_cast<ptrdiff_t>(i) + header + 1);
            i += static_cast<size_t>(header) + 1;
        } else {
            out.insert(out.end(), static_cast<size_t>(1 - header), in[i++]);
        }
    }
    return out;
}

// Alternates 255 - i and i, giving FF, 01, FD, 03 and so on, so the rows of 10 and 20 bytes
// contain no run.
Bytes distinct(size_t n)
{
    Bytes out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(i % 2 ? i : 255 - i);
    return out;
}

TEST(LinewrightCompress, RunsAndLiterals)
{
    struct Case {
        const char* name;
        Bytes in;
        int8_t threshold;
        Bytes expected;
    };
    Bytes hundredThirty = distinct(130);
    // 0x7E announces 127 literals and the 0x02 further down the remaining three.
    Bytes literals{0x7E};
    literals.insert(literals.end(), hundredThirty.begin(), hundredThirty.begin() + 127);
    literals.push_back(0x02);
    literals.insert(literals.end(), hundredThirty.begin() + 127, hundredThirty.end());
    Bytes tenThenNine = distinct(10);
    tenThenNine.insert(tenThenNine.end(), 9, 0x55);
    Bytes tenThenNineExpected{0x09};
    tenThenNineExpected.insert(tenThenNineExpected.end(), tenThenNine.begin(), tenThenNine.begin() + 10);
    // 0xF8 is -8 and stands for nine copies, after the ten literals announced by 0x09.
    tenThenNineExpected.insert(tenThenNineExpected.end(), {0xF8, 0x55});
    Bytes twentyExpected{0x13};
    const Bytes twenty = distinct(20);
    twentyExpected.insert(twentyExpected.end(), twenty.begin(), twenty.end());
    // The run of 200 shows the split of long runs: 0x81 gives 128 copies and 0xB9 the other 72.
    // The threshold sets the shortest run worth its own header: with -5 four equal bytes stay in
    // the literal and five become 0xFC.
    const Case cases[] = {
        {"run then short tail", {0xAA, 0xAA, 0xAA, 0xAA, 0x01, 0x02}, -3, {0xFD, 0xAA, 0x01, 0x01, 0x02}},
        {"run of 200", Bytes(200, 0x33), -3, {0x81, 0x33, 0xB9, 0x33}},
        {"130 distinct bytes", hundredThirty, -3, literals},
        {"a pair stays in the literal", {1, 2, 2, 3, 4, 5}, -3, {0x05, 1, 2, 2, 3, 4, 5}},
        {"empty", {}, -3, {}},
        // Runs and literals that cross the eight-byte words the encoder compares.
        {"a run of nine after ten literals", tenThenNine, -3, tenThenNineExpected},
        {"shorter runs stay in the literal", {1, 2, 2, 2, 2, 3, 7, 7, 7, 7, 7}, -5, {0x05, 1, 2, 2, 2, 2, 3, 0xFC, 0x07}},
        {"a literal of twenty up to the end", distinct(20), -3, twentyExpected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes out = compress(c.in, c.threshold);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(unpack(out), c.in);
    }
}

TEST(LinewrightCompress, EveryRowUnpacksToItself)
{
    // Includes positive values, 0 and -128, which has no positive counterpart in 8 bits. The
    // encoded form may differ between them, so only the round trip is checked.
    for (int8_t threshold : {-3, 3, -2, 5, 0, 1, -128}) {
        for (int seed = 0; seed < 20; ++seed) {
            Bytes row(300 + seed * 13);
            uint32_t x = 12345u + static_cast<uint32_t>(seed);
            for (uint8_t& b : row) {
                // A fixed generator makes the rows the same in each run, so a reported threshold
                // and seed are enough to repeat a failure.
                x = x * 1103515245u + 12345u;
                // Two bits of x decide: unless both are 0 the byte is 0, which mixes runs of zeros
                // with scattered values.
                b = (x >> 20) % 4 == 0 ? static_cast<uint8_t>(x >> 8) : 0;
            }
            EXPECT_EQ(unpack(compress(row, threshold)), row) << int(threshold) << " " << seed;
        }
    }
}

TEST(LinewrightUnits, BytesAndPositionUnits)
{
    INIT_REC init{};
    init.bitsPerPixel = 2;
    init.hResolution = 1440;
    init.vResolution = 720;
    // 10 bytes x 8 bits / 2 bits per pixel = 40 dots. With the last argument 0 the result depends
    // on both resolutions, and the same 40 dots become 40, 20 or 80 units below; Unit2Byte has to
    // lead back to 10 bytes each time.
    EXPECT_EQ(Byte2Unit(10, &init, 1), 40);   // dots
    EXPECT_EQ(Byte2Unit(10, &init, 0), 40);   // 1/1440 inch, the fine position command's unit
    EXPECT_EQ(Unit2Byte(40, &init, 0), 10);
    init.vResolution = 360;
    EXPECT_EQ(Byte2Unit(10, &init, 0), 20);   // 1/360 inch from columns of 1/720
    EXPECT_EQ(Unit2Byte(20, &init, 0), 10);
    init.vResolution = 720;
    init.hResolution = 360;
    EXPECT_EQ(Byte2Unit(10, &init, 0), 80);
    EXPECT_EQ(Unit2Byte(80, &init, 0), 10);
}

} // namespace
