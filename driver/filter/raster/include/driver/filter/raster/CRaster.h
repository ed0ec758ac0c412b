// One converted band: packed rows of 8-bit components and their description.
#pragma once

#include <driver/utility/CBuffer.h>

#include <cstdint>

struct SRasterInfo {
    enum : std::int32_t { kFormatGray = 1, kFormatRGB = 2, kFormatAlphaFirst = 4, kFormatAlphaLast = 5 };
    std::int32_t bitsPerComponent = 0;
    std::int32_t bytesPerPixel = 0;
    std::int32_t pixelFormat = 0;
    std::uint32_t reserved = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
static_assert(sizeof(SRasterInfo) == 24, "six 32-bit words");

class CRaster : public CBuffer {
public:
    // Stores the description; with `allocate`, bytes per pixel x width x height zeroed bytes (-108 when
    // that cannot be had).
    virtual DriverStatus OnInitialize(const SRasterInfo& info, unsigned char allocate);

    std::uint32_t GetRasterWidth() const { return m_info.width; }
    std::uint32_t GetRasterHeight() const { return m_info.height; }
    // Rows are packed: no padding.
    std::uint32_t GetRowBytes() const { return std::uint32_t(m_info.bytesPerPixel) * m_info.width; }
    const SRasterInfo& GetRasterInfo() const { return m_info; }

private:
    SRasterInfo m_info;
};
