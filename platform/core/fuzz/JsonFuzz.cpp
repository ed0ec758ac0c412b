// Fuzz target: JSON reading, and writing back whatever was read.
#include <platform/core/Json.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform;
    auto value = Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value)
        return 0;
    // Everything JSON can give, JSON can hold: the text written must read back as the same value.
    auto written = Json::write(*value);
    if (!written) {
        std::fprintf(stderr, "read value cannot be written: %s\n", written.error().describe().c_str());
        std::abort();
    }
    auto again = Json::parse(*written);
    if (!again || !(*again == *value)) {
        std::fprintf(stderr, "written JSON does not read back the same: %s\n", written->c_str());
        std::abort();
    }
    return 0;
}
