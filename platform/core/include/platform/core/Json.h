// Reading and writing JSON through nlohmann-json.
//
// Objects become dictionaries, arrays arrays, numbers integers (or unsigned above INT64_MAX) or reals,
// null null. A parse error is an Error with the byte offset where it was found. Writing refuses what JSON
// cannot hold: data, dates, opaque objects, NaN and infinite reals, invalid UTF-8.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class Json {
public:
    static constexpr std::string_view errorDomain = "platform.json";
    enum ErrorCode : std::int64_t {
        Malformed = 1,       // not JSON, or text after the value
        TooDeep = 2,         // nested deeper than maxDepth
        TooLarge = 3,        // file above maxDocumentSize
        Unrepresentable = 4, // writing: a value JSON cannot hold
    };
    static constexpr std::size_t maxDepth = 512;
    static constexpr std::size_t maxDocumentSize = 64u << 20;

    static Expected<Value> parse(std::string_view text);
    static Expected<Value> readFile(const std::filesystem::path& path);

    // `indent` < 0 writes one line; otherwise that many spaces per level. Keys come out sorted.
    static Expected<std::string> write(const Value& value, int indent = -1);
    // Writes through File::writeAtomically, so a failed write loses nothing.
    static Expected<void> writeFile(const Value& value, const std::filesystem::path& path, int indent = 2);
};

} // namespace platform
