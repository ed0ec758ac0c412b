/*
 * Describes how colour components are to be read and converts them to RGB. The factories check
 * their input and return null for what they cannot represent, so the conversions can rely on a
 * valid palette, range and transform. Grey, RGB and CMYK are converted by plain arithmetic,
 * without their profile; Lab goes through an lcms2 transform made once with the space. An indexed
 * space looks its colours up in a palette and leaves the rest to its base space.
 */
#include <platform/graphics/ColorSpace.h>

#include <lcms2.h>

#include <algorithm>
#include <cmath>

namespace platform::graphics {

namespace {

constexpr std::size_t kMaxIndexedColors = 256;

// Y must be exactly 1, as X and Z are given relative to it; 0.9642, 1, 0.8249 passes. NaN fails
// the comparisons, and infinity the finite checks.
bool isWhitePoint(const std::array<double, 3>& white)
{
    return white[0] > 0 && white[1] == 1 && white[2] > 0 && std::isfinite(white[0]) && std::isfinite(white[2]);
}

} // namespace

Ref<ColorSpace> ColorSpace::deviceRGB() { return makeRef<ColorSpace>(ColorModel::RGB, "DeviceRGB"); }
Ref<ColorSpace> ColorSpace::deviceGray() { return makeRef<ColorSpace>(ColorModel::Gray, "DeviceGray"); }
Ref<ColorSpace> ColorSpace::deviceCMYK() { return makeRef<ColorSpace>(ColorModel::CMYK, "DeviceCMYK"); }

// Only sRGB and AdobeRGB1998 carry a profile; the other names give a space with just a model and a
// name. The match is exact, and an unknown name gives null.
Ref<ColorSpace> ColorSpace::named(std::string_view name)
{
    if (name == "sRGB")
        return makeRef<ColorSpace>(ColorModel::RGB, std::string(name), ColorProfile::sRGB());
    if (name == "AdobeRGB1998") {
        auto profile = ColorProfile::adobeRGB1998();
        return profile ? makeRef<ColorSpace>(ColorModel::RGB, std::string(name), std::move(profile)) : nullptr;
    }
    if (name == "GenericRGB" || name == "LinearSRGB")
        return makeRef<ColorSpace>(ColorModel::RGB, std::string(name));
    if (name == "GenericGray" || name == "GenericGrayGamma2_2" || name == "LinearGray")
        return makeRef<ColorSpace>(ColorModel::Gray, std::string(name));
    if (name == "GenericCMYK")
        return makeRef<ColorSpace>(ColorModel::CMYK, std::string(name));
    return nullptr;
}

// The profile's own colour space signature picks the model. Profiles of other kinds, Lab among
// them, give null; lab() attaches its profile itself.
Ref<ColorSpace> ColorSpace::withProfile(const Ref<ColorProfile>& profile)
{
    if (!profile)
        return nullptr;
    switch (profile->colorSpaceSignature()) {
    case cmsSigRgbData:
        return makeRef<ColorSpace>(ColorModel::RGB, "ICCBased", profile);
    case cmsSigGrayData:
        return makeRef<ColorSpace>(ColorModel::Gray, "ICCBased", profile);
    case cmsSigCmykData:
        return makeRef<ColorSpace>(ColorModel::CMYK, "ICCBased", profile);
    default:
        return nullptr;
    }
}

Ref<ColorSpace> ColorSpace::lab(const std::array<double, 3>& white, const std::array<double, 4>& range)
{
    // The negated comparisons also turn away NaN, for which a plain low > high would be false.
    // std::clamp in toRGB needs low <= high.
    if (!isWhitePoint(white) || !(range[0] <= range[1]) || !(range[2] <= range[3]) || !std::isfinite(range[0])
        || !std::isfinite(range[1]) || !std::isfinite(range[2]) || !std::isfinite(range[3]))
        return nullptr;
    // The profile keeps the white point as its media white; the values reach it adapted to the profile
    // connection space's D50, which the transform then takes into sRGB.
    cmsCIEXYZ whiteXYZ { white[0], white[1], white[2] };
    cmsCIExyY whiteXyY;
    cmsXYZ2xyY(&whiteXyY, &whiteXYZ);
    auto profile = ColorProfile::adoptHandle(cmsCreateLab4Profile(&whiteXyY));
    auto srgb = ColorProfile::sRGB();
    if (!profile || !srgb)
        return nullptr;
    // No cache: one transform serves every thread that decodes an image of the space.
    void* transform = cmsCreateTransform(
        profile->handle(), TYPE_Lab_FLT, srgb->handle(), TYPE_RGB_FLT, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    if (!transform)
        return nullptr;
    // From here the space owns the transform and deletes it when destroyed. The transform does not
    // need the sRGB profile any more, so that one may go when this function returns.
    auto space = makeRef<ColorSpace>(ColorModel::Lab, "Lab", profile);
    space->m_white = white;
    space->m_range = range;
    space->m_toSRGB = transform;
    return space;
}

// The base may not be indexed itself, so following a base always ends after one step. The table
// holds one byte per base component for each entry: 16 RGB colours need 48 bytes, and bytes beyond
// those are dropped.
Ref<ColorSpace> ColorSpace::indexed(const Ref<ColorSpace>& base, std::size_t count, std::span<const std::uint8_t> table)
{
    if (!base || base->model() == ColorModel::Indexed || count == 0 || count > kMaxIndexedColors
        || table.size() < count * std::size_t(base->components()))
        return nullptr;
    auto space = makeRef<ColorSpace>(ColorModel::Indexed, "Indexed");
    space->m_base = base;
    space->m_table.assign(table.begin(), table.begin() + std::ptrdiff_t(count * std::size_t(base->components())));
    return space;
}

ColorSpace::~ColorSpace()
{
    if (m_toSRGB)
        cmsDeleteTransform(m_toSRGB);
}

// An indexed pixel is one number, the palette index, whatever its base has. CMYK leaves the switch
// for the final return.
int componentsOf(ColorModel model)
{
    switch (model) {
    case ColorModel::Gray:
    case ColorModel::Indexed:
        return 1;
    case ColorModel::RGB:
    case ColorModel::Lab:
        return 3;
    case ColorModel::CMYK:
        break;
    }
    return 4;
}

// Gives a low and a high value per component, the range that samples from 0 to the largest one are
// spread over. An indexed space gets 0 to `maxSample`, so each sample stays the index it is: with
// 8 bits, 0 to 255 maps 7 to 7.
std::vector<float> ColorSpace::defaultDecode(std::uint32_t maxSample) const
{
    switch (m_model) {
    case ColorModel::Lab:
        return { 0, 100, float(m_range[0]), float(m_range[1]), float(m_range[2]), float(m_range[3]) };
    case ColorModel::Indexed:
        return { 0, float(maxSample) };
    case ColorModel::Gray:
    case ColorModel::RGB:
    case ColorModel::CMYK:
        break;
    }
    std::vector<float> decode;
    for (int component = 0; component < components(); ++component)
        decode.insert(decode.end(), { 0.0f, 1.0f });
    return decode;
}

void ColorSpace::toRGB(std::span<const float> values, std::span<float> rgb) const
{
    // Converts only whole pixels that fit both spans: 10 RGB values with room for 9 give 3 pixels.
    // Anything in `rgb` past them is left untouched.
    const std::size_t pixels = std::min(values.size() / std::size_t(components()), rgb.size() / 3);
    switch (m_model) {
    case ColorModel::Gray:
        for (std::size_t i = 0; i < pixels; ++i)
            rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = std::clamp(values[i], 0.0f, 1.0f);
        return;
    case ColorModel::RGB:
        for (std::size_t i = 0; i < 3 * pixels; ++i)
            rgb[i] = std::clamp(values[i], 0.0f, 1.0f);
        return;
    case ColorModel::CMYK:
        for (std::size_t i = 0; i < pixels; ++i) {
            const float* cmyk = &values[4 * i];
            // Black scales down what the other inks leave: C 0.2, M 0, Y 0, K 0.5 gives red 0.8 *
            // 0.5 = 0.4, and green and blue 0.5.
            const float k = 1 - std::clamp(cmyk[3], 0.0f, 1.0f);
            for (int c = 0; c < 3; ++c)
                rgb[3 * i + std::size_t(c)] = (1 - std::clamp(cmyk[c], 0.0f, 1.0f)) * k;
        }
        return;
    case ColorModel::Lab: {
        // Relative to the space's white, adapted to D50 (Bradford) for the profile.
        const cmsCIEXYZ white { m_white[0], m_white[1], m_white[2] };
        std::vector<float> adapted(3 * pixels);
        for (std::size_t i = 0; i < pixels; ++i) {
            // Only a and b are limited to the space's range here; L is clamped after the
            // adaptation.
            const cmsCIELab lab { values[3 * i], std::clamp(double(values[3 * i + 1]), m_range[0], m_range[1]),
                std::clamp(double(values[3 * i + 2]), m_range[2], m_range[3]) };
            cmsCIEXYZ xyz, d50;
            cmsLab2XYZ(&white, &xyz, &lab);
            cmsAdaptToIlluminant(&d50, &white, cmsD50_XYZ(), &xyz);
            cmsCIELab out;
            cmsXYZ2Lab(cmsD50_XYZ(), &out, &d50);
            adapted[3 * i] = float(std::clamp(out.L, 0.0, 100.0));
            adapted[3 * i + 1] = float(out.a);
            adapted[3 * i + 2] = float(out.b);
        }
        if (pixels)
            cmsDoTransform(m_toSRGB, adapted.data(), rgb.data(), cmsUInt32Number(pixels));
        // The floating-point transform does not limit its results, so colours outside sRGB can
        // come out below 0 or above 1.
        for (std::size_t i = 0; i < 3 * pixels; ++i)
            rgb[i] = std::clamp(rgb[i], 0.0f, 1.0f);
        return;
    }
    case ColorModel::Indexed: {
        // Each entry's bytes span the base's own component ranges.
        const std::size_t width = std::size_t(m_base->components());
        const std::vector<float> decode = m_base->defaultDecode(255);
        std::vector<float> entries(width * pixels);
        const std::size_t last = colorCount() - 1;
        for (std::size_t i = 0; i < pixels; ++i) {
            // Rounds to the nearest entry and keeps the index inside the palette: with 16 entries,
            // 2.6 picks entry 3, -1 entry 0 and 40 entry 15.
            const std::size_t index = std::min(std::size_t(std::lround(std::max(values[i], 0.0f))), last);
            for (std::size_t c = 0; c < width; ++c) {
                const float low = decode[2 * c], high = decode[2 * c + 1];
                // A byte of 128 becomes about 0.502 for an RGB base, but about 0.39 for a Lab
                // component that ranges from -100 to 100.
                entries[width * i + c] = low + m_table[width * index + c] / 255.0f * (high - low);
            }
        }
        // The base is never indexed, so this goes one level deep. The output is cut to the same
        // pixel count as the entries.
        m_base->toRGB(entries, rgb.first(3 * pixels));
        return;
    }
    }
}

// Lab resolves to sRGB, where its transform leads, and an indexed space to whatever its base
// resolves to: a palette over Lab gives sRGB, one over CMYK that CMYK space. Others return
// themselves, so the reference is good only while this space lives.
const ColorSpace& ColorSpace::decodedSpace() const
{
    if (m_model == ColorModel::Indexed)
        return m_base->decodedSpace();
    if (m_model == ColorModel::Lab) {
        // Made once, on first use, and kept for the rest of the run, so the reference returned
        // stays valid; the language makes this initialisation safe between threads.
        static const Ref<ColorSpace> srgb = named("sRGB");
        return *srgb;
    }
    return *this;
}

} // namespace platform::graphics
