// suite-demo-photo: the photo step of the walk-through. `document FILE.pdf` writes the photo page (a
// portrait whose eyes the flash lit red, and a red scarf); `compare OFF.png ON.png BOTH.png` compares the
// printer's replay of that page printed with the photo passes off and on, says what changed and writes
// the two side by side.
#include <demo/PhotoComparison.h>
#include <demo/SampleDocument.h>

#include <platform/core/File.h>

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool readPng(const char* path, suite_demo::RgbPicture* picture)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path);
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

bool writePng(const char* path, const suite_demo::RgbPicture& picture)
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
    const bool written = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

int usage()
{
    std::fprintf(stderr, "usage: suite-demo-photo document FILE.pdf\n"
                         "       suite-demo-photo compare OFF.png ON.png BOTH.png\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "document") {
        auto written = platform::File::writeAtomically(argv[2], suite_demo::photoDocument());
        if (!written) {
            std::fprintf(stderr, "suite-demo-photo: %s\n", written.error().describe().c_str());
            return 1;
        }
        return 0;
    }
    if (argc != 5 || std::string(argv[1]) != "compare")
        return usage();
    suite_demo::RgbPicture off, on;
    if (!readPng(argv[2], &off) || !readPng(argv[3], &on)) {
        std::fprintf(stderr, "suite-demo-photo: %s or %s is no PNG picture\n", argv[2], argv[3]);
        return 1;
    }
    // The replayed pages show the whole sheet, whatever the printer's shrinking.
    suite_demo::PhotoChanges changes;
    if (!suite_demo::comparePhotoPages(off, on, off.width / suite_demo::kSamplePageWidth, &changes)) {
        std::fprintf(stderr, "suite-demo-photo: the two pages are not the same sheet (%dx%d, %dx%d)\n", off.width,
            off.height, on.width, on.height);
        return 1;
    }
    std::fputs(changes.describe().c_str(), stdout);
    if (!writePng(argv[4], suite_demo::sideBySide(off, on))) {
        std::fprintf(stderr, "suite-demo-photo: cannot write %s\n", argv[4]);
        return 1;
    }
    if (!changes.asExpected()) {
        std::fprintf(stderr, "suite-demo-photo: the passes did not change the page as they should\n");
        return 1;
    }
    return 0;
}
