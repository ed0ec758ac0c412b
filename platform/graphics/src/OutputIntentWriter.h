// Puts an output intent into a finished document's catalog. It goes through qpdf, so it is compiled apart
// (see QpdfObject.h).
#pragma once

#include <platform/graphics/PdfOutputIntent.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::graphics {

// The document with the output intent put into its catalog; nullopt when qpdf cannot do it.
std::optional<std::vector<std::uint8_t>> withOutputIntent(const std::vector<std::uint8_t>& document,
    const PdfOutputIntent& intent);

} // namespace platform::graphics
