// A CUPS raster page header (version 2) with the encoding of its strings.
#pragma once

#include <driver/utility/DriverTypes.h>
#include <driver/utility/DriverStatus.h>

#include <platform/print/RasterPageHeader.h>

#include <cstdint>

class CCUPSPageHeader2 : public platform::print::RasterPageHeader {
public:
    CCUPSPageHeader2() : platform::print::RasterPageHeader() {}
    virtual ~CCUPSPageHeader2() = default;
    DriverStatus GetCUPSSize(std::uint32_t* width, std::uint32_t* height) const;
    // Copies the 1796 bytes of the header.
    void Attach(const platform::print::RasterPageHeader* header);
    TextEncoding GetStringEncoding() const { return m_encoding; }

private:
    TextEncoding m_encoding = kTextEncodingUTF8;
};
