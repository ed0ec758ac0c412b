// Photographs for benchmarks, drawn from noise: landscapes of sky with clouds and a sun, hills in haze
// and a textured field, with the grain a camera gives. The same size and seed always give the same
// pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace test_pictures {

// A small linear congruential generator: what it draws depends on its seed alone.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed * 2654435761u + 1) {}
    std::uint32_t next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return std::uint32_t(m_state >> 33);
    }
    double unit() { return next() / double(1u << 31); }
    int below(int n) { return int(next() % std::uint32_t(n)); }

private:
    std::uint64_t m_state;
};

// Smooth noise in [0, 1): a lattice of hashed values, interpolated.
inline float lattice(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0x1000000);
}

inline float noise(float x, float y, std::uint32_t seed)
{
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float top = lattice(x0, y0, seed) + (lattice(x0 + 1, y0, seed) - lattice(x0, y0, seed)) * fx;
    const float bottom = lattice(x0, y0 + 1, seed) + (lattice(x0 + 1, y0 + 1, seed) - lattice(x0, y0 + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

inline float fractal(float x, float y, std::uint32_t seed, int octaves)
{
    float sum = 0, amplitude = 0.5f;
    for (int i = 0; i < octaves; ++i, x *= 2, y *= 2, amplitude *= 0.5f)
        sum += amplitude * noise(x, y, seed + std::uint32_t(i));
    return sum;
}

struct Colour {
    float r, g, b;
};

inline Colour mix(Colour a, Colour b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A landscape photograph: sky with clouds and a sun, two ridges of hills in haze, a textured field.
inline std::vector<std::uint8_t> landscape(int width, int height, std::uint32_t seed)
{
    Random random(seed);
    const float warmth = float(random.unit());
    const Colour zenith = mix({0.15f, 0.35f, 0.75f}, {0.25f, 0.2f, 0.5f}, warmth);
    const Colour horizon = mix({0.8f, 0.88f, 0.95f}, {0.98f, 0.7f, 0.45f}, warmth);
    const Colour far = mix({0.45f, 0.55f, 0.65f}, {0.55f, 0.45f, 0.55f}, warmth);
    const Colour nearHill = mix({0.2f, 0.45f, 0.15f}, {0.35f, 0.3f, 0.15f}, warmth);
    const Colour field = mix({0.45f, 0.6f, 0.2f}, {0.7f, 0.55f, 0.25f}, float(random.unit()));
    const float sunX = float(0.2 + 0.6 * random.unit()) * float(width), sunY = float(0.15 + 0.2 * random.unit()) * float(height);
    const float sunRadius = float(height) * 0.05f;
    const float scale = 6.0f / float(width);
    std::vector<float> farRidge(static_cast<std::size_t>(width)), nearRidge(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        farRidge[std::size_t(x)] = float(height) * (0.42f + 0.2f * fractal(float(x) * scale, 0.5f, seed + 11, 6));
        nearRidge[std::size_t(x)] = float(height) * (0.55f + 0.18f * fractal(float(x) * scale * 1.5f, 3.5f, seed + 23, 6));
    }
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 3);
    std::uint8_t* out = pixels.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float fx = float(x), fy = float(y);
            Colour c;
            if (fy < farRidge[std::size_t(x)]) {
                c = mix(zenith, horizon, fy / farRidge[std::size_t(x)]);
                const float d = std::hypot(fx - sunX, fy - sunY);
                if (d < sunRadius)
                    c = {1, 0.97f, 0.85f};
                else
                    c = mix(c, {1, 0.95f, 0.8f}, 0.5f * sunRadius / d);
                const float cloud = fractal(fx * scale * 1.2f, fy * scale * 3, seed + 37, 4);
                c = mix(c, {0.97f, 0.97f, 0.98f}, (cloud - 0.5f) * 4);
            } else if (fy < nearRidge[std::size_t(x)]) {
                const float t = fractal(fx * scale * 8, fy * scale * 8, seed + 41, 3);
                c = mix(far, horizon, 0.3f + 0.3f * t);
            } else {
                const float depth = (fy - nearRidge[std::size_t(x)]) / (float(height) - nearRidge[std::size_t(x)] + 1);
                const float grain = fractal(fx * scale * 20, fy * scale * 40, seed + 53, 3);
                c = mix(mix(nearHill, field, depth), {0.1f, 0.15f, 0.05f}, grain * 0.6f);
            }
            const float jitter = (lattice(x, y, seed) - 0.5f) * 0.04f;
            *out++ = std::uint8_t(std::clamp(c.r + jitter, 0.0f, 1.0f) * 255);
            *out++ = std::uint8_t(std::clamp(c.g + jitter, 0.0f, 1.0f) * 255);
            *out++ = std::uint8_t(std::clamp(c.b + jitter, 0.0f, 1.0f) * 255);
        }
    }
    return pixels;
}

// The same landscape in grey, one byte a pixel, with the grain of a photograph taken at a high
// sensitivity: each pixel off by up to `grain` levels either way, so that neighbours differ by tens of
// levels as in such a photograph's every part.
inline std::vector<std::uint8_t> greyLandscape(int width, int height, std::uint32_t seed, int grain)
{
    const std::vector<std::uint8_t> rgb = landscape(width, height, seed);
    std::vector<std::uint8_t> grey(rgb.size() / 3);
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const int luma = int((rgb[3 * i] * 77u + rgb[3 * i + 1] * 150u + rgb[3 * i + 2] * 29u + 128u) >> 8);
        const int noise = int(lattice(int(i % std::size_t(width)), int(i / std::size_t(width)), seed + 97) * float(2 * grain + 1)) - grain;
        grey[i] = std::uint8_t(std::clamp(luma + noise, 0, 255));
    }
    return grey;
}

} // namespace test_pictures
