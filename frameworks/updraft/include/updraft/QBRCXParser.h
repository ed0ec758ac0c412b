// Reader of RCX firmware description files.
//
// The text part (the bytes before the first form feed) must be ASCII; "#" lines and empty lines are
// skipped; the first two lines are exactly "RCX" and "DRAMU NORVO Linkmere Form". Then "[name]" opens a
// section (name in upper case) and 'KEY = "value"' lines fill it (key trimmed and in upper case, the value
// between the first two quotes before a second "="). A later section or key of the same name replaces
// the earlier one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class QBRCXParser {
public:
    using Section = std::map<std::string, std::string>;
    using Information = std::map<std::string, Section>;
    static constexpr std::size_t maxFileSize = 4u << 20;

    // The sections of a file; nothing when the file has no information.
    static std::optional<Information> parseData(std::string_view bytes);
};
