// Test documents changed through qpdf, kept apart from the tests because qpdf's headers are compiled as
// C++17 (see the layer's QpdfObject.h).
#pragma once

#include <cstdint>
#include <vector>

// The same document with page 1 given a /Rotate (unless 0) and a crop box (unless null).
std::vector<std::uint8_t> rewritten(const std::vector<std::uint8_t>& pdf, int rotate, const char* cropBox);
