// Image files of the halftoning host.
#include <halftone/tools/ImageFile.h>

#include <platform/core/File.h>

#include <png.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace stipplex::tools {

namespace {

platform::Error imageError(int code, const std::string& message)
{
    return platform::Error("stipplex.image", code, message);
}

struct PngReadState {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

void readBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (count > state->bytes->size() - state->at)
        png_error(png, "truncated");
    std::memcpy(out, state->bytes->data() + state->at, count);
    state->at += count;
}

void writeBytes(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), count);
}

void flushNothing(png_structp) {}

platform::Expected<Image> parsePng(const std::vector<uint8_t>& bytes)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return imageError(3, "cannot start the PNG reader");
    png_infop info = png_create_info_struct(png);
    Image image;
    std::vector<png_bytep> rows;
    PngReadState state{&bytes, 0};
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return imageError(4, "malformed PNG");
    }
    png_set_read_fn(png, &state, readBytes);
    png_set_user_limits(png, 1u << 16, 1u << 16);
    png_read_info(png, info);
    png_set_strip_16(png);
    png_set_palette_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_strip_alpha(png);
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    if ((channels != 1 && channels != 3) || int64_t(image.width) * image.height > kMaxImagePixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return imageError(5, "PNG neither grey nor RGB, or too large");
    }
    image.channels = channels;
    image.pixels.resize(size_t(image.width) * image.height * channels);
    rows.resize(size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = image.pixels.data() + size_t(y) * image.width * channels;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

} // namespace

platform::Expected<Image> parsePnm(const std::vector<uint8_t>& bytes)
{
    size_t at = 0;
    auto skipSpace = [&] {
        while (at < bytes.size()) {
            if (bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n')
                    ++at;
            } else if (std::isspace(bytes[at])) {
                ++at;
            } else {
                break;
            }
        }
    };
    auto number = [&]() -> int64_t {
        skipSpace();
        int64_t value = 0;
        size_t digits = 0;
        while (at < bytes.size() && std::isdigit(bytes[at]) && digits < 9) {
            value = value * 10 + (bytes[at++] - '0');
            ++digits;
        }
        return digits ? value : -1;
    };
    if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6'))
        return imageError(1, "not a binary PGM or PPM");
    at = 2;
    const int64_t w = number(), h = number(), maxval = number();
    if (w <= 0 || h <= 0 || maxval != 255 || w * h > kMaxImagePixels || at >= bytes.size())
        return imageError(2, "bad PGM/PPM header (only 8-bit images are read)");
    ++at;  // the single white-space byte before the raster
    Image image;
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
    image.channels = bytes[1] == '6' ? 3 : 1;
    const size_t size = size_t(w) * size_t(h) * image.channels;
    if (bytes.size() - at < size)
        return imageError(2, "PGM/PPM raster is truncated");
    image.pixels.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + size));
    return image;
}

platform::Expected<Image> readImage(const std::filesystem::path& path)
{
    auto contents = platform::File::read(path, size_t(kMaxImagePixels) * 3 + 1024);
    if (!contents)
        return contents.error();
    std::vector<uint8_t> bytes(contents->begin(), contents->end());
    if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0)
        return parsePng(bytes);
    return parsePnm(bytes);
}

platform::Expected<void> writePlane(const std::filesystem::path& path, int width, int height, int bits,
    const std::vector<uint8_t>& levels)
{
    std::string out;
    if (bits == 1) {
        out = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
        const size_t rowBytes = (size_t(width) + 7) / 8;
        for (int y = 0; y < height; ++y) {
            std::string row(rowBytes, '\0');
            for (int x = 0; x < width; ++x)
                if (levels[size_t(y) * width + x])
                    row[size_t(x) / 8] = static_cast<char>(row[size_t(x) / 8] | (0x80 >> (x % 8)));
            out += row;
        }
    } else {
        out = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
        for (uint8_t level : levels)
            out += static_cast<char>(255 - 85 * level);
    }
    return platform::File::writeAtomically(path, out);
}

platform::Expected<void> writePng(const std::filesystem::path& path, const Image& image)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return imageError(3, "cannot start the PNG writer");
    png_infop info = png_create_info_struct(png);
    std::string out;
    std::vector<png_const_bytep> rows(size_t(image.height));
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return imageError(6, "cannot encode PNG");
    }
    png_set_write_fn(png, &out, writeBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
        image.channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = image.pixels.data() + size_t(y) * image.width * image.channels;
    png_set_rows(png, info, const_cast<png_bytepp>(rows.data()));
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return platform::File::writeAtomically(path, out);
}

} // namespace stipplex::tools
