// Fuzz entry point for the ".strings" table reader.
#include <platform/core/StringsTable.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto table = platform::StringsTable::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (table && !table->isDictionary())
        __builtin_trap();
    return 0;
}
