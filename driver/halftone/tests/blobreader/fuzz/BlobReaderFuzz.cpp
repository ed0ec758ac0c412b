// Feeds arbitrary bytes to the table-blob reader: it must refuse or accept without reading past them.
#include "../BlobReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto layout = stipplex::blobreader::readBlob(data, size);
    if (!layout && (!layout.error().offset() || *layout.error().offset() > size))
        __builtin_trap();
    return 0;
}
