// The sample document that the demo prints and the end-to-end print test checks: three pages of 4 x 6 in,
// a page of text, a page of gradients and a page with a photograph-like picture, as PDF bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace suite_demo {

// Page size in points.
constexpr double kSamplePageWidth = 288;
constexpr double kSamplePageHeight = 432;

std::string sampleDocument();

// The picture of the third page, RGB, row after row from the top.
std::vector<std::uint8_t> samplePicture(int width, int height);

} // namespace suite_demo
