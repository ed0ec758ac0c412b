// RGB and grey to ink conversion and its per-line kernels.
#include "ColorChange.h"

#include "QrvStatus.h"

#include <cstdlib>
#include <cstring>

namespace {

// Turns a pair of source lines into ink words, working in blocks two output pixels wide and two
// lines high. QRVInitCmyk picks a line kernel and a single-pixel function for the ink count and
// the horizontal conversion. For each band line the head handles an odd first column, the kernel
// the even middle and the tail an odd last column, followed by the clear-ink pass. ChangeLine
// carries source pointers, noise and range between these steps, so they must run in that order. A
// block with strong contrast keeps four separate values per ink and is marked in the edge bits;
// other blocks hold one value.
struct HConvRow {
    int32_t type;
    uint32_t read, step, length, multiple;
};

// Patterns are read one nibble per block, lowest first: how many source pixels the block reads,
// and how many to move on afterwards. Type 2 reads 1, 2, 1 and steps 0, 1, 1, so blocks see pixels
// (0,0), (0,1), (1,1): two source pixels become six output pixels. The last column is the number
// the width must be a multiple of; the row for -1 has 0 there and must be kept out of that
// division.
constexpr HConvRow kHConv[] = {
    {0, 0x22222222, 0x22222222, 8, 1},
    {1, 0x11111111, 0x11111111, 8, 2},
    {2, 0x00121121, 0x00110110, 6, 3},
    {3, 0x11111111, 0x10101010, 8, 4},
    {7, 0x11111111, 0x10001000, 8, 8},
    {15, 0x11111111, 0x10000000, 8, 16},
    {1027, 0x12121212, 0x12121212, 8, 4},
    {2051, 0x11211121, 0x11101110, 8, 8},
    {-1, 0x44444444, 0x44444444, 8, 0},
};

// Null marks an unknown type; QRVInitCmyk and the head rely on it to refuse such a type before a
// kernel runs.
const HConvRow* hConvRow(int32_t type)
{
    for (const HConvRow& row : kHConv)
        if (row.type == type)
            return &row;
    return nullptr;
}

// Where output ink k of a set of `inks` inks sits in a node: its word and bit shift.
struct Lane {
    int word;
    int shift;
};

// words is also the distance between neighbouring nodes in the packed LUT, so it has to match the
// way the table was packed for that ink count.
struct LaneTable {
    int words;
    Lane lane[10];
};

// Evaluated at compile time for each Lookup. The cases must cover the same ink counts as
// QRVGetLineFunc and change_cmyk; another count yields zero words.
constexpr LaneTable laneTable(int inks)
{
    // Byte positions of each LUT channel in the packed node, by channel count.
    constexpr Lane c1[] = {{0, 24}};
    constexpr Lane c4[] = {{0, 24}, {0, 16}, {0, 8}, {0, 0}};
    constexpr Lane c5[] = {{0, 24}, {0, 8}, {1, 24}, {1, 8}, {0, 16}};
    constexpr Lane c6[] = {{0, 24}, {0, 16}, {0, 8}, {0, 0}, {1, 24}, {1, 8}};
    constexpr Lane c8[] = {{0, 24}, {0, 16}, {0, 8}, {0, 0}, {1, 24}, {1, 8}, {1, 16}, {1, 0}};
    constexpr Lane c10[] = {{0, 24}, {0, 16}, {0, 8}, {0, 0}, {1, 24}, {1, 8}, {1, 16}, {1, 0}, {2, 24}, {2, 8}};
    // Maps an output ink to its LUT channel for six inks and more. With six inks, output ink 1
    // takes channel 2, which is word 0, shift 8, while output ink 4 takes channel 1 at shift 16.
    constexpr int kLight[] = {0, 2, 4, 5, 1, 3, 6, 7, 8, 9};
    LaneTable t{};
    switch (inks) {
    case 1: t.words = 1; t.lane[0] = c1[0]; break;
    case 4: t.words = 1; for (int k = 0; k < 4; ++k) t.lane[k] = c4[k]; break;
    case 5: t.words = 2; for (int k = 0; k < 5; ++k) t.lane[k] = c5[k]; break;
    case 6: t.words = 2; for (int k = 0; k < 6; ++k) t.lane[k] = c6[kLight[k]]; break;
    case 7: t.words = 2; for (int k = 0; k < 7; ++k) t.lane[k] = c8[kLight[k]]; break;
    case 8: t.words = 2; for (int k = 0; k < 8; ++k) t.lane[k] = c8[kLight[k]]; break;
    case 10: t.words = 3; for (int k = 0; k < 10; ++k) t.lane[k] = c10[kLight[k]]; break;
    default: break;
    }
    return t;
}

struct Colour {
    int32_t r, g, b;
};

// Node lookup for a fixed ink count. Lanes, pixel size and the grey case are constants of the
// type, so the per-ink loops work with known shifts.
template <int Inks>
struct Lookup {
    static constexpr LaneTable kLanes = laneTable(Inks);
    static constexpr bool kGrey = Inks == 1;
    static constexpr int kBytes = kGrey ? 1 : 4;

    const HT_LUT_STRUCT_TAG* lut;

    static Colour read(const uint8_t* p)
    {
        if (kGrey)
            return {p[0], p[0], p[0]};
        return {p[0], p[1], p[2]};
    }
    const uint32_t* node(int32_t ir, int32_t ig, int32_t ib) const
    {
        // The cube has 64 nodes per axis. Grey has equal coordinates, and 4096 + 64 + 1 = 4161
        // walks its diagonal; coordinate 63 gives 262143, the last node.
        const uint32_t index = kGrey ? static_cast<uint32_t>(ir) * 4161u
                                     : static_cast<uint32_t>(ir) * 4096u + static_cast<uint32_t>(ig) * 64u + ib;
        return lut->rebuild_lut + index * kLanes.words;
    }
    const uint32_t* nodeAt(const Colour& c, int32_t a) const
    {
        // pre_table holds node coordinates with eight fraction bits, and the noise offset decides
        // the rounding. An entry of 2660 is node 10 plus 100/256: offset 100 stays at node 10,
        // offset 200 gives 2860 and node 11. Over many blocks the mix approximates the value in
        // between.
        const int32_t* pre = lut->pre_table;
        return node((pre[c.r] + a) >> 8, (pre[c.g] + a) >> 8, (pre[c.b] + a) >> 8);
    }
    static uint32_t value(const uint32_t* n, int k)
    {
        return (n[kLanes.lane[k].word] >> kLanes.lane[k].shift) & 0xff;
    }
    // The smooth form: the block's mean colour looked up at two node offsets and averaged.
    void smooth(const Colour* px, uint32_t v, uint32_t n, uint32_t* out) const
    {
        const int32_t* pre = lut->pre_table;
        // Two noise bits round the mean: a sum of 402 gives 100 with h = 1 and 101 with h = 2.
        const int32_t h = static_cast<int32_t>((v >> 23) & 3);
        const int32_t cr = pre[(px[0].r + px[1].r + px[2].r + px[3].r + h) >> 2];
        // Grey carries one channel three times: the other two are the same.
        const int32_t cg = kGrey ? cr : pre[(px[0].g + px[1].g + px[2].g + px[3].g + h) >> 2];
        const int32_t cb = kGrey ? cr : pre[(px[0].b + px[1].b + px[2].b + px[3].b + h) >> 2];
        // The offset is halved to at most 127 so that the second lookup, 128 higher, still stays
        // below one whole node step of 256.
        const int32_t half = static_cast<int32_t>(n / 2);
        const uint32_t* A = node((cr + half) >> 8, (cg + half) >> 8, (cb + half) >> 8);
        const uint32_t* B = node((cr + half + 128) >> 8, (cg + half + 128) >> 8, (cb + half + 128) >> 8);
        // One noise bit decides whether an odd sum rounds up or down. For equal nodes the average
        // would be the node's own value, so the shortcut below changes no result.
        const uint32_t round = (v >> 22) & 1;
        for (int k = 0; k < Inks; ++k)
            out[k] = A == B ? value(A, k) : (value(A, k) + value(B, k) + round) >> 1;
    }
};

// Compares both diagonals and the top pair; one channel apart by more than 25 is enough. A
// difference of 25 is still smooth, 26 is an edge. edgeMask in lineRgb4 makes the same three
// comparisons and has to follow a change here.
bool edgeTest(const Colour& a0, const Colour& a1, const Colour& b0, const Colour& b1)
{
    auto far = [](int32_t x, int32_t y) { return std::abs(x - y) > 25; };
    auto channel = [&](int32_t Colour::*c) {
        return far(a0.*c, b1.*c) || far(a1.*c, a0.*c) || far(a1.*c, b0.*c);
    };
    return channel(&Colour::r) || channel(&Colour::g) || channel(&Colour::b);
}

// Enough where one source pixel fills both columns: the full test then comes down to upper against
// lower line.
bool edgeTestOne(const Colour& a, const Colour& b)
{
    return std::abs(a.r - b.r) > 25 || std::abs(a.g - b.g) > 25 || std::abs(a.b - b.b) > 25;
}

// The same tests for grey, whose three channels are one.
bool edgeTestGrey(const Colour& a0, const Colour& a1, const Colour& b0, const Colour& b1)
{
    auto far = [](int32_t x, int32_t y) { return std::abs(x - y) > 25; };
    return far(a0.r, b1.r) || far(a1.r, a0.r) || far(a1.r, b0.r);
}

bool edgeTestOneGrey(const Colour& a, const Colour& b)
{
    return std::abs(a.r - b.r) > 25;
}

// Expanding members, and the grey halving member that shares their pair loop.
template <int Inks, bool GreyReduce>
void lineExpand(INK_INFO* ink, uint32_t* noise, const uint8_t** planes, const COLOR_CHANGE_STRUCT* cc, int begin,
    int end)
{
    // Reference path for the generic ink counts: lineRgb4 must give the same words and noise steps
    // as this kernel does for four inks, so a change here has to be made there too.
    const H_CONV_STRUCT_TAG* hConv = &cc->h_conv;
    const HT_LUT_STRUCT_TAG* table = &cc->lut;
    using L = Lookup<Inks>;
    const L look{table};
    uint32_t v = *noise;
    uint32_t* buffers[10];
    for (int k = 0; k < Inks; ++k)
        buffers[k] = QRVGetInkBuffer(ink, k);
    uint32_t* edges = QRVGetEdgeBuffer(ink);
    uint32_t read = hConv->read_pattern, step = hConv->step_pattern;
    // E collects one bit per block, 32 blocks or 64 pixels to a word. It starts from the value for
    // begin because the range may open in the middle of a word.
    uint32_t E = QRVGetEdgeUnitLeftVal(ink, begin);
    uint32_t m = (v >> 24) & 0xfe;
    // Starting as if after an edge keeps the first smooth block from being averaged with values
    // that do not exist yet.
    bool prevEdge = true;
    Colour prevColour{-9, -9, -9};
    uint32_t prevValues[10] = {};
    // References into the caller's array: the advanced pointers are what the tail uses to read an
    // odd last column.
    const uint8_t*& line0 = planes[0];
    const uint8_t*& line1 = planes[1];
    int p = begin;
    for (; p < end; p += 2) {
        const uint32_t n = QRVBlockOffset(p, v, m);
        Colour px[4];  // L0P0, L0P1, L1P0, L1P1
        bool edge;
        if (GreyReduce) {
            // Grey halving keeps the smaller value of each source pair rather than the mean, so a
            // thin line of low values survives.
            auto mn = [](uint8_t a, uint8_t b) { return int32_t(a < b ? a : b); };
            const int32_t a = mn(line0[0], line0[1]), b = mn(line0[2], line0[3]);
            const int32_t c = mn(line1[0], line1[1]), d = mn(line1[2], line1[3]);
            px[0] = {a, a, a};
            px[1] = {b, b, b};
            px[2] = {c, c, c};
            px[3] = {d, d, d};
            edge = edgeTestGrey(px[0], px[1], px[2], px[3]);
            line0 += 4;
            line1 += 4;
        } else {
            // One source pixel covers both columns of the block, so only one pixel per line is
            // read and the short edge test is used.
            if ((read & 15) == 1) {
                px[0] = px[1] = L::read(line0);
                px[2] = px[3] = L::read(line1);
                edge = L::kGrey ? edgeTestOneGrey(px[0], px[2]) : edgeTestOne(px[0], px[2]);
            } else {
                px[0] = L::read(line0);
                px[1] = L::read(line0 + L::kBytes);
                px[2] = L::read(line1);
                px[3] = L::read(line1 + L::kBytes);
                edge = L::kGrey ? edgeTestGrey(px[0], px[1], px[2], px[3]) : edgeTest(px[0], px[1], px[2], px[3]);
            }
            // The step can be 0, in which case the next block reads the same source pixel again.
            line0 += L::kBytes * (step & 15);
            line1 += L::kBytes * (step & 15);
        }
        uint32_t words[10];
        if (edge) {
            // Block p / 2 owns the bit: p = 70 is block 35, hence bit 3 of word 1.
            E |= 1u << ((p / 2) % 32);
            const uint32_t* nodes[4];
            // Four lookups with one shared offset, then one word per ink with the pixels from the
            // high byte down: upper left, upper right, lower left, lower right.
            for (int q = 0; q < 4; ++q)
                nodes[q] = look.nodeAt(px[q], static_cast<int32_t>(n));
            for (int k = 0; k < Inks; ++k)
                words[k] = (L::value(nodes[0], k) << 24) | (L::value(nodes[1], k) << 16)
                    | (L::value(nodes[2], k) << 8) | L::value(nodes[3], k);
            prevEdge = true;
        } else {
            const bool grey = L::kGrey || GreyReduce;
            // Smoothing runs on only from a smooth block whose first pixel is close to this one's:
            // within 8 for red and green, within the wider 20 for blue.
            const bool continues = !prevEdge && std::abs(px[0].r - prevColour.r) <= 8
                && (grey || (std::abs(px[0].g - prevColour.g) <= 8 && std::abs(px[0].b - prevColour.b) <= 20));
            uint32_t values[10];
            look.smooth(px, v, n, values);
            for (int k = 0; k < Inks; ++k) {
                // The stored previous value is itself an average, so older blocks fade out
                // gradually: 100 before, 110 now and a noise bit of 1 give 105.
                if (continues)
                    values[k] = (values[k] + prevValues[k] + ((v >> 20) & 1)) >> 1;
                prevValues[k] = values[k];
                // A smooth word has its single value in the low byte. Only the edge bit tells this
                // form from the four-value form, so words and bits must be written consistently.
                words[k] = values[k];
            }
            prevColour = px[0];
            prevEdge = false;
        }
        for (int k = 0; k < Inks; ++k)
            buffers[k][p / 2] = words[k];
        // The word is complete after its 32nd block; E restarts at 0 for the next one.
        if ((p / 2) % 32 == 31) {
            edges[p / 64] = E;
            E = 0;
        }
        // One step per block whether it was an edge or not, so the noise at a position does not
        // depend on the picture. The product wraps modulo 2 to the 32nd.
        v = v * 17u - 1u;
        read >>= 4;
        step >>= 4;
        // No nibble within a read pattern is zero, so zero means used up. The step pattern could
        // not serve as this test, since it has zero nibbles of its own.
        if (read == 0) {
            read = hConv->read_pattern;
            step = hConv->step_pattern;
        }
    }
    // Stores a word that was left partly filled. Ending at 70, block count 35 is no multiple of
    // 32, and (70 - 2) / 64 selects word 1; ending at 64, the loop has stored it already.
    const int q = p > begin ? p : begin;
    if ((q / 2) % 32 != 0)
        edges[(q - 2) / 64] = E;
    *noise = v;
}

// Grey input: the blocks of GreyLineWalk stored as ink words, an edge block's four values from
// the table of the grey diagonal at every even noise offset.
template <bool Reduce>
void lineGrey(INK_INFO* ink, uint32_t* noise, const uint8_t** planes, const COLOR_CHANGE_STRUCT* cc, int begin,
    int end)
{
    // Without the table the general kernel does the work; grey_rows is null when the diagonal
    // could be left or the ink count is not 1.
    if (!cc->grey_rows) {
        lineExpand<1, Reduce>(ink, noise, planes, cc, begin, end);
        return;
    }
    const uint8_t* const rows = cc->grey_rows;
    // Offsets are even, so a >> 1 picks one of 128 rows of 256 bytes, matching the layout
    // QRVInitCmyk fills.
    auto at = [rows](int32_t c, uint32_t a) -> uint32_t { return rows[(a >> 1) * 256 + static_cast<uint32_t>(c)]; };
    uint32_t* const out = QRVGetInkBuffer(ink, 0);
    GreyLineWalk<Reduce> walk(ink, *noise, planes, cc, begin);
    // The walk supplies the pixels, the edge decision and the smooth value; the callback only
    // forms the word, in the same two forms as lineExpand.
    walk.run(end,
        [&](uint32_t b, uint32_t n, int32_t a0, int32_t a1, int32_t b0, int32_t b1, bool edge, uint32_t value)
            __attribute__((always_inline)) {
                out[b] = edge ? (at(a0, n) << 24) | (at(a1, n) << 16) | (at(b0, n) << 8) | at(b1, n) : value;
            });
    walk.finish(noise, planes);
}

// Four inks from RGB: a node is one word holding the four inks' bytes, so the four pixels of an
// edge block are transposed from node bytes to ink words, and the smooth form averages whole
// words byte by byte. Values and noise steps are those of lineExpand<4, false>, byte for byte.
inline uint32_t averageBytes(uint32_t a, uint32_t b, uint32_t round)
{
    // Half the differing bits of each byte; the mask removes the bit that the shift carries over
    // from the byte above. For 100 and 103 it is 1, so the next line gives 101 rounded down or 102
    // rounded up, the same as (a + b + round) >> 1 without a carry between bytes.
    const uint32_t half = ((a ^ b) >> 1) & 0x7f7f7f7fu;
    return round ? (a | b) - half : (a & b) + half;
}

void lineRgb4(INK_INFO* ink, uint32_t* noise, const uint8_t** planes, const COLOR_CHANGE_STRUCT* cc, int begin, int end)
{
    const H_CONV_STRUCT_TAG* hConv = &cc->h_conv;
    const HT_LUT_STRUCT_TAG* table = &cc->lut;
    const int32_t* pre = table->pre_table;
    const uint32_t* lut = table->rebuild_lut;
    auto node = [&](int32_t r, int32_t g, int32_t b) {
        return lut[static_cast<uint32_t>(r) * 4096u + static_cast<uint32_t>(g) * 64u + static_cast<uint32_t>(b)];
    };
    auto nodeAt = [&](const uint8_t* px, int32_t a) {
        return node((pre[px[0]] + a) >> 8, (pre[px[1]] + a) >> 8, (pre[px[2]] + a) >> 8);
    };
    // Pixels of one colour share their node: runs of equal pixels are common on a page.
    auto same = [](const uint8_t* x, const uint8_t* y) {
        // Four bytes are loaded per pixel and the mask drops the fourth, which takes no part in
        // the lookup; this relies on little-endian order.
        uint32_t a, b;
        std::memcpy(&a, x, 4);
        std::memcpy(&b, y, 4);
        return ((a ^ b) & 0x00ffffffu) == 0;
    };
    // |x - y| > 25 as one unsigned comparison.
    auto far = [](int32_t x, int32_t y) { return static_cast<uint32_t>(x - y + 25) > 50u; };
    uint32_t v = *noise;
    uint32_t* const out0 = QRVGetInkBuffer(ink, 0);
    uint32_t* const out1 = QRVGetInkBuffer(ink, 1);
    uint32_t* const out2 = QRVGetInkBuffer(ink, 2);
    uint32_t* const out3 = QRVGetInkBuffer(ink, 3);
    uint32_t* const edges = QRVGetEdgeBuffer(ink);
    uint32_t read = hConv->read_pattern, step = hConv->step_pattern;
    uint32_t E = QRVGetEdgeUnitLeftVal(ink, begin);
    uint32_t m = (v >> 24) & 0xfe;
    bool prevEdge = true;
    int32_t prevR = -9, prevG = -9, prevB = -9;
    uint32_t prevValues = 0;
    // Local copies of the source pointers; they are written back after the loop because the tail
    // continues from them.
    const uint8_t* line0 = planes[0];
    const uint8_t* line1 = planes[1];
    // One block: pixels q0, q1 over q2, q3 at noise offset n; `edge` as the edge test gave it.
    auto block = [&](uint32_t at, uint32_t n, const uint8_t* q0, const uint8_t* q1, const uint8_t* q2,
                     const uint8_t* q3, bool edge) __attribute__((always_inline)) {
        uint32_t w0, w1, w2, w3;
        if (edge) {
            const int32_t a = static_cast<int32_t>(n);
            const uint32_t A = nodeAt(q0, a), C = nodeAt(q2, a);
            // The right pixel reuses the left one's node when the colours agree, which is valid
            // because the block has a single offset.
            const uint32_t B = same(q1, q0) ? A : nodeAt(q1, a), D = same(q3, q2) ? C : nodeAt(q3, a);
            // With node bytes A0 to A3 from the top, t0 becomes A0 B0 A2 B2 and t1 becomes A1 B1
            // A3 B3; t2 and t3 do the same for C and D. Joining the halves gives w0 = A0 B0 C0 D0,
            // one ink's four pixels, and w1 to w3 likewise.
            const uint32_t t0 = (A & 0xff00ff00u) | ((B >> 8) & 0x00ff00ffu);
            const uint32_t t1 = ((A << 8) & 0xff00ff00u) | (B & 0x00ff00ffu);
            const uint32_t t2 = (C & 0xff00ff00u) | ((D >> 8) & 0x00ff00ffu);
            const uint32_t t3 = ((C << 8) & 0xff00ff00u) | (D & 0x00ff00ffu);
            w0 = (t0 & 0xffff0000u) | (t2 >> 16);
            w1 = (t1 & 0xffff0000u) | (t3 >> 16);
            w2 = (t0 << 16) | (t2 & 0xffffu);
            w3 = (t1 << 16) | (t3 & 0xffffu);
            prevEdge = true;
        } else {
            const int32_t h = static_cast<int32_t>((v >> 23) & 3);
            const int32_t cr = pre[(q0[0] + q1[0] + q2[0] + q3[0] + h) >> 2];
            const int32_t cg = pre[(q0[1] + q1[1] + q2[1] + q3[1] + h) >> 2];
            const int32_t cb = pre[(q0[2] + q1[2] + q2[2] + q3[2] + h) >> 2];
            const int32_t half = static_cast<int32_t>(n / 2);
            const uint32_t A = node((cr + half) >> 8, (cg + half) >> 8, (cb + half) >> 8);
            const uint32_t B = node((cr + half + 128) >> 8, (cg + half + 128) >> 8, (cb + half + 128) >> 8);
            // Averaging a node with itself gives the node, so no test of the two is needed.
            uint32_t values = averageBytes(A, B, (v >> 22) & 1);
            const int32_t r = q0[0], g = q0[1], b = q0[2];
            // The same limits as in lineExpand, applied to the block's first pixel; the two
            // kernels agree only while these match.
            if (!prevEdge && r - prevR <= 8 && prevR - r <= 8 && g - prevG <= 8 && prevG - g <= 8 && b - prevB <= 20
                && prevB - b <= 20)
                values = averageBytes(values, prevValues, (v >> 20) & 1);
            prevValues = values;
            // Splits the averaged node into one value per ink, ink 0 from the top byte, in the
            // lane order of laneTable for four inks.
            w0 = values >> 24;
            w1 = (values >> 16) & 0xff;
            w2 = (values >> 8) & 0xff;
            w3 = values & 0xff;
            prevR = r;
            prevG = g;
            prevB = b;
            prevEdge = false;
        }
        out0[at] = w0;
        out1[at] = w1;
        out2[at] = w2;
        out3[at] = w3;
        // The noise step sits inside the block code so that blocks run through pairStretches take
        // it as well.
        v = v * 17u - 1u;
    };
    int p = begin;
    // Two source pixels a block on every block: the line runs in stretches of sixteen blocks.
    [[maybe_unused]] const bool pairs = hConv->read_pattern == 0x22222222u && hConv->step_pattern == 0x22222222u;
#if defined(__SSE2__)
    // Bit k for block k of the sixteen whose pixels start at `top` and `bottom`.
    auto edgeMask = [](const uint8_t* top, const uint8_t* bottom) -> uint32_t {
        // The mask covers the three colour bytes of the low pixel in each quadword, which removes
        // both the fourth byte and the whole upper half from the result.
        const __m128i colour = _mm_set1_epi64x(0x00ffffff), limit = _mm_set1_epi8(25);
        // Saturating subtraction gives 0 in one direction and the distance in the other, so the OR
        // is the absolute difference per byte.
        auto apart = [](__m128i x, __m128i y) { return _mm_or_si128(_mm_subs_epu8(x, y), _mm_subs_epu8(y, x)); };
        uint32_t mask = 0;
        for (int k = 0; k < 8; ++k) {
            // Two blocks: the first pixel of each in the low half of its quadword, the second
            // moved down to it.
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 16 * k));
            const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 16 * k));
            const __m128i t1 = _mm_srli_epi64(t, 32), u1 = _mm_srli_epi64(u, 32);
            // The three pairs of edgeTest: upper left with lower right, upper right with upper
            // left, upper right with lower left.
            const __m128i most = _mm_max_epu8(_mm_max_epu8(apart(t, u1), apart(t1, t)), apart(t1, u));
            // Subtracting 25 with saturation leaves a nonzero byte exactly where the difference is
            // 26 or more.
            const __m128i over = _mm_and_si128(_mm_subs_epu8(most, limit), colour);
            // Bits 0 and 2 are set for a smooth first and second block; bits 1 and 3 belong to the
            // cleared halves and carry no information. With still = 1011 binary the second block
            // is the edge, and the next line turns its bit 2 into mask bit 1.
            const int still = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(over, _mm_setzero_si128())));
            mask |= static_cast<uint32_t>((~still & 1) | ((~still >> 1) & 2)) << (2 * k);
        }
        return mask;
    };
#endif
    for (; p < end; p += 2) {
#if defined(__SSE2__)
        // Stretches start on a multiple of 32 pixels and need 32 left; other blocks take the
        // single path below. The read and step patterns need no update for skipped blocks, since
        // under pairs each nibble is 2.
        if (pairs && p % 32 == 0 && end - p >= 32) {
            pairStretches<4>(p, end, line0, line1, v, E, edges, edgeMask,
                [&](uint32_t b, uint32_t n, const uint8_t* top, const uint8_t* bottom, bool edge)
                    __attribute__((always_inline)) { block(b, n, top, top + 4, bottom, bottom + 4, edge); });
            if (p >= end)
                break;
        }
#endif
        const uint32_t n = QRVBlockOffset(p, v, m);
        // L0P0, L0P1, L1P0, L1P1
        const uint8_t *q0 = line0, *q1, *q2 = line1, *q3;
        bool edge;
        // Same split as in lineExpand: one source pixel for both columns, with only the lines
        // compared, or two pixels with the full test.
        if ((read & 15) == 1) {
            q1 = q0;
            q3 = q2;
            edge = far(q0[0], q2[0]) | far(q0[1], q2[1]) | far(q0[2], q2[2]);
        } else {
            q1 = line0 + 4;
            q3 = line1 + 4;
            bool e = false;
            for (int c = 0; c < 3; ++c)
                e |= far(q0[c], q3[c]) | far(q1[c], q0[c]) | far(q1[c], q2[c]);
            edge = e;
        }
        line0 += 4 * (step & 15);
        line1 += 4 * (step & 15);
        // Edge word and patterns are passed along because they have to advance with the block, as
        // lineExpand does in its own loop.
        lineBlock(p, edge, E, edges, read, step, *hConv,
            [&]() __attribute__((always_inline)) { block(uint32_t(p / 2), n, q0, q1, q2, q3, edge); });
    }
    planes[0] = line0;
    planes[1] = line1;
    // Stores the partly filled last edge word, by the same rule as in lineExpand.
    const int q = p > begin ? p : begin;
    if ((q / 2) % 32 != 0)
        edges[(q - 2) / 64] = E;
    *noise = v;
}

// Halving members of the colour inks: every pair of the stretch carries four values.
template <int Inks>
void lineReduce(INK_INFO* ink, uint32_t* noise, const uint8_t** planes, const COLOR_CHANGE_STRUCT* cc, int begin,
    int end)
{
    const HT_LUT_STRUCT_TAG* table = &cc->lut;
    using L = Lookup<Inks>;
    const L look{table};
    uint32_t v = *noise;
    uint32_t* buffers[10];
    for (int k = 0; k < Inks; ++k)
        buffers[k] = QRVGetInkBuffer(ink, k);
    // Words made here hold four values in smooth areas too, so the whole range is marked at once
    // and no edge word is collected in the loop.
    if (begin < end)
        QRVSetInkInfoEdge(ink, begin, end);
    uint32_t m = (v >> 24) & 0xfe;
    const uint8_t*& line0 = planes[0];
    const uint8_t*& line1 = planes[1];
    for (int p = begin; p < end; p += 2) {
        // Four source pixels per line make two output pixels: a is the 2 by 2 group of the left
        // one, b that of the right one.
        Colour a[4], b[4];
        a[0] = L::read(line0);
        a[1] = L::read(line0 + 4);
        a[2] = L::read(line1);
        a[3] = L::read(line1 + 4);
        b[0] = L::read(line0 + 8);
        b[1] = L::read(line0 + 12);
        b[2] = L::read(line1 + 8);
        b[3] = L::read(line1 + 12);
        line0 += 16;
        line1 += 16;
        // Must start at zero, because the two pixel calls combine their bytes by OR.
        uint32_t words[10] = {};
        // Reduces one 2 by 2 group to one output column: rowShift0 places the upper line's value,
        // rowShift1 the lower one's.
        auto pixel = [&](const Colour* px, uint32_t n, int rowShift0, int rowShift1) {
            // At an edge the inks are averaged after the lookup, separately per line, so contrast
            // between the two lines is kept. Otherwise one smooth value serves both lines.
            if (edgeTest(px[0], px[1], px[2], px[3])) {
                const uint32_t* nodes[4];
                for (int q = 0; q < 4; ++q)
                    nodes[q] = look.nodeAt(px[q], static_cast<int32_t>(n));
                for (int k = 0; k < Inks; ++k) {
                    words[k] |= ((L::value(nodes[0], k) + L::value(nodes[1], k)) / 2) << rowShift0;
                    words[k] |= ((L::value(nodes[2], k) + L::value(nodes[3], k)) / 2) << rowShift1;
                }
            } else {
                uint32_t values[10];
                look.smooth(px, v, n, values);
                for (int k = 0; k < Inks; ++k)
                    words[k] |= (values[k] << rowShift0) | (values[k] << rowShift1);
            }
        };
        // Moves the offset by half its range, 200 to 72 or 40 to 168, so that the left pixel does
        // not share the offset last held in m. The right pixel then takes its offset from the
        // current noise.
        m = m < 128 ? m + 128 : m - 128;
        pixel(a, m, 24, 8);
        m = (v >> 24) & 0xfe;
        pixel(b, m, 16, 0);
        for (int k = 0; k < Inks; ++k)
            buffers[k][p / 2] = words[k];
        v = v * 17u - 1u;
    }
    *noise = v;
}

// The four pixels of a block looked up with one noise value, one result word per ink.
template <int Inks>
void changeBlock(uint32_t* result, const Colour* px, const HT_LUT_STRUCT_TAG* table, uint32_t v)
{
    using L = Lookup<Inks>;
    const L look{table};
    // An even offset from 0 to 254, taken from the top seven noise bits. There is no smooth form
    // here; the result always has the four-value layout.
    const int32_t a = static_cast<int32_t>((v >> 24) & 0xfe);
    const uint32_t* nodes[4];
    for (int q = 0; q < 4; ++q)
        nodes[q] = look.nodeAt(px[q], a);
    for (int k = 0; k < Inks; ++k)
        result[k] = (L::value(nodes[0], k) << 24) | (L::value(nodes[1], k) << 16) | (L::value(nodes[2], k) << 8)
            | L::value(nodes[3], k);
}

// Carries a run-time ink count over to the templates. For a count without a case the result stays
// as the caller set it.
void change_cmyk(uint32_t* result, const Colour* px, const HT_LUT_STRUCT_TAG* table, uint32_t v, int inks)
{
    switch (inks) {
    case 1: changeBlock<1>(result, px, table, v); break;
    case 4: changeBlock<4>(result, px, table, v); break;
    case 5: changeBlock<5>(result, px, table, v); break;
    case 6: changeBlock<6>(result, px, table, v); break;
    case 7: changeBlock<7>(result, px, table, v); break;
    case 8: changeBlock<8>(result, px, table, v); break;
    case 10: changeBlock<10>(result, px, table, v); break;
    default: break;
    }
}

Colour readPixel(const uint8_t* p, int inks)
{
    return inks == 1 ? Colour{p[0], p[0], p[0]} : Colour{p[0], p[1], p[2]};
}

// The return value is how many bytes to advance each line: one source pixel, 1 byte for grey and 4
// for colour. The other two pixel functions follow the same convention.
int qrv_rgb2_cmyk_1pix_expand(uint32_t* result, const uint8_t** planes, int, int inks, const HT_LUT_STRUCT_TAG* lut,
    uint32_t noise)
{
    Colour px[4];
    px[0] = px[1] = readPixel(planes[0], inks);
    px[2] = px[3] = readPixel(planes[1], inks);
    change_cmyk(result, px, lut, noise, inks);
    return inks == 1 ? 1 : 4;
}

int qrv_rgb2_cmyk_1pix_reduce_by_rgb(uint32_t* result, const uint8_t** planes, int, int inks,
    const HT_LUT_STRUCT_TAG* lut, uint32_t noise)
{
    Colour px[4];
    for (int l = 0; l < 2; ++l) {
        const uint8_t* s = planes[l];
        Colour c;
        if (inks == 1) {
            // The smaller of the pair, the rule the grey halving kernel uses, so single columns
            // fit the rest of the line.
            const int32_t g = s[0] < s[1] ? s[0] : s[1];
            c = {g, g, g};
        } else {
            c = {(s[0] + s[4]) / 2, (s[1] + s[5]) / 2, (s[2] + s[6]) / 2};
        }
        px[2 * l] = px[2 * l + 1] = c;
    }
    change_cmyk(result, px, lut, noise, inks);
    return inks == 1 ? 2 : 8;
}

int qrv_rgb2_cmyk_1pix_reduce_by_cmyk(uint32_t* result, const uint8_t** planes, int, int inks,
    const HT_LUT_STRUCT_TAG* lut, uint32_t noise)
{
    // Grey has its own halving function; for one ink this one writes no result and advances by
    // nothing.
    if (inks == 1)
        return 0;
    const Colour px[4] = {readPixel(planes[0], inks), readPixel(planes[0] + 4, inks), readPixel(planes[1], inks),
        readPixel(planes[1] + 4, inks)};
    change_cmyk(result, px, lut, noise, inks);
    // Averages the two columns per line after the lookup and writes the mean to both: 0x0A141E28
    // holds 10, 20, 30, 40 and becomes 15, 15, 35, 35.
    for (int k = 0; k < inks; ++k) {
        const uint32_t w = result[k];
        const uint32_t top = ((w >> 24) + ((w >> 16) & 0xff)) / 2, bottom = (((w >> 8) & 0xff) + (w & 0xff)) / 2;
        result[k] = (top << 24) | (top << 16) | (bottom << 8) | bottom;
    }
    return 8;
}

int32_t get_cmyk_1pix(INK_INFO* ink, const COLOR_CHANGE_FUNC_STRUCT_TAG& func, uint32_t noise, const uint8_t** planes,
    const H_CONV_STRUCT_TAG& hConv, const HT_LUT_STRUCT_TAG& lut, int x, int width, int start)
{
    // Zeroed so that an ink count change_cmyk does not handle stores zeros rather than undefined
    // values.
    uint32_t result[10] = {};
    const int advance = func.pix_func(result, planes, hConv.type, QRVGetInkNum(ink), &lut, noise);
    int32_t code = QRVSetInk1Pix(ink, result, x);
    if (code != QRV_OK)
        return code;
    // Under type 2 a source pixel spans three output pixels, so an odd start has to fill two more
    // columns before the kernel can begin at a fresh pixel. For the last column of a line the
    // condition is false.
    if (hConv.type == 2 && x + 2 < start + width) {
        if ((code = QRVSetInk1Pix(ink, result, x + 1)) != QRV_OK || (code = QRVSetInk1Pix(ink, result, x + 2)) != QRV_OK)
            return code;
    }
    planes[0] += advance;
    planes[1] += advance;
    return QRV_OK;
}

// The band's source planes: line 0, line 1 (line 0 again for one line), and with two colour
// infos the attribute planes of both lines.
void planesOf(ChangeLine& line, const COLOR_CHANGE_STRUCT* cc)
{
    // Attribute planes follow the two source lines at input[2] and input[3], and keep those places
    // when only one line is given. They are read only in mode 1.
    const bool attributes = cc->clear_info->mode == 1;
    const uint8_t* const* input = line.input;
    line.planes[0] = input[0];
    line.planes[1] = line.lines == 2 ? input[1] : input[0];
    line.planes[2] = attributes ? input[2] : nullptr;
    line.planes[3] = attributes ? (line.lines == 2 ? input[3] : input[2]) : nullptr;
}

} // namespace

int32_t QRVIsInkDirect(uint32_t)
{
    return 0;
}

int32_t QRVIsInputMono(uint32_t kind)
{
    return kind == 0 ? 1 : 0;
}

int32_t QRVIsInputRgb(uint32_t kind)
{
    return (kind == 1 || kind == 2 || kind == 3 || kind == 7) ? 1 : 0;
}

int32_t QRVSetHConvInfo(H_CONV_STRUCT_TAG* record, int32_t type)
{
    if (!record)
        return QRV_ERR_BAD_OBJECT;
    // The type is stored before the lookup, so after QRV_ERR_UNSUPPORTED the record has the new
    // type but its previous patterns.
    record->type = type;
    const HConvRow* row = hConvRow(type);
    if (!row)
        return QRV_ERR_UNSUPPORTED;
    record->read_pattern = row->read;
    record->step_pattern = row->step;
    record->pattern_length = row->length;
    return QRV_OK;
}

// Null for a count without a kernel; QRVInitCmyk turns that into an error, so a finished record
// has a line function.
LineFunc QRVGetLineFunc(int inkCount, bool reduce)
{
    switch (inkCount) {
    case 1: return reduce ? lineGrey<true> : lineGrey<false>;
    case 4: return reduce ? lineReduce<4> : lineRgb4;
    case 5: return reduce ? lineReduce<5> : lineExpand<5, false>;
    case 6: return reduce ? lineReduce<6> : lineExpand<6, false>;
    case 7: return reduce ? lineReduce<7> : lineExpand<7, false>;
    case 8: return reduce ? lineReduce<8> : lineExpand<8, false>;
    case 10: return reduce ? lineReduce<10> : lineExpand<10, false>;
    default: return nullptr;
    }
}

COLOR_CHANGE_STRUCT* QRVInitCmyk(const HT_INFO* ht, const LutInfo* lut, const LutInfo* lut2,
    const QrvColorInfo* colors, int32_t secondLut, int inkCount, const int32_t* inkCodes, MemManageBlock* memory,
    int32_t* status)
{
    if (!status)
        return nullptr;
    // Ten is the size of the per-ink arrays in the kernels, so a larger count must not get past
    // this point.
    if (!ht || !lut || !colors || !inkCodes || !memory || inkCount > 10) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    if ((!QRVIsInputMono(ht->inputKind) && !QRVIsInputRgb(ht->inputKind)) || !hConvRow(ht->hConvType)) {
        *status = QRV_ERR_UNSUPPORTED;
        return nullptr;
    }
    auto* cc = QRVMemNew<COLOR_CHANGE_STRUCT>(memory, status);
    if (!cc)
        return nullptr;
    if ((*status = QRVSetLut3d(&cc->lut, lut, inkCount, inkCodes, 64, memory)) != QRV_OK)
        return nullptr;
    cc->grey_rows = nullptr;
    const int32_t* pre = cc->lut.pre_table;
    // Node coordinates with the largest offset the grey kernel adds (254 at an edge, 127 + 128
    // smooth) stay on the diagonal.
    if (inkCount == 1 && pre[0] >= 0 && ((pre[255] + 255) >> 8) < 64) {
        // Without the table grey_rows stays null and lineGrey takes the general kernel. A pre[255]
        // of 16128 gives (16128 + 255) >> 8 = 63 and passes; 16129 would reach 64, beyond the last
        // node.
        if (!(cc->grey_rows = QRVMemNew<uint8_t>(memory, status, 128 * 256)))
            return nullptr;
        // Row i belongs to offset 2 * i, which is how lineGrey indexes it; 128 rows of 256 input
        // values make 32768 bytes.
        for (uint32_t i = 0; i < 128; ++i)
            for (uint32_t c = 0; c < 256; ++c)
                cc->grey_rows[i * 256 + c] = QRVGreyDiagonal(cc->lut, QRVGreyNode(pre, int32_t(c), 2 * i));
    }
    const bool reduce = ht->hConvType == -1;
    // The pixel function has to consume the source as the line kernel does, or the columns at an
    // odd start or end would shift the pixels after them.
    cc->func.pix_func = !reduce ? qrv_rgb2_cmyk_1pix_expand
        : inkCount == 1         ? qrv_rgb2_cmyk_1pix_reduce_by_rgb
                                : qrv_rgb2_cmyk_1pix_reduce_by_cmyk;
    cc->func.line_func = QRVGetLineFunc(inkCount, reduce);
    if (!cc->func.line_func) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    // The status can be ignored: the type was looked up successfully at the top.
    QRVSetHConvInfo(&cc->h_conv, ht->hConvType);
    cc->clear_info = QRVInitClearOnOff(secondLut, lut, lut2, QRVOutputColorOrder(colors, kInkCodeClear), memory, status);
    if (!cc->clear_info)
        return nullptr;
    *status = QRV_OK;
    return cc;
}

// Checks the arguments, fills the columns left of start, converts an odd first column and leaves
// the even range in line. Kernel and tail depend on the state set here and make few checks of
// their own.
int32_t QRVChangeCmykHead(INK_INFO* ink, COLOR_CHANGE_STRUCT* cc, const uint8_t* const* input,
    MPS_RAND_STRUCT* rand, int width, int start, int lines, ChangeLine* line)
{
    if (!ink || !cc || !rand || !input || !line)
        return QRV_ERR_BAD_OBJECT;
    if (!cc->func.pix_func || !cc->func.line_func || !cc->lut.rebuild_lut || !cc->clear_info)
        return QRV_ERR_BAD_OBJECT;
    const H_CONV_STRUCT_TAG& h = cc->h_conv;
    const HConvRow* row = hConvRow(h.type);
    if (!row || width < 0 || start < 0)
        return QRV_ERR_BAD_OBJECT;
    // Type -1 is tested first because its multiple is 0. Type 2, for instance, accepts a width of
    // 9 but not 10.
    if (h.type != -1 && width % static_cast<int>(row->multiple) != 0)
        return QRV_ERR_HALFTONE_ARGUMENT;
    // An odd start under these types would leave pixels between the single pixel and the line
    // kernel unconverted.
    if ((start & 1) && h.type != 0 && h.type != 2 && h.type != -1)
        return QRV_ERR_HALFTONE_ARGUMENT;
    *line = {input, lines, width, start, {}, 0, start, 0};
    planesOf(*line, cc);
    uint32_t v = QRVGetHtStartRand(rand);
    int32_t code;
    for (int x = 0; x < start; ++x)
        if ((code = QRVSetDummy(ink, x)) != QRV_OK)
            return code;
    const int end = start + width;
    if ((start & 1) && width > 0) {
        if ((code = get_cmyk_1pix(ink, cc->func, v, line->planes, h, cc->lut, start, width, start)) != QRV_OK)
            return code;
        // The next even column: start 5 continues at 6 under types 0 and -1, and at 8 under type
        // 2, whose single pixel filled three columns.
        line->begin = start + (h.type > 0 ? h.type : 0) + 1;
    }
    // The noise takes its step even when no single pixel was made, so kernel noise does not depend
    // on whether start is odd.
    line->noise = v * 17u - 1u;
    line->end = end & ~1;
    return QRV_OK;
}

int32_t QRVChangeCmykTail(INK_INFO* ink, COLOR_CHANGE_STRUCT* cc, ChangeLine* line)
{
    const int end = line->start + line->width;
    int32_t code;
    // An odd end leaves one column the kernel's even range cannot hold. The comparison with begin
    // keeps a column already written by the head from being done twice.
    if ((end & 1) && line->width > 0 && end - 1 >= line->begin)
        if ((code = get_cmyk_1pix(ink, cc->func, line->noise, line->planes, cc->h_conv, cc->lut, end - 1,
                 line->width, line->start))
            != QRV_OK)
            return code;
    // Fills up to a multiple of four columns: an end of 70 adds 70 and 71, an end of 72 adds none.
    for (int x = end; x < ((end + 3) & ~3); ++x)
        if ((code = QRVSetDummy(ink, x)) != QRV_OK)
            return code;
    // The kernel moved the source pointers to the end of the line; the clear-ink pass needs them
    // at the start again.
    planesOf(*line, cc);
    return QRVClearOnOff(ink, cc->clear_info, line->planes, line->width, line->start, &cc->h_conv);
}

int32_t QRVChangeCmyk(INK_INFO* ink, COLOR_CHANGE_STRUCT* cc, const uint8_t* const* input, MPS_RAND_STRUCT* rand,
    int width, int start, int lines)
{
    ChangeLine line;
    int32_t code = QRVChangeCmykHead(ink, cc, input, rand, width, start, lines, &line);
    if (code != QRV_OK)
        return code;
    // The head has confirmed that line_func is set and range and noise are ready, so the kernel
    // can be called directly.
    cc->func.line_func(ink, &line.noise, line.planes, cc, line.begin, line.end);
    return QRVChangeCmykTail(ink, cc, &line);
}

bool QRVIsGreyLine(const COLOR_CHANGE_STRUCT* cc)
{
    // Both conditions count: lineGrey<false> is also chosen when no table exists, and then the
    // line runs through the general kernel.
    return cc && cc->grey_rows && cc->func.line_func == lineGrey<false>;
}

const uint32_t* QRVGetRebuildLutCore(const COLOR_CHANGE_STRUCT* cc)
{
    return cc ? cc->lut.rebuild_lut : nullptr;
}
