/*
 * Renders small hand-made ink planes with replayImage and compares single pixels with the expected
 * RGB bytes. planeWith places the dots, each plane is passed with its colour code, and pixel reads
 * one result back. The cases go from one ink at full size, through dots with a two-bit value, to a
 * reduced image where several inks share a pixel.
 */
#include <linewright/replay/ReplayImage.h>

#include <gtest/gtest.h>

using namespace linewright;

namespace {

// Only counts receives the dots. values is copied while counts is still all 0 and stays 0, so a
// test of multi-bit dots must fill values itself.
ReplayPlane planeWith(int32_t width, int32_t height, std::initializer_list<std::pair<int, int>> dots)
{
    ReplayPlane plane;
    plane.width = width;
    plane.height = height;
    plane.counts.assign(static_cast<size_t>(width) * height, 0);
    plane.values = plane.counts;
    for (auto [x, y] : dots)
        plane.counts[static_cast<size_t>(y) * width + x] = 1;
    return plane;
}

std::array<uint8_t, 3> pixel(const RgbImage& image, int x, int y)
{
    // Pixels are stored row by row with three bytes each, so pixel (1, 1) of an image 2 wide
    // starts at byte (2 + 1) * 3 = 9.
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

} // namespace

TEST(ReplayImage, EachInkPrintsItsOwnColourOnWhite)
{
    // Codes 0x0201 and 0x0101 take away half as much light as 2 and 1, leaving 128 instead of 0 in
    // the channel they absorb. 0x0200 gives the same colour as 2.
    struct Case {
        int32_t code;
        std::array<uint8_t, 3> rgb;
    } cases[] = {
        {0, {0, 0, 0}}, {2, {0, 255, 255}}, {1, {255, 0, 255}}, {4, {255, 255, 0}},
        {0x0200, {0, 255, 255}}, {0x0201, {128, 255, 255}}, {0x0101, {255, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const RgbImage image = replayImage({{c.code, planeWith(2, 1, {{0, 0}})}}, 2, 1);
        EXPECT_EQ(pixel(image, 0, 0), c.rgb);
        EXPECT_EQ(pixel(image, 1, 0), (std::array<uint8_t, 3>{255, 255, 255}));
    }
}

TEST(ReplayImage, TwoBitDotsCoverAThirdTwoThirdsOrAllOfTheirPixel)
{
    ReplayPlane plane = planeWith(3, 1, {{0, 0}, {1, 0}, {2, 0}});
    // A value v covers v/3 of the pixel with black, which leaves 255 * (1 - v/3): 170, 85 and 0.
    plane.values = {1, 2, 3};
    const RgbImage image = replayImage({{0, plane}}, 3, 1, 1, 2);
    EXPECT_EQ(pixel(image, 0, 0), (std::array<uint8_t, 3>{170, 170, 170}));
    EXPECT_EQ(pixel(image, 1, 0), (std::array<uint8_t, 3>{85, 85, 85}));
    EXPECT_EQ(pixel(image, 2, 0), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST(ReplayImage, AShrunkPixelShowsTheShareOfInkedPixelsAndInksCombine)
{
    // Two of four black dots in the first 2 x 2 cell; cyan and yellow over each other in the second.
    const RgbImage image = replayImage({{0, planeWith(4, 2, {{0, 0}, {1, 1}})},
                                           {2, planeWith(4, 2, {{2, 0}, {3, 0}, {2, 1}, {3, 1}})},
                                           {4, planeWith(4, 2, {{2, 0}, {3, 0}, {2, 1}, {3, 1}})}},
        4, 2, 2);
    // Dividing 4 x 2 by 2 leaves 2 x 1. Two inked pixels of four leave 127.5, rounded to 128. In
    // the other cell cyan removes red and yellow removes blue, so only green remains.
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 1);
    EXPECT_EQ(pixel(image, 0, 0), (std::array<uint8_t, 3>{128, 128, 128}));
    EXPECT_EQ(pixel(image, 1, 0), (std::array<uint8_t, 3>{0, 255, 0}));
}
