// Layout files from the bundles are read by the loader; it must refuse any text without crashing.
#include <platform/ui/Layout.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto layout = platform::ui::Layout::loadString(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (layout)
        (void)layout->outletNames();
    return 0;
}
