// Fuzz entry point for URL parsing: what parses prints back to text that parses to the same URL.
#include <platform/core/URL.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto url = platform::URL::parse(text);
    if (!url)
        return 0;
    auto again = platform::URL::parse(url->toString());
    if (!again || !(*again == *url))
        __builtin_trap();
    static const auto base = platform::URL::parse("http://a/b/c/d;p?q");
    auto resolved = url->resolvedAgainst(*base);
    (void)resolved.queryItems();
    (void)url->filePath();
    return 0;
}
