// Structural checks run on a property-list document before libplist sees it. Private to the platform core.
//
// libplist 2.2 recurses once per nesting level, copies a shared binary object once per reference, and
// its XML reader takes liberties (a key without a value is dropped, "abc" reads as the integer 0, text
// after the root is ignored). These checks refuse such documents first, so what libplist reads is
// either well formed and bounded or not read at all.
#pragma once

#include <platform/core/Error.h>

#include <cstddef>
#include <string_view>

namespace platform::detail {

struct PropertyListLimits {
    std::size_t maxDepth;
    // Nodes of the tree once every shared reference is expanded.
    std::size_t maxNodes;
};

// `document` starts with "bplist00".
Expected<void> checkBinaryPropertyList(std::string_view document, const PropertyListLimits& limits);
// `document` is the whole XML text (a UTF-8 byte-order mark already removed).
Expected<void> checkXmlPropertyList(std::string_view document, const PropertyListLimits& limits);

} // namespace platform::detail
