// Fuzz target: contents of a manual's version file.
#include <updraft/QBVERINFOAccess.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// Aborts when a version is reported that is empty or holds anything but digits and dots, such as
// "1.2a"; input that yields no version passes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBVERINFOAccess access(std::string(reinterpret_cast<const char*>(data), size));
    auto version = access.driverVersion();
    if (version) {
        if (version->empty())
            std::abort();
        for (char c : *version)
            if (!(c == '.' || (c >= '0' && c <= '9')))
                std::abort();
    }
    return 0;
}
