// Fuzz target: answers of the data-collection server.
#include <beaconry/Beaconry.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view body(reinterpret_cast<const char*>(data), size);
    bool answer = Beaconry::parseResponseData(body);
    // YES only ever comes from a text that holds a true "result".
    if (answer && (body.find("result") == std::string_view::npos || body.find("true") == std::string_view::npos))
        std::abort();
    return 0;
}
