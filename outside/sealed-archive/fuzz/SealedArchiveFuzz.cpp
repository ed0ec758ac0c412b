// Any bytes as a sealed archive: read() refuses or accepts, never reads past the data.
#include <sealedarchive/SealedArchive.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)sealedarchive::read(bytes);
    // The same body under a matching seal reaches the entry reader.
    auto split = bytes.find("\n\n");
    if (split != std::string_view::npos) {
        auto body = bytes.substr(split + 2);
        std::string sealed = "NVSEAL1\nsha256 " + sealedarchive::sha256Hex(body) + "\n\n" + std::string(body);
        (void)sealedarchive::read(sealed);
    }
    return 0;
}
