/*
 * Fills a raster page header from a platform one and reads the page size back from it.
 */
#include <driver/utility/CCUPSPageHeader2.h>

#include <cstring>

DriverStatus CCUPSPageHeader2::GetCUPSSize(std::uint32_t* width, std::uint32_t* height) const
{
    if (width)
        *width = cupsWidth;
    if (height)
        *height = cupsHeight;
    return kDriverNoErr;
}

void CCUPSPageHeader2::Attach(const platform::print::RasterPageHeader* header)
{
    // The cast limits the copy to the base part; a null header changes nothing.
    if (header)
        std::memcpy(static_cast<platform::print::RasterPageHeader*>(this), header, sizeof(platform::print::RasterPageHeader));
}
