// UTF-8 text from a byte stream that arrives in pieces, one text per piece, no character cut in two.
//
// A character that a piece boundary splits is held back and completed by the next piece, so the texts
// of all pieces joined are the text of the whole stream. Bytes that are not UTF-8 for any other reason
// make their piece give no text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Utf8ChunkDecoder {
public:
    // Whether all of `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
    static bool isWellFormed(std::string_view text);

    // The bytes held back from the last piece followed by `chunk`, as text, less an unfinished character
    // at the end, which is held back for the next piece. Nullopt when the bytes before it are not UTF-8;
    // they are dropped then.
    std::optional<std::string> decode(std::string_view chunk);
    // At the end of the stream: the bytes still held back, as text (empty when there are none), or nullopt
    // when they are an unfinished character. Nothing is held back afterwards.
    std::optional<std::string> finish();

    bool hasPendingBytes() const { return !m_pending.empty(); }

private:
    std::string m_pending;
};

} // namespace platform
