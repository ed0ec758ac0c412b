// The documents that the demo prints and the end-to-end print tests check, as PDF bytes: the sample
// document (three pages of 4 x 6 in: text, gradients and a photograph-like picture) and the photo page (a
// portrait whose eyes the flash lit red, beside a red scarf that is no eye).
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

// A box in points from the page's top-left corner, or in pixels from a picture's top-left corner.
struct PictureBox {
    double x, y, width, height;
};

// The photo page: one 4 x 6 in page with the portrait placed in kPortraitPlace, framed, and a grey strip
// below it.
std::string photoDocument();
constexpr int kPortraitWidth = 300;
constexpr int kPortraitHeight = 225;
constexpr PictureBox kPortraitPlace {24, 60, 240, 180};
// In the portrait's pixels: the red pupils and the red scarf.
constexpr PictureBox kLeftEye {113, 88, 14, 14};
constexpr PictureBox kRightEye {173, 88, 14, 14};
constexpr PictureBox kScarf {0, 190, 300, 35};
// The portrait, RGB, row after row from the top.
std::vector<std::uint8_t> portraitPicture();

} // namespace suite_demo
