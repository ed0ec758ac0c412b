// Block error-diffusion kernels. The band is walked in 2x2 blocks: light blocks act as one coarse
// pixel with at most one dot at a noisy corner, darker blocks diffuse pixel by pixel with
// thresholds raised where recent blocks already dotted the same corner. Two-bit kernels place
// large dots by dither and then run the same diffusion twice, for medium and for small dots.
#include "ErrorDiffusion.h"
#include "EdBlockScheme.h"

#include "ColorChange.h"
#include "QrvStatus.h"

#include <initializer_list>

namespace {

using namespace edscheme;

}  // namespace

namespace edscheme {

namespace {

// Everything a kernel calls per block is inlined into it, so that the diffusion state and the
// block's levels stay in registers and each kernel's constant tests fold.
#define ED_INLINE [[gnu::always_inline]] inline

// Passes on N, a block's whole error, without a dot. E holds two things at once: from x on, the
// errors the band above left for blocks still to come; below x, what this band leaves for the
// next. WL and WR are the pending next-band values of the previous block's two columns, DR that
// block's share for the column under this block's left side, and CT and CB what goes right to the
// next block's top and bottom row. Storing lags one block because E[x] and E[x + 1] must be read
// before they are replaced.
ED_INLINE void propagate(Diffusion& d, const ClassInfo& c, int x, int32_t N)
{
    int32_t* E = d.E;
    // Each case hands out all of N but the bits the shifts drop: in case 1 an N of 1000 gives 250
    // to x - 1, 500 to WL, and 125 each to CT and DR.
    switch (c.kind) {
    case 0: {
        const int32_t q = N >> 2;
        E[x - 2] = d.WL;
        E[x - 1] = d.WR + q;
        d.WL = d.DR + q;
        d.DR = q;
        d.CT = q;
        break;
    }
    case 1:
        E[x - 2] = d.WL;
        E[x - 1] = d.WR + (N >> 2);
        d.WL = d.DR + (N >> 1);
        d.CT = N >> 3;
        d.DR = N >> 3;
        break;
    case 2:
        E[x - 2] = d.WL;
        E[x - 1] = d.WR + (N >> 2) + (N >> 3);
        d.WL = d.DR + (N >> 3);
        d.CT = (N >> 2) + (N >> 3);
        d.DR = N >> 3;
        break;
    default: {
        const int32_t s = (N >> 3) + (N >> 4);
        E[x - 4] += s;
        E[x + 4] += s;
        E[x - 2] = d.WL + s;
        E[x - 1] = d.WR;
        d.WL = d.DR + (N >> 3);
        d.CT = s;
        d.DR = N >> 3;
        break;
    }
    }
    d.WR = 0;
    d.CB = 0;
}

// With a zeroRun of 5, five empty blocks after an inked one pass on the error that reaches them
// and the sixth drops it, so long blank stretches hold no error. WR and CB need no reset here: the
// propagate call that used up the run has already cleared them.
ED_INLINE void emptyBlock(Diffusion& d, const ClassInfo& c, int x)
{
    if (d.zeroRun == 0) {
        d.E[x - 2] = d.E[x - 1] = 0;
        d.WL = d.DR = d.CT = 0;
        return;
    }
    --d.zeroRun;
    propagate(d, c, x, (d.CT + d.CB) + (d.E[x] + d.E[x + 1]));
}

// A block's levels are four fields in one word, pixel p (TL, TR, BL, BR) at field p: one bit
// wide in one-bit output, two bits wide in two-bit output. A stage's dot at p, where `on`:
// one-bit 1, medium adds 2, small 1 where no larger dot is.
constexpr int fieldWidth(Stage stage)
{
    return stage == Stage::OneBit ? 1 : 2;
}

// A large dot's field holds 3, so adding the medium bit leaves it at 3, and a small dot is masked
// out where the field's high bit is set. No dot can therefore spill into the next pixel's field.
ED_INLINE void placeDot(uint32_t& level, int p, Stage stage, bool on = true)
{
    const uint32_t bit = static_cast<uint32_t>(on) << (fieldWidth(stage) * p);
    if (stage == Stage::OneBit)
        level |= bit;
    else if (stage == Stage::Medium)
        level |= bit << 1;
    else
        level |= bit & ~(level >> 1);
}

constexpr uint32_t kHighFields = 0xaa;  // the medium bit of every two-bit field

ED_INLINE uint32_t packLevels(const uint32_t* level, Stage stage)
{
    const int w = fieldWidth(stage);
    return level[0] | level[1] << w | level[2] << 2 * w | level[3] << 3 * w;
}

ED_INLINE void unpackLevels(uint32_t packed, Stage stage, uint32_t* level)
{
    const int w = fieldWidth(stage);
    for (int p = 0; p < 4; ++p)
        level[p] = (packed >> (w * p)) & ((1u << w) - 1);
}

// Spreads N, the error left after one dot, over more columns the lighter the block is. Offsets
// below x go to the next band, offsets from x + 4 on to later blocks of this one; the next block
// gets its part through CT and CB. The shares of each branch add up to the whole: for Z up to 64
// they are five eighths, five sixteenths and two thirty-seconds.
ED_INLINE void coarseSpread(Diffusion& d, int x, int32_t Z, int32_t N, uint32_t corner)
{
    int32_t* E = d.E;
    const int32_t e = N >> 3, s = N >> 4;
    E[x - 2] = d.WL;
    if (Z <= 128) {
        const bool wide = Z <= 64 || corner == 0;
        if (wide)
            E[x - 9] += N >> 5;
        E[x - 7] += s;
        E[x - 5] += s;
        E[x - 3] += e;
        E[x - 1] = d.WR + e;
        d.WL = d.DR + e;
        d.DR = e;
        d.CT = e;
        E[x + 4] += s;
        E[x + 6] += s;
        E[x + 8] += s;
        if (wide)
            E[x + 10] += N >> 5;
        d.WR = wide ? 0 : s;
        d.CB = 0;
    } else if (Z <= 384) {
        E[x - 5] += s;
        E[x - 3] += e;
        E[x - 1] = d.WR + e;
        d.WL = d.DR + e;
        d.DR = e;
        d.CT = e;
        E[x + 4] += s;
        E[x + 6] += s;
        if (corner == 0) {
            E[x - 7] += s;
            E[x + 8] += s;
            d.WR = s;
            d.CB = 0;
        } else {
            d.WR = e;
            d.CB = s;
        }
    } else {
        E[x - 3] += s;
        E[x - 1] = d.WR + e;
        E[x + 4] += e;
        if (Z <= 576 || corner == 0) {
            E[x + 6] += s;
            d.WL = d.DR + (N >> 2);
        } else {
            d.WL = d.DR + (N >> 2) + s;
        }
        d.DR = e;
        d.CT = N >> 2;
        d.WR = 0;
        d.CB = 0;
    }
}

// The shares laid out for kind 2. Up to Z 128 fourteen places take a sixteenth each, and the last
// two sixteenths go either to x + 14 and x + 16 or to WR and CB.
ED_INLINE void coarseSpread2x1(Diffusion& d, int x, int32_t Z, int32_t N)
{
    int32_t* E = d.E;
    const int32_t e = N >> 3, s = N >> 4;
    E[x - 2] = d.WL;
    if (Z <= 128) {
        for (int k = 3; k <= 11; k += 2)
            E[x - k] += s;
        for (int k = 4; k <= 12; k += 2)
            E[x + k] += s;
        // The lightest blocks reach two columns further; a sum rather than a branch, as both are common.
        const int32_t far = Z <= 64 ? s : 0;
        E[x + 14] += far;
        E[x + 16] += far;
        E[x - 1] = d.WR + s;
        d.WL = d.DR + s;
        d.DR = s;
        d.CT = s;
        d.WR = d.CB = Z <= 64 ? 0 : s;
    } else if (Z <= 320) {
        E[x - 7] += s;
        E[x - 5] += e;
        E[x - 3] += s;
        E[x - 1] = d.WR + e;
        E[x + 4] += e;
        E[x + 6] += s;
        E[x + 8] += s;
        d.WL = d.DR + s;
        d.DR = s;
        d.CT = e;
        d.WR = s;
        d.CB = s;
    } else {
        E[x - 5] += s;
        E[x - 3] += e;
        E[x - 1] = d.WR + e;
        E[x + 4] += N >> 1;
        d.WL = d.DR + e;
        d.DR = 0;
        d.CT = s;
        d.WR = 0;
        d.CB = 0;
    }
}

// How a pixel-wise block is tested and diffused. Each nibble of a mask stands for one block
// recorded in the history, the lowest for the latest: 0x222 looks for a dot at TR in the last
// three, 0x33333 for one at TL or TR in the last five. With gate set, a hit raises the threshold
// only if the noise has bit 1 or 2 set.
struct Band {
    uint32_t masks[4];
    bool gate;
    char diffusion;  // 'A', 'B', 'C'; 'a' the variant of A that opens the 2:1 pixel-wise bands
};

// Picks the band by the block's summed amount. Mono differs only up to 3392, where its bands are
// ungated: Z 2000 gives kMono[1] for mono and kBands[1] otherwise, with the same masks and the
// same diffusion B.
ED_INLINE const Band& bandFor(int32_t Z, bool mono)
{
    static const Band kMono[] = {
        {{0x333, 0x222, 0x444, 0x888}, false, 'A'},
        {{0x111, 0x222, 0x444, 0x888}, false, 'B'},
    };
    if (mono && Z <= 3392)
        return kMono[Z <= 1536 ? 0 : 1];
    static const Band kBands[] = {
        {{0x33333, 0x222, 0x444, 0x88888}, true, 'A'},
        {{0x111, 0x222, 0x444, 0x888}, true, 'B'},
        {{0x111, 0x22, 0x44, 0x88}, false, 'C'},
        {{0x11, 0x22, 0x44, 0x88}, false, 'C'},
        {{0x111, 0x22, 0x44, 0x88}, false, 'C'},
    };
    if (Z <= 1536)
        return kBands[0];
    if (Z <= 3392)
        return kBands[1];
    if (Z <= 6528)
        return kBands[2];
    if (Z <= 10240)
        return kBands[3];
    return kBands[4];
}

ED_INLINE const Band& bandFor2x1(int32_t Z)
{
    static const Band kBands[] = {
        {{0x33333, 0x222, 0x444, 0x88888}, false, 'A'},
        {{0x333, 0x222, 0x444, 0x888}, false, 'A'},
        {{0x111, 0x222, 0x444, 0x888}, false, 'B'},
        {{0x111, 0x22, 0x44, 0x88}, false, 'C'},
        {{0x11, 0x22, 0x44, 0x88}, false, 'C'},
    };
    if (Z <= 1600)
        return kBands[0];
    if (Z <= 2560)
        return kBands[1];
    if (Z <= 3072)
        return kBands[2];
    // From 6529 to 11520 the TL mask looks back two blocks instead of three; above that range the
    // masks are again those used just below it.
    if (Z <= 6528 || Z > 11520)
        return kBands[3];
    return kBands[4];
}

// One pixel's test in a pixel-wise band: against T0, or T1 where recent blocks dotted the same
// corner; a pixel already dotted by an earlier stage counts as dotted without a test. Without
// branches, as a dot is as likely as none.
struct PixelTest {
    // The history from before this block, so the block's own dots do not raise one another's
    // thresholds.
    uint32_t hist;
    const uint32_t* masks;
    // Bit p: pixel p is raised when no mask bit of its own is in the history, and when one is.
    uint32_t raiseClear, raiseMasked;
    int32_t T0, T1;
    Stage stage;
    uint32_t& level;
    uint32_t twoBitDots = 0;
    int32_t extra[4] = {0, 0, 0, 0};

    // Leaves in v the error to pass on: 3000 against a threshold of 2000 becomes a dot and -1080.
    // A pixel dotted by an earlier stage is charged the same 4080, so its error drops and holds
    // back this stage's dots around it.
    ED_INLINE bool operator()(int p, int32_t& v)
    {
        const uint32_t rule = (hist & masks[p]) != 0 ? raiseMasked : raiseClear;
        const int32_t threshold = (((rule >> p) & 1) != 0 ? T1 : T0) + extra[p];
        const bool passes = v > threshold;
        const bool earlier = stage != Stage::OneBit && ((level >> (2 * p + 1)) & 1) != 0;
        placeDot(level, p, stage, passes & !earlier);
        const bool dotted = passes | earlier;
        v = dotted ? v - kDot : v;
        if (stage != Stage::OneBit)
            twoBitDots |= static_cast<uint32_t>(dotted) << p;
        return dotted;
    }
    // The block's dots, bit p for pixel p; a one-bit block starts without dots, so they are its levels.
    uint32_t dots() const { return stage == Stage::OneBit ? level : twoBitDots; }
};

// Adds 192 to 1184 to T0, in steps of 32, by the low five bits of the noise.
ED_INLINE int32_t raised(int32_t T0, const Noise& noise)
{
    return T0 + 32 * static_cast<int32_t>(noise.n & 31) + 192;
}

// The grey-cell kernels' rule of a pixel-wise band: pixel p is raised by a mask bit or R when bit p
// of orR is set, else only by a mask bit together with Q.
struct GreyRule {
    uint32_t masks[4];
    uint32_t orR;
};

// The limits are those at which bandFor (kind 0) and bandFor2x1 (kind 2) change their diffusion,
// so rule and diffusion switch together. A limit moved in one place has to move in the other.
ED_INLINE const GreyRule* greyRuleFor(int32_t Z, int kind)
{
    static const GreyRule kRules[] = {
        {{0x111, 0x222, 0x444, 0x888}, 0xD},
        {{0x111, 0x222, 0x444, 0x888}, 0xB},
        {{0x11, 0x22, 0x44, 0x88}, 0xF},
    };
    const int32_t firstEnd = kind == 0 ? 1536 : 2560, secondEnd = kind == 0 ? 3392 : 3072;
    return &kRules[Z <= firstEnd ? 0 : Z <= secondEnd ? 1 : 2];
}

// The four pixels of a pixel-wise block by one of the diffusions.
template <char Kind>
ED_INLINE void diffuse(Diffusion& d, int x, PixelTest& test, const int32_t* a, uint32_t n)
{
    // The order TL, TR, BL, BR is fixed: each test turns a pixel's value into its remaining error,
    // of which the later pixels take shares. In each diffusion a pixel's shares add up to the
    // whole; in C, TL gives 3/8 to TR, 3/8 to BL and 1/4 to BR. What leaves the block goes to the
    // next band through E, WL, WR and DR, and to the next block through CT and CB, in A also
    // through E[x + 3].
    int32_t* E = d.E;
    int32_t vTL = d.CT + (a[0] + E[x]);
    test(0, vTL);
    if constexpr (Kind == 'A' || Kind == 'a') {
        constexpr bool variant = Kind == 'a';
        const int32_t k = (vTL >> 3) + (vTL >> 2);
        int32_t vTR = k + (a[1] + E[x + 1]);
        test(1, vTR);
        const int32_t q = vTR >> 2;
        int32_t vBL = q + ((vTL >> 2) + d.CB + a[2]);
        test(2, vBL);
        const int32_t r = vBL >> 3;
        int32_t vBR = ((vBL >> 2) + r) + (k + (vTR >> 3) + a[3] + (variant ? vTR >> 4 : 0));
        test(3, vBR);
        const int32_t t = vBR >> 3;
        // The previous block has used up the old contents of x - 2 and x - 1, so these are
        // overwritten. E[x + 3] still holds what the band above left for the next block's TR, so
        // that share is added.
        E[x - 2] = d.WL + r;
        E[x - 1] = d.WR + t;
        E[x + 3] += t;
        if constexpr (variant) {
            E[x - 4] += r;
            d.WL = d.DR + t;
            d.DR = t;
            d.CB = (vTR >> 4) + (vTR >> 3) + (vBR >> 2);
            d.CT = (vTR >> 2) + (vTR >> 3) + r + t;
        } else {
            d.WL = d.DR + r + t;
            // WL has already taken the old DR; CB on the next line builds on the new one, so these
            // three lines cannot be reordered.
            d.DR = (vBR >> 4) + t;
            d.CB = d.DR + q;
            d.CT = (vTR >> 3) + q + r + t;
        }
        d.WR = (vBL >> 2) + t;
    } else if constexpr (Kind == 'B') {
        int32_t vTR = (vTL >> 1) + (a[1] + E[x + 1]);
        test(1, vTR);
        int32_t vBL = (vTR >> 2) + ((vTL >> 2) + d.CB + a[2]);
        const bool blDotted = test(2, vBL);
        // When noise bit 1 is set and BL is dotted, an eighth of BL's error moves from BR to the
        // next band: 3/8 and 3/8 instead of 1/2 and 1/4.
        const bool halved = ((n & 2) != 0) & blDotted;
        const int32_t share = (vBL >> 3) + (vBL >> 2);
        const int32_t toBR = halved ? share : vBL >> 1, toE = halved ? share : vBL >> 2;
        int32_t vBR = (vTR >> 3) + (vTL >> 3) + a[3] + toBR;
        test(3, vBR);
        E[x - 2] = d.WL;
        E[x - 1] = (vTL >> 3) + d.WR + toE;
        d.WL = d.DR + (vBL >> 3) + (vBR >> 2);
        d.WR = (vBL >> 3) + (vBR >> 3);
        d.CB = (vBR >> 2) + (vTR >> 2);
        d.CT = (vBR >> 2) + ((vTR >> 3) + (vTR >> 2));
        d.DR = vBR >> 3;
    } else {
        static_assert(Kind == 'C');
        int32_t vTR = ((vTL >> 3) + (vTL >> 2)) + (a[1] + E[x + 1]);
        test(1, vTR);
        int32_t vBL = (vTR >> 2) + (d.CB + (vTL >> 2) + (vTL >> 3) + a[2]);
        test(2, vBL);
        int32_t vBR = ((vBL >> 2) + (vBL >> 5)) + ((vTL >> 2) + (vTR >> 2) + a[3]);
        test(3, vBR);
        E[x - 2] = d.WL;
        E[x - 1] = d.WR + (vBL >> 2) - (vBL >> 5);
        d.WL = d.DR + (vBL >> 5) + (vBL >> 2) + (vBR >> 3);
        d.WR = (vBL >> 2) - (vBL >> 5) + (vBR >> 2);
        d.CB = (vBR >> 2) + (vTR >> 2);
        d.CT = (vBR >> 3) + (vTR >> 2);
        d.DR = vBR >> 2;
    }
    // The block's dots become the lowest nibble and the oldest of eight falls out. Coarse, empty
    // and full blocks do not come here and leave hist alone, so the masks count recorded blocks
    // and not columns.
    d.hist = (d.hist << 4) | test.dots();
}

ED_INLINE void pixelWise(Diffusion& d, int x, const Band& band, const int32_t* a, uint32_t& level, Stage stage,
    int32_t T0, const Noise& noise, const GreyRule* grey = nullptr)
{
    const uint32_t n = noise.n;
    PixelTest test{d.hist, band.masks, 0, !band.gate || (n & 6) != 0 ? 15u : 0u, T0, raised(T0, noise), stage,
        level};
    if (grey) {
        // R holds for one noise value in eight and lets the grey rule raise pixels without a mask
        // hit. R and Q cannot both be true, as R needs bits 1 and 2 clear.
        const bool R = (n & 14) == 0, Q = (n & 6) != 0;
        test.masks = grey->masks;
        test.raiseClear = R ? grey->orR : 0;
        test.raiseMasked = Q ? 15u : grey->orR;
    }
    switch (band.diffusion) {
    case 'A': diffuse<'A'>(d, x, test, a, n); break;
    case 'a': diffuse<'a'>(d, x, test, a, n); break;
    case 'B': diffuse<'B'>(d, x, test, a, n); break;
    default: diffuse<'C'>(d, x, test, a, n); break;
    }
}

// Mixes shares from N / 8 down to N / 128, and the reach shrinks as Z grows: x - 17 to x + 18 for
// Z up to 64, x - 5 to x + 8 above 448. E therefore needs that much room on both sides of the
// blocks.
ED_INLINE void coarseSpread4x1(Diffusion& d, int x, int32_t Z, int32_t N)
{
    int32_t* E = d.E;
    const int32_t e = N >> 3, s = N >> 4, h = N >> 5, u = N >> 6, o = N >> 7;
    auto add = [&](std::initializer_list<int> offsets, int32_t v) {
        for (int k : offsets)
            E[x + k] += v;
    };
    E[x - 2] = d.WL;
    // The branches set WR and DR anew before x - 1 is stored, so the old values are kept aside.
    const int32_t oldDR = d.DR, oldWR = d.WR;
    int32_t share = s;
    if (Z <= 64) {
        add({-17, -15, -13, 14, 16, 18}, h);
        add({-7, -5, -3, 8}, h + u);
        add({-11, -9, 10, 12}, (e + h) >> 2);
        add({4, 6}, s);
        d.WR = s - u, d.WL = oldDR + s, d.CT = s, d.CB = s - u, d.DR = s;
    } else if (Z <= 128) {
        add({-15, -13, 14, 16}, h);
        add({-11, -9, -7, -5, -3, 8, 10, 12}, h + u);
        add({4, 6}, s);
        d.WR = s, d.WL = oldDR + s, d.CT = s, d.CB = s, d.DR = s;
    } else if (Z <= 192) {
        add({-13, 14}, h);
        add({-11, -9, -7, -5, -3, 12}, h + u);
        add({4, 6}, u + s);
        add({8, 10}, s);
        d.WR = s, d.WL = oldDR + s, d.CT = s, d.CB = s, d.DR = s;
    } else if (Z <= 256) {
        add({-11}, (s + u) >> 1);
        add({-9, -7}, s - u);
        add({-5, 12}, s - o);
        add({-3, 10}, s);
        add({4}, h + s);
        add({6}, o + s + u);
        add({8}, s + u);
        d.WR = s, d.WL = oldDR + s, d.CT = s, d.CB = s, d.DR = s;
    } else if (Z <= 320) {
        add({-9}, s - u);
        add({-7}, s - o);
        add({-5, 10}, s);
        add({-3}, o + s);
        add({4, 6}, h + s);
        add({8}, s + u);
        d.WR = s, d.WL = oldDR + s + u, d.CT = e - u, d.CB = s, d.DR = s;
    } else if (Z <= 448) {
        add({-7}, h);
        add({-5}, s - u);
        add({-3}, s);
        add({4}, e + u);
        add({6}, e - u);
        add({8}, s + u);
        share = s + u;
        d.WR = s + u, d.WL = oldDR + h + s, d.CT = e, d.CB = s + u, d.DR = s + u;
    } else {
        add({-5}, h);
        add({-3, 8}, s);
        add({4}, h + e);
        add({6}, e);
        share = h + s;
        d.WR = s + u, d.WL = oldDR + s + u, d.CT = e + u, d.CB = s + u, d.DR = s + u;
    }
    E[x - 1] = oldWR + share;
}

ED_INLINE void coarseSpread1x2(Diffusion& d, int x, int32_t Z, int32_t N, uint32_t corner)
{
    int32_t* E = d.E;
    const int32_t oldWR = d.WR, oldDR = d.DR;
    E[x - 2] = d.WL;
    // Six eighths go to the near places. The last quarter goes to two columns as eighths or, for Z
    // up to 128 and for a dot at TL up to 384, to four columns as sixteenths.
    if (Z <= 384 || corner == 0) {
        const int32_t e = N >> 3;
        d.CB = d.CT = d.DR = d.WR = e;
        E[x - 1] = oldWR + e;
        d.WL = oldDR + e;
        if (Z > 384) {
            E[x - 3] += e;
            E[x + 4] += e;
        } else if (Z <= 128 || corner == 0) {
            for (int k : {-5, -3, 4, 6})
                E[x + k] += N >> 4;
        } else {
            E[x - 3] += e;
            E[x + 4] += e;
        }
        return;
    }
    d.CT = N >> 2;
    E[x - 1] = oldWR + (N >> 2);
    d.WL = oldDR + (N >> 3) + (N >> 2);
    d.DR = N >> 3;
    d.WR = 0;
    d.CB = 0;
}

ED_INLINE void pixelWise1x2(Diffusion& d, int x, int32_t Z, const int32_t* a, uint32_t& level, Stage stage, int32_t T0,
    const Noise& noise)
{
    static const uint32_t kWide[4] = {0x111, 0x222, 0x444, 0x888}, kNear[4] = {0x11, 0x22, 0x44, 0x88};
    const uint32_t n = noise.n;
    if (Z > 6528 && Z <= 11520) {
        static const Band kC = {{0x11, 0x22, 0x44, 0x88}, false, 'C'};
        pixelWise(d, x, kC, a, level, stage, T0, noise);
        return;
    }
    const bool near = Z > 2688;
    // Up to 2048 a mask hit counts if noise bit 1 or 2 is set, up to 2688 if bit 2 or 3 is, and
    // above that on each hit.
    const bool gate = Z <= 2048 ? (n & 6) != 0 : near || (n & 12) != 0;
    PixelTest test{d.hist, near ? kNear : kWide, 0, gate ? 15u : 0u, T0, raised(T0, noise), stage, level};
    if (Z <= 1280) {
        // Noise bits 0 and 1 each make a top-row dot harder to reach by 1920, on top of either
        // threshold.
        test.extra[0] = (n & 1) ? 1920 : 0;
        test.extra[1] = (n & 2) ? 1920 : 0;
    }
    int32_t* E = d.E;
    const int32_t oldWR = d.WR, oldDR = d.DR;
    E[x - 2] = d.WL;
    int32_t vTL = d.CT + (a[0] + E[x]);
    test(0, vTL);
    if (Z <= 1280) {
        int32_t vTR = ((vTL >> 3) + (vTL >> 2)) + (a[1] + E[x + 1]);
        test(1, vTR);
        const int32_t q = vTR >> 2;
        int32_t vBL = q + (d.CB + (vTL >> 2) + (vTL >> 3) + a[2]);
        test(2, vBL);
        int32_t vBR = (vBL >> 2) + ((vTL >> 2) + q + a[3]);
        test(3, vBR);
        E[x - 1] = oldWR + (vBL >> 2);
        d.WL = oldDR + (vBL >> 2) + (vBR >> 3);
        d.WR = (vBL >> 2) + (vBR >> 2);
        d.CB = (vBR >> 2) + q;
        d.CT = (vBR >> 3) + q;
        d.DR = vBR >> 2;
    } else {
        int32_t vTR = (vTL >> 2) + (a[1] + E[x + 1]);
        test(1, vTR);
        int32_t vBL = (vTR >> 3) + ((vTL >> 1) + d.CB + a[2]);
        test(2, vBL);
        int32_t vBR = (vBL >> 2) + ((vTR >> 1) + (vTL >> 2) + a[3]);
        const bool brDotted = test(3, vBR);
        E[x - 1] = oldWR + (vBL >> 2);
        if (Z <= 2048) {
            d.WL = oldDR + (vBL >> 3) + (vBL >> 2) + (vBR >> 3);
            d.WR = (vBR >> 1) + (vBL >> 3);
            d.CB = (vTR >> 3) + (vBR >> 3);
            d.CT = (vTR >> 2) + (vBR >> 3);
        } else {
            d.WL = oldDR + (vBL >> 3) + (vBL >> 2) + (vBR >> 2);
            // An undotted BR leaves half of its error to WR. With a dot, a quarter of the error
            // moves from there to CB and CT as two eighths, and when both low noise bits are clear
            // CB's extra eighth goes back to WR.
            const bool corner = (n & 3) == 0;
            const int32_t dottedWR = (vBR >> 2) + (vBL >> 3) + (corner ? vBR >> 3 : 0);
            const int32_t dottedCB = (vTR >> 3) + (corner ? vBR >> 3 : vBR >> 2);
            d.WR = brDotted ? dottedWR : (vBR >> 1) + (vBL >> 3);
            d.CB = brDotted ? dottedCB : (vBR >> 3) + (vTR >> 3);
            d.CT = (vTR >> 2) + (brDotted ? vBR >> 3 : 0);
        }
        d.DR = vBR >> 3;
    }
    d.hist = (d.hist << 4) | test.dots();
}

// The low nibble of 0xf makes any dot of the last recorded block count against all four pixels.
// The high nibble picks from the block before it: TL for TL, TL or TR for TR, BL for BL, BL or BR
// for BR.
const uint32_t kMasks4x1[4] = {0x1f, 0x3f, 0x4f, 0xcf};

ED_INLINE void pixelWise4x1(Diffusion& d, int x, int32_t Z, const int32_t* a, uint32_t& level, Stage stage, int32_t T0,
    const Noise& noise)
{
    if (Z > 5440 && Z <= 11520) {
        static const Band kC = {{0x11, 0x22, 0x44, 0x88}, false, 'C'};
        pixelWise(d, x, kC, a, level, stage, T0, noise);
        return;
    }
    PixelTest test{d.hist, kMasks4x1, 0, 15, T0, raised(T0, noise), stage, level};
    int32_t* E = d.E;
    int32_t vTL = d.CT + (a[0] + E[x]);
    test(0, vTL);
    int32_t vTR, vBL, vBR;
    if (Z > 11520) {
        // Diffusion B with TL's eighth going to BR.
        vTR = (vTL >> 1) + (a[1] + E[x + 1]);
        test(1, vTR);
        vBL = (vTR >> 2) + ((vTL >> 2) + d.CB + a[2]);
        const bool blDotted = test(2, vBL);
        int32_t toBR = vBL >> 1, toE = vBL >> 2;
        if ((noise.n & 2) && blDotted)
            toBR = toE = (vBL >> 3) + (vBL >> 2);
        vBR = (vTL >> 2) + (vTR >> 3) + a[3] + toBR;
        test(3, vBR);
        E[x - 2] = d.WL;
        E[x - 1] = d.WR + toE;
        d.WL = d.DR + (vBL >> 3) + (vBR >> 2);
        d.WR = (vBL >> 3) + (vBR >> 3);
        d.CB = (vBR >> 2) + (vTR >> 2);
        d.CT = (vBR >> 2) + ((vTR >> 3) + (vTR >> 2));
        d.DR = vBR >> 3;
        d.hist = (d.hist << 4) | test.dots();
        return;
    }
    // The four ranges from here on share one form and differ in the split. Each pixel's shares
    // still add up to the whole: in this one TL gives 11/32 to TR, 4/32 to BL, 15/32 to BR and
    // 2/32 to E[x + 3]. E[x + 3] is the next block's TR, and E[x + 4] the TL of the block after
    // it.
    if (Z <= 1472) {
        vTR = ((vTL >> 4) + (vTL >> 2)) + ((vTL >> 5) + (a[1] + E[x + 1]));
        test(1, vTR);
        vBL = (vTR >> 2) + (d.CB + (vTL >> 3) + a[2]);
        test(2, vBL);
        vBR = ((vBL >> 3) + (vBL >> 4)) + ((vTL >> 3) + (vTL >> 2) + (vTL >> 4) + (vTL >> 5) + (vTR >> 2) + a[3]);
        test(3, vBR);
        const int32_t t = vBR >> 4;
        E[x - 2] = d.WL + t;
        E[x - 1] = d.WR + (vBL >> 3) + t;
        E[x + 3] += (vTL >> 4) + (vTR >> 4) + (vBL >> 3) + (vBL >> 4) + t;
        E[x + 4] += t + (vTR >> 3);
        // WR is set before WL because WL takes BR's eighth from it; the old WR has already gone
        // into E[x - 1].
        d.WR = vBR >> 3;
        d.WL = d.DR + (vBL >> 3) + d.WR;
        d.CB = (vTR >> 4) + (vTR >> 3) + (vBL >> 3) + (vBR >> 2);
        d.CT = (vTR >> 3) + (vBL >> 4) + (vBL >> 3) + (vBR >> 2);
        d.DR = vBL >> 4;
    } else if (Z <= 1792) {
        vTR = ((vTL >> 2) + (vTL >> 4)) + ((vTL >> 5) + (a[1] + E[x + 1]));
        test(1, vTR);
        vBL = ((vTR >> 3) + (vTR >> 4)) + (d.CB + (vTL >> 4) + a[2]);
        test(2, vBL);
        vBR = ((vBL >> 3) + (vBL >> 4)) + ((vTL >> 5) + (vTL >> 1) + (vTR >> 2) + (vTR >> 4) + (vTR >> 5) + a[3]);
        test(3, vBR);
        const int32_t t = vBR >> 4;
        E[x - 2] = d.WL + t;
        E[x - 1] = d.WR + (vBL >> 3) + t;
        E[x + 3] += (vTL >> 4) + (vTR >> 4) + (vBL >> 3) + (vBL >> 4) + t;
        E[x + 4] += t + (vTR >> 3);
        d.WR = vBR >> 3;
        d.WL = d.DR + (vBL >> 3) + d.WR;
        d.CB = (vTR >> 3) + (vTR >> 4) + (vBL >> 3) + (vBR >> 2);
        d.CT = (vTR >> 5) + (vTR >> 4) + (vBL >> 4) + (vBL >> 3) + (vBR >> 2);
        d.DR = vBL >> 4;
    } else if (Z <= 2880) {
        vTR = ((vTL >> 3) + (vTL >> 2)) + ((vTL >> 5) + (a[1] + E[x + 1]));
        test(1, vTR);
        vBL = (vTR >> 4) + (d.CB + (vTL >> 4) + (vTL >> 5) + a[2]);
        test(2, vBL);
        vBR = (vBL >> 3) + ((vTL >> 3) + (vTL >> 2) + (vTL >> 4) + (vTR >> 2) + (vTR >> 3) + (vTR >> 5) + a[3]);
        test(3, vBR);
        const int32_t t = vBR >> 4;
        E[x - 2] = d.WL + t;
        E[x - 1] = d.WR + (vBL >> 3) + (vBL >> 4) + t;
        E[x + 3] += (vTR >> 4) + (vTL >> 4) + (vBL >> 2) + (vBR >> 3);
        E[x + 4] += t + (vTR >> 3) + (vTR >> 5);
        d.WL = d.DR + t;
        d.WR = (vBL >> 4) + (vBL >> 5) + (vBR >> 3) + t;
        d.CB = (vBL >> 4) + (vTR >> 3) + (vTR >> 5) + (vBL >> 5) + (vBR >> 2);
        d.CT = (vTR >> 3) + (vTR >> 5) + (vBL >> 3) + (vBL >> 4) + (vBR >> 3) + t;
        d.DR = vBL >> 4;
    } else {
        vTR = ((vTL >> 4) + (vTL >> 2)) + ((vTL >> 5) + (a[1] + E[x + 1]));
        test(1, vTR);
        vBL = ((vTR >> 2) + (vTR >> 3)) + ((vTR >> 5) + (d.CB + (vTL >> 3) + (vTL >> 5) + a[2]));
        test(2, vBL);
        vBR = ((vBL >> 3) + (vBL >> 4)) + ((vTL >> 3) + (vTL >> 2) + (vTL >> 4) + (vTR >> 2) + (vTR >> 5) + a[3]);
        test(3, vBR);
        const int32_t t = vBR >> 4;
        E[x - 2] = d.WL + (vBL >> 4) + t;
        E[x - 1] = d.WR + (vBL >> 4) + (vBL >> 2) + t;
        E[x + 3] += (vTR >> 4) + (vBL >> 3);
        E[x + 4] += vTR >> 3;
        d.WL = d.DR + (vBL >> 3) + (vBR >> 3);
        d.WR = (vBL >> 4) + (vBR >> 3) + t;
        d.CT = t + (vTR >> 3) + (vBR >> 3);
        // Of these four ranges only this one sends a share of TL to the next block's bottom row,
        // and it sends none to E[x + 3].
        d.CB = (vTL >> 4) + (vBL >> 3) + (vBR >> 2);
        d.DR = vBR >> 3;
    }
    d.hist = (d.hist << 4) | test.dots();
}

} // namespace

// Inlined where the kernels call it, so that the stage is a constant there and its tests fold.
[[gnu::always_inline]] inline void stageOf(Diffusion& d, const ClassInfo& c, int x, const int32_t* a,
    uint32_t& level, Stage stage, const int32_t* thresholds, const Noise& noise)
{
    // Z, the block's summed amount, chooses the treatment: pass on or drop error, place four dots,
    // place at most one, or test each pixel. Errors carried in do not count towards Z; they enter
    // only the tests that follow.
    const int32_t Z = a[0] + a[1] + a[2] + a[3];
    if (Z == 0) {
        emptyBlock(d, c, x);
        return;
    }
    d.zeroRun = c.zeroRun;
    const bool anyHigh = stage != Stage::OneBit && (level & kHighFields) != 0;
    // Four dots cost exactly what a full block's amounts bring, 4 * 4080, so only the error
    // already there goes on. Leaving here also bounds the look-up below: Z is then at most 16319
    // and Z >> 6 at most 254.
    if (Z >= kFullBlock) {
        for (int p = 0; p < 4; ++p)
            placeDot(level, p, stage);
        propagate(d, c, x, (d.CT + d.CB) + (d.E[x] + d.E[x + 1]));
        return;
    }
    const int32_t T0 = thresholds[Z >> 6];
    // This lies 0 to 60 above T0. The corner of a coarse dot comes from the low two bits of the
    // same noise, so a dot at BR has to pass T0 by more than 12.
    const int32_t noisy = T0 + 4 * static_cast<int32_t>(noise.n & 15);
    if (c.kind == 1) {
        int32_t N = (d.CT + d.CB) + (Z + d.E[x] + d.E[x + 1]);
        // Large dots already in the block count as one dot here, whatever their number. The
        // correction serves only the comparisons below: pixelWise1x2 starts again from the amounts
        // and charges each dotted pixel by itself.
        if (anyHigh && stage == Stage::Medium && Z > 384 && Z <= 1280)
            N -= kDot;
        if (Z <= 832) {
            if (N > noisy) {
                const uint32_t corner = noise.n & 3;
                placeDot(level, static_cast<int>(corner), stage);
                coarseSpread1x2(d, x, Z, N - kDot, corner);
            } else {
                propagate(d, c, x, N);
            }
            return;
        }
        // A block in this range whose total does not pass T0 gets no dot at all and skips the
        // pixel tests. Unlike a coarse block, it is recorded in the history, as a nibble without
        // dots.
        if (Z <= 1280 && N <= T0) {
            d.E[x - 2] = d.WL;
            d.E[x - 1] = d.WR + (N >> 2);
            d.WL = d.DR + (N >> 2);
            d.CT = N >> 2;
            d.DR = N >> 3;
            d.WR = N >> 3;
            d.CB = 0;
            d.hist <<= 4;
            return;
        }
        pixelWise1x2(d, x, Z, a, level, stage, T0, noise);
        return;
    }
    if (c.kind == 3) {
        if (Z <= 640) {
            int32_t N = (d.CT + d.CB) + (Z + d.E[x] + d.E[x + 1]);
            if (anyHigh && stage == Stage::Small)
                N -= kDot;
            if (N > noisy) {
                placeDot(level, static_cast<int>(noise.n & 3), stage);
                coarseSpread4x1(d, x, Z, N - kDot);
            } else {
                propagate(d, c, x, N);
            }
            return;
        }
        pixelWise4x1(d, x, Z, a, level, stage, T0, noise);
        return;
    }
    if (c.kind == 2) {
        const int32_t light = c.twoBit ? 576 : 575;
        if (Z <= 832) {
            int32_t N = (d.CT + d.CB) + (Z + d.E[x] + d.E[x + 1]);
            if (anyHigh && (stage == Stage::Small || (stage == Stage::Medium && Z > light)))
                N -= kDot;
            // Past the light range, two-bit or grey kernels that are not mono compare with T0
            // alone and use the gated opening band with masks five blocks long; the others keep
            // the noise and look back three blocks without a gate.
            const bool opensPlain = (c.twoBit || c.grey) && !c.mono;
            const int32_t threshold = (Z > light && opensPlain) ? T0 : noisy;
            if (N <= threshold) {
                propagate(d, c, x, N);
            } else if (Z <= light) {
                const uint32_t corner = noise.n & 3;
                placeDot(level, static_cast<int>(corner), stage);
                coarseSpread2x1(d, x, Z, N - kDot);
            } else {
                static const Band kOpening = {{0x333, 0x222, 0x444, 0x888}, false, 'a'};
                static const Band kOpeningGated = {{0x11111, 0x22222, 0x44444, 0x88888}, true, 'a'};
                // N only decided whether the block may carry dots. The tests start over from the
                // amounts and from d, which must still be untouched at this point.
                pixelWise(d, x, opensPlain ? kOpeningGated : kOpening, a, level, stage, threshold, noise);
            }
            return;
        }
        pixelWise(d, x, bandFor2x1(Z), a, level, stage, T0, noise, c.grey ? greyRuleFor(Z, 2) : nullptr);
        return;
    }
    if (Z <= 768) {
        int32_t N = (d.CT + d.CB) + (Z + d.E[x] + d.E[x + 1]);
        // Up to 384 the medium stage takes no account of large dots, while the small stage pays
        // one dot for earlier ones at any Z here.
        if (anyHigh && ((stage == Stage::Medium && Z > 384) || stage == Stage::Small))
            N -= kDot;
        if (N > noisy) {
            const uint32_t corner = noise.n & 3;
            placeDot(level, static_cast<int>(corner), stage);
            N -= kDot;
            // The two-bit grey variant spreads light blocks by their sum alone.
            const uint32_t spread = c.mono && Z <= 384 ? (Z <= 64 ? 0u : 1u) : corner;
            coarseSpread(d, x, Z, N, spread);
        } else {
            propagate(d, c, x, N);
        }
        return;
    }
    pixelWise(d, x, bandFor(Z, c.mono), a, level, stage, T0, noise, c.grey ? greyRuleFor(Z, 0) : nullptr);
}

ED_INLINE void twoBitStages(Diffusion& medium, Diffusion& small, const ClassInfo& c, int x, const uint32_t* bytes,
    const ToneTable* tone, const uint32_t* cells, uint32_t& level, const int32_t* thresholds, Noise& noise)
{
    static constexpr int kCell[4] = {0, 2, 1, 3};  // TL, TR, BL, BR in cell order UL, LL, UR, LR
    // A true comparison times 3 fills both bits of the pixel's field, the level of a large dot.
    // This has to come before the stages, which charge for the dots they find there.
    for (int p = 0; p < 4; ++p)
        level |= static_cast<uint32_t>((*tone)[bytes[p]][2] > cells[kCell[p]]) * (3u << (2 * p));
    int32_t a[4];
    // Both stages step the same noise, each with its own multiplier and even when its amounts are
    // all zero. A step more or less here would change the noise of later blocks.
    noise.advance(17);
    for (int p = 0; p < 4; ++p)
        a[p] = static_cast<int32_t>((*tone)[bytes[p]][1]);
    stageOf(medium, c, x, a, level, Stage::Medium, thresholds, noise);
    noise.advance(9);
    for (int p = 0; p < 4; ++p)
        a[p] = static_cast<int32_t>((*tone)[bytes[p]][0]);
    stageOf(small, c, x, a, level, Stage::Small, thresholds, noise);
}

// Runs a single stage for callers that hold one level per pixel. Unlike twoBitBlock it does not
// step the noise, so the caller has to.
void runStage(Diffusion& d, const ClassInfo& c, int x, const int32_t* a, uint32_t* level, Stage stage,
    const int32_t* thresholds, const Noise& noise)
{
    uint32_t packed = packLevels(level, stage);
    stageOf(d, c, x, a, packed, stage, thresholds, noise);
    unpackLevels(packed, stage, level);
}

void twoBitBlock(Diffusion& medium, Diffusion& small, const ClassInfo& c, int x, const uint32_t* bytes,
    const ToneTable* tone, const uint32_t* cells, uint32_t* level, const int32_t* thresholds, Noise& noise)
{
    uint32_t packed = packLevels(level, Stage::Medium);
    twoBitStages(medium, small, c, x, bytes, tone, cells, packed, thresholds, noise);
    unpackLevels(packed, Stage::Medium, level);
}

// Each block leaves its own two columns pending for the next one to store. Without this call the
// next band would find errors at the last block that have already been used.
void finishLine(Diffusion& d, int last)
{
    d.E[last] = d.WL;
    d.E[last + 1] = d.WR;
}

} // namespace edscheme

namespace {

// Row 0 (TL, TR of each block) or row 1 (BL, BR) of an output word from its blocks' levels, the
// first block at the top.
template <int Bits>
uint32_t rowWord(uint64_t blocks, int row)
{
    if constexpr (Bits == 1) {
        // Each nibble holds TL, TR, BL, BR from its low end; the row's pair is left pixel first.
        const uint64_t left = row == 0 ? blocks << 1 : blocks >> 1, right = row == 0 ? blocks >> 1 : blocks >> 3;
        // With blocks ending in 0x1 and 0x2 (a dot at TL, then one at TR), row 0 gives 0x20 | 0x01
        // = 0x21, which the next line folds to 0x09: 1001, the four pixels from left to right. The
        // later lines close the remaining gaps in the same way until 32 bits lie together.
        uint64_t t = (left & 0x2222222222222222u) | (right & 0x1111111111111111u);
        t = (t | t >> 2) & 0x0f0f0f0f0f0f0f0fu;
        t = (t | t >> 4) & 0x00ff00ff00ff00ffu;
        t = (t | t >> 8) & 0x0000ffff0000ffffu;
        return static_cast<uint32_t>(t | t >> 16);
    } else {
        // Each byte holds TL, TR, BL, BR in two-bit fields from its low end.
        const uint64_t left = row == 0 ? blocks << 2 : blocks >> 2, right = row == 0 ? blocks >> 2 : blocks >> 6;
        uint64_t t = (left & 0x0c0c0c0c0c0c0c0cu) | (right & 0x0303030303030303u);
        t = (t | t >> 4) & 0x00ff00ff00ff00ffu;
        t = (t | t >> 8) & 0x0000ffff0000ffffu;
        return static_cast<uint32_t>(t | t >> 16);
    }
}

// One band's run of a kernel: its diffusion state and the words of blocks it is gathering. The
// class is a template argument, so that every test of it folds in each kernel.
template <int Bits, ClassInfo c>
struct KernelRun {
    // Pixels in one output word, 32 or 16. That makes 16 or 8 blocks, which fill the 64 bits of
    // blocks exactly.
    static constexpr int kPerWord = 32 / Bits;
    uint8_t* const* rows;
    const ToneTable* tone;
    const int32_t* thresholds;
    uint32_t* counters;
    Noise noise;
    Diffusion first, second;
    // The one-bit amounts four bytes apart, so that each look-up is one load.
    int32_t amounts[256];
    // A word's blocks gather in one 64-bit word, four fields each, the latest at the low end;
    // each row's word is drawn from it at the store.
    uint64_t blocks = 0;
    int word = 0;

    ED_INLINE KernelRun(uint8_t* const* rows, ED_LINE_RECORD* lines, const ToneTable* tone, const int32_t* thresholds,
        MPS_RAND_STRUCT* rand, uint32_t* counters)
        : rows(rows), tone(tone), thresholds(thresholds), counters(counters)
    {
        // The random source is drawn from once per run. Since n starts at 0, the first step
        // already takes its value from g.
        noise.g = QRVGetRandUint32(rand);
        // One-bit output works on the same error line as the small dots of two-bit output; the
        // medium dots have the other line.
        first.E = Bits == 1 ? lines->words[1] : lines->words[0];
        second.E = lines->words[1];
        // Starting with a full run lets errors from the band above pass through blank blocks at
        // the start of the line.
        first.zeroRun = second.zeroRun = c.zeroRun;
        if (Bits == 1)
            for (int v = 0; v < 256; ++v)
                amounts[v] = static_cast<int32_t>((*tone)[v][0]);
    }
    ED_INLINE void store(int bytes)
    {
        const uint32_t outA = rowWord<Bits>(blocks, 0), outB = rowWord<Bits>(blocks, 1);
        if (bytes == 4) {
            storeBigEndian(rows[1] + 4 * word, outB);
            storeBigEndian(rows[0] + 4 * word, outA);
        } else {
            // A part word is written byte by byte from its top, so nothing past the row's last
            // byte is touched.
            for (int k = 0; k < bytes; ++k) {
                rows[1][4 * word + k] = static_cast<uint8_t>(outB >> (24 - 8 * k));
                rows[0][4 * word + k] = static_cast<uint8_t>(outA >> (24 - 8 * k));
            }
        }
        countWord<Bits>(outA, counters);
        countWord<Bits>(outB, counters);
        blocks = 0;
        ++word;
    }
    ED_INLINE void push(int x, uint32_t level)
    {
        // Blocks must arrive from left to right without a gap: the shift puts each one below its
        // predecessor, and x alone decides when the word is full.
        blocks = blocks << 4 * Bits | level;
        if ((x + 2) % kPerWord == 0)
            store(4);
    }
    // A one-bit block at x of amounts a (TL, TR, BL, BR); `blank` for a flat block of value 0.
    ED_INLINE void oneBit(int x, const int32_t* a, bool blank)
    {
        uint32_t level = 0;
        if (blank || a[0] + a[1] + a[2] + a[3] == 0) {
            emptyBlock(first, c, x);
        } else {
            noise.advance(17);
            stageOf(first, c, x, a, level, Stage::OneBit, thresholds, noise);
        }
        push(x, level);
    }
    // The block at x from its ink word w, whose edge bit is isEdge; `cells` its matrix cells in
    // two-bit output.
    ED_INLINE void fromInk(int x, uint32_t w, bool isEdge, const uint32_t* cells)
    {
        // A flat block carries its value in the low byte only.
        const uint32_t pixels = isEdge ? w : (w & 0xff) * 0x01010101u;
        const uint32_t bytes[4] = {pixels >> 24, (pixels >> 16) & 0xff, (pixels >> 8) & 0xff, pixels & 0xff};
        const bool blank = !isEdge && (w & 0xff) == 0;
        if (Bits == 1) {
            int32_t a[4];
            for (int p = 0; p < 4; ++p)
                a[p] = amounts[bytes[p]];
            oneBit(x, a, blank);
            return;
        }
        uint32_t level = 0;
        // A flat value of 0 bypasses the tone table, the matrix and the noise, but both diffusions
        // still have to move on by one block.
        if (blank) {
            emptyBlock(first, c, x);
            emptyBlock(second, c, x);
        } else {
            twoBitStages(first, second, c, x, bytes, tone, cells, level, thresholds, noise);
        }
        push(x, level);
    }
    ED_INLINE void finish(int count)
    {
        // Counts of 5 and 6 both end with the block at 4. Without pixels nothing is pending, and E
        // is left alone.
        if (count > 0) {
            // The last block's x, found again rather than carried through the loop.
            const int last = (count - 1) & ~1;
            finishLine(first, last);
            if (Bits == 2)
                finishLine(second, last);
        }
        // As in the dither kernel: an odd count may have completed its last word already.
        const int rest = count % kPerWord;
        // At one bit, 31 pixels are kept out here: their sixteenth block has already stored the
        // word, and the shift below would be a full 64 bits, which C++ leaves undefined.
        if (rest > 0 && ((count + 1) & ~1) % kPerWord != 0) {
            // The last part word's blocks move up to its top.
            blocks <<= 4 * Bits * (kPerWord / 2 - ((count + 1) / 2) % (kPerWord / 2));
            // Five pixels make three blocks: at one bit these have moved up by 52 bits and one
            // byte is stored, at two bits by 40 bits and two bytes are stored.
            store(Bits == 1 ? (rest + 7) / 8 : (rest + 3) / 4);
        }
    }
};

template <int Bits, ClassInfo c>
void edKernel(uint8_t* const* rows, ED_LINE_RECORD* lines, const ToneTable* tone,
    const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, HV_STRUCT_TAG* phase, const int32_t* thresholds,
    MPS_RAND_STRUCT* rand, const uint32_t* ink, const uint32_t* edges, int count, uint32_t* counters)
{
    KernelRun<Bits, c> run(rows, lines, tone, thresholds, rand, counters);
    MatrixWalk walk(matrix, *phase);
    uint32_t edge = 0;
    for (int x = 0; x < count; x += 2) {
        if (x % 64 == 0)
            edge = edges[x / 64];
        run.fromInk(x, ink[x / 2], (edge >> ((x / 2) % 32)) & 1, walk.cells());
        // The matrix serves only the large dots, so one-bit kernels do not step the walk.
        if (Bits == 2)
            walk.next();
    }
    run.finish(count);
    *phase = {walk.h, walk.v};
}

// One ink from grey at one bit a dot: the line's blocks are diffused as the grey conversion makes
// them, their amounts looked up by node; the columns before and after the line come from the ink
// line as the conversion's head and tail write them.
template <ClassInfo c>
int32_t edGreyKernel(uint8_t* const* rows, ED_LINE_RECORD* lines, const ToneTable* tone, const int32_t* thresholds,
    MPS_RAND_STRUCT* rand, INK_INFO* ink, COLOR_CHANGE_STRUCT* cc, ChangeLine* line, int count, uint32_t* counters)
{
    // The line falls into three parts: before begin and from end on, blocks are read from the ink
    // buffers; between them GreyLineWalk hands each block straight to oneBit. One run gathers all
    // three, so error, noise and output words carry over, and the parts must follow one another
    // without a gap.
    KernelRun<1, c> run(rows, lines, tone, thresholds, rand, counters);
    const uint32_t* const words = QRVGetInkBuffer(ink, 0);
    const uint32_t* const edges = QRVGetEdgeBuffer(ink);
    auto fromInk = [&](int x) __attribute__((always_inline)) {
        run.fromInk(x, words[x / 2], (edges[x / 64] >> ((x / 2) % 32)) & 1, nullptr);
    };
    int x = 0;
    for (; x < line->begin && x < count; x += 2)
        fromInk(x);
    // Each node's amount: an edge pixel's value is the diagonal's at its node.
    int32_t nodeAmounts[64];
    // Joins two look-ups, node to value and value to amount, once per call, so that an edge pixel
    // needs only its node.
    for (uint32_t i = 0; i < 64; ++i)
        nodeAmounts[i] = run.amounts[QRVGreyDiagonal(cc->lut, i)];
    const int32_t* const pre = cc->lut.pre_table;
    GreyLineWalk<false> walk(ink, line->noise, line->planes, cc, line->begin);
    walk.run(line->end,
        [&](uint32_t b, uint32_t n, int32_t a0, int32_t a1, int32_t b0, int32_t b1, bool edge, uint32_t value)
            __attribute__((always_inline)) {
                int32_t a[4];
                if (edge) {
                    a[0] = nodeAmounts[QRVGreyNode(pre, a0, n)];
                    a[1] = nodeAmounts[QRVGreyNode(pre, a1, n)];
                    a[2] = nodeAmounts[QRVGreyNode(pre, b0, n)];
                    a[3] = nodeAmounts[QRVGreyNode(pre, b1, n)];
                } else {
                    a[0] = a[1] = a[2] = a[3] = run.amounts[value];
                }
                run.oneBit(int(2 * b), a, !edge && value == 0);
            });
    walk.finish(&line->noise, line->planes);
    if (x < line->end)
        x = line->end;
    // The tail has to run before the loop below, which reads the columns after the line from the
    // ink buffer. If it fails, its code is returned before run.finish.
    if (int32_t code = QRVChangeCmykTail(ink, cc, line); code != QRV_OK)
        return code;
    for (; x < count; x += 2)
        fromInk(x);
    run.finish(count);
    return QRV_OK;
}

// Defines one named kernel for a depth and a resolution. The argument zero is the number of empty
// blocks that still pass on error, and kind selects the split and the limits in stageOf. twoBit is
// derived from bits, so the two cannot disagree.
#define QRV_ED_KERNEL(name, bits, zero, kind, mono)                                                                 \
    void name(uint8_t* const* rows, ED_LINE_RECORD* lines, const ToneTable* tone,                            \
        const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, HV_STRUCT_TAG* phase, const int32_t* thresholds,        \
        MPS_RAND_STRUCT* rand, const uint32_t* ink, const uint32_t* edges, int count, uint32_t* counters)     \
    {                                                                                                         \
        edKernel<bits, ClassInfo{zero, kind, bits == 2, mono, false}>(rows, lines, tone, matrix, phase, thresholds, \
            rand, ink, edges, count, counters);                                                              \
    }

QRV_ED_KERNEL(ink_halftone_ed_1bit_mode1x1, 1, 5, 0, false)
QRV_ED_KERNEL(ink_halftone_ed_1bit_mode1x2, 1, 4, 1, false)
QRV_ED_KERNEL(ink_halftone_ed_1bit_mode2x1, 1, 7, 2, false)
QRV_ED_KERNEL(ink_halftone_ed_1bit_mode4x1, 1, 12, 3, false)
QRV_ED_KERNEL(ink_halftone_ed_2bit_mode1x1, 2, 5, 0, false)
QRV_ED_KERNEL(ink_halftone_ed_2bit_mode1x1_mono, 2, 5, 0, true)
QRV_ED_KERNEL(ink_halftone_ed_2bit_mode1x2, 2, 4, 1, false)
QRV_ED_KERNEL(ink_halftone_ed_2bit_mode2x1, 2, 7, 2, false)
QRV_ED_KERNEL(ink_halftone_ed_2bit_mode2x1_mono, 2, 7, 2, true)
QRV_ED_KERNEL(ink_halftone_ed_2bit_mode4x1, 2, 12, 3, false)

#define QRV_ED_GREY_KERNEL(name, zero, kind)                                                                         \
    int32_t name(uint8_t* const* rows, ED_LINE_RECORD* lines, const ToneTable* tone, const int32_t* thresholds,   \
        MPS_RAND_STRUCT* rand, INK_INFO* ink, COLOR_CHANGE_STRUCT* cc, ChangeLine* line, int count,              \
        uint32_t* counters)                                                                                      \
    {                                                                                                             \
        return edGreyKernel<ClassInfo{zero, kind, false, false, false}>(rows, lines, tone, thresholds, rand, ink, cc, \
            line, count, counters);                                                                              \
    }

QRV_ED_GREY_KERNEL(ink_halftone_ed_grey_1bit_mode1x1, 5, 0)
QRV_ED_GREY_KERNEL(ink_halftone_ed_grey_1bit_mode1x2, 4, 1)
QRV_ED_GREY_KERNEL(ink_halftone_ed_grey_1bit_mode2x1, 7, 2)
QRV_ED_GREY_KERNEL(ink_halftone_ed_grey_1bit_mode4x1, 12, 3)

} // namespace

// Numbers 1 to 6 and 11 give two-bit kernels, the others up to 13 one-bit kernels; 11, 12 and 13
// share those of 6, 7 and 10. Other numbers give null.
EdKernel QRVEdKernelFor(ED_PARAM_NO number)
{
    switch (number) {
    case 1: return ink_halftone_ed_2bit_mode1x1_mono;
    case 2: return ink_halftone_ed_2bit_mode1x1;
    case 3: return ink_halftone_ed_2bit_mode2x1_mono;
    case 4: return ink_halftone_ed_2bit_mode2x1;
    case 5: return ink_halftone_ed_2bit_mode4x1;
    case 6: case 11: return ink_halftone_ed_2bit_mode1x2;
    case 7: case 12: return ink_halftone_ed_1bit_mode1x1;
    case 8: return ink_halftone_ed_1bit_mode2x1;
    case 9: return ink_halftone_ed_1bit_mode4x1;
    case 10: case 13: return ink_halftone_ed_1bit_mode1x2;
    default: return nullptr;
    }
}

// Covers just the numbers for which QRVEdKernelFor gives a one-bit kernel. A two-bit number
// returns null, so the caller has to test the result.
EdGreyKernel QRVEdGreyKernelFor(ED_PARAM_NO number)
{
    switch (number) {
    case 7: case 12: return ink_halftone_ed_grey_1bit_mode1x1;
    case 8: return ink_halftone_ed_grey_1bit_mode2x1;
    case 9: return ink_halftone_ed_grey_1bit_mode4x1;
    case 10: case 13: return ink_halftone_ed_grey_1bit_mode1x2;
    default: return nullptr;
    }
}
