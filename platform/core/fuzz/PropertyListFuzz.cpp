// Fuzz target: property-list reading of both formats, and writing back whatever was read.
#include <platform/core/PropertyList.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform;
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    PropertyListFormat format {};
    auto value = PropertyList::read(document, &format);
    if (!value)
        return 0;
    // What was read must be written and read again in either format. Writing may refuse it (a string
    // holding NUL), but what it writes must read back.
    for (PropertyListFormat out : { PropertyListFormat::Xml, PropertyListFormat::Binary }) {
        auto written = PropertyList::write(*value, out);
        if (!written)
            continue;
        auto again = PropertyList::read(*written);
        if (!again) {
            std::fprintf(stderr, "written property list does not read back: %s\n", again.error().describe().c_str());
            std::abort();
        }
    }
    return 0;
}
