// Piecewise UTF-8 decoding over the core's well-formedness check.
#include <platform/core/Utf8ChunkDecoder.h>

#include "Utf8.h"

#include <cstdint>

namespace platform {
namespace {

// The length of the unfinished character that ends `text`: a lead byte and fewer continuation bytes than
// it announces, such that some continuation makes it well formed. 0 when `text` ends otherwise.
std::size_t unfinishedTail(std::string_view text)
{
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const std::string_view tail = text.substr(text.size() - back);
        const auto lead = static_cast<std::uint8_t>(tail.front());
        if ((lead & 0xC0) == 0x80)
            continue;
        if (lead < 0xC0)
            return 0;
        // Two second bytes cover every lead's range (E0 and F0 want a high one, ED and F4 a low one).
        for (std::size_t length = back + 1; length <= 4; ++length) {
            for (char second : { '\x80', '\xA0' }) {
                std::string completed(tail);
                while (completed.size() < length)
                    completed.push_back(completed.size() == 1 ? second : '\x80');
                if (detail::isValidUtf8(completed))
                    return back;
            }
        }
        return 0;
    }
    return 0;
}

} // namespace

bool Utf8ChunkDecoder::isWellFormed(std::string_view text)
{
    return detail::isValidUtf8(text);
}

std::optional<std::string> Utf8ChunkDecoder::decode(std::string_view chunk)
{
    std::string text = std::move(m_pending);
    m_pending.clear();
    text.append(chunk);
    const std::size_t tail = unfinishedTail(text);
    m_pending.assign(text, text.size() - tail, tail);
    text.resize(text.size() - tail);
    if (!isWellFormed(text))
        return std::nullopt;
    return text;
}

std::optional<std::string> Utf8ChunkDecoder::finish()
{
    if (m_pending.empty())
        return std::string();
    m_pending.clear();
    return std::nullopt;
}

} // namespace platform
