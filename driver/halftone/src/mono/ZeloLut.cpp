// The monochrome tone LUT reader and its adjustments.
#include "ZeloLut.h"

#include "ByteUtil.h"
#include "QrvStatus.h"

#include <cmath>
#include <cstring>

namespace {

// Parses a tagged ink table into one row of amounts per grey level, then reshapes that table in
// place. Reading comes first, because it also fills the adjustment record whose ink duty, maximum
// value, gamma and tone-circle data the later steps use. The colour adjustment builds a tone
// curve, resamples the rows through it, scales the colour inks by the tone circle and then cuts
// them where a row's sum exceeds the ink limit. The duty factor is a separate pass over the same
// values. The steps overwrite their input, so a repeated call works on amounts already adjusted.
constexpr uint32_t kZeloMaxValueInLut[4] = {4080, 4095, 255, 65280};
// Positions 0 and 1 share one factor, 2 and 3 another, and position 4 has its own. The factor
// arrays in toneCircle and inkLimit rely on this order.
constexpr int kColourInkCodes[5] = {1, 4, 2, 5, 3};
// The ink limit converges within a few passes on any real LUT; this only stops a hostile one.
constexpr int kMaxLimitPasses = 4096;

bool tagIs(const QrvBytes& in, size_t at, const char* name)
{
    return std::memcmp(in.data + at, name, 4) == 0;
}

// Version 5000 has the duty at a fixed offset; otherwise a list of id bytes is followed by 16-bit
// values in the same order, and id 20 is wanted. With ids 10, 20, 30 the value is read at d + 6 +
// 3 + 2 = d + 11.
int32_t readInkDuty(ZELO_ADJUST_INFO* adjust, const QrvBytes& in, size_t d, int version)
{
    if (version == 5000) {
        if (!in.has(d + 26, 2))
            return QRV_ERR_LUT_RESOURCE;
        adjust->inkDuty = in.u16(d + 26);
        return QRV_OK;
    }
    if (!in.has(d + 5, 1))
        return QRV_ERR_LUT_RESOURCE;
    const size_t count = in.u8(d + 5);
    if (count == 0 || !in.has(d + 6, count))
        return QRV_ERR_LUT_RESOURCE;
    for (size_t i = 0; i < count; ++i) {
        if (in.u8(d + 6 + i) != 20)
            continue;
        if (!in.has(d + 6 + count + 2 * i, 2))
            return QRV_ERR_LUT_RESOURCE;
        adjust->inkDuty = in.u16(d + 6 + count + 2 * i);
        return QRV_OK;
    }
    return QRV_ERR_LUT_RESOURCE;
}

// The checks come before the first write, so a refused block leaves lut and adjust as they were.
int32_t readZelo(ZeloLutInfo* lut, ZELO_ADJUST_INFO* adjust, const QrvBytes& in, size_t d)
{
    if (!in.has(d, 15))
        return QRV_ERR_LUT_RESOURCE;
    const int n = in.u8(d + 5), levels = in.u16(d + 7), gamma = in.u16(d + 9), max = in.u8(d + 12);
    // These bounds keep the writes below inside the arrays of 10 inks by 256 levels, and max
    // inside its four-entry table. A gamma of 0 is refused because buildToneCurve divides by it.
    if (n > kZeloMaxInks || levels > kZeloMaxLevels || gamma < 1 || max > 3)
        return QRV_ERR_LUT_RESOURCE;
    // `levels` bytes between the ink codes and the amounts are skipped. With 5 inks and 256 levels
    // the amounts start at d + 276 and take 2560 bytes.
    const size_t values = d + 15 + n + levels;
    if (!in.has(d + 15, n + levels + 2 * size_t(n) * levels))
        return QRV_ERR_LUT_RESOURCE;
    lut->inkCount = n;
    lut->levelCount = levels;
    adjust->lutGamma = gamma;
    adjust->lutMaxValue = static_cast<int32_t>(kZeloMaxValueInLut[max]);
    for (int i = 0; i < n; ++i)
        lut->inkCodes[i] = in.u8(d + 15 + i);
    for (size_t v = 0; v < size_t(n) * levels; ++v)
        lut->values[v] = in.u16(values + 2 * v);
    return QRV_OK;
}

// For k entries the block holds 8 header bytes, k kind bytes, three high/low pairs, k groups of
// four points and k groups of six rates: 20 + 21k bytes. Values are stored as they are read, so a
// failure can leave adjust partly filled.
int32_t readColourTone(ZELO_ADJUST_INFO* adjust, const QrvBytes& in, size_t d)
{
    if (!in.has(d, 8))
        return QRV_ERR_LUT_RESOURCE;
    const size_t k = in.u8(d + 4);
    if (k > 10 || in.u8(d + 6) != 4 || !in.has(d, 20 + 21 * k))
        return QRV_ERR_LUT_RESOURCE;
    adjust->rateUnit = in.u8(d + 7);
    RANGE_STRUCT_tag* ranges[3] = {&adjust->range4, &adjust->range5, &adjust->range3};
    for (int r = 0; r < 3; ++r) {
        const int32_t hi = qrv_read_le_signed_16bit(in.data + d + 8 + k + 4 * r);
        const int32_t lo = qrv_read_le_signed_16bit(in.data + d + 10 + k + 4 * r);
        if (hi != 75 || lo != -75)
            return QRV_ERR_LUT_RESOURCE;
        *ranges[r] = {lo, hi};
    }
    for (size_t j = 0; j < k; ++j) {
        const int kind = in.u8(d + 8 + j);
        TONE_INDEX_STRUCT_tag* index = nullptr;
        INCLEASE_AND_DECREASE_RATE_tag* rate = nullptr;
        const RANGE_STRUCT_tag* range = nullptr;
        switch (kind) {
        case 3: index = &adjust->toneIndex3; rate = &adjust->rate3; range = &adjust->range3; break;
        case 4: index = &adjust->toneIndex4; rate = &adjust->rate4; range = &adjust->range4; break;
        case 5: index = &adjust->toneIndex5; rate = &adjust->rate5; range = &adjust->range5; break;
        // These kinds are accepted but not used. Their data still fills slot j, which is why the
        // offsets count j and not the kinds kept.
        case 0: case 1: case 2: case 7: case 11: case 14: case 15: continue;
        default: return QRV_ERR_LUT_RESOURCE;
        }
        for (int i = 0; i < 4; ++i) {
            const int32_t v = qrv_read_le_signed_16bit(in.data + d + 20 + k + 8 * j + 2 * i);
            // With the points inside the range, its two ends are sure to be the first and last
            // values after zelo_sort.
            if (v < range->min || v > range->max)
                return QRV_ERR_LUT_RESOURCE;
            index->index[i] = v;
        }
        for (int i = 0; i < 6; ++i)
            rate->rate[i] = qrv_read_le_signed_16bit(in.data + d + 20 + 9 * k + 12 * j + 2 * i);
        // rate[2] belongs to index[0] in zelo_sort, so with either unit that toneCircle accepts,
        // that point must leave the ink unchanged.
        if ((adjust->rateUnit == 1 || adjust->rateUnit == 2) && rate->rate[2] != 0)
            return QRV_ERR_LUT_RESOURCE;
    }
    return QRV_OK;
}

double clamp01(double v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

int columnOf(const ZeloLutInfo* lut, int code)
{
    for (int i = 0; i < lut->inkCount; ++i)
        if (lut->inkCodes[i] == code)
            return i;
    return -1;
}

bool colourColumns(const ZeloLutInfo* lut, int* columns)
{
    for (int i = 0; i < 5; ++i)
        if ((columns[i] = columnOf(lut, kColourInkCodes[i])) < 0)
            return false;
    return true;
}

// The curve maps a grey level to the level whose ink row it will take, both on a 0 to 1 scale. The
// steps run one after another on the same array, so changing their order changes the result.
void buildToneCurve(double* curve, const ZeloToneSettings& s, int32_t lutGamma)
{
    for (int j = 0; j < 256; ++j)
        curve[j] = j / 255.0;
    if (const int b = s.brightness) {
        for (int j = 0; j < 256; ++j) {
            const double g = curve[j];
            // p is the result at full setting 25; smaller settings go that fraction of the way.
            // The positive cubic equals 2g minus the negative one, so at g = 0.5 a setting of -25
            // gives about 0.150 and +25 about 0.850.
            double p;
            if (b < 0)
                p = g <= 0.502 ? ((1.5101 * g - 0.3422) * g + 0.0941) * g
                               : ((-1.3267 * g + 3.7487) * g - 1.6008) * g + 0.1787;
            else
                p = g <= 0.502 ? ((-1.5101 * g + 0.3422) * g + 1.9059) * g
                               : ((1.3267 * g - 3.7487) * g + 3.6008) * g - 0.1787;
            curve[j] = clamp01(g + (p - g) * b / (b < 0 ? -25.0 : 25.0));
        }
    }
    if (const int c = s.contrast) {
        for (int j = 0; j < 256; ++j) {
            const double h = curve[j];
            if (c > 0) {
                const double sh = h <= 0.5 ? ((2.9941 * h + 0.3343) * h + 0.0833) * h
                                           : 0.0833 * h + (-2.9941 * (1 - h) - 0.3343) * (1 - h) * (1 - h) + 0.9167;
                curve[j] = clamp01(h + (sh - h) * c / 25.0);
                continue;
            }
            const double w = h < 0.000001 ? 0 : (h > 0.999999 ? 1 : 0.5 * h + 0.251);
            double i = h + (w - h) * c / -25.0;
            // The flat line in w does not run into the fixed ends 0 and 1, so the outer fifths are
            // bent to meet them. a falls from 1 at the end to 0 at h = 0.2 or 0.8; at h = 0.1 it
            // is 1/3 and i is scaled by 8/9.
            if (h > 0.000001 && h < 0.2) {
                const double a = 2 * std::asin(1 - 5 * h) / M_PI;
                i = i * (1 - a * a);
            } else if (h > 0.8 && h < 0.999999) {
                const double a = 2 * std::asin(5 * h - 4) / M_PI;
                i = i * (1 - a * a) + a * a;
            }
            curve[j] = clamp01(i);
        }
    }
    if (const int sh = s.shadow) {
        const double edge = 60.0 / 255.0;
        // Counts the leading entries below the edge, which relies on a rising curve. They are
        // stretched to 0..1 for the cubic, and the cap at 1 stops them from passing the edge: at
        // +25, 30/255 becomes h = 0.5, then about 0.604, or 36.2/255.
        int n = 0;
        while (n < 256 && curve[n] < edge)
            ++n;
        for (int j = 0; j < n; ++j) {
            const double h = curve[j] / edge;
            double h2 = sh < 0 ? h + (((-0.9551 * h + 1.8544) * h + 0.1006) * h - h) * sh / -25.0
                               : h + (((0.9631 * h - 1.8606) * h + 1.8977) * h - h) * sh / 25.0;
            if (h2 > 1)
                h2 = 1;
            curve[j] = h2 < 0 ? 0 : h2 * edge;
        }
    }
    if (const int u = s.highlight) {
        const double low = 192.0 / 255.0, span = 63.0 / 255.0, i1 = 0.6349;
        // Finds the first entry above 192/255, which is 193 on an untouched curve. If none before
        // the last entry is above it, the step is skipped.
        int d = 0;
        while (d < 255 && !(curve[d] > low))
            ++d;
        if (d < 255) {
            for (int j = d; j < 256; ++j) {
                const double i = (curve[j] - low) / span;
                double r;
                if (u < 0)
                    r = i <= i1 ? ((0.9806 * i - 0.8906) * i + 0.8059) * i
                                : ((-6.2314 * i + 16.601) * i - 12.807) * i + 3.4372;
                else
                    r = i <= i1 ? ((-1.0175 * i + 0.9372) * i + 1.1909) * i
                                : ((4.3528 * i - 11.956) * i + 11.02) * i - 2.4163;
                double i2 = i + (r - i) * u / (u < 0 ? -25.0 : 25.0);
                if (i2 > 1)
                    i2 = 1;
                curve[j] = i2 < 0 ? low : i2 * span + low;
            }
        }
    }
    if (const int dm = s.maxDensity; dm < 0) {
        for (int j = 0; j < 256; ++j) {
            const double g = curve[j];
            // At -50 the cubic lifts 0 to 0.7232 and takes 1 to 1.0002, which the clamp cuts back.
            // At -25 zero becomes 0.3616.
            curve[j] = clamp01(g + ((((-0.0824 * g + 0.3291) * g + 0.0303) * g + 0.7232) - g) * dm / -50.0);
        }
    }
    if (s.highlightPoint == 1)
        for (int j = 0; j < 256; ++j)
            curve[j] *= 0.9608;
    if (s.gamma != lutGamma) {
        for (int j = 0; j < 256; ++j) {
            // Raises the entry to the power gamma / lutGamma; entries at 0 are left out because
            // their logarithm is not finite. A gamma twice that of the LUT turns 0.5 into 0.25.
            if (curve[j] > 0.000001)
                curve[j] = std::fmin(1.0, std::exp(std::log(curve[j]) * s.gamma / lutGamma));
        }
    }
}

// Each level takes the row at curve[level] * 255, interpolated between two neighbours: at m =
// 100.25, amounts 400 and 440 give 410. Results go to workValues because other levels still need
// the old rows as sources.
void remapLevels(ZeloLutInfo* lut, const double* curve)
{
    const int n = lut->inkCount;
    for (int level = 0; level < lut->levelCount; ++level) {
        const double m = curve[level] * 255;
        const int h = static_cast<int>(m);
        const int h2 = h + 1 > 255 ? 255 : h + 1;
        for (int i = 0; i < n; ++i) {
            const uint32_t a = lut->values[h * n + i];
            // Happens at h = 255, where the next row would lie past the table.
            if (h2 == h) {
                lut->workValues[level * n + i] = a;
                continue;
            }
            const double b = lut->values[h2 * n + i];
            lut->workValues[level * n + i] = static_cast<uint32_t>(a + (b - a) * (m - h));
        }
    }
    std::memcpy(lut->values, lut->workValues, sizeof(uint32_t) * n * lut->levelCount);
}

// The rate of one tone-circle axis at value a, from its six sorted points. A zero-width segment
// (two equal points at the axis value) takes the rate of its left point.
double axisRate(double a, const TONE_INDEX_STRUCT_tag& index, const RANGE_STRUCT_tag& range,
    const INCLEASE_AND_DECREASE_RATE_tag& rate)
{
    int points[6], rates[6];
    zelo_sort(points, rates, &index, &range, &rate);
    int i = 0;
    // Stopping at 4 keeps i + 1 within the six points. Between two points the rate is linear: 0 at
    // point 0 and 20 at point 50 give 10 at a = 25.
    while (i < 4 && points[i + 1] < a)
        ++i;
    if (points[i + 1] == points[i])
        return rates[i];
    return rates[i] + (a - points[i]) * (rates[i + 1] - rates[i]) / (points[i + 1] - points[i]);
}

// Projects the tone point on three axes 120 degrees apart and turns the rate on each into an ink
// factor. Within the radius of 75 the values are a4 = -(sqrt(3)x + y)/2, a5 = (sqrt(3)x - y)/2 and
// a3 = y, so (0, 60) gives -30, -30 and 60.
int32_t toneCircle(ZeloLutInfo* lut, const ZELO_ADJUST_INFO* adjust)
{
    const double x = adjust->settings->toneX, y = adjust->settings->toneY;
    auto clampAxis = [](double v) { return v < -75 ? -75 : (v > 75 ? 75 : v); };
    const double a4 = clampAxis(std::fabs(std::sqrt(3.0) * x + y - 150) / 2 - 75);
    const double a5 = clampAxis(std::fabs(std::sqrt(3.0) * x - y + 150) / 2 - 75);
    const double a3 = clampAxis(std::fabs(y + 75) - 75);
    auto inside = [](double a, const RANGE_STRUCT_tag& r) { return a >= r.min && a <= r.max; };
    if (!inside(a4, adjust->range4) || !inside(a5, adjust->range5) || !inside(a3, adjust->range3))
        return QRV_ERR_BAD_OBJECT;
    const double r4 = axisRate(a4, adjust->toneIndex4, adjust->range4, adjust->rate4);
    const double r5 = axisRate(a5, adjust->toneIndex5, adjust->range5, adjust->rate5);
    const double r3 = axisRate(a3, adjust->toneIndex3, adjust->range3, adjust->rate3);
    double scale;
    // Unit 2 counts thousandths and unit 1 hundredths, so a rate of 50 means 1.05 or 1.5.
    // readColourTone stores the unit unchecked; another value is refused here, once a tone is set.
    if (adjust->rateUnit == 2)
        scale = 0.001;
    else if (adjust->rateUnit == 1)
        scale = 0.01;
    else
        return QRV_ERR_LUT_RESOURCE;
    const double f4 = 1 + scale * r4, f5 = 1 + scale * r5, f3 = 1 + scale * r3;
    if (f4 < 0 || f5 < 0 || f3 < 0)
        return QRV_ERR_BAD_OBJECT;
    int columns[5];
    if (!colourColumns(lut, columns))
        return QRV_ERR_LUT_RESOURCE;
    const double factor[5] = {f4, f4, f5, f5, f3};
    const int n = lut->inkCount;
    for (int level = 0; level < lut->levelCount; ++level)
        for (int c = 0; c < 5; ++c) {
            uint32_t& v = lut->values[level * n + columns[c]];
            v = static_cast<uint32_t>(v * factor[c]);
        }
    return QRV_OK;
}

// Each pass finds the level with the largest ink sum and scales the colour columns of the whole
// table to cut its excess, until a pass changes nothing. Other inks count in the sum but are not
// reduced: if they alone exceed the limit, the colour columns end at 0 and the result is still
// QRV_OK.
int32_t inkLimit(ZeloLutInfo* lut, const ZELO_ADJUST_INFO* adjust)
{
    int columns[5];
    if (!colourColumns(lut, columns))
        return QRV_ERR_LUT_RESOURCE;
    const int n = lut->inkCount, count = n * lut->levelCount;
    // The duty counts 255ths of the table's maximum: 510 with a maximum of 4080 allows a sum of
    // 8160.
    const uint64_t limit = static_cast<uint64_t>(adjust->inkDuty / 255.0 * adjust->lutMaxValue);
    for (int pass = 0; pass < kMaxLimitPasses; ++pass) {
        std::memcpy(lut->workValues, lut->values, sizeof(uint32_t) * count);
        uint64_t max = 0;
        int maxLevel = 0;
        for (int level = 0; level < lut->levelCount; ++level) {
            uint64_t sum = 0;
            for (int i = 0; i < n; ++i)
                sum += lut->values[level * n + i];
            if (sum > max) {
                max = sum;
                maxLevel = level;
            }
        }
        if (max > limit) {
            const double e = static_cast<double>(max - limit);
            // `code` is a position in kColourInkCodes, not an ink code. An excess of 700 is split
            // into 300, 300 and 100, and a column of 3000 that gives up 300 keeps 0.9. An empty
            // column yields 0, which avoids the division.
            auto keep = [&](int code, double share) {
                const double v = lut->values[maxLevel * n + columns[code]];
                const double k = v == 0 ? 0 : 1 - share * e / v;
                return k < 0 ? 0 : k;
            };
            const double k4 = keep(1, 3.0 / 7), k5 = keep(3, 3.0 / 7), k3 = keep(4, 1.0 / 7);
            // The second ink of a pair gets the same factor, so a pass can remove more than the
            // excess.
            const double factor[5] = {k4, k4, k5, k5, k3};
            for (int level = 0; level < lut->levelCount; ++level)
                for (int c = 0; c < 5; ++c) {
                    const int at = level * n + columns[c];
                    lut->workValues[at] = static_cast<uint32_t>(lut->values[at] * factor[c]);
                }
        }
        if (std::memcmp(lut->workValues, lut->values, sizeof(uint32_t) * count) == 0)
            return QRV_OK;
        std::memcpy(lut->values, lut->workValues, sizeof(uint32_t) * count);
    }
    return QRV_OK;
}

} // namespace

// After a 24-byte header come 8-byte entries, each a four-letter tag and an offset from the start
// of the data; entry 2 sits at 40 with its offset at 44. Unknown tags are passed over.
int32_t QRVZeloLUTRead(ZeloLutInfo* lut, ZELO_ADJUST_INFO* adjust, const uint8_t* data, uint32_t length)
{
    if (!lut || !adjust || !data)
        return QRV_ERR_BAD_OBJECT;
    const QrvBytes in{data, length};
    if (!in.has(0, 24))
        return QRV_ERR_LUT_RESOURCE;
    const int version = qrv_a2i(data + 16, 4);
    if (version != 5000 && version != 5100)
        return QRV_ERR_LUT_RESOURCE;
    const uint32_t tags = in.u32(20);
    // The 64-bit product keeps a huge tag count from wrapping round and passing the check.
    if (!in.has(24, uint64_t(tags) * 8))
        return QRV_ERR_LUT_RESOURCE;
    bool inkDuty = false;
    for (uint32_t t = 0; t < tags; ++t) {
        const size_t entry = 24 + 8 * size_t(t);
        const size_t d = in.u32(entry + 4);
        int32_t status = QRV_OK;
        if (tagIs(in, entry, "inkd")) {
            status = readInkDuty(adjust, in, d, version);
            inkDuty = true;
        }
        else if (tagIs(in, entry, "zelo"))
            status = readZelo(lut, adjust, in, d);
        else if (tagIs(in, entry, "ctcn"))
            status = readColourTone(adjust, in, d);
        if (status != QRV_OK)
            return status;
    }
    // The ink limit always runs, and a limit of 0 would take every colour ink out of the print:
    // a table that does not give its limit is refused like one missing any other tag it needs.
    if (!inkDuty)
        return QRV_ERR_LUT_RESOURCE;
    return QRV_OK;
}

// The readers copy values out, so lut and adjust hold no pointer into the resource.
// adjust->settings is not set here, and QRVZeloCmAdjustColor refuses a null one.
int32_t QRVZeloLUTCreate(ZeloLutInfo* lut, ZELO_ADJUST_INFO* adjust, int lutResource, ResManageInfo* resources)
{
    if (!lut || !adjust || !resources)
        return QRV_ERR_BAD_OBJECT;
    return QRVReadResource(resources, lutResource,
        [&](const uint8_t* data, uint32_t length) { return QRVZeloLUTRead(lut, adjust, data, length); });
}

void zelo_sort(int* points, int* rates, const TONE_INDEX_STRUCT_tag* index, const RANGE_STRUCT_tag* range,
    const INCLEASE_AND_DECREASE_RATE_tag* rate)
{
    const int p[6] = {index->index[2], index->index[0], index->index[3], index->index[1], range->min, range->max};
    const int r[6] = {rate->rate[4], rate->rate[2], rate->rate[5], rate->rate[3], rate->rate[1], rate->rate[0]};
    std::memcpy(points, p, sizeof p);
    std::memcpy(rates, r, sizeof r);
    // Each pass carries the smallest remaining point, with its rate, to position `pass`. The
    // strict comparison keeps equal points in listed order, so an index equal to range->min stays
    // left of it and axisRate takes the index's rate.
    for (int pass = 0; pass < 5; ++pass)
        for (int i = 5; i > pass; --i)
            if (points[i - 1] > points[i]) {
                std::swap(points[i - 1], points[i]);
                std::swap(rates[i - 1], rates[i]);
            }
}

// Settings are checked before the table is touched. The ink limit comes last because the curve and
// the tone factors can raise the sums.
int32_t QRVZeloCmAdjustColor(ZeloLutInfo* lut, ZELO_ADJUST_INFO* adjust)
{
    if (!lut || !adjust || !adjust->settings)
        return QRV_ERR_BAD_OBJECT;
    const ZeloToneSettings& s = *adjust->settings;
    auto within = [](int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; };
    // 5625 is 75 squared: (45, 60) lies on the circle and passes, (54, 54) gives 5832 and is
    // refused.
    if (s.gamma <= 0 || int64_t(s.toneX) * s.toneX + int64_t(s.toneY) * s.toneY > 5625
        || !within(s.highlightPoint, 0, 1) || !within(s.maxDensity, -50, 0) || !within(s.highlight, -25, 25)
        || !within(s.shadow, -25, 25) || !within(s.brightness, -25, 25) || !within(s.contrast, -25, 25))
        return QRV_ERR_INIT_ARGUMENT;
    buildToneCurve(adjust->toneCurve, s, adjust->lutGamma);
    const bool remap = s.brightness || s.contrast || s.shadow || s.highlight || s.maxDensity < 0
        || s.highlightPoint == 1 || s.gamma != adjust->lutGamma;
    if (remap)
        remapLevels(lut, adjust->toneCurve);
    if (s.toneX || s.toneY) {
        if (int32_t status = toneCircle(lut, adjust); status != QRV_OK)
            return status;
    }
    return inkLimit(lut, adjust);
}

// The factor counts 1024ths and applies to every ink column; -1 also means no change. Adding 512
// rounds to nearest, so factor 512 turns 4081 into 2041.
int32_t QRVZeloCmAdjustDuty(ZeloLutInfo* lut, int32_t dutyFactor)
{
    if (!lut || dutyFactor == -1 || dutyFactor == 1024)
        return QRV_OK;
    const uint32_t factor = static_cast<uint32_t>(dutyFactor);
    for (int i = 0; i < lut->inkCount * lut->levelCount; ++i) {
        const uint32_t v = (factor * lut->values[i] + 512) >> 10;
        lut->values[i] = v > 65280 ? 65280 : v;
    }
    return QRV_OK;
}
