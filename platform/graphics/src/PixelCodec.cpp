/*
 * Turns rows of packed pixels into premultiplied RGBA bytes or cairo's 32-bit words, and cairo's
 * words back into context rows. A codec comes out of forLayout, which checks the layout once and
 * settles where the colour and alpha slots lie; the row functions then rely on those fields
 * without checking again. Samples pass through sample(), which hides bit packing and byte order,
 * except where isRGB32 gives fixed byte positions for a quicker loop. The codec holds no pixels
 * and the row functions change none of its fields, so one codec serves row after row.
 */
#include "PixelCodec.h"

#include <platform/core/TestHook.h>
#include <platform/graphics/BitmapContext.h>

#include <algorithm>
#include <cmath>

namespace platform::graphics {

// The checks run from sizes to slot count to alpha position, as each rests on the one before: the
// division by bpc needs an accepted depth, and the alpha cases need the slots it gives. For RGB of
// 8 and 32 bits with Little32 and PremultipliedFirst there are 4 slots, colours start at slot 1
// and alpha is slot 0, so sample() finds alpha in byte 3 and blue in byte 0.
std::optional<PixelCodec> PixelCodec::forLayout(ColorModel model, std::uint32_t bpc, std::uint32_t bpp,
    std::uint32_t bitmapInfo, bool isMask, bool forContext)
{
    PixelCodec codec;
    codec.m_model = model;
    codec.m_bpc = bpc;
    codec.m_bpp = bpp;
    codec.m_isMask = isMask;
    // The hook is looked up once, here, so a codec keeps its choice of loop even if the hook goes
    // away later.
    if (bpc == 8 && bpp == 32 && model == ColorModel::RGB)
        codec.m_sampleBySample = TestHook<BitmapContext::SampleBySample>::current() != nullptr;
    std::uint32_t order = byteOrderOf(bitmapInfo);
    AlphaInfo alpha = alphaInfoOf(bitmapInfo);
    if (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16)
        return std::nullopt;
    // A pixel must hold a whole number of samples: 24 bits of 8 make three slots, 20 bits of 8 are
    // refused.
    if (bpp == 0 || bpp > 64 || bpp % bpc != 0)
        return std::nullopt;
    if (order == ByteOrder::Little32) {
        if (bpp != 32 || bpc != 8)
            return std::nullopt;
        codec.m_reverse32 = true;
    } else if (order == ByteOrder::Little16) {
        // The swapped unit is 16 bits wide, which here must be exactly one sample.
        if (bpc != 16)
            return std::nullopt;
        codec.m_little16 = true;
    } else if (order != ByteOrder::Default && order != ByteOrder::Big32 && order != ByteOrder::Big16) {
        return std::nullopt;
    }
    // Below 8 bits a pixel is a single sample, so sample() can step by m_bpp and mask by m_bpc
    // without looking at the slot.
    if (bpc < 8 && bpp != bpc)
        return std::nullopt;

    int slots = static_cast<int>(bpp / bpc);
    if (isMask) {
        codec.m_colors = 0;
        return slots == 1 ? std::optional(codec) : std::nullopt;
    }
    int colors = componentsOf(model);
    codec.m_colors = colors;
    switch (alpha) {
    case AlphaInfo::None:
        // Without alpha, surplus slots are allowed and are not read as colour: RGB in 32 bits has
        // four slots, the last one padding.
        if (slots < colors)
            return std::nullopt;
        break;
    case AlphaInfo::PremultipliedFirst:
    case AlphaInfo::First:
    case AlphaInfo::NoneSkipFirst:
        if (slots != colors + 1)
            return std::nullopt;
        codec.m_firstColorSlot = 1;
        if (alpha != AlphaInfo::NoneSkipFirst)
            codec.m_alphaSlot = 0;
        break;
    case AlphaInfo::PremultipliedLast:
    case AlphaInfo::Last:
    case AlphaInfo::NoneSkipLast:
        if (slots != colors + 1)
            return std::nullopt;
        if (alpha != AlphaInfo::NoneSkipLast)
            codec.m_alphaSlot = colors;
        break;
    case AlphaInfo::Only:
        if (slots != 1)
            return std::nullopt;
        codec.m_colors = 0;
        codec.m_alphaSlot = 0;
        break;
    default:
        return std::nullopt;
    }
    // For layouts without alpha this is false and readRow multiplies by alpha, which changes
    // nothing because alpha is then 1.
    codec.m_premultiplied = alpha == AlphaInfo::PremultipliedFirst || alpha == AlphaInfo::PremultipliedLast;

    if (forContext) {
        // Contexts: RGB with four slots or grey without alpha, 8 or 16 bits, premultiplied or skipped alpha.
        if (bpc != 8 && bpc != 16)
            return std::nullopt;
        if (model == ColorModel::RGB) {
            // None gets through the switch above with four slots, so it has to be refused by name
            // here.
            if (slots != 4 || alpha == AlphaInfo::First || alpha == AlphaInfo::Last || alpha == AlphaInfo::None
                || alpha == AlphaInfo::Only)
                return std::nullopt;
        } else if (model == ColorModel::Gray) {
            if (alpha != AlphaInfo::None || slots != 1)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return codec;
}

std::uint32_t PixelCodec::sample(const std::uint8_t* row, std::uint32_t x, int slot) const
{
    if (m_bpc < 8) {
        std::uint64_t bit = std::uint64_t(x) * m_bpp;
        std::uint8_t byte = row[bit / 8];
        // The first pixel sits in the highest bits of a byte. With 2 bits a pixel, x = 1 gives bit
        // 2 and shift 4, so 0b01100001 yields 0b10.
        unsigned shift = 8 - m_bpc - unsigned(bit % 8);
        return (byte >> shift) & ((1u << m_bpc) - 1);
    }
    const std::uint8_t* pixel = row + std::uint64_t(x) * (m_bpp / 8);
    if (m_bpc == 8) {
        int index = m_reverse32 ? 3 - slot : slot;
        return pixel[index];
    }
    const std::uint8_t* s = pixel + slot * 2;
    return m_little16 ? std::uint32_t(s[0] | (s[1] << 8)) : std::uint32_t((s[0] << 8) | s[1]);
}

void PixelCodec::readSamples(const std::uint8_t* row, std::uint32_t x, std::uint32_t* samples) const
{
    // Masks and alpha-only layouts have no colours but still give one value, that of slot 0, so
    // `samples` needs room for at least one.
    for (int c = 0; c < std::max(m_colors, 1); ++c)
        samples[c] = sample(row, x, m_colors ? m_firstColorSlot + c : 0);
}

void PixelCodec::readRow(const std::uint8_t* row, std::uint32_t width, std::uint8_t* rgba,
    const std::vector<float>& decode) const
{
    // 8-bit RGB of 32 bits a pixel in whole integers: the same values as the general road below.
    int red, green, blue, alpha, extra;
    if (!m_isMask && decode.empty() && isRGB32(&red, &green, &blue, &alpha, &extra)) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* in = row + 4 * std::size_t(x);
            std::uint8_t* out = rgba + 4 * std::size_t(x);
            const unsigned a = alpha >= 0 ? in[alpha] : 255u;
            const int slots[3] = {red, green, blue};
            // Adding 127 rounds the quotient to the nearest: 200 at alpha 128 gives 25727 / 255 =
            // 100. Premultiplied input is capped at alpha instead, since a premultiplied colour
            // cannot exceed it.
            for (int c = 0; c < 3; ++c)
                out[c] = std::uint8_t(m_premultiplied ? std::min(unsigned(in[slots[c]]), a) : (in[slots[c]] * a + 127) / 255);
            out[3] = std::uint8_t(a);
        }
        return;
    }
    const float maxv = float(maxSample());
    auto norm = [&](std::uint32_t v, int component) {
        float f = float(v) / maxv;
        // A component without a full pair keeps its plain fraction. The pair {1, 0} inverts: a
        // full sample becomes 1 + 1 * (0 - 1) = 0.
        if (decode.size() >= std::size_t(2 * component + 2))
            f = decode[2 * component] + f * (decode[2 * component + 1] - decode[2 * component]);
        return std::clamp(f, 0.0f, 1.0f);
    };
    for (std::uint32_t x = 0; x < width; ++x) {
        std::uint8_t* out = rgba + 4 * std::size_t(x);
        if (m_isMask) {
            // A stencil sample of 0 paints: alpha is 1 - value.
            float v = norm(sample(row, x, 0), 0);
            out[0] = out[1] = out[2] = 0;
            out[3] = std::uint8_t(std::lround((1.0f - v) * 255));
            continue;
        }
        float a = 1.0f;
        // Alpha is a plain fraction of the largest sample; `decode` has no pair for it.
        if (m_alphaSlot >= 0)
            a = float(sample(row, x, m_alphaSlot)) / maxv;
        // These zeros stand when m_colors is 0, so an alpha-only pixel comes out black with its
        // own alpha.
        float r = 0, g = 0, b = 0;
        if (m_colors == 1) {
            r = g = b = norm(sample(row, x, m_firstColorSlot), 0);
        } else if (m_colors == 3) {
            r = norm(sample(row, x, m_firstColorSlot), 0);
            g = norm(sample(row, x, m_firstColorSlot + 1), 1);
            b = norm(sample(row, x, m_firstColorSlot + 2), 2);
        } else if (m_colors == 4) {
            float c = norm(sample(row, x, m_firstColorSlot), 0), m = norm(sample(row, x, m_firstColorSlot + 1), 1);
            float y = norm(sample(row, x, m_firstColorSlot + 2), 2), k = norm(sample(row, x, m_firstColorSlot + 3), 3);
            // Black dims what the ink leaves: c = 0 with k = 0.5 gives red 0.5, and k = 1 gives
            // black whatever the inks are.
            r = (1 - c) * (1 - k);
            g = (1 - m) * (1 - k);
            b = (1 - y) * (1 - k);
        }
        if (!m_premultiplied) {
            r *= a;
            g *= a;
            b *= a;
        } else {
            r = std::min(r, a);
            g = std::min(g, a);
            b = std::min(b, a);
        }
        out[0] = std::uint8_t(std::lround(r * 255));
        out[1] = std::uint8_t(std::lround(g * 255));
        out[2] = std::uint8_t(std::lround(b * 255));
        out[3] = std::uint8_t(std::lround(a * 255));
    }
}

void PixelCodec::readRowThrough(const ColorSpace& space, const std::uint8_t* row, std::uint32_t width,
    std::uint8_t* rgba, const std::vector<float>& decode) const
{
    const std::size_t colors = std::size_t(m_colors);
    // It is all pairs or none: a `decode` too short for every component is set aside whole, while
    // readRow judges each component by itself.
    const std::vector<float> ranges = decode.size() >= 2 * colors ? decode : space.defaultDecode(maxSample());
    const float maxv = float(maxSample());
    std::vector<float> values(std::size_t(width) * colors), rgb(std::size_t(width) * 3);
    for (std::uint32_t x = 0; x < width; ++x)
        for (std::size_t c = 0; c < colors; ++c) {
            const float v = float(sample(row, x, m_firstColorSlot + int(c))) / maxv;
            values[x * colors + c] = ranges[2 * c] + v * (ranges[2 * c + 1] - ranges[2 * c]);
        }
    // The space converts the whole row in one call, so the values are gathered first, and alpha is
    // applied in a second pass to the converted colours.
    space.toRGB(values, rgb);
    for (std::uint32_t x = 0; x < width; ++x) {
        const float a = m_alphaSlot >= 0 ? float(sample(row, x, m_alphaSlot)) / maxv : 1.0f;
        std::uint8_t* out = rgba + 4 * std::size_t(x);
        for (int c = 0; c < 3; ++c) {
            const float value = rgb[3 * std::size_t(x) + std::size_t(c)];
            out[c] = std::uint8_t(std::lround((m_premultiplied ? std::min(value, a) : value * a) * 255));
        }
        out[3] = std::uint8_t(std::lround(a * 255));
    }
}

bool PixelCodec::isRGB32(int* red, int* green, int* blue, int* alpha, int* extra) const
{
    // On false the out parameters are left unset, so callers may use them only after true.
    if (m_bpc != 8 || m_bpp != 32 || m_model != ColorModel::RGB || m_sampleBySample)
        return false;
    // Reversal maps slots 0, 1, 2, 3 to bytes 3, 2, 1, 0.
    const auto at = [&](int slot) { return m_reverse32 ? 3 - slot : slot; };
    *red = at(m_firstColorSlot);
    *green = at(m_firstColorSlot + 1);
    *blue = at(m_firstColorSlot + 2);
    *alpha = m_alphaSlot >= 0 ? at(m_alphaSlot) : -1;
    *extra = at(m_firstColorSlot == 1 ? 0 : 3);
    return true;
}

void PixelCodec::rowToCairo(const std::uint8_t* row, std::uint32_t width, std::uint32_t* argb) const
{
    // Nearly every context is 8-bit RGB in 32-bit pixels: its byte positions are worked out once per row
    // instead of once per sample, as each drawing converts the whole context both ways.
    int red, green, blue, alpha, extra;
    if (isRGB32(&red, &green, &blue, &alpha, &extra)) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* pixel = row + 4 * std::size_t(x);
            const std::uint32_t a = alpha >= 0 ? pixel[alpha] : 255;
            argb[x] = (a << 24) | (std::min<std::uint32_t>(pixel[red], a) << 16) | (std::min<std::uint32_t>(pixel[green], a) << 8)
                | std::min<std::uint32_t>(pixel[blue], a);
        }
        return;
    }
    for (std::uint32_t x = 0; x < width; ++x) {
        std::uint32_t a = 255, r, g, b;
        // Keeps the high byte of a 16-bit sample, 0x80FF becoming 0x80, which exactly undoes the
        // widening in rowFromCairo.
        auto to8 = [&](std::uint32_t v) { return m_bpc == 16 ? v >> 8 : v; };
        if (m_model == ColorModel::Gray) {
            r = g = b = to8(sample(row, x, 0));
        } else {
            r = to8(sample(row, x, m_firstColorSlot));
            g = to8(sample(row, x, m_firstColorSlot + 1));
            b = to8(sample(row, x, m_firstColorSlot + 2));
            if (m_alphaSlot >= 0) {
                a = to8(sample(row, x, m_alphaSlot));
                r = std::min(r, a);
                g = std::min(g, a);
                b = std::min(b, a);
            }
        }
        argb[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

void PixelCodec::rowFromCairo(const std::uint32_t* argb, std::uint32_t width, std::uint8_t* row) const
{
    const std::uint32_t bytesPerPixel = m_bpp / 8;
    auto put = [&](std::uint8_t* pixel, int slot, std::uint32_t v8) {
        if (m_bpc == 8) {
            pixel[m_reverse32 ? 3 - slot : slot] = std::uint8_t(v8);
            return;
        }
        // Multiplying by 257 puts the byte in both halves, 0x80 to 0x8080 and 255 to 65535, so
        // full stays full and reading back gives the same 8 bits.
        std::uint32_t v = v8 * 257;
        std::uint8_t* s = pixel + slot * 2;
        if (m_little16) {
            s[0] = std::uint8_t(v);
            s[1] = std::uint8_t(v >> 8);
        } else {
            s[0] = std::uint8_t(v >> 8);
            s[1] = std::uint8_t(v);
        }
    };
    int red, green, blue, alpha, extra;
    if (isRGB32(&red, &green, &blue, &alpha, &extra)) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t px = argb[x];
            std::uint8_t* pixel = row + 4 * std::size_t(x);
            pixel[red] = std::uint8_t(px >> 16);
            pixel[green] = std::uint8_t(px >> 8);
            pixel[blue] = std::uint8_t(px);
            // Without alpha the fourth byte is padding and is set to 255, so no stale byte stays
            // in it.
            pixel[extra] = alpha >= 0 ? std::uint8_t(px >> 24) : 255;
        }
        return;
    }
    for (std::uint32_t x = 0; x < width; ++x) {
        std::uint32_t px = argb[x];
        std::uint32_t a = px >> 24, r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
        std::uint8_t* pixel = row + std::size_t(x) * bytesPerPixel;
        if (m_model == ColorModel::Gray) {
            // The weights add up to 1000 and the 500 rounds. Equal r, g and b of 90 give 90500 /
            // 1000 = 90, so a grey row survives the trip to cairo and back; pure red gives 76.
            put(pixel, 0, (r * 299 + g * 587 + b * 114 + 500) / 1000);
            continue;
        }
        put(pixel, m_firstColorSlot, r);
        put(pixel, m_firstColorSlot + 1, g);
        put(pixel, m_firstColorSlot + 2, b);
        int extra = m_firstColorSlot == 1 ? 0 : 3;
        put(pixel, extra, m_alphaSlot >= 0 ? a : 255);
    }
}

} // namespace platform::graphics
