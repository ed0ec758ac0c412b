// The synthetic gradient page.
#include "SyntheticPage.h"

namespace linewright {

SyntheticPage SyntheticPage::gradient(const PresetConfig& config, int seed)
{
    SyntheticPage page;
    page.bytes = static_cast<int>(config.bytesPerRaster);
    page.width = page.bytes * 8;
    page.height = config.pageLength;
    // A page of 200 rasters leaves rasters 90 to 96 blank in every plane.
    const int blankFrom = page.height * 9 / 20;
    for (int k = 0; k < kPlanes; ++k) {
        page.planes[k].assign(static_cast<size_t>(page.bytes) * page.height, 0);
        for (int y = 0; y < page.height; ++y) {
            if (y >= blankFrom && y < blankFrom + 7)
                continue;
            // Column 0 never gets a dot and density grows to the right: at width 512, plane 0,
            // raster 0 and seed 0, x = 80 gives 560 % 512 = 48, below 80, so byte 10 gets 0x80.
            for (int x = 0; x < page.width; ++x)
                if ((x * 7 + y * 13 + k * 131 + seed * 3) % page.width < x)
                    page.planes[k][static_cast<size_t>(y) * page.bytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    return page;
}

} // namespace linewright
