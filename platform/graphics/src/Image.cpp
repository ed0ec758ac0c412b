/*
 * Builds images from raw samples, PNG or JPEG data, derives changed copies of them and flattens
 * them to premultiplied RGBA. The two decoders bound the size before allocating pixels, unpack to
 * 8-bit samples and hand the result to create, which checks layout and byte count again. Derived
 * images are new objects: a changed colour space, mask or masking colour shares the source's
 * bytes, while a cut rectangle copies its pixels. Flattening relies on the checks made at
 * creation, then applies masking colours and finally the mask.
 */
#include <platform/graphics/Image.h>

#include "PixelCodec.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace platform::graphics {

namespace {

Error imageError(Image::ErrorCode code, std::string message)
{
    return Error(std::string(Image::errorDomain), code, std::move(message));
}

// Zero sizes are refused, so later expressions such as height - 1 cannot wrap. The product is
// taken in 64 bits because 65536 by 65536 would come out as 0 in 32.
bool sizeAllowed(std::uint32_t width, std::uint32_t height)
{
    return width > 0 && height > 0 && width <= Image::maxDimension && height <= Image::maxDimension
        && std::uint64_t(width) * height <= Image::maxPixels;
}

Expected<Ref<Image>> finishImage(Ref<Image> image) { return image; }

// libjpeg reports fatal errors through a callback that must not return: jump back to the decoder.
struct JpegError {
    // Must stay the first member: jpegFail gets a pointer to this manager from libjpeg and casts
    // it back to the whole JpegError to reach jump.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Replaces libjpeg's handler for warnings and trace messages. Damage that libjpeg can work around
// therefore prints nothing and does not stop decoding; only error_exit does.
void jpegQuiet(j_common_ptr, int) {}

} // namespace

// The provider must hold all rows the layout describes. A null space is accepted only for
// alpha-only layouts, which are then treated as grey when choosing a codec. Refusals come back as
// an error before an image is made.
Expected<Ref<Image>> Image::create(const ImageLayout& layout, Ref<ColorSpace> space, Ref<DataProvider> provider,
    std::vector<float> decode, bool interpolate, RenderingIntent intent)
{
    if (!provider)
        return imageError(ShortData, "no data provider");
    AlphaInfo alpha = alphaInfoOf(layout.bitmapInfo);
    if (!space && alpha != AlphaInfo::Only)
        return imageError(BadLayout, "an image needs a colour space");
    if (!sizeAllowed(layout.width, layout.height))
        return imageError(TooLarge, "image size out of range");
    ColorModel model = space ? space->model() : ColorModel::Gray;
    // Only asks whether a codec exists; the codec is not kept. toPremultipliedRGBA looks it up
    // again from the stored layout, so both lookups must use matching arguments.
    if (!PixelCodec::forLayout(model, layout.bitsPerComponent, layout.bitsPerPixel, layout.bitmapInfo, false, false))
        return imageError(BadLayout, "unsupported image layout");
    // Rounds a row up to whole bytes: 10 pixels of 1 bit need (10 + 7) / 8 = 2 bytes.
    std::uint64_t minRow = (std::uint64_t(layout.width) * layout.bitsPerPixel + 7) / 8;
    if (layout.bytesPerRow < minRow)
        return imageError(BadLayout, "rows shorter than the image width");
    // The last row may lack its padding. With 10 pixels of 8 bits, 16 bytes per row and 3 rows, 16
    // * 2 + 10 = 42 bytes are enough, not 48.
    if (provider->bytes().size() < std::uint64_t(layout.bytesPerRow) * (layout.height - 1) + minRow)
        return imageError(ShortData, "fewer bytes than the image needs");
    auto image = makeRef<Image>();
    image->m_layout = layout;
    image->m_space = std::move(space);
    image->m_provider = std::move(provider);
    image->m_decode = std::move(decode);
    image->m_interpolate = interpolate;
    image->m_intent = intent;
    return finishImage(image);
}

// A mask has one sample per pixel, so bpc serves as both bits per component and bits per pixel. It
// gets no colour space, and m_isMask is what later tells it from an ordinary image.
Expected<Ref<Image>> Image::createMask(std::uint32_t width, std::uint32_t height, std::uint32_t bpc,
    std::uint32_t bytesPerRow, Ref<DataProvider> provider, std::vector<float> decode, bool interpolate)
{
    if (!provider)
        return imageError(ShortData, "no data provider");
    if (!sizeAllowed(width, height))
        return imageError(TooLarge, "image size out of range");
    if (!PixelCodec::forLayout(ColorModel::Gray, bpc, bpc, 0, true, false))
        return imageError(BadLayout, "unsupported mask layout");
    std::uint64_t minRow = (std::uint64_t(width) * bpc + 7) / 8;
    if (bytesPerRow < minRow)
        return imageError(BadLayout, "rows shorter than the mask width");
    if (provider->bytes().size() < std::uint64_t(bytesPerRow) * (height - 1) + minRow)
        return imageError(ShortData, "fewer bytes than the mask needs");
    auto image = makeRef<Image>();
    image->m_layout = {width, height, bpc, bpc, bytesPerRow, 0};
    image->m_provider = std::move(provider);
    image->m_decode = std::move(decode);
    image->m_interpolate = interpolate;
    image->m_isMask = true;
    return finishImage(image);
}

namespace {

// Reads a big-endian number, the byte order of PNG headers. The bytes are widened before shifting
// so that a top byte of 128 or more does not land in a signed int's sign bit. The caller must
// guarantee four readable bytes.
std::uint32_t be32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// Deflate expands at most about 1032 times, so a header that promises more pixel bytes than the data
// can hold is refused before the decoder allocates for them. Anything that is no PNG header passes, for
// the decoder to refuse.
bool isPlausiblePNG(std::span<const std::uint8_t> bytes)
{
    // The header chunk's name stands at bytes 12 to 15, after the 8-byte signature and the 4-byte
    // length. The fields read below end at byte 25, hence the minimum of 26.
    if (bytes.size() < 26 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R')
        return true;
    const std::uint64_t width = be32(bytes.data() + 16), height = be32(bytes.data() + 20);
    const std::uint64_t bitDepth = bytes[24], colourType = bytes[25];
    // Colour types 2, 4 and 6 are RGB, grey with alpha and RGBA; grey and palette images have one
    // sample per pixel.
    const std::uint64_t samples = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    // The extra 1 is the filter byte before each row. A 100 by 100 RGB image of 8 bits needs 100 *
    // (1 + 300) = 30100 bytes, so a file of 28 bytes (limit 29920) is refused and one of 29 (limit
    // 30952) passes.
    const std::uint64_t raw = height * (1 + (width * samples * bitDepth + 7) / 8);
    return width <= Image::maxDimension && height <= Image::maxDimension && raw <= std::uint64_t(bytes.size()) * 1032 + 1024;
}

} // namespace

Expected<Ref<Image>> Image::decodePNG(const Ref<DataProvider>& provider)
{
    if (!provider)
        return imageError(ShortData, "no data provider");
    auto bytes = provider->bytes();
    if (!isPlausiblePNG(bytes))
        return imageError(TooLarge, "PNG image larger than its data can hold");
    png_image png;
    std::memset(&png, 0, sizeof png);
    // libpng checks the version and expects the other fields to be zero before reading begins, so
    // the memset has to come first.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return imageError(Undecodable, std::string("not a PNG image: ") + png.message);
    // isPlausiblePNG lets unrecognised headers through, so the size libpng parsed is checked here,
    // before the pixel buffer is allocated. Reading has begun, so leaving now must release
    // libpng's state.
    if (!sizeAllowed(png.width, png.height)) {
        png_image_free(&png);
        return imageError(TooLarge, "PNG image too large");
    }
    bool alpha = png.format & PNG_FORMAT_FLAG_ALPHA;
    bool color = png.format & PNG_FORMAT_FLAG_COLOR;
    // Setting the format before the finishing call makes libpng convert to it. Palette and 16-bit
    // images thus arrive as plain 8-bit samples. The alpha and colour flags must be read before
    // this overwrites them.
    png.format = color ? (alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB) : (alpha ? PNG_FORMAT_GA : PNG_FORMAT_GRAY);
    std::uint32_t channels = PNG_IMAGE_SAMPLE_CHANNELS(png.format);
    std::uint32_t rowBytes = png.width * channels;
    std::vector<std::uint8_t> pixels(std::size_t(rowBytes) * png.height);
    if (!png_image_finish_read(&png, nullptr, pixels.data(), static_cast<png_int_32>(rowBytes), nullptr)) {
        std::string message = png.message;
        png_image_free(&png);
        return imageError(Undecodable, "broken PNG image: " + message);
    }
    ImageLayout layout{png.width, png.height, 8, 8 * channels, rowBytes,
        std::uint32_t(alpha ? AlphaInfo::Last : AlphaInfo::None)};
    png_image_free(&png);
    if (!color && alpha) {
        // Grey with alpha has no layout of ours: widen it to RGBA.
        std::vector<std::uint8_t> rgba(std::size_t(layout.width) * layout.height * 4);
        for (std::size_t i = 0, n = std::size_t(layout.width) * layout.height; i < n; ++i) {
            // Each two-byte pair becomes four bytes: grey 80 with alpha 200 turns into 80, 80, 80,
            // 200.
            rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = pixels[2 * i];
            rgba[4 * i + 3] = pixels[2 * i + 1];
        }
        pixels.swap(rgba);
        layout.bitsPerPixel = 32;
        layout.bytesPerRow = layout.width * 4;
        // Makes the call below choose the RGB space, which the widened pixels now need. The
        // layout's alpha setting already fits, as alpha still comes last.
        color = true;
    }
    return create(layout, color ? ColorSpace::deviceRGB() : ColorSpace::deviceGray(), DataProvider::withCopy(pixels));
}

Expected<Ref<Image>> Image::decodeJPEG(const Ref<DataProvider>& provider)
{
    if (!provider)
        return imageError(ShortData, "no data provider");
    auto bytes = provider->bytes();
    // The upper bound keeps the size within unsigned long even where that type has 32 bits.
    if (bytes.size() < 4 || bytes.size() > (1ull << 31))
        return imageError(Undecodable, "not a JPEG image");

    // Everything that lives across setjmp is plain data, so a jump back leaks nothing but the codec,
    // which jpeg_destroy_decompress frees.
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.emit_message = jpegQuiet;
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0, height = 0, components = 0;
    bool adobeInverted = false;
    // Returns 0 at first and 1 when jpegFail jumps back. It has to run before the first libjpeg
    // call that can fail, since jumping through an unfilled buffer is undefined.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return imageError(Undecodable, "not a JPEG image, or a broken one");
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // libjpeg turns YCCK into CMYK but not into RGB, so four-ink images stay CMYK. The output
    // space is chosen after jpeg_read_header, which sets a default, and before
    // jpeg_start_decompress, which fixes it.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        info.out_color_space = JCS_CMYK;
        adobeInverted = info.saw_Adobe_marker;
    } else if (info.jpeg_color_space == JCS_GRAYSCALE) {
        info.out_color_space = JCS_GRAYSCALE;
    } else {
        info.out_color_space = JCS_RGB;
    }
    if (!sizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return imageError(TooLarge, "JPEG image too large");
    }
    // The output size and component count are valid only after this call, so the buffer is sized
    // from them below.
    jpeg_start_decompress(&info);
    width = info.output_width;
    height = info.output_height;
    components = static_cast<std::uint32_t>(info.output_components);
    pixels.resize(std::size_t(width) * height * components);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and gives the next
    // row's place in the buffer.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + std::size_t(info.output_scanline) * width * components;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);

    Ref<ColorSpace> space = components == 1 ? ColorSpace::deviceGray()
        : components == 3                  ? ColorSpace::deviceRGB()
                                            : ColorSpace::deviceCMYK();
    std::vector<float> decode;
    // Adobe files store CMYK inverted, with 255 for no ink. A decode range of 1 to 0 for each of
    // the four inks turns the samples round without rewriting the pixels.
    if (components == 4 && adobeInverted)
        decode = {1, 0, 1, 0, 1, 0, 1, 0};
    ImageLayout layout{width, height, 8, 8 * components, width * components, 0};
    return create(layout, space, DataProvider::withCopy(pixels), decode);
}

// Reinterprets the samples without converting them, which is why the component counts must match.
// withMask and withMaskingColor also call it with the image's own space to get a copy they can
// change, so they too refuse image masks and images without a space.
Expected<Ref<Image>> Image::withColorSpace(const Ref<Image>& image, Ref<ColorSpace> space)
{
    if (!image || !space || image->m_isMask || !image->m_space || image->m_space->components() != space->components())
        return imageError(BadLayout, "the colour space does not fit the image");
    auto copy = makeRef<Image>();
    copy->m_layout = image->m_layout;
    copy->m_space = std::move(space);
    copy->m_provider = image->m_provider;
    copy->m_decode = image->m_decode;
    copy->m_interpolate = image->m_interpolate;
    copy->m_intent = image->m_intent;
    copy->m_mask = image->m_mask;
    copy->m_maskingColor = image->m_maskingColor;
    return finishImage(copy);
}

Expected<Ref<Image>> Image::withImageInRect(const Ref<Image>& image, Rect rect)
{
    if (!image)
        return imageError(BadLayout, "no image");
    const ImageLayout& l = image->m_layout;
    // Rounds outwards to whole pixels and clips to the image: a span from 1.2 to 3.5 covers pixels
    // 1 to 3, so x0 = 1, x1 = 4 and the width is 3.
    double x0 = std::max(0.0, std::floor(double(rect.minX()))), y0 = std::max(0.0, std::floor(double(rect.minY())));
    double x1 = std::min(double(l.width), std::ceil(double(rect.maxX())));
    double y1 = std::min(double(l.height), std::ceil(double(rect.maxY())));
    if (x1 <= x0 || y1 <= y0)
        return imageError(BadLayout, "the rectangle misses the image");
    // Smaller pixels could begin in the middle of a byte, where the row copy below cannot start.
    if (l.bitsPerPixel % 8 != 0)
        return imageError(BadLayout, "only whole-byte pixels can be cut");
    auto px = std::uint32_t(x0), py = std::uint32_t(y0), w = std::uint32_t(x1 - x0), h = std::uint32_t(y1 - y0);
    std::uint32_t bytesPerPixel = l.bitsPerPixel / 8, rowBytes = w * bytesPerPixel;
    std::vector<std::uint8_t> pixels(std::size_t(rowBytes) * h);
    auto src = image->m_provider->bytes();
    // Steps through the source by its own bytesPerRow but packs the result tightly, so the new
    // layout uses rowBytes.
    for (std::uint32_t y = 0; y < h; ++y)
        std::memcpy(pixels.data() + std::size_t(y) * rowBytes,
            src.data() + std::size_t(py + y) * l.bytesPerRow + std::size_t(px) * bytesPerPixel, rowBytes);
    ImageLayout layout{w, h, l.bitsPerComponent, l.bitsPerPixel, rowBytes, l.bitmapInfo};
    auto provider = DataProvider::withCopy(pixels);
    // A mask has no colour space to give to create, and its codec is looked up with the mask flag,
    // so it needs its own path.
    if (image->m_isMask)
        return createMask(w, h, l.bitsPerComponent, rowBytes, provider, image->m_decode, image->m_interpolate);
    return create(layout, image->m_space, provider, image->m_decode, image->m_interpolate, image->m_intent);
}

// The mask may differ in size from the image, since it is stretched when flattened. It is attached
// to a copy, leaving the image passed in unchanged.
Expected<Ref<Image>> Image::withMask(const Ref<Image>& image, const Ref<Image>& mask)
{
    if (!image || !mask || image->m_isMask)
        return imageError(BadLayout, "an image and a mask are needed");
    if (!mask->m_isMask && (!mask->m_space || mask->m_space->model() != ColorModel::Gray))
        return imageError(BadLayout, "a mask is an image mask or a grey image");
    auto copy = withColorSpace(image, image->m_space);
    if (!copy)
        return copy;
    (*copy)->m_mask = mask;
    return copy;
}

// The ranges are pairs of lowest and highest sample, so an RGB image needs six numbers. They are
// compared with the stored samples, before any decode array applies.
Expected<Ref<Image>> Image::withMaskingColor(const Ref<Image>& image, std::vector<float> ranges)
{
    if (!image || image->m_isMask || !image->m_space || image->alphaInfo() != AlphaInfo::None
        || ranges.size() != std::size_t(2 * image->m_space->components()))
        return imageError(BadLayout, "masking colours need an opaque image and a range per component");
    auto copy = withColorSpace(image, image->m_space);
    if (!copy)
        return copy;
    (*copy)->m_maskingColor = std::move(ranges);
    return copy;
}

// Rows come out tightly packed, four bytes per pixel. The stored samples are read again for
// masking colours, because the converted output no longer holds them. The mask comes last and
// scales what is left.
std::vector<std::uint8_t> Image::toPremultipliedRGBA() const
{
    const ImageLayout& l = m_layout;
    std::vector<std::uint8_t> rgba(std::size_t(l.width) * l.height * 4);
    ColorModel model = m_space ? m_space->model() : ColorModel::Gray;
    auto codec = PixelCodec::forLayout(model, l.bitsPerComponent, l.bitsPerPixel, l.bitmapInfo, m_isMask, false);
    // Without a codec the result is the zero-filled buffer, which is fully transparent.
    if (!codec)
        return rgba;
    auto src = m_provider->bytes();
    // Lab and indexed samples are not device colours by themselves, so their rows are read with
    // the help of the colour space.
    const bool lookedUp = !m_isMask && (model == ColorModel::Lab || model == ColorModel::Indexed);
    for (std::uint32_t y = 0; y < l.height; ++y) {
        const std::uint8_t* row = src.data() + std::size_t(y) * l.bytesPerRow;
        std::uint8_t* out = rgba.data() + std::size_t(y) * l.width * 4;
        if (lookedUp)
            codec->readRowThrough(*m_space, row, l.width, out, m_decode);
        else
            codec->readRow(row, l.width, out, m_decode);
    }

    if (!m_maskingColor.empty()) {
        std::uint32_t samples[4];
        for (std::uint32_t y = 0; y < l.height; ++y) {
            const std::uint8_t* row = src.data() + std::size_t(y) * l.bytesPerRow;
            for (std::uint32_t x = 0; x < l.width; ++x) {
                codec->readSamples(row, x, samples);
                bool inside = true;
                // Both ends of a range count as inside, and all components must match: with ranges
                // 0 to 10 for RGB, (0, 10, 5) disappears but (0, 11, 5) stays.
                for (int c = 0; c < codec->colorComponents() && inside; ++c)
                    inside = samples[c] >= m_maskingColor[2 * c] && samples[c] <= m_maskingColor[2 * c + 1];
                if (inside)
                    std::memset(&rgba[(std::size_t(y) * l.width + x) * 4], 0, 4);
            }
        }
    }
    if (m_mask) {
        // The mask is stretched over the image; its samples act as inverse alpha.
        std::vector<std::uint8_t> mask = m_mask->toPremultipliedRGBA();
        // The flattened mask already includes any mask or masking colours of its own.
        const std::uint32_t mw = m_mask->width(), mh = m_mask->height();
        for (std::uint32_t y = 0; y < l.height; ++y) {
            // Picks the nearest mask row at or before the scaled position: row 3 of 4 on a mask of
            // 2 rows gives 3 * 2 / 4 = 1. The product is formed in 64 bits to avoid overflow.
            std::uint32_t my = std::min(mh - 1, std::uint32_t(std::uint64_t(y) * mh / l.height));
            for (std::uint32_t x = 0; x < l.width; ++x) {
                std::uint32_t mx = std::min(mw - 1, std::uint32_t(std::uint64_t(x) * mw / l.width));
                const std::uint8_t* m = &mask[(std::size_t(my) * mw + mx) * 4];
                // An image mask keeps the image by its alpha. A grey image works the other way
                // round: grey 0 keeps a pixel whole, and 255 removes it.
                std::uint32_t keep = m_mask->m_isMask ? m[3] : 255u - m[0];
                std::uint8_t* p = &rgba[(std::size_t(y) * l.width + x) * 4];
                // Colour and alpha are scaled alike, so the pixel stays premultiplied. Adding 127
                // rounds to nearest: 200 with keep 128 gives 25727 / 255 = 100.
                for (int c = 0; c < 4; ++c)
                    p[c] = std::uint8_t((p[c] * keep + 127) / 255);
            }
        }
    }
    return rgba;
}

} // namespace platform::graphics
