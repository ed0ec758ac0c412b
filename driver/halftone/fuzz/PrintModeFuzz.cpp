// Fuzz target: the print-mode table parser, with the search key taken from the first bytes.
#include <PrintMode.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SEARCH_PRINT_MODE_INFO key{0, 0, 1, 1, 1, 720, 720, 2};
    if (size >= 4) {
        key.searchB = data[0] % 4;
        key.colorMode = data[1] % 26;
        key.inkSetCode = data[2] % 3;
        key.method = data[3] % 13;
    }
    PRINT_MODE_STRUCT mode;
    std::memset(&mode, 0, sizeof(mode));
    QRVPMParse(data, static_cast<uint32_t>(size), &key, &mode);
    return 0;
}
