/*
 * Stores the raster's layout and, on request, allocates width times height times pixel size,
 * refusing zero and totals beyond 32 bits.
 */
#include <driver/filter/raster/CRaster.h>

DriverStatus CRaster::OnInitialize(const SRasterInfo& info, unsigned char allocate)
{
    m_info = info;
    if (!allocate)
        return kDriverNoErr;
    std::uint64_t size = std::uint64_t(info.bytesPerPixel < 0 ? 0 : info.bytesPerPixel) * info.width * info.height;
    if (size == 0 || size > UINT32_MAX)
        return kDriverMemFullErr;
    return Allocate(std::uint32_t(size), 1);
}
