// The graphics references the wrappers hold: objects of the platform's graphics layer, each held with
// one reference of its own (retain and release as the layer's objects count them).
#pragma once

#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/ColorSpace.h>
#include <platform/graphics/Context.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/Geometry.h>
#include <platform/graphics/Image.h>
#include <platform/graphics/PixelFormat.h>

#include <cstdint>

using CGContextRef = platform::graphics::Context*;
using CGImageRef = platform::graphics::Image*;
using CGColorSpaceRef = platform::graphics::ColorSpace*;
using CGDataProviderRef = platform::graphics::DataProvider*;
using CGRect = platform::graphics::Rect;
using CGSize = platform::graphics::Size;
using CGAffineTransform = platform::graphics::AffineTransform;
using CGPathDrawingMode = platform::graphics::Context::PathMode;
using CGImageAlphaInfo = std::uint32_t;
using CGColorRenderingIntent = std::int32_t;

inline constexpr CGImageAlphaInfo kCGImageAlphaNoneSkipFirst = CGImageAlphaInfo(platform::graphics::AlphaInfo::NoneSkipFirst);
inline constexpr CGImageAlphaInfo kCGImageAlphaPremultipliedFirst
    = CGImageAlphaInfo(platform::graphics::AlphaInfo::PremultipliedFirst);
inline constexpr CGImageAlphaInfo kCGImageAlphaOnly = CGImageAlphaInfo(platform::graphics::AlphaInfo::Only);
inline constexpr CGImageAlphaInfo kCGImageAlphaNone = CGImageAlphaInfo(platform::graphics::AlphaInfo::None);

// Gives one reference back; nothing for null.
template <class T> void drxCGRelease(T*& reference)
{
    if (reference)
        reference->release();
    reference = nullptr;
}
