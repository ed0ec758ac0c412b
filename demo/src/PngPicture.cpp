// PNG files of RGB pictures, through cairo.
#include <demo/PngPicture.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>

namespace suite_demo {

bool readPng(const std::string& path, RgbPicture* picture)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    bool read = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (read) {
        picture->width = cairo_image_surface_get_width(surface);
        picture->height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        picture->pixels.resize(std::size_t(picture->width) * std::size_t(picture->height) * 3);
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x) {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, data + std::size_t(y) * std::size_t(stride) + std::size_t(x) * 4, 4);
                std::uint8_t* out = &picture->pixels[(std::size_t(y) * std::size_t(picture->width) + std::size_t(x)) * 3];
                out[0] = std::uint8_t(pixel >> 16), out[1] = std::uint8_t(pixel >> 8), out[2] = std::uint8_t(pixel);
            }
    }
    cairo_surface_destroy(surface);
    return read;
}

bool writePng(const std::string& path, const RgbPicture& picture)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < picture.height && data; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* in = &picture.pixels[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3];
            const std::uint32_t pixel = std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
            std::memcpy(data + std::size_t(y) * std::size_t(stride) + std::size_t(x) * 4, &pixel, 4);
        }
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

} // namespace suite_demo
