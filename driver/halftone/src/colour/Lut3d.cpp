// 3D LUT regridding and interpolation.
#include "Lut3d.h"

#include "QrvStatus.h"

#include <cstring>

namespace {

constexpr int32_t kColorGrid64[64] = {0, 5, 10, 15, 20, 24, 28, 32, 37, 41, 45, 49, 54, 58, 62, 66, 71, 75, 79, 83,
    88, 92, 96, 100, 105, 109, 113, 117, 122, 126, 130, 134, 139, 143, 147, 151, 156, 160, 164, 168, 173, 177,
    181, 185, 190, 194, 198, 202, 207, 211, 215, 219, 223, 227, 231, 234, 237, 240, 243, 246, 249, 251, 253, 255};
constexpr int32_t kColorGrid32[32] = {0, 8, 17, 26, 35, 44, 53, 62, 71, 80, 89, 98, 107, 116, 125, 134, 143, 152,
    161, 170, 179, 188, 197, 206, 215, 224, 233, 239, 244, 248, 252, 255};
constexpr uint32_t kCurveSteps = 8160;

// The work block of one regrid: 4100 bytes.
struct WorkTables {
    GRID_POS_STRUCT positions[256];
    uint32_t encode[257];
    uint32_t decode[256];
};
static_assert(sizeof(WorkTables) == 4100);

uint32_t curve(uint32_t k, uint32_t d, uint32_t h)
{
    uint32_t y = kCurveSteps - k;
    uint32_t o = ((d * y / 100) * y) / kCurveSteps + h;
    return o ? k * 65280u / o : 0;
}

uint32_t encodeValue(const uint32_t* encode, uint32_t a, int shift)
{
    uint32_t j = a >> shift;
    uint32_t f = (a >> (shift - 8)) & 255;
    if (j > 255) {
        j = 255;
        f = 0;
    }
    return (encode[j] + (((encode[j + 1] - encode[j]) * f) >> 8) + 16) >> 5;
}

void pack(uint32_t* words, const uint32_t* c, int channels)
{
    auto lanes = [](uint32_t a, uint32_t b, uint32_t x, uint32_t y) { return (a << 24) | (b << 16) | (x << 8) | y; };
    switch (channels) {
    case 1:
        words[0] = lanes(c[0], 0, 0, 0);
        break;
    case 4:
        words[0] = lanes(c[0], c[1], c[2], c[3]);
        break;
    case 5:
        words[0] = lanes(c[0], c[4], c[1], 0);
        words[1] = lanes(c[2], 0, c[3], 0);
        break;
    case 6:
        words[0] = lanes(c[0], c[1], c[2], c[3]);
        words[1] = lanes(c[4], 0, c[5], 0);
        break;
    case 7:
        words[0] = lanes(c[0], c[1], c[2], c[3]);
        words[1] = lanes(c[4], c[6], c[5], 0);
        break;
    case 8:
        words[0] = lanes(c[0], c[1], c[2], c[3]);
        words[1] = lanes(c[4], c[6], c[5], c[7]);
        break;
    case 10:
        words[0] = lanes(c[0], c[1], c[2], c[3]);
        words[1] = lanes(c[4], c[6], c[5], c[7]);
        words[2] = lanes(c[8], 0, c[9], 0);
        break;
    default:
        break;  // 2, 3 and 9 channels have no packing; the converter refuses such ink sets
    }
}

void interp3d(uint32_t* out, int32_t r, int32_t g, int32_t b, const WorkTables& work, const LutInfo& lut)
{
    const GRID_POS_STRUCT pr = work.positions[r], pg = work.positions[g], pb = work.positions[b];
    const int n = lut.gridCount[0], c = lut.channelCount;
    const int64_t sr = int64_t(n) * n * c, sg = int64_t(n) * c, sb = c;
    const uint8_t* base = lut.nodes + pr.node * sr + pg.node * sg + pb.node * sb;
    const int32_t fr = pr.frac, fg = pg.frac, fb = pb.frac;
    int64_t corner[3];
    int32_t weight[4];
    const bool rg = fr < fg, rb = fr < fb, gb = fg < fb;
    if (!rg && !rb && !gb) {
        corner[0] = sr, corner[1] = sr + sg, corner[2] = sr + sg + sb;
        weight[0] = 128 - fr, weight[1] = fr - fg, weight[2] = fg - fb, weight[3] = fb;
    } else if (!rg && !rb && gb) {
        corner[0] = sr, corner[1] = sr + sb, corner[2] = sr + sg + sb;
        weight[0] = 128 - fr, weight[1] = fr - fb, weight[2] = fb - fg, weight[3] = fg;
    } else if (!rg && rb) {
        corner[0] = sb, corner[1] = sr + sb, corner[2] = sr + sg + sb;
        weight[0] = 128 - fb, weight[1] = fb - fr, weight[2] = fr - fg, weight[3] = fg;
    } else if (rg && !rb && !gb) {
        corner[0] = sg, corner[1] = sr + sg, corner[2] = sr + sg + sb;
        weight[0] = 128 - fg, weight[1] = fg - fr, weight[2] = fr - fb, weight[3] = fb;
    } else if (rg && rb && !gb) {
        corner[0] = sg, corner[1] = sg + sb, corner[2] = sr + sg + sb;
        weight[0] = 128 - fg, weight[1] = fg - fb, weight[2] = fb - fr, weight[3] = fr;
    } else {
        corner[0] = sb, corner[1] = sg + sb, corner[2] = sr + sg + sb;
        weight[0] = 128 - fb, weight[1] = fb - fg, weight[2] = fg - fr, weight[3] = fr;
    }
    for (int ch = 0; ch < c; ++ch) {
        uint32_t a = uint32_t(weight[0]) * work.decode[base[ch]];
        for (int k = 0; k < 3; ++k)
            a += uint32_t(weight[k + 1]) * work.decode[base[corner[k] + ch]];
        out[ch] = encodeValue(work.encode, a, 15);
    }
}

bool positionsValid(const uint8_t* p, int n)
{
    if (n < 2 || p[0] != 0 || p[n - 1] != 255)
        return false;
    for (int i = 1; i < n; ++i) {
        if (p[i] < p[i - 1])
            return false;
    }
    return true;
}

} // namespace

void set_regrid_pos64(int32_t* destination)
{
    std::memcpy(destination, kColorGrid64, sizeof(kColorGrid64));
}

void set_regrid_pos32(int32_t* destination)
{
    std::memcpy(destination, kColorGrid32, sizeof(kColorGrid32));
}

int32_t QRVGetLut3dGrid(int32_t* destination, int gridSize)
{
    if (!destination)
        return 1;
    if (gridSize == 64)
        set_regrid_pos64(destination);
    else if (gridSize == 32)
        set_regrid_pos32(destination);
    else
        return 1;
    return 0;
}

int32_t QRVGetPreTable(int32_t* preTable, const int32_t* positions, int count)
{
    if (!preTable || !positions || count < 2 || positions[0] != 0 || positions[count - 1] != 255)
        return 1;
    int i = 0;
    for (int x = 0; x < 256; ++x) {
        while (positions[i] < x)
            ++i;
        if (positions[i] == x)
            preTable[x] = 256 * i;
        else
            preTable[x] = 256 * i - (positions[i] - x) * 256 / (positions[i] - positions[i - 1]);
    }
    return 0;
}

int QRVLut3dWords(int channels)
{
    return (channels + 3) / 4;
}

int32_t QRVSetLut3d(HT_LUT_STRUCT_TAG* lut3d, const LutInfo* lut, int inkCount, const int32_t* inkCodes,
    int gridSize, MemManageBlock* memory)
{
    if (!lut3d || !lut || !lut->nodes || !memory || !inkCodes)
        return QRV_ERR_BAD_OBJECT;
    const int channels = lut->channelCount;
    if (inkCount == 7 ? channels != 8 : inkCount != channels)
        return QRV_ERR_LUT_CHANNELS;
    int32_t status = QRV_OK;
    auto* grid = QRVMemNew<int32_t>(memory, &status, gridSize > 0 ? uint64_t(gridSize) : 1);
    if (!grid)
        return status;
    if (QRVGetLut3dGrid(grid, gridSize) != 0)
        return QRV_ERR_BAD_OBJECT;
    auto* work = QRVMemNew<WorkTables>(memory, &status);
    if (!work)
        return status;
    const uint32_t d1 = static_cast<uint32_t>(lut->dblGamma[0]), d2 = static_cast<uint32_t>(lut->dblGamma[1]);
    // The curve divides by the lower gamma, and the regrid walks the first axis's positions.
    if (d1 < d2 || d2 < 100 || channels < 1 || !positionsValid(lut->gridPos[0], lut->gridCount[0]))
        return QRV_ERR_BAD_OBJECT;

    const uint32_t d = d1 - d2, h = d2 * kCurveSteps / 100;
    for (uint32_t x = 0; x < 256; ++x)
        work->decode[x] = curve(32 * x, d, h);
    uint32_t k = 0, f = 0;
    const uint32_t top = 532684800u / h;
    for (uint32_t j = 0; j < 256; ++j) {
        uint32_t target = 256 * j < top ? 256 * j : top;
        while (f < target) {
            if (++k > kCurveSteps)
                return QRV_ERR_BAD_OBJECT;
            f = curve(k, d, h);
        }
        work->encode[j] = k;
    }
    work->encode[256] = work->encode[255];

    const int n = lut->gridCount[0];
    const uint8_t* p = lut->gridPos[0];
    work->positions[255] = {n - 1, 0};
    int x = 0;
    for (int i = 0; i + 1 < n; ++i) {
        if (p[i + 1] <= x)
            continue;
        const int span = p[i + 1] - p[i];
        for (; x < p[i + 1]; ++x)
            work->positions[x] = {i, ((x - p[i]) * 128 + span / 2) / span};
        if (i + 2 == n)
            work->positions[255] = {i, 128};
    }

    const int words = QRVLut3dWords(channels);
    const uint64_t nodes = uint64_t(gridSize) * gridSize * gridSize;
    auto* table = QRVMemNew<uint32_t>(memory, &status, nodes * words);
    if (!table)
        return status;
    uint32_t values[kLutMaxChannels];
    uint32_t* node = table;
    for (int r = 0; r < gridSize; ++r) {
        for (int g = 0; g < gridSize; ++g) {
            for (int b = 0; b < gridSize; ++b, node += words) {
                interp3d(values, grid[r], grid[g], grid[b], *work, *lut);
                pack(node, values, channels);
            }
        }
    }

    if (inkCount >= 5) {
        bool light = false;
        for (int i = 0; i < inkCount && !light; ++i)
            light = inkCodes[i] == 4 || inkCodes[i] == 5;
        if (light) {
            auto clearOne = [](uint32_t& word, int shift) {
                if (((word >> shift) & 0xFF) == 1)
                    word &= ~(0xFFu << shift);
            };
            for (uint64_t i = 0; i < nodes; ++i) {
                uint32_t* w = table + i * words;
                clearOne(w[0], 24);
                clearOne(w[0], 8);
                if (words > 1)
                    clearOne(w[1], 8);
            }
        }
    }

    if (const ExGrayInfo* gray = lut->exGray) {
        bool packable = channels == 1 || channels == 4 || channels == 5 || channels == 6 || channels == 8
            || channels == 10;
        int points = gray->pointCount;
        if (gray->kind != 8 || !gray->values || !packable || gray->valueCount != channels || points < 2
            || points > kExGrayMaxPoints || gray->pos[0] != 0 || gray->pos[points - 1] != 255)
            return QRV_ERR_BAD_OBJECT;
        for (int v = 0; v < points * channels; ++v) {
            if (gray->values[v] < 0 || gray->values[v] > 255)
                return QRV_ERR_BAD_OBJECT;
        }
        for (int m = 0; m < gridSize; ++m) {
            const int32_t position = grid[m];
            int q = 0;
            while (gray->pos[q] < position)
                ++q;
            const int32_t* row = gray->values + q * channels;
            if (gray->pos[q] == position) {
                for (int c = 0; c < channels; ++c)
                    values[c] = static_cast<uint32_t>(row[c]);
            } else {
                const int32_t* before = row - channels;
                const uint32_t hi = gray->pos[q], lo = gray->pos[q - 1];
                for (int c = 0; c < channels; ++c) {
                    uint32_t a = (work->decode[before[c]] * (hi - position) + work->decode[row[c]] * (position - lo))
                        / (hi - lo);
                    values[c] = encodeValue(work->encode, a, 8);
                }
            }
            pack(table + uint64_t(m) * (uint64_t(gridSize) * gridSize + gridSize + 1) * words, values, channels);
        }
    }

    status = QRVMemFree(memory, work);
    if (status != QRV_OK)
        return status;
    lut3d->rebuild_lut = table;
    lut3d->rebuild_lut_words = table;
    if (QRVGetPreTable(lut3d->pre_table, grid, gridSize) != 0)
        return QRV_ERR_BAD_OBJECT;
    return QRVMemFree(memory, grid);
}
