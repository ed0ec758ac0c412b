// The photo-enhancement stand-in's tone curve, made from the photo it enhances: its levels stretched to
// the full range and its mid-tones lifted a little. One curve serves all three components, so a colour
// keeps its hue and a saturated colour stays saturated.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace imagelift {

class ImageliftToneCurve {
public:
    // The share of the components left out at each end of the histogram (specks, highlights).
    static constexpr double kClipped = 0.005;
    // A photo whose components span less than this has no levels to stretch (a flat patch).
    static constexpr int kLeastSpan = 32;
    // How far the lift moves the middle grey: 128 becomes 128 + 0.2 x 64, about 141.
    static constexpr double kLift = 0.2;

    // The curve of the RGB pixels given (3 bytes each).
    static ImageliftToneCurve of(const std::uint8_t* rgb, std::size_t pixels)
    {
        std::array<std::size_t, 256> histogram {};
        for (std::size_t i = 0; i < pixels * 3; ++i)
            ++histogram[rgb[i]];
        const std::size_t count = pixels * 3, cut = std::size_t(double(count) * kClipped);
        int low = 0, high = 255;
        for (std::size_t below = 0; low < 255 && below + histogram[std::size_t(low)] <= cut; ++low)
            below += histogram[std::size_t(low)];
        for (std::size_t above = 0; high > 0 && above + histogram[std::size_t(high)] <= cut; --high)
            above += histogram[std::size_t(high)];
        if (count == 0 || high - low < kLeastSpan)
            low = 0, high = 255;
        return ImageliftToneCurve(low, high);
    }

    std::uint8_t operator()(std::uint8_t value) const { return m_table[value]; }
    void apply(std::uint8_t* components, std::size_t count) const
    {
        for (std::size_t i = 0; i < count; ++i)
            components[i] = m_table[components[i]];
    }
    int low() const { return m_low; }
    int high() const { return m_high; }

private:
    ImageliftToneCurve(int low, int high) : m_low(low), m_high(high)
    {
        for (int v = 0; v < 256; ++v) {
            const double stretched = std::clamp((v - low) * 255.0 / (high - low), 0.0, 255.0);
            const double lifted = stretched + kLift * stretched * (255.0 - stretched) / 255.0;
            m_table[std::size_t(v)] = std::uint8_t(std::lround(std::clamp(lifted, 0.0, 255.0)));
        }
    }

    int m_low, m_high;
    std::array<std::uint8_t, 256> m_table {};
};

} // namespace imagelift
