// The usage files' format: a property list, written as XML, encoded as one line of Base64.
//
// The plain functions work on caller buffers sized by their Length functions (0 there means the input is
// too large); reading accepts line feeds anywhere and skips characters outside the alphabet. Files are
// written to a temporary file and renamed; a path that is a symbolic link is neither read nor written.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

extern "C" {
// Writes the text and a terminating zero into `output` (EncodeBase64Length(length) bytes); returns the
// number of characters, 0 without an output buffer.
std::int64_t EncodeBase64(const std::uint8_t* input, std::uint64_t length, char* output);
// Writes the bytes up to the first "=" and a terminating zero into `output` (DecodeBase64Length(length)
// bytes); returns the number of bytes, 0 without an output buffer.
std::int64_t DecodeBase64(const char* text, std::uint64_t length, std::uint8_t* output);
std::uint64_t EncodeBase64Length(std::uint64_t length);
std::uint64_t DecodeBase64Length(std::uint64_t length);
}

class AppletBase64Utility {
public:
    // Usage files larger than this are not read.
    static constexpr std::size_t maxFileSize = 1u << 20;

    AppletBase64Utility() = delete;

    static bool encodeDictionary(const platform::Value& dictionary, const std::string& path,
        platform::Error* error = nullptr);
    // The property list of the file; a null Value when it cannot be read, decoded or parsed.
    static platform::Value decodeDictionaryFromFilePath(const std::string& path, platform::Error* error = nullptr);
    static std::optional<std::string> decodeStringFromFilePath(const std::string& path,
        platform::Error* error = nullptr);

    // The same two steps on text in memory.
    static std::optional<std::string> encodeValue(const platform::Value& value);
    static platform::Value decodeValue(std::string_view text);

private:
    static std::optional<std::string> decodeText(std::string_view text);
    static std::optional<std::string> readText(const std::string& path, platform::Error* error);
};
