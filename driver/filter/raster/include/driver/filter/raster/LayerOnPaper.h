// A band's layer drawn twice on white paper with normal blending, straight into 8-bit RGBA rows.
//
// The band's bitmap is filled with opaque white and the layer drawn over it twice; done through an RGBA
// bitmap context, that is a white fill, two paints and six conversions between RGBA and the drawing
// library's pixels. This is the same arithmetic in one pass over the layer: the rounding of an 8-bit
// "over" (x * y / 255 as (t + (t >> 8)) >> 8 with t = x * y + 128), so the bytes are the same.
#pragma once

#include <cstddef>
#include <cstdint>

// `layer`: premultiplied 32-bit ARGB words in the machine's byte order, `layerStride` bytes a row;
// `rgba`: `rowBytes` a row, at least 4 x width; it may be the layer's own memory (each pixel is read
// before it is written). Every pixel written is opaque.
void DrawLayerTwiceOnPaper(const std::uint32_t* layer, std::size_t layerStride, std::uint32_t width, std::uint32_t rows,
    std::uint8_t* rgba, std::size_t rowBytes);
