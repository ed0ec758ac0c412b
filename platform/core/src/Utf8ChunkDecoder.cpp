// Piecewise UTF-8 decoding over the core's well-formedness check.
#include <platform/core/Utf8ChunkDecoder.h>

#include "Utf8.h"

#include <cstdint>

namespace platform {
namespace {

// The length of the unfinished character that ends `text` (a lead byte and fewer continuation bytes
// than it announces, each in the range well-formed UTF-8 allows there), or 0.
std::size_t unfinishedTail(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const std::uint8_t lead = bytes[size - back];
        if ((lead & 0xC0) == 0x80)
            continue;
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        if (back >= length)
            return 0;
        if (back >= 2 && (bytes[size - back + 1] < low || bytes[size - back + 1] > high))
            return 0;
        return back;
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
