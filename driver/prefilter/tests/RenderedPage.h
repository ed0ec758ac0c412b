// A PDF page drawn by the platform (poppler) into 32-bit pixels, one pixel per point, for pixel checks.
#pragma once

#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/ColorSpace.h>
#include <platform/graphics/PdfPage.h>
#include <platform/graphics/PixelFormat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Holds one drawn page: of() paints it over a white buffer, and at() and redAt() read single
// pixels back, with y counted down from the top. Coordinates are not checked, so callers must stay
// inside width and height.
struct RenderedPage {
    std::vector<std::uint8_t> pixels; // B, G, R, A from the top row down
    std::uint32_t width = 0, height = 0;

    struct Rgb {
        int r, g, b;
    };
    Rgb at(std::uint32_t x, std::uint32_t yFromTop) const
    {
        const std::uint8_t* p = &pixels[(std::size_t(yFromTop) * width + x) * 4];
        return Rgb{p[2], p[1], p[0]};
    }
    bool redAt(std::uint32_t x, std::uint32_t yFromTop) const
    {
        Rgb c = at(x, yFromTop);
        // The margins tolerate slight colour shifts but reject edge blends: half red over white,
        // about (255, 128, 128), fails.
        return c.r > 200 && c.g < 50 && c.b < 50;
    }

    static RenderedPage of(const platform::graphics::PdfPage& page)
    {
        namespace pg = platform::graphics;
        pg::Rect box = page.box(pg::PdfBox::Media);
        // A quarter turn swaps the sides: a 200 x 100 box rotated by 90 is drawn 100 wide and 200
        // high.
        const bool turned = page.rotation() % 180 != 0;
        RenderedPage drawn;
        drawn.width = std::uint32_t(turned ? box.height : box.width);
        drawn.height = std::uint32_t(turned ? box.width : box.height);
        drawn.pixels.assign(std::size_t(drawn.width) * drawn.height * 4, 0xFF);
        // Alpha first in a little-endian 32-bit word puts the bytes in memory as B, G, R, A, the
        // order at() relies on.
        auto bitmap = pg::BitmapContext::create(drawn.pixels.data(), drawn.width, drawn.height, 8, drawn.width * 4,
            pg::ColorSpace::deviceRGB(), std::uint32_t(pg::AlphaInfo::PremultipliedFirst) | pg::ByteOrder::Little32);
        EXPECT_TRUE(bitmap.hasValue());
        if (bitmap) {
            EXPECT_TRUE((*bitmap)->drawPdfPage(page));
        }
        return drawn;
    }
};
