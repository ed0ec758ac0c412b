// The setup-network patterns reader over any file: a refusal or a table whose every pattern matches
// within bounds, never a crash.
#include "SetupNetworkPatterns.h"

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto patterns = SetupNetworkPatterns::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!patterns)
        return 0;
    std::vector<std::uint8_t> name(data, data + std::min<std::size_t>(size, 32));
    for (std::string_view type : { "", "Default", "26" }) {
        for (const auto& pattern : patterns->patternsFor(type)) {
            if (pattern.empty() || pattern.size() > SetupNetworkPatterns::maxPatternBytes)
                __builtin_trap();
        }
        (void)patterns->matches(type, name);
    }
    return 0;
}
