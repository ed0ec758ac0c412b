// Reader of ".strings" tables: the localized texts of a bundle, one key to one string.
//
// Accepted forms: the text form
//     /* comment */  "key" = "value";   // comment
//     "key with no value";               (the key is its own value)
//     unquotedKey = "value";
// optionally inside one pair of braces, in UTF-8 (with or without a byte-order mark) or UTF-16 (with a
// byte-order mark, or without one when the first character shows the byte order); and XML or binary
// property lists whose top is a dictionary of strings. Escapes in quoted text: \" \\ \' \n \t \r \a \b \f
// \v, octal \ooo, and \Uhhhh or \uhhhh (UTF-16 code units, surrogate pairs joined). A later key replaces
// an earlier one.
//
// Anything else is refused with an Error (offset in bytes of the UTF-8 text where it was found); a
// malformed table never gives part of its entries.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class StringsTable {
public:
    static constexpr std::string_view errorDomain = "platform.strings";
    enum ErrorCode : std::int64_t {
        Malformed = 1,       // broken syntax, or a property list that is not a dictionary of strings
        InvalidEncoding = 2, // not UTF-8, or broken UTF-16
        TooLarge = 3,        // above maxDocumentSize
    };
    static constexpr std::size_t maxDocumentSize = 32u << 20;

    // A dictionary of strings.
    static Expected<Value> read(std::string_view document);
    static Expected<Value> readFile(const std::filesystem::path& path);

    // UTF-16 (`bigEndian` or little) to UTF-8; nullopt for an odd length or an unpaired surrogate.
    static std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool bigEndian);
};

} // namespace platform
