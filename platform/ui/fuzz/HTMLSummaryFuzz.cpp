// Pages of the installation medium reach the web view's reader of titles and links.
#include <platform/ui/WebView.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto base = platform::URL::parse("file:///medium/_cdres/la.htm");
    auto summary = platform::ui::HTMLSummary::read(std::string_view(reinterpret_cast<const char*>(data), size), base);
    (void)summary;
    return 0;
}
