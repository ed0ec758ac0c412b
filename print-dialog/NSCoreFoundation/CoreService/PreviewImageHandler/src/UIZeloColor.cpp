// The ZELO tone and colour engine: tone curves on 256-entry tables, applied to 8-bit RGB pixels.
#include <calderin/UIZeloColor.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

// State kept between calls: the geometry and pixels given at creation, and the last set processed.
// The struct is defined only here, so callers see an opaque pointer.
struct UIHdlZeloColor {
    int64_t status;
    // Zeroed at creation and replaced only after successful processing; judgeZeloColor compares
    // against it.
    ZeloColorInfo last;
    ZeloColorStrBitmapInfo info;
    // Borrowed: the caller's pixels must stay in place until the handle is deleted.
    const uint8_t* source;
    // One curve each for red, green and blue, rebuilt by each mode 3 run and not used by the other
    // modes.
    double tables[3][256];
};

namespace zelo {

namespace {

using Table = double[256];

// Per set: positive value up to the split, above it; negative value up to the split, above it; each
// cubic as a, b, c, d.
constexpr double coeff_t[6][16] = {
    { 0.9631, -1.8606, 1.8977, 0.0, 0.9631, -1.8606, 1.8977, 0.0, -0.9551, 1.8544, 0.1006, 0.0, -0.9551, 1.8544,
        0.1006, 0.0 },
    { -1.0175, 0.9372, 1.1909, 0.0, 4.3528, -11.956, 11.02, -2.4163, 0.9806, -0.8906, 0.8059, 0.0, -6.2314, 16.601,
        -12.807, 3.4372 },
    { -0.0824, 0.3291, 0.0303, 0.7232, -0.0824, 0.3291, 0.0303, 0.7232, -0.0824, 0.3291, 0.0303, 0.7232, -0.0824,
        0.3291, 0.0303, 0.7232 },
    { -1.5101, 0.3422, 1.9059, 0.0, 1.3267, -3.7487, 3.6008, -0.1787, 1.5101, -0.3422, 0.0941, 0.0, -1.3267, 3.7487,
        -1.6008, 0.1787 },
    { 2.9941, 0.3343, 0.0833, 0.0, -2.9941, -0.3343, 0.0833, 0.9167, 0.0, 0.0, 0.5, 0.251, 0.0, 0.0, 0.5, 0.251 },
    { 0.0, 0.0, 0.9608, 0.0, 0.0, 0.0, 0.9608, 0.0, 0.0, 0.0, 0.9608, 0.0, 0.0, 0.0, 0.9608, 0.0 },
};

struct Channels {
    int red, green, blue, stride;
};

// Masks out the ignored bit, so 0x80004 is treated as 4, x R G B.
std::uint64_t formatOf(const ZeloColorStrBitmapInfo& info) { return info.sbiFormat & ~std::uint64_t(kZeloFormatIgnoredBit); }

// Offsets of red, green and blue inside a pixel and the pixel stride; stride 0 for an unknown format.
Channels DecideRGBCount(std::uint64_t format)
{
    switch (format) {
    case kZeloFormatRGB:
        return { 0, 1, 2, 3 };
    case kZeloFormatBGR:
        return { 2, 1, 0, 3 };
    case kZeloFormatXRGB:
        return { 1, 2, 3, 4 };
    case kZeloFormatBGRX:
        return { 2, 1, 0, 4 };
    case kZeloFormatRGBX:
        return { 0, 1, 2, 4 };
    default:
        return { 0, 0, 0, 0 };
    }
}

// Beside the format and bit count, rows must hold their pixels and the whole buffer must be
// addressable: a caller's descriptor is not trusted to be consistent.
bool isAcceptedDescriptor(const ZeloColorStrBitmapInfo& info)
{
    if (info.sbiWidth <= 0 || info.sbiHeight <= 0 || info.sbiBytePerLine <= 0)
        return false;
    auto format = formatOf(info);
    if (format > 16)
        return false;
    auto channels = DecideRGBCount(format);
    // The bit count must agree with the stride: 24 for three-byte pixels, 32 for four-byte ones.
    if (channels.stride == 0 || info.sbiBitCount != channels.stride * 8)
        return false;
    int64_t rowPixels = 0, bufferSize = 0;
    // With 100 pixels of 4 bytes a row needs at least 400 bytes; longer, padded rows are accepted.
    if (__builtin_mul_overflow(info.sbiWidth, int64_t(channels.stride), &rowPixels) || info.sbiBytePerLine < rowPixels)
        return false;
    return !__builtin_mul_overflow(info.sbiHeight, info.sbiBytePerLine, &bufferSize);
}

bool sameDescriptor(const ZeloColorStrBitmapInfo& a, const ZeloColorStrBitmapInfo& b)
{
    // Formats are compared without the ignored bit, and sbiBitField is left out.
    return a.sbiWidth == b.sbiWidth && a.sbiHeight == b.sbiHeight && a.sbiBitCount == b.sbiBitCount
        && formatOf(a) == formatOf(b) && a.sbiBytePerLine == b.sbiBytePerLine;
}

bool within(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

int32_t checkParameters(const ZeloColorInfo& p)
{
    // Ranges common to all modes come first, so a brightness of 30 with an unknown mode answers
    // kZeloRangeErr, not kZeloParameterErr.
    if (!within(p.circle_x, -75, 75) || !within(p.circle_y, -75, 75) || !within(p.brightness, -25, 25)
        || !within(p.contrast, -25, 25))
        return kZeloRangeErr;
    if (p.mode == 3) {
        const auto& z = p.color.stZelo;
        if (!within(z.shadow_tonality, -25, 25) || !within(z.highlight_tonality, -25, 25))
            return kZeloRangeErr;
        // These two must stay within the bounds that internal_UIProcZelo passes to Proc, where
        // they serve as divisors.
        if (!within(z.max_od, -50, 0) || !within(z.highlight_point, 0, 1))
            return kZeloParameterErr;
        switch (p.gamma) {
        case 140: case 160: case 180: case 200: case 220: case 240:
            return kZeloNoErr;
        default:
            return kZeloParameterErr;
        }
    }
    if (!within(p.mode, 0, 2))
        return kZeloParameterErr;
    const auto& c = p.color.stColor;
    // Checked for modes 0 to 2 alike, even though mode 0 takes its offsets from the circle point
    // and mode 2 uses none of these values.
    if (!within(c.Red, -25, 25) || !within(c.Green, -25, 25) || !within(c.Blue, -25, 25)
        || !within(c.saturation, -25, 25))
        return kZeloRangeErr;
    if (p.gamma != 150 && p.gamma != 180 && p.gamma != 220)
        return kZeloRangeErr;
    return kZeloNoErr;
}

// Coefficients run from the cubic term down to the constant.
double cubic(const double* k, double t) { return k[0] * t * t * t + k[1] * t * t + k[2] * t + k[3]; }

// One curve step: full strength at the bound on the value's own side.
void Proc(Table& table, int64_t value, double split, double lowerBound, double upperBound, int set)
{
    // Beyond saving work, this keeps a bound of 0 from becoming the divisor: max_od has upper
    // bound 0 and highlight_point has lower bound 0.
    if (value == 0)
        return;
    // The first eight numbers of a set serve positive values, the last eight negative ones; within
    // each half the second cubic starts four further on.
    const double* cubics = coeff_t[set] + (value > 0 ? 0 : 8);
    double divisor = value > 0 ? upperBound : lowerBound;
    // Entries outside 0..1 keep f equal to t and pass unchanged, which the tonality steps in
    // internal_UIProcZelo depend on.
    for (double& t : table) {
        double f = t;
        if (t >= 0 && t <= split)
            f = cubic(cubics, t);
        else if (t > split && t <= 1)
            f = cubic(cubics + 4, t);
        // Moves t part of the way to the curve. Brightness 10 goes 10/25 = 0.4 of the way: with
        // set 3, t = 0.2 has f of about 0.383 and becomes about 0.273. A negative value has a
        // negative divisor, so the fraction is positive there too.
        t = t + (f - t) * double(value) / divisor;
    }
}

// Positive values steepen the midtones with an S-curve, negative ones flatten them. Entries must
// be clamped to 0..1 beforehand: outside that range asin would get an argument above 1 and give
// NaN.
void ProcContrast(Table& table, int64_t value)
{
    const double c = double(value);
    constexpr double pi = 3.14159265358979;
    if (value > 0) {
        for (double& t : table) {
            double f = t;
            if (t >= 0 && t <= 0.5) {
                f = 2.9941 * t * t * t + 0.3343 * t * t + 0.0833 * t;
            } else if (t > 0.5 && t <= 1) {
                // The upper half mirrors the lower one about the middle, and white stays put: t =
                // 1 gives 0.0833 + 0.9167 = 1.
                double u = 1 - t;
                f = -2.9941 * u * u * u - 0.3343 * u * u + 0.0833 * t + 0.9167;
            }
            t = t + (f - t) * c / 25;
        }
    } else if (value < 0) {
        // Written as the same subtraction as t - 0.8 at t = 1, so the ratio below is exactly 1 at
        // white.
        const double upper = 1 - 0.8;
        for (double& t : table) {
            double s = t + ((0.5 * t + 0.251) - t) * c / (-25);
            if (t < 0.2) {
                // The weight is 1 at black and falls to 0 at t = 0.2, so black stays 0 and the
                // curve joins the flattened middle without a step.
                double w = std::pow(2 * std::asin((0.2 - t) / 0.2) / pi, 2);
                t = s * (1 - w);
            } else if (t < 0.8) {
                t = s;
            } else {
                // The same blend at the light end: weight 0 at 0.8 and 1 at white, which therefore
                // stays 1.
                double w = std::pow(2 * std::asin((t - 0.8) / upper) / pi, 2);
                t = w * (1 - s) + s;
            }
        }
    }
}

void ProcGamma(Table& table, int64_t gamma)
{
    if (gamma == 180)
        return;
    // Computes t to the power gamma / 180: at 220, 0.5 becomes about 0.429. Entries near 0 are
    // skipped because the logarithm of 0 is not finite.
    for (double& t : table)
        if (t > 0.0000001)
            t = std::exp(std::log(t) * double(gamma) / 180);
}

void ProcDuty(Table& table, int64_t duty)
{
    // A positive duty darkens through an exponent: 150 gives 1.5 and 300 squares the entry. White
    // stays 1.
    if (duty >= 1) {
        for (double& t : table)
            t = std::pow(t, double(duty) / 300 + 1);
    } else if (duty < 0) {
        // A negative duty lightens along a line: -100 gives q = -0.5, so t becomes 0.5 t + 0.5,
        // which lifts black to 0.5 and keeps white at 1.
        double q = double(duty) / 200;
        for (double& t : table)
            t = t * (1 + q) - q;
    }
}

void clamp(Table& table, double high)
{
    for (double& t : table)
        t = t < 0 ? 0 : t > high ? high : t;
}

void scale(Table& table, double factor, double offset = 0)
{
    for (double& t : table)
        t = t * factor + offset;
}

void identity(Table& table)
{
    // Entry 255 is exactly 1, the upper limit up to which the curves apply.
    for (int i = 0; i < 256; ++i)
        table[i] = i / 255.0;
}

int64_t roundHalfAway(double value) { return int64_t(value + (value < 0 ? -0.5 : 0.5)); }

// Red is derived from the other two, so the offsets sum to 0 despite rounding. The point (75, 0)
// gives red 22, green -22 and blue 0.
void convert_color(int64_t x, int64_t y, int64_t& red, int64_t& green, int64_t& blue)
{
    blue = roundHalfAway(double(-y) / 75 * 25);
    green = roundHalfAway((double(x) * 0.8660254037844397 + double(y) * (-0.4999999999999982)) / (-75) * 25);
    red = -(green + blue);
}

void convert_circle(int64_t red, int64_t green, int64_t blue, int64_t& x, int64_t& y)
{
    int64_t ry = roundHalfAway(double(blue) * 75 / 25);
    int64_t rx = roundHalfAway((double(red) * 75 / 25 - double(green) * 75 / 25) / 1.7320508075688794);
    double rx2 = double(rx * rx), ry2 = double(ry * ry);
    // 5625 is 75 squared. A point beyond that radius is scaled back along its direction, and floor
    // keeps it from landing outside: red 22 and green -22 give rx 76, which becomes 75.
    if (rx2 + ry2 > 5625) {
        double px = std::floor(std::sqrt(rx2 * 5625 / (rx2 + ry2)));
        double py = std::floor(std::sqrt(ry2 * 5625 / (rx2 + ry2)));
        x = rx < 0 ? -int64_t(px) : int64_t(px);
        // The sign is tested on -ry because y runs opposite to blue.
        y = -ry < 0 ? -int64_t(py) : int64_t(py);
    } else {
        x = rx;
        y = -ry;
    }
}

// The tone colour of the circle point: L*a*b* at L* 55 in display RGB.
void toneColour(int64_t circleX, int64_t circleY, double rgb[3])
{
    // The rim value 75 stands for 20 units of a* or b*.
    double a = double(circleX) * 20 / 75, b = double(circleY) * 20 / 75;
    const double fy = 0.6120689655172413;
    // Over the accepted range fx stays above 0.57 and fz above 0.51, far from the dark region
    // where L*a*b* needs its linear branch, so plain cubes are enough.
    double fx = fy + a / 500, fz = fy + b / (-200);
    double X = 0.9643 * fx * fx * fx, Z = 0.8251 * fz * fz * fz;
    // 1 / 2.2, the display gamma. The luminance is fixed, so its share is already worked into the
    // constants of the three lines below.
    const double exponent = 0.45454545454545453;
    auto channel = [&](double linear) {
        // The test avoids a fractional power of a negative number, which would be NaN.
        double value = linear > 0 ? std::pow(linear, exponent) : 0;
        return value < 0 ? 0 : value > 1 ? 1 : value;
    };
    rgb[0] = channel(3.134198998 * X - 0.37083819167435816 - 0.490662776 * Z);
    rgb[1] = channel(-0.978773813 * X + 0.4393981072267767 + 0.033500278 * Z);
    rgb[2] = channel(0.071894963 * X - 0.05251910207022312 + 1.405325194 * Z);
}

// Calls pixel with pointers to the three source and three destination bytes. A fourth byte and any
// row padding are not written.
template <class Pixel> void forEachPixel(const UIHdlZeloColor& handle, uint8_t* destination, Pixel pixel)
{
    auto channels = DecideRGBCount(formatOf(handle.info));
    for (int64_t row = 0; row < handle.info.sbiHeight; ++row) {
        // Each row starts from its own offset, so padding at the row's end is skipped.
        const uint8_t* in = handle.source + row * handle.info.sbiBytePerLine;
        uint8_t* out = destination + row * handle.info.sbiBytePerLine;
        for (int64_t column = 0; column < handle.info.sbiWidth; ++column) {
            pixel(in + channels.red, in + channels.green, in + channels.blue, out + channels.red, out + channels.green,
                out + channels.blue);
            in += channels.stride;
            out += channels.stride;
        }
    }
}

// Builds one grey curve, bends it into three channel curves for the tone colour, then maps the
// pixels. Most steps expect entries in 0..1, hence the clamps between them; the two tonality steps
// rescale the table so that 0..1 covers just their part of the range.
void internal_UIProcZelo(UIHdlZeloColor& handle, const ZeloColorInfo& p, uint8_t* destination)
{
    const auto& z = p.color.stZelo;
    Table t;
    identity(t);
    Proc(t, p.brightness, 0.502, -25, 25, 3);
    clamp(t, 1);
    ProcContrast(t, p.contrast);
    clamp(t, 1);
    scale(t, 255);
    clamp(t, 255);
    // One unit is now 60 levels. Levels up to 60 fall into 0..1 and are changed, lighter ones
    // exceed 1 and pass through Proc untouched.
    scale(t, 1.0 / 60);
    Proc(t, z.shadow_tonality, 0.0, -25, 25, 0);
    scale(t, 60);
    clamp(t, 255);
    // Level 192 becomes 0 and 255 becomes 1, so darker levels turn negative and are left alone by
    // the highlight step.
    for (double& v : t)
        v = (v - 192) / 63;
    Proc(t, z.highlight_tonality, 0.6349, -25, 25, 1);
    scale(t, 63, 192);
    clamp(t, 255);
    for (double& v : t)
        v = v / 255;
    // Lightens the dark end: at -25, half strength, black rises to 0.7232 / 2 = 0.3616.
    Proc(t, z.max_od, 0.0, -50, 0, 2);
    clamp(t, 1);
    // At 1 every entry is multiplied by 0.9608, taking white to about level 245 before gamma and
    // duty.
    Proc(t, z.highlight_point, 0.0, 0, 1, 5);
    clamp(t, 1);
    ProcGamma(t, p.gamma);
    clamp(t, 1);
    ProcDuty(t, p.duty);
    clamp(t, 1);

    double tone[3];
    toneColour(p.circle_x, p.circle_y, tone);
    for (int c = 0; c < 3; ++c) {
        // Picks k so that the parabola below takes grey 0.512 to the tone colour; the divisor is
        // 0.512 squared minus 0.512. Since 0 and 1 map to themselves for any k, black and white
        // stay neutral, and a centre point gives k close to 0.
        double k = (tone[c] - 0.512) / (-0.24985600000000002);
        for (int i = 0; i < 256; ++i)
            handle.tables[c][i] = k * t[i] * t[i] + (1 - k) * t[i];
    }
    const auto& tables = handle.tables;
    // Corners of the accepted square lie outside the circle, where a curve may leave 0..1.
    auto level = [](double v) { return uint8_t(int((v < 0 ? 0 : v > 1 ? 1 : v) * 255 + 0.5)); };
    // Channels are not mixed to grey here: each source byte indexes its own channel's table.
    forEachPixel(handle, destination, [&](const uint8_t* r, const uint8_t* g, const uint8_t* b, uint8_t* outR,
                                          uint8_t* outG, uint8_t* outB) {
        *outR = level(tables[0][*r]);
        *outG = level(tables[1][*g]);
        *outB = level(tables[2][*b]);
    });
}

void ProcSlideBar(const UIHdlZeloColor& handle, const Table& t, int64_t redOffset, int64_t greenOffset,
    int64_t blueOffset, int64_t saturation, uint8_t* destination)
{
    auto limit = [](double v) { return v < 0 ? 0.0 : v > 255 ? 255.0 : v; };
    const double sigma = double(saturation);
    // Saturation 25 gives 1.25, or 1.2 where blue is the smallest channel; -25 gives 0.75 or 0.8.
    const double factor = (sigma + 100) / 100, blueFactor = (0.8 * sigma + 100) / 100;
    forEachPixel(handle, destination, [&](const uint8_t* r, const uint8_t* g, const uint8_t* b, uint8_t* outR,
                                          uint8_t* outG, uint8_t* outB) {
        // Pure white is kept, whatever the curve and the offsets would make of it.
        if (*r == 255 && *g == 255 && *b == 255) {
            *outR = *outG = *outB = 255;
            return;
        }
        double R = limit(t[*r] + double(redOffset));
        double G = limit(t[*g] + double(greenOffset));
        double B = limit(t[*b] + double(blueOffset));
        if (saturation != 0) {
            auto away = [](double value, double from, double by) { return double(roundHalfAway(from + (value - from) * by)); };
            // The smallest channel is the anchor and the others move away from it or closer. With
            // R 100, G 150, B 200 and saturation 25, G becomes 163 and B 225. On a tie the first
            // matching branch wins.
            if (B >= R && G >= R) {
                G = away(G, R, factor);
                B = away(B, R, factor);
            } else if (R >= G && B >= G) {
                R = away(R, G, factor);
                B = away(B, G, factor);
            } else if (R >= B && G >= B) {
                R = away(R, B, blueFactor);
                G = away(G, B, blueFactor);
            }
        }
        *outR = uint8_t(limit(R));
        *outG = uint8_t(limit(G));
        *outB = uint8_t(limit(B));
    });
}

// The curve is built in 0..1 and scaled to levels at the end, because ProcSlideBar adds its
// offsets in levels.
void internal_UIProcColor(const UIHdlZeloColor& handle, const ZeloColorInfo& p, uint8_t* destination)
{
    Table t;
    identity(t);
    Proc(t, p.brightness, 0.502, -25, 25, 3);
    clamp(t, 1);
    ProcContrast(t, p.contrast);
    clamp(t, 1);
    ProcGamma(t, p.gamma);
    ProcDuty(t, p.duty);
    clamp(t, 1);
    scale(t, 255);
    clamp(t, 255);
    const auto& c = p.color.stColor;
    // Mode 2 needs only the curve. Adding 0.5 rounds to the nearest level, and the clamp to 255
    // keeps the result within a byte.
    if (p.mode == 2) {
        forEachPixel(handle, destination, [&](const uint8_t* r, const uint8_t* g, const uint8_t* b, uint8_t* outR,
                                              uint8_t* outG, uint8_t* outB) {
            *outR = uint8_t(int(t[*r] + 0.5));
            *outG = uint8_t(int(t[*g] + 0.5));
            *outB = uint8_t(int(t[*b] + 0.5));
        });
    } else if (p.mode == 1) {
        ProcSlideBar(handle, t, c.Red, c.Green, c.Blue, c.saturation, destination);
    } else {
        // Mode 0 ignores the colour offsets of the set and takes them from the circle point, but
        // still applies its saturation.
        int64_t red = 0, green = 0, blue = 0;
        convert_color(p.circle_x, p.circle_y, red, green, blue);
        ProcSlideBar(handle, t, red, green, blue, c.saturation, destination);
    }
}

bool internal_UIJudgeZeloColor(const ZeloColorInfo& last, const ZeloColorInfo& next)
{
    const int64_t* a = &last.mode;
    const int64_t* b = &next.mode;
    // Walks the record as consecutive 64-bit fields: 0 to 6 are mode to duty, 7 to 10 the first
    // four of the colour union. The last one, color_toning or intent, is left out. Inserting or
    // reordering fields shifts this range.
    for (int field = 0; field <= 10; ++field)
        if (a[field] != b[field])
            return true;
    return false;
}

} // namespace

int32_t createZeloColor(const ZeloColorStrBitmapInfo* info, const uint8_t* source, UIHdlZeloColor** outHandle)
{
    if (!info || !source || !outHandle)
        return kZeloNullArgumentErr;
    if (!isAcceptedDescriptor(*info))
        return kZeloCreateBitmapErr;
    // nothrow turns a failed allocation into a result code instead of an exception, and the braces
    // zero the last set.
    auto* handle = new (std::nothrow) UIHdlZeloColor {};
    if (!handle)
        return kZeloMemoryErr;
    handle->status = 0;
    handle->info = *info;
    // Only the pointer is stored, so later changes to the source pixels show in the next
    // processing run.
    handle->source = source;
    *outHandle = handle;
    return kZeloNoErr;
}

int32_t procZeloColor(
    UIHdlZeloColor* handle, const ZeloColorInfo* parameters, const ZeloColorStrBitmapInfo* info, uint8_t* destination)
{
    if (!handle)
        return kZeloHandleErr;
    if (!parameters || !info || !destination)
        return kZeloNullArgumentErr;
    // The recorded geometry is what gets processed, so a descriptor that says otherwise is refused.
    if (!isAcceptedDescriptor(*info) || !sameDescriptor(*info, handle->info))
        return kZeloProcBitmapErr;
    // The last check before anything is written, so a refused set leaves the destination, the
    // tables and the last set untouched.
    if (auto refused = checkParameters(*parameters); refused != kZeloNoErr)
        return refused;
    if (parameters->mode == 3)
        internal_UIProcZelo(*handle, *parameters, destination);
    else
        internal_UIProcColor(*handle, *parameters, destination);
    // Recorded only now, so a refused set does not count as processed when judgeZeloColor
    // compares.
    handle->last = *parameters;
    return kZeloNoErr;
}

int32_t judgeZeloColor(UIHdlZeloColor* handle, const ZeloColorInfo* parameters, int64_t* outChanged)
{
    if (!handle)
        return kZeloHandleErr;
    // The values themselves are not checked here; a set out of range is refused by procZeloColor.
    if (!parameters || !outChanged)
        return kZeloNullArgumentErr;
    *outChanged = internal_UIJudgeZeloColor(handle->last, *parameters) ? 1 : 0;
    return kZeloNoErr;
}

int32_t deleteZeloColor(UIHdlZeloColor* handle)
{
    // Deleting null does nothing. The source pixels belong to the caller and are not freed.
    delete handle;
    return kZeloNoErr;
}

int32_t convertCircleToColor(int64_t x, int64_t y, int64_t* outRed, int64_t* outGreen, int64_t* outBlue)
{
    if (!outRed || !outGreen || !outBlue)
        return kZeloNullArgumentErr;
    // Tested before converting, so the outputs stay unwritten on a refusal.
    if (!within(x, -75, 75) || !within(y, -75, 75))
        return kZeloRangeErr;
    convert_color(x, y, *outRed, *outGreen, *outBlue);
    return kZeloNoErr;
}

int32_t convertColorToCircle(int64_t red, int64_t green, int64_t blue, int64_t* outX, int64_t* outY)
{
    if (!outX || !outY)
        return kZeloNullArgumentErr;
    if (!within(red, -25, 25) || !within(green, -25, 25) || !within(blue, -25, 25))
        return kZeloRangeErr;
    // Writes outX and outY before the check below, so they hold the nearest attempt even when the
    // answer is kZeloNoCircleErr.
    convert_circle(red, green, blue, *outX, *outY);
    int64_t backRed = 0, backGreen = 0, backBlue = 0;
    convert_color(*outX, *outY, backRed, backGreen, backBlue);
    // Allows 1 for rounding on the way there and back. Offsets whose sum is far from 0 fail: 25,
    // 25, 25 leads to the point (0, -75), which gives green -12 instead of 25.
    auto near = [](int64_t a, int64_t b) { return a - b <= 1 && b - a <= 1; };
    return near(backRed, red) && near(backGreen, green) && near(backBlue, blue) ? kZeloNoErr : kZeloNoCircleErr;
}

} // namespace zelo
