// Raster images of the halftoning host: PNG (libpng) and binary PPM/PGM in, PBM/PGM planes and a
// PNG preview out. Every writer goes through a temporary file.
#pragma once

#include <platform/core/Error.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace stipplex::tools {

struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 grey, 3 RGB
    std::vector<uint8_t> pixels;
};

// Images larger than this many pixels are refused.
constexpr int64_t kMaxImagePixels = int64_t(1) << 28;

platform::Expected<Image> readImage(const std::filesystem::path& path);
platform::Expected<Image> parsePnm(const std::vector<uint8_t>& bytes);
// One plane of printer dots, one level (0..3) per pixel: P4 for one bit, P5 (255 = no dot) for two.
platform::Expected<void> writePlane(const std::filesystem::path& path, int width, int height, int bits,
    const std::vector<uint8_t>& levels);
platform::Expected<void> writePng(const std::filesystem::path& path, const Image& image);

} // namespace stipplex::tools
