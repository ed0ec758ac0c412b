// Colour LUT adjustment. The integer steps decide the printed colour, so they are kept exactly;
// products wrap as 32-bit values would.
#include "LutAdjust.h"

#include "QrvStatus.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kLogTable[97] = {3466, 5493, 8047, 9730, 11989, 12825, 14166, 14722, 15677, 16836, 17170, 18055,
    18568, 18806, 19251, 19851, 20388, 20554, 21023, 21313, 21452, 21847, 22094, 22443, 22874, 23076, 23174, 23364,
    23457, 23637, 24221, 24376, 24600, 24672, 25020, 25086, 25281, 25469, 25590, 25766, 25937, 25992, 26261, 26313,
    26416, 26467, 26759, 27036, 27125, 27169, 27255, 27382, 27424, 27627, 27745, 27861, 27974, 28011, 28120, 28192,
    28227, 28401, 28634, 28699, 28731, 28795, 29011, 29100, 29247, 29275, 29332, 29417, 29527, 29608, 29688, 29740,
    29818, 29920, 29970, 30069, 30189, 30213, 30331, 30354, 30422, 30468, 30535, 30623, 30667, 30689, 30732, 30859,
    30941, 30982, 31063, 31103, 31162};
constexpr int32_t kSmallPrimes[9] = {2, 3, 5, 7, 11, 13, 17, 19, 23};

int32_t mul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t divide(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    if (b == -1)
        return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
    return a / b;
}

int32_t cube(int32_t x, int32_t k)
{
    return mul(mul(mul(x, k), x), x);
}

void clampAll(int32_t* curve)
{
    for (int i = 0; i < 256; ++i)
        curve[i] = std::clamp(curve[i], 0, 255);
}

// Sum of the log table over the prime factors of x (2..511), with multiplicity.
int32_t logOf(int32_t x)
{
    int32_t sum = 0;
    for (int i = 0; i < 9; ++i) {
        while (x % kSmallPrimes[i] == 0) {
            sum += kLogTable[i];
            x /= kSmallPrimes[i];
        }
    }
    if (x > 1) {
        // The remaining factor is a prime from 29 up; its index follows the small primes.
        int index = 9;
        for (int p = 29; p < x; p += 2) {
            bool prime = true;
            for (int q = 3; q * q <= p && prime; q += 2)
                prime = p % q != 0;
            index += prime;
        }
        if (index < 97)
            sum += kLogTable[index];
    }
    return sum;
}

int32_t gammaOut(int32_t i, int32_t gammaFactor, int32_t r, const int32_t* logs)
{
    if (i == 0)
        return 0;
    if (i == 255)
        return 255;
    int32_t level = mul(gammaFactor, logs[i]);
    if (level < r)
        return 0;
    for (int32_t n = 3; n < 512; n += 2) {
        if (mul(2048, logs[n]) + r > level)
            return n / 2;
    }
    return 255;
}

void smooth(int32_t* curve)
{
    for (int i = 1; i <= 253; ++i)
        curve[i] = (curve[i - 1] + curve[i] + curve[i + 1]) / 3;
}

bool ascendingFullRange(const uint8_t* p, int n)
{
    if (n < 2 || p[0] != 0 || p[n - 1] != 255)
        return false;
    for (int i = 1; i < n; ++i) {
        if (p[i] <= p[i - 1])
            return false;
    }
    return true;
}

int firstAtLeast(const uint8_t* grid, int count, int32_t value)
{
    for (int l = 1; l < count; ++l) {
        if (grid[l] >= value)
            return l;
    }
    return count - 1;
}

int32_t roundedShare(int32_t x, int32_t percent)
{
    int32_t product = x * percent;
    return product >= 0 ? (product + 50) / 100 : -((-product + 50) / 100);
}

void graphTarget(int32_t& r, int32_t& g, int32_t& b, const GRAPH_STRUCT& graph)
{
    int32_t c = 255 - r, m = 255 - g, y = 255 - b;
    if (graph.gammaConvert[0] != 255) {
        int32_t h = std::min({c, m, y});
        for (int32_t* x : {&c, &m, &y}) {
            if (*x != 0)
                *x = ((*x - h) * *x + h * graph.gammaConvert[*x] + *x / 2) / *x;
        }
    }
    if (c > m && c > y)
        c = std::max(0, c - (c - std::max(m, y)) * graph.density[0] / 100);
    else if (m > c && m > y)
        m = std::max(0, m - (m - std::max(c, y)) * graph.density[1] / 100);
    else if (y > c && y > m)
        y = std::max(0, y - (y - std::max(c, m)) * graph.density[2] / 100);
    if (c < m && c < y) {
        int32_t u = roundedShare(std::min(m, y) - c, graph.hue[0]);
        if (graph.hue[0] < 0)
            y += u;
        else
            m -= u;
    } else if (m < c && m < y) {
        int32_t u = roundedShare(std::min(c, y) - m, graph.hue[1]);
        if (graph.hue[1] < 0)
            c += u;
        else
            y -= u;
    } else if (y < c && y < m) {
        int32_t u = roundedShare(std::min(c, m) - y, graph.hue[2]);
        if (graph.hue[2] < 0)
            m += u;
        else
            c -= u;
    }
    c = std::max(0, c), m = std::max(0, m), y = std::max(0, y);
    r = c > 255 ? 0 : 255 - c;
    g = m > 255 ? 0 : 255 - m;
    b = y > 255 ? 0 : 255 - y;
}

void saturate(int32_t& r, int32_t& g, int32_t& b, int32_t s)
{
    if (s == 0 || (r == g && g == b))
        return;
    const int32_t w = s + 100, wb = s * 80 / 100 + 100;
    if (g < r && g <= b) {
        r = g + (r - g) * w / 100;
        b = g + (b - g) * w / 100;
    } else if ((g < r && b < g) || (g >= r && b < r)) {
        r = b + (r - b) * wb / 100;
        g = b + (g - b) * wb / 100;
    } else {
        g = r + (g - r) * w / 100;
        b = r + (b - r) * w / 100;
    }
    r = std::min(r, 255), g = std::min(g, 255), b = std::min(b, 255);
}

// Builds the three curves of the colour adjustments; false when a value is out of range.
void buildCurves(LUT_ADJUST_STRUCT_tag* curves, int32_t* shared, const ADJUST_INFO& adjust, int32_t red,
    int32_t green, int32_t blue, int32_t gamma, int32_t baseGamma)
{
    for (int i = 0; i < 256; ++i)
        shared[i] = i;
    adjust_brightness(shared, adjust.brightness);
    adjust_contrast(shared, adjust.contrast);
    std::memcpy(curves->red, shared, sizeof(curves->red));
    std::memcpy(curves->green, shared, sizeof(curves->green));
    std::memcpy(curves->blue, shared, sizeof(curves->blue));
    adjust_rgb_strength_gamma(curves, red, green, blue, gamma, baseGamma);
    smooth(curves->red);
    smooth(curves->green);
    smooth(curves->blue);
}

bool inRange(int32_t v)
{
    return v >= -50 && v <= 50;
}

// The scratch area: the shared curve and the three curves.
struct Scratch {
    int32_t shared[256];
    LUT_ADJUST_STRUCT_tag curves;
};

} // namespace

void adjust_brightness(int32_t* v, int32_t a)
{
    if (a == 0)
        return;
    if (a > 0) {
        int32_t b = 10000 / (100 - a);
        int32_t knee = ((300 - b) * 256) / (2 * b);
        int32_t k = divide(b * 65536, 3 * (knee - 256) * (knee - 256));
        for (int i = 0; i < 256; ++i)
            v[i] = i < knee ? b * v[i] / 100 : cube(v[i] - 256, k) / 6553600 + 256;
    } else {
        int32_t b = 10000 / (a + 100);
        int32_t knee = (768 * b - 76800) / (2 * b);
        int32_t k = divide(b * 65536, 3 * knee * knee);
        for (int i = 0; i < 256; ++i)
            v[i] = i < knee ? mul(mul(mul(v[i], k), v[i]), v[i]) / 6553600 : (b * v[i] + (100 - b) * 256) / 100;
    }
    clampAll(v);
}

void adjust_contrast(int32_t* v, int32_t a)
{
    if (a == 0)
        return;
    if (a < 0) {
        for (int i = 0; i < 256; ++i)
            v[i] = ((a + 100) * v[i] - 128 * a) / 100;
    } else {
        int32_t b = 10000 / (100 - a);
        int32_t low = (384 * b - 38400) / (2 * b);
        int32_t high = (128 * b + 38400) / (2 * b);
        int32_t kl = divide(b * 65536, 3 * low * low);
        int32_t kh = divide(b * 65536, 3 * (high - 256) * (high - 256));
        for (int i = 0; i < 256; ++i) {
            if (i < low)
                v[i] = mul(mul(mul(v[i], kl), v[i]), v[i]) / 6553600;
            else if (i < high)
                v[i] = (b * v[i] + (100 - b) * 128) / 100;
            else
                v[i] = cube(v[i] - 256, kh) / 6553600 + 256;
        }
    }
    clampAll(v);
}

void adjust_rgb_strength_gamma(LUT_ADJUST_STRUCT_tag* curves, int32_t red, int32_t green, int32_t blue,
    int32_t gamma, int32_t baseGamma)
{
    int32_t f[256] = {};
    if (gamma != baseGamma && baseGamma != 0) {
        int32_t logs[512];
        for (int x = 0; x < 512; ++x)
            logs[x] = x < 2 ? 0 : logOf(x);
        int32_t factor = mul(gamma * 100 / baseGamma, 2048) / 100;
        int32_t r = mul(factor, 27706) - 63855256;
        for (int i = 0; i < 256; ++i)
            f[i] = std::clamp(gammaOut(i, factor, r, logs), 0, 255) - i;
    }
    for (int i = 0; i < 256; ++i) {
        curves->red[i] = std::clamp(curves->red[i] + red + f[i], 0, 255);
        curves->green[i] = std::clamp(curves->green[i] + green + f[i], 0, 255);
        curves->blue[i] = std::clamp(curves->blue[i] + blue + f[i], 0, 255);
    }
}

void convert_lut_color3d(uint8_t* out, const uint8_t* old, const CONVERT_INFO_tag* convert, const uint8_t* g1,
    const uint8_t* g2, const uint8_t* g3, int n1, int n2, int n3, int channels)
{
    const auto* curves = static_cast<const LUT_ADJUST_STRUCT_tag*>(convert->table);
    const auto* graph = static_cast<const GRAPH_STRUCT*>(convert->table);
    auto at = [&](int i, int j, int k) { return old + ((size_t(i) * n2 + j) * n3 + k) * channels; };
    uint8_t* node = out;
    for (int i = 0; i < n1; ++i) {
        for (int j = 0; j < n2; ++j) {
            for (int k = 0; k < n3; ++k, node += channels) {
                int32_t r = g1[i], g = g2[j], b = g3[k];
                const bool end = (i == 0 && j == 0 && k == 0) || (i == n1 - 1 && j == n2 - 1 && k == n3 - 1);
                if (convert->mode == 2 && convert->amount == 0) {
                    graphTarget(r, g, b, *graph);
                } else if (convert->mode == 1 && !end) {
                    saturate(r, g, b, convert->amount);
                    r = curves->red[r], g = curves->green[g], b = curves->blue[b];
                }
                const int l = firstAtLeast(g1, n1, r), m = firstAtLeast(g2, n2, g), t = firstAtLeast(g3, n3, b);
                const uint32_t d = uint32_t(g1[l] - g1[l - 1]);
                const uint32_t fx = uint32_t(r - g1[l - 1]);
                const uint32_t fy = uint32_t(g - g2[m - 1]) * d / uint32_t(g2[m] - g2[m - 1]);
                const uint32_t fz = uint32_t(b - g3[t - 1]) * d / uint32_t(g3[t] - g3[t - 1]);
                const uint8_t *p000 = at(l - 1, m - 1, t - 1), *p111 = at(l, m, t);
                const uint8_t *q1, *q2;
                uint32_t w0, w1, w2, w3;
                if (fx >= fy && fy >= fz) {
                    q1 = at(l, m - 1, t - 1), q2 = at(l, m, t - 1);
                    w0 = d - fx, w1 = fx - fy, w2 = fy - fz, w3 = fz;
                } else if (fx >= fz && fz > fy) {
                    q1 = at(l, m - 1, t - 1), q2 = at(l, m - 1, t);
                    w0 = d - fx, w1 = fx - fz, w2 = fz - fy, w3 = fy;
                } else if (fz > fx && fx >= fy) {
                    q1 = at(l - 1, m - 1, t), q2 = at(l, m - 1, t);
                    w0 = d - fz, w1 = fz - fx, w2 = fx - fy, w3 = fy;
                } else if (fy > fx && fx >= fz) {
                    q1 = at(l - 1, m, t - 1), q2 = at(l, m, t - 1);
                    w0 = d - fy, w1 = fy - fx, w2 = fx - fz, w3 = fz;
                } else if (fy >= fz && fz > fx) {
                    q1 = at(l - 1, m, t - 1), q2 = at(l - 1, m, t);
                    w0 = d - fy, w1 = fy - fz, w2 = fz - fx, w3 = fx;
                } else {
                    q1 = at(l - 1, m - 1, t), q2 = at(l - 1, m, t);
                    w0 = d - fz, w1 = fz - fy, w2 = fy - fx, w3 = fx;
                }
                for (int c = 0; c < channels; ++c)
                    node[c] = static_cast<uint8_t>((w0 * p000[c] + w1 * q1[c] + w2 * q2[c] + w3 * p111[c]) / d);
            }
        }
    }
}

int32_t QRVCmAdjustLut(LutInfo* lut, ADJUST_INFO* adjust, int32_t dutyFactor, int32_t clearInkOff,
    MemManageBlock* memory)
{
    if (!lut || !adjust || !memory)
        return QRV_ERR_BAD_OBJECT;
    if (lut->dimension == 4) {
        lut->clearInkOff = clearInkOff;
        return QRV_OK;
    }
    if (lut->dimension != 3 || !lut->nodes)
        return QRV_ERR_LUT_RESOURCE;
    // The interpolation divides by the spacing of the grid positions.
    for (int axis = 0; axis < 3; ++axis) {
        if (!ascendingFullRange(lut->gridPos[axis], lut->gridCount[axis]))
            return QRV_ERR_LUT_RESOURCE;
    }
    const int n1 = lut->gridCount[0], n2 = lut->gridCount[1], n3 = lut->gridCount[2], channels = lut->channelCount;
    const uint64_t size = uint64_t(n1) * n2 * n3 * channels;
    int32_t status = QRV_OK;
    auto rebuild = [&](const CONVERT_INFO_tag& convert) {
        auto* fresh = static_cast<uint8_t*>(QRVMemAlloc(memory, size, 1, &status));
        if (!fresh)
            return status;
        convert_lut_color3d(fresh, lut->nodes, &convert, lut->gridPos[0], lut->gridPos[1], lut->gridPos[2], n1, n2,
            n3, channels);
        int32_t released = QRVMemFree(memory, lut->nodes);
        lut->nodes = fresh;
        return released;
    };

    int32_t saturation = adjust->saturation;
    if (adjust->adjustIntent == 2) {
        if (!adjust->graph)
            return QRV_ERR_BAD_OBJECT;
        int32_t code = rebuild({2, adjust->adjustSwitch, adjust->graph});
        if (code != QRV_OK)
            return code;
        const GRAPH_STRUCT& graph = *adjust->graph;
        if (graph.isColor == 1 && graph.grayNodes) {
            for (int i = 0; i < n1 && i < n2 && i < n3; ++i)
                for (int c = 0; c < channels; ++c)
                    lut->nodes[((size_t(i) * n2 + i) * n3 + i) * channels + c] = graph.grayNodes[i * channels + c];
        }
        if (adjust->adjustSwitch == 0)
            saturation = std::min(saturation + graph.chroma, 50);
    }
    const int32_t gamma = adjust->gamma == -1 ? 150 : adjust->gamma;
    if (!inRange(adjust->brightness) || !inRange(adjust->contrast) || !inRange(saturation) || !inRange(adjust->red)
        || !inRange(adjust->green) || !inRange(adjust->blue) || gamma < 100 || gamma > 300)
        return QRV_ERR_INIT_ARGUMENT;

    auto* scratch = QRVMemNew<Scratch>(memory, &status);
    if (!scratch)
        return status;
    buildCurves(&scratch->curves, scratch->shared, *adjust, adjust->red, adjust->green, adjust->blue, gamma,
        lut->targetGamma);
    int32_t code = rebuild({1, saturation, &scratch->curves});
    if (code != QRV_OK)
        return code;

    if (ExGrayInfo* gray = lut->exGray) {
        if (adjust->adjustIntent == 4 || adjust->red || adjust->green || adjust->blue) {
            code = QRVMemFree(memory, gray->values);
            if (code == QRV_OK)
                code = QRVMemFree(memory, gray);
            if (code != QRV_OK)
                return code;
            lut->exGray = nullptr;
        } else {
            const int points = gray->pointCount;
            if (points < 2 || !ascendingFullRange(gray->pos, points))
                return QRV_ERR_LUT_RESOURCE;
            buildCurves(&scratch->curves, scratch->shared, *adjust, 0, 0, 0, gamma, gray->gamma);
            int32_t* fresh = QRVMemNew<int32_t>(memory, &status, uint64_t(points) * gray->valueCount + 1);
            if (!fresh)
                return status;
            const uint8_t* p = gray->pos;
            const int values = gray->valueCount;
            for (int k = 0; k < points; ++k) {
                int32_t x = (k == 0 || k == points - 1) ? p[k] : scratch->curves.red[p[k]];
                int j = 0;
                while (j + 2 < points && p[j + 1] < x)
                    ++j;
                const uint32_t span = uint32_t(p[j + 1] - p[j]);
                for (int c = 0; c < values; ++c) {
                    uint32_t lo = uint32_t(gray->values[j * values + c]), hi = uint32_t(gray->values[(j + 1) * values + c]);
                    fresh[k * values + c] = static_cast<int32_t>((hi * uint32_t(x - p[j]) + lo * uint32_t(p[j + 1] - x)) / span);
                }
            }
            code = QRVMemFree(memory, gray->values);
            if (code != QRV_OK)
                return code;
            gray->values = fresh;
        }
    }
    code = QRVMemFree(memory, scratch);
    if (code != QRV_OK)
        return code;

    if (dutyFactor != -1 && dutyFactor != 1024) {
        if (lut->encodeInfo > 1)
            return QRV_ERR_LUT_RESOURCE;
        const uint32_t d = static_cast<uint32_t>(dutyFactor);
        for (uint64_t i = 0; i < size; ++i)
            lut->nodes[i] = static_cast<uint8_t>(std::min<uint32_t>(255, (lut->nodes[i] * d + 512) >> 10));
        if (ExGrayInfo* gray = lut->exGray) {
            uint32_t limit;
            if (gray->valueFormat == 0)
                limit = 4079;
            else if (gray->valueFormat == 1)
                limit = 255;
            else
                return QRV_ERR_LUT_RESOURCE;
            for (int i = 0; i < gray->pointCount * gray->valueCount; ++i)
                gray->values[i] = static_cast<int32_t>(std::min<uint32_t>(limit, (uint32_t(gray->values[i]) * d + 512) >> 10));
        }
    }
    lut->clearInkOff = clearInkOff;
    return QRV_OK;
}
