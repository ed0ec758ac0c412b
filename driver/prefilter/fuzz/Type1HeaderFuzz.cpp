// Hostile Type 1 clear-text headers: font name and built-in encoding.
#include "fonts/Type1FontFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    Type1FontFile ff(reinterpret_cast<const char*>(data), int(size));
    ff.getName();
    ff.getEncoding();
    return 0;
}
