// RGB pictures read from and written to PNG files: the simulated printer's replayed pages and what the
// demo makes of them.
#pragma once

#include <demo/PhotoComparison.h>

#include <string>

namespace suite_demo {

// False when the file is missing or no PNG picture.
bool readPng(const std::string& path, RgbPicture* picture);
bool writePng(const std::string& path, const RgbPicture& picture);

} // namespace suite_demo
