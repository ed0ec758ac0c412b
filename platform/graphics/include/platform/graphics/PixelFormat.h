// How pixels are laid out in the memory of bitmap contexts and images.
//
// A bitmap-info word combines an alpha info (low five bits) with a byte order. With the default byte
// order, components lie in memory in the order their names give: 8-bit "premultiplied first" RGB is
// A, R, G, B in successive bytes, whatever the processor's byte order. "32-bit little" reverses the four
// bytes of each pixel (B, G, R, A), which is what cairo calls ARGB32 on a little-endian machine.
#pragma once

#include <cstdint>

namespace platform::graphics {

enum class AlphaInfo : std::uint32_t {
    None = 0,               // no alpha (grey or CMYK contexts, images)
    PremultipliedLast = 1,  // RGBA, colour premultiplied by alpha
    PremultipliedFirst = 2, // ARGB, colour premultiplied by alpha
    Last = 3,               // RGBA, not premultiplied (images only)
    First = 4,              // ARGB, not premultiplied (images only)
    NoneSkipLast = 5,       // RGBX
    NoneSkipFirst = 6,      // XRGB
    Only = 7,               // alpha only (images only)
};

namespace ByteOrder {
constexpr std::uint32_t Default = 0;
constexpr std::uint32_t Little16 = 0x1000;
constexpr std::uint32_t Little32 = 0x2000;
constexpr std::uint32_t Big16 = 0x3000;
constexpr std::uint32_t Big32 = 0x4000;
constexpr std::uint32_t Mask = 0x7000;
} // namespace ByteOrder

constexpr std::uint32_t kAlphaInfoMask = 0x1F;

inline AlphaInfo alphaInfoOf(std::uint32_t bitmapInfo) { return static_cast<AlphaInfo>(bitmapInfo & kAlphaInfoMask); }
inline std::uint32_t byteOrderOf(std::uint32_t bitmapInfo) { return bitmapInfo & ByteOrder::Mask; }

} // namespace platform::graphics
