// Hostile job option texts through the option parser into typed dictionaries, with and without embed keys.
#include <driver/utility/CCUPSOptionParser.h>

#include <platform/core/Value.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    platform::Value layout("Layout"), group("G");
    void const* keys[] = {layout.object(), group.object()};
    for (int embed = 0; embed < 2; ++embed) {
        CCUPSOptionParser parser;
        parser.ParseCUPSOptions(text.c_str());
        CCUPSPrintingData result;
        (void)parser.CreateCUPSPrintingData(embed ? keys : nullptr, embed ? 2 : 0, &result);
    }
    return 0;
}
