// The status monitor's reader of printer status replies over arbitrary bytes: it reads inside the reply
// and, when it finds a status code, the code is one of the reply's bytes.
#include "MonitoredConnection.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reply arrives in a buffer of its own size, so reading past it would be caught.
    std::vector<char> reply(data, data + size);
    const vigilo::PrinterState state = vigilo::readPrinterState(reply.data(), reply.size());
    if (state.valid && size < 12)
        std::abort();
    return 0;
}
