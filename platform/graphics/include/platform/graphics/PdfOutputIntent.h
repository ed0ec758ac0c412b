#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::graphics {

// The output intent the new document's catalog carries (its "OutputIntents" array of one entry). The
// subtype is written as a name, the other texts as strings; a profile is an ICC profile of `components`
// channels. Only entries that have a value are written.
struct PdfOutputIntent {
    std::optional<std::string> subtype, identifier, condition, info;
    std::vector<std::uint8_t> profile;
    int components = 3;
};

} // namespace platform::graphics
