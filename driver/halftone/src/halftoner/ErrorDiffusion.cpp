// Error-diffusion set-up and parameter sets.
#include "ErrorDiffusion.h"

#include "QrvStatus.h"

#include <cstring>

namespace {

// Turns a resolution, dot depth and ink count into a parameter set number, expands that set into
// 256 thresholds, and runs the set's kernel on one ink at a time. A number must be chosen first;
// QRVInitEdHt then builds the record that hangs on the kinds structure, and both halftone calls
// refuse to run until it is there. That record is the shared state: the thresholds serve all inks,
// while the error lines belong to one output position and keep their contents between calls until
// QRVClearErrorBuffer zeroes them.
struct Point {
    int32_t level;
    int32_t thresh;
};

// In this and the following sets the levels must rise strictly from 0 to 255, because
// QRVEdThresholdTable divides by the gap between neighbours and finds its end by the last level.
// Thresholds may fall, as from 254 at level 12 to 170 at level 13 here, and are stored at a
// quarter of their table value.
constexpr Point kSet127[] = {{0, 89}, {1, 89}, {3, 148}, {6, 170}, {12, 254}, {13, 170}, {24, 238}, {35, 260},
    {52, 260}, {53, 280}, {102, 330}, {125, 390}, {144, 410}, {160, 460}, {170, 510}, {190, 560}, {210, 550},
    {255, 642}};
constexpr Point kSet12[] = {{0, 0}, {1, 4}, {3, 12}, {6, 24}, {12, 48}, {13, 52}, {24, 96}, {35, 140}, {52, 208},
    {53, 212}, {102, 330}, {125, 390}, {144, 410}, {160, 460}, {170, 510}, {190, 560}, {210, 550}, {255, 642}};
constexpr Point kSet34[] = {{0, 70}, {1, 80}, {2, 100}, {5, 183}, {8, 242}, {14, 170}, {23, 190}, {40, 220},
    {41, 280}, {48, 280}, {49, 290}, {102, 340}, {180, 550}, {255, 640}};
// Differs from kSet34 only by the point at level 9, which makes the drop after level 8 abrupt: the
// table holds 600 there, where kSet34 interpolates towards level 14 and gives 920.
constexpr Point kSet8[] = {{0, 70}, {1, 80}, {2, 100}, {5, 183}, {8, 242}, {9, 150}, {14, 170}, {23, 190},
    {40, 220}, {41, 280}, {48, 280}, {49, 290}, {102, 340}, {180, 550}, {255, 640}};
constexpr Point kSet59[] = {{0, 48}, {5, 127}, {8, 171}, {9, 204}, {16, 302}, {17, 208}, {24, 236}, {28, 241},
    {29, 243}, {38, 271}, {48, 277}, {49, 294}, {55, 287}, {70, 294}, {85, 327}, {100, 341}, {120, 382},
    {135, 402}, {150, 430}, {165, 482}, {180, 546}, {200, 549}, {220, 586}, {230, 605}, {255, 645}};
constexpr Point kSet610[] = {{0, 120}, {5, 195}, {6, 255}, {10, 292}, {11, 169}, {16, 201}, {17, 213}, {24, 237},
    {25, 241}, {29, 250}, {35, 269}, {45, 295}, {50, 293}, {55, 286}, {70, 297}, {85, 324}, {102, 342},
    {125, 390}, {145, 415}, {160, 463}, {180, 547}, {200, 550}, {255, 650}};
constexpr Point kSet1113[] = {{0, 0}, {5, 20}, {6, 24}, {10, 40}, {11, 44}, {16, 64}, {17, 68}, {24, 96},
    {25, 100}, {29, 116}, {35, 140}, {45, 180}, {50, 200}, {55, 220}, {70, 280}, {85, 324}, {102, 342},
    {125, 390}, {145, 415}, {160, 463}, {180, 547}, {200, 550}, {255, 650}};

struct PointList {
    const Point* points;
    int count;
};

// Takes the count from the array's type, so a set can gain or lose points without a length to keep
// in step.
template <size_t N>
constexpr PointList list(const Point (&p)[N])
{
    return {p, static_cast<int>(N)};
}

PointList pointsOf(ED_PARAM_NO number)
{
    switch (number) {
    case 1: case 2: case 7: return list(kSet127);
    case 3: case 4: return list(kSet34);
    case 5: case 9: return list(kSet59);
    case 6: case 10: return list(kSet610);
    case 8: return list(kSet8);
    case 11: case 13: return list(kSet1113);
    case 12: return list(kSet12);
    default: return {nullptr, 0};
    }
}

// 0 1:1, 1 2:1, 2 4:1, 3 1:2, 4 1:4, -1 none.
int ratioClass(int x, int y)
{
    if (x == y)
        return 0;
    // Widened to 64 bits so that doubling or quadrupling a large resolution cannot overflow. Equal
    // values were handled above, so two zeros count as 1:1 and don't reach these tests.
    if (int64_t(x) == 2 * int64_t(y))
        return 1;
    if (int64_t(x) == 4 * int64_t(y))
        return 2;
    if (int64_t(y) == 2 * int64_t(x))
        return 3;
    if (int64_t(y) == 4 * int64_t(x))
        return 4;
    return -1;
}

} // namespace

ED_PARAM_NO QRVGetEdParaNo(int resolutionX, int resolutionY, int dotBits, int inkCount)
{
    const int ratio = ratioClass(resolutionX, resolutionY);
    // The class indexes the five-entry tables below, so -1 has to leave here. 0 is the answer for
    // "no set".
    if (ratio < 0)
        return 0;
    static constexpr ED_PARAM_NO kTwoColour[5] = {2, 4, 5, 6, 6};
    static constexpr ED_PARAM_NO kTwoOther[5] = {1, 3, 5, 6, 6};
    static constexpr ED_PARAM_NO kOne[5] = {7, 8, 9, 10, 10};
    // Four or five inks change the set only for 1:1 and 2:1; at 1:1 they give set 2 instead of 1.
    // From 4:1 on both tables agree.
    if (dotBits == 2)
        return (inkCount == 4 || inkCount == 5) ? kTwoColour[ratio] : kTwoOther[ratio];
    if (dotBits == 1)
        return kOne[ratio];
    return 0;
}

ED_PARAM_NO QRVGetLineEdParaNo(int resolutionX, int resolutionY, int dotBits, int)
{
    const int ratio = ratioClass(resolutionX, resolutionY);
    // An unmatched ratio of -1 needs no check of its own, since it fails these comparisons and
    // ends as 0.
    if (dotBits == 2)
        return ratio == 3 ? 11 : 0;
    if (dotBits == 1)
        return ratio == 0 ? 12 : ratio == 3 ? 13 : 0;
    return 0;
}

int32_t QRVEdThresholdTable(ED_PARAM_NO number, int32_t* table)
{
    const PointList p = pointsOf(number);
    if (!p.points || !table)
        return QRV_ERR_BAD_OBJECT;
    int s = 0;
    for (int32_t i = 0; i < 256; ++i) {
        // One step per level is enough because levels are distinct integers. The test is strict,
        // so a level that is itself a point closes its segment, and level 255 never moves s past
        // the last pair.
        if (i > p.points[s + 1].level)
            ++s;
        const int32_t d0 = p.points[s].level, span = p.points[s + 1].level - d0;
        const int32_t t0 = 4 * p.points[s].thresh, t1 = 4 * p.points[s + 1].thresh;
        // Linear interpolation, rounded to nearest by adding span / 2 before the division. In
        // kSet127, level 2 lies between (1, 89) and (3, 148): span is 2, t0 is 356, t1 is 592, and
        // (1 + 712 + 236) / 2 gives 474.
        table[i] = (span / 2 + t0 * span + (i - d0) * (t1 - t0)) / span;
    }
    return QRV_OK;
}

int32_t QRVInitEdHt(NML_HT_KINDS_INFO* kinds, uint32_t width, int inkCount, ED_PARAM_NO number,
    MemManageBlock* memory)
{
    if (!kinds || !memory || inkCount > 10) {
        if (kinds)
            kinds->ed = nullptr;
        return QRV_ERR_BAD_OBJECT;
    }
    int32_t status = QRV_OK;
    auto* ed = static_cast<ERROR_DIFFUSION_STRUCT*>(QRVMemAlloc(memory, sizeof(ERROR_DIFFUSION_STRUCT), 0, &status));
    // Stays null until the record is complete, so a failure further down leaves the kinds
    // structure without a half-built one.
    kinds->ed = nullptr;
    if (!ed)
        return status;
    ed->kernel = nullptr;
    ed->greyKernel = nullptr;
    // Each line has kEdMargin words on both sides. A width of 4960 gives 5020 words a line and
    // 10040 for the pair, which must fit the signed 32-bit bufferLength.
    const uint64_t line = uint64_t(width) + 2 * kEdMargin;
    if (line * 2 > 0x7fffffffu)
        return QRV_ERR_UNSUPPORTED;
    // Entries past inkCount stay null, which is how the halftone calls and QRVClearErrorBuffer
    // recognise a position without a buffer.
    for (int i = 0; i < 10; ++i)
        ed->base[i] = nullptr;
    for (int i = 0; i < inkCount; ++i) {
        ed->base[i] = QRVMemNew<int32_t>(memory, &status, line * 2);
        if (!ed->base[i])
            return status;
        // Both pointers skip the left margin, so indexes from -30 to width + 29 stay inside their
        // own line. With 5020 words a line they sit at offsets 30 and 5050 of the one allocation.
        ed->lines[i].words[0] = ed->base[i] + kEdMargin;
        ed->lines[i].words[1] = ed->base[i] + line + kEdMargin;
    }
    ed->bufferLength = static_cast<int32_t>(line * 2);
    if (QRVEdThresholdTable(number, ed->thresholds) != QRV_OK)
        return QRV_ERR_BAD_OBJECT;
    ed->kernel = QRVEdKernelFor(number);
    ed->greyKernel = QRVEdGreyKernelFor(number);
    kinds->ed = ed;
    return QRV_OK;
}

int32_t QRVEdHalftone(uint8_t* const* rows, NML_HT_KINDS_INFO* kinds, MPS_RAND_STRUCT* rand, INK_INFO* ink,
    const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, const HV_STRUCT_TAG* phase, const ToneTable* tone, int pixels,
    int bitOffset, int position, uint32_t* counters)
{
    // The range test on position must come before base[position] is read.
    if (!kinds || !kinds->ed || !ink || !rand || !matrix || !phase || !tone || position < 0 || position >= 10
        || !kinds->ed->kernel || !kinds->ed->base[position])
        return QRV_ERR_BAD_OBJECT;
    // Error lines are indexed by output position, but the ink data by the slot which the ink order
    // maps that position to.
    const int32_t slot = QRVGetOutInkOrder(ink, position);
    if (slot < 0)
        return QRV_ERR_BAD_OBJECT;
    // The kernel takes a writable phase; the copy keeps its changes from the caller, who can pass
    // the same phase for the next ink.
    HV_STRUCT_TAG local = *phase;
    kinds->ed->kernel(rows, &kinds->ed->lines[position], tone, matrix, &local, kinds->ed->thresholds, rand,
        QRVGetInkBuffer(ink, slot), QRVGetEdgeBuffer(ink), pixels + bitOffset, counters);
    return QRV_OK;
}

int32_t QRVEdHalftoneGrey(uint8_t* const* rows, NML_HT_KINDS_INFO* kinds, MPS_RAND_STRUCT* rand, INK_INFO* ink,
    const ToneTable* tone, int pixels, int bitOffset, uint32_t* counters, COLOR_CHANGE_STRUCT* converter,
    ChangeLine* line)
{
    // This route uses the first error buffer only, and requires that output position 0 maps to ink
    // slot 0.
    if (!kinds || !kinds->ed || !ink || !rand || !tone || !converter || !line || !kinds->ed->greyKernel
        || !kinds->ed->base[0] || QRVGetOutInkOrder(ink, 0) != 0)
        return QRV_ERR_BAD_OBJECT;
    return kinds->ed->greyKernel(rows, &kinds->ed->lines[0], tone, kinds->ed->thresholds, rand, ink, converter, line,
        pixels + bitOffset, counters);
}

int32_t QRVClearErrorBuffer(ERROR_DIFFUSION_STRUCT* ed, int inkCount)
{
    if (!ed)
        return QRV_ERR_BAD_OBJECT;
    for (int i = 0; i < inkCount && i < 10; ++i) {
        // bufferLength counts words over both lines, so the margins are cleared along with the
        // pixels.
        if (ed->base[i])
            std::memset(ed->base[i], 0, sizeof(int32_t) * static_cast<size_t>(ed->bufferLength));
    }
    return QRV_OK;
}
