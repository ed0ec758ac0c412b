// suite-demo-picture: writes a small picture for the halftoning step of the walk-through: a grey ramp
// across the top, colour ramps below and a ring in the middle, as an RGB PNG.
// Usage: suite-demo-picture FILE.png
#include <halftone/tools/ImageFile.h>

#include <cmath>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: suite-demo-picture FILE.png\n");
        return 2;
    }
    stipplex::tools::Image image;
    image.width = 96;
    image.height = 64;
    image.channels = 3;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int ramp = 255 * x / (image.width - 1);
            const bool ring = std::abs(std::hypot(x - 48.0, y - 40.0) - 14.0) < 3.0;
            int r = ramp, g = ramp, b = ramp;
            if (ring)
                r = g = b = 0;
            else if (y >= 16)
                r = 255 - ramp, g = 255 * (y - 16) / (image.height - 17), b = ramp;
            image.pixels.push_back(static_cast<uint8_t>(r));
            image.pixels.push_back(static_cast<uint8_t>(g));
            image.pixels.push_back(static_cast<uint8_t>(b));
        }
    auto written = stipplex::tools::writePng(argv[1], image);
    if (!written) {
        std::fprintf(stderr, "suite-demo-picture: %s\n", written.error().describe().c_str());
        return 1;
    }
    return 0;
}
