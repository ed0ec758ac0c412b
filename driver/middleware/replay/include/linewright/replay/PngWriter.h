// Writes 8-bit RGB images as PNG files (zlib for the image data), through a temporary file
// that is renamed into place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace linewright {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width x height x 3, row after row
};

// Empty on success, else what went wrong.
std::string writePng(const std::string& path, const RgbImage& image);

} // namespace linewright
