// Splitting separated lists ("a:b:c", paths). Private to the platform core.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

// The non-empty parts of `text` between `separator`s: "a::b:" gives "a", "b".
inline std::vector<std::string> splitNonEmpty(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    while (!text.empty()) {
        size_t end = text.find(separator);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > 0)
            parts.emplace_back(text.substr(0, end));
        text.remove_prefix(end == text.size() ? end : end + 1);
    }
    return parts;
}

} // namespace platform::detail
