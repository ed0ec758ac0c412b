// The CUPS raster page header (version 2), as the CUPS library lays it out.
#pragma once

#include <cups/raster.h>

namespace platform::print {

using RasterPageHeader = cups_page_header2_t;
static_assert(sizeof(RasterPageHeader) == 1796, "the raster page header has the CUPS library's layout");

} // namespace platform::print
