// Reading and writing property lists, XML and binary, through libplist.
//
// Reading detects the format from the document itself. A malformed document gives an Error, never a
// partial Value; so do documents nested deeper than maxDepth, larger than maxDocumentSize, or holding
// strings that are not valid UTF-8. What was read comes back mutable.
//
// Writing refuses values a property list cannot hold (null, opaque objects, invalid UTF-8, strings with
// NUL, dates outside the years 1000 to 9999) with an Error. XML keeps dates to the whole second.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

enum class PropertyListFormat { Xml, Binary };

class PropertyList {
public:
    // Error domain and codes.
    static constexpr std::string_view errorDomain = "platform.propertylist";
    enum ErrorCode : std::int64_t {
        Malformed = 1,     // not a property list of either format, or broken inside
        TooDeep = 2,       // arrays and dictionaries nested deeper than maxDepth
        TooLarge = 3,      // document above maxDocumentSize
        InvalidUtf8 = 4,   // a string or key that is not UTF-8
        Unrepresentable = 5, // writing: null, opaque object, NaN date or the like
    };
    static constexpr std::size_t maxDepth = 512;
    static constexpr std::size_t maxDocumentSize = 64u << 20;

    // `format`, when given, receives the format that was read.
    static Expected<Value> read(std::string_view document, PropertyListFormat* format = nullptr);
    static Expected<Value> readFile(const std::filesystem::path& path, PropertyListFormat* format = nullptr);

    static Expected<std::string> write(const Value& value, PropertyListFormat format);
    // Writes through File::writeAtomically, so a failed write loses nothing.
    static Expected<void> writeFile(const Value& value, const std::filesystem::path& path,
        PropertyListFormat format = PropertyListFormat::Xml);
};

} // namespace platform
