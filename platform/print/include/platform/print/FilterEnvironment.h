// The environment a CUPS filter is started with (PPD, TMPDIR, CONTENT_TYPE, languages ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::print {

// A view over an environment vector ("NAME=value" entries ending with a null entry). The vector stays
// the caller's; nothing is copied.
class FilterEnvironment {
public:
    explicit FilterEnvironment(const char* const* envp) : m_envp(envp) {}

    // The value of `name`, or nothing when the vector has no such entry (or there is no vector).
    std::optional<std::string> get(std::string_view name) const;

private:
    const char* const* m_envp;
};

} // namespace platform::print
