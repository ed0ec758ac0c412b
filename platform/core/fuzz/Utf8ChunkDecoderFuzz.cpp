// Fuzz target: piecewise UTF-8 decoding; the first byte sets the piece size, the rest is the stream.
#include <platform/core/Utf8ChunkDecoder.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using platform::Utf8ChunkDecoder;
    if (size == 0)
        return 0;
    const std::size_t piece = data[0] % 7 + 1;
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    Utf8ChunkDecoder decoder;
    std::string joined;
    bool everyPieceGaveText = true;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        auto text = decoder.decode(stream.substr(at, piece));
        if (!text) {
            everyPieceGaveText = false;
            continue;
        }
        if (!Utf8ChunkDecoder::isWellFormed(*text)) {
            std::fprintf(stderr, "a piece's text is not UTF-8\n");
            std::abort();
        }
        joined += *text;
    }
    auto rest = decoder.finish();
    if (decoder.hasPendingBytes()) {
        std::fprintf(stderr, "bytes held back after the end\n");
        std::abort();
    }
    // However the stream is cut, a well-formed stream comes out whole and unchanged.
    if (Utf8ChunkDecoder::isWellFormed(stream) && (!everyPieceGaveText || rest != std::string() || joined != stream)) {
        std::fprintf(stderr, "a well-formed stream did not come out whole\n");
        std::abort();
    }
    return 0;
}
