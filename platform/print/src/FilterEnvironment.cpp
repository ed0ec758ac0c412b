/*
 * Looks a variable up by its exact name in a null-terminated envp array and returns a copy of the
 * first match's value.
 */
#include <platform/print/FilterEnvironment.h>

#include <cstring>

namespace platform::print {

std::optional<std::string> FilterEnvironment::get(std::string_view name) const
{
    if (!m_envp || name.empty())
        return std::nullopt;
    for (const char* const* entry = m_envp; *entry; ++entry) {
        std::string_view text(*entry);
        // The size test comes first to keep text[name.size()] in range. "PPD" skips "PPDX=wrong",
        // whose fourth character is no '='.
        if (text.size() > name.size() && text.compare(0, name.size(), name) == 0 && text[name.size()] == '=')
            return std::string(text.substr(name.size() + 1));
    }
    return std::nullopt;
}

} // namespace platform::print
