// Reads an ECL and ECL 2 command stream back into commands, so tests can check what the
// middleware sent by meaning as well as by bytes. Raster data after a raster header is taken
// row by row (expanded from PackBits when the header says it is compressed).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace linewright {

// ESC @, the printer reset with which a printer-command host opens and closes a job; the middleware
// itself never sends it, so it has a code past the middleware's own (0 to 24).
constexpr int kEclReset = 25;
// ESC ( S, the paper a printer-command host names after the reset: width in `value` and length in `z`,
// both in 1/360 inch. The middleware never sends it either.
constexpr int kEclPaperSize = 26;

struct DecodedCommand {
    int code = -1;                 // the command code that produces these bytes
    size_t offset = 0;             // where the command starts in the stream
    std::vector<uint8_t> bytes;    // the command's own bytes, without raster data
    int64_t value = 0;             // colour, position, move or mode byte, as the command carries it
    uint8_t p[4] = {0, 0, 0, 0};   // single-byte parameters in stream order
    uint16_t x = 0;                // columns (4), bytes per row (17, 18)
    uint16_t y = 0;                // rows (17, 18)
    uint8_t p8 = 0;
    uint32_t z = 0;                // size (18), paper length (26)
    std::vector<uint8_t> modeData; // print-mode selection bytes (5, 24)
    bool compressed = false;       // raster data is PackBits
    std::vector<uint8_t> data;     // raster data exactly as sent
    std::vector<std::vector<uint8_t>> rows;  // raster rows, expanded

    // One line: "move-v 100", "raster comp=1 density=10 hdensity=10 rows=8 columns=512" and so on.
    std::string describe() const;
};

struct DecodeResult {
    std::vector<DecodedCommand> commands;
    std::optional<std::string> error;  // what stopped the reader, with the byte offset
};

class EclDecoder {
public:
    static DecodeResult decode(std::span<const uint8_t> stream);
    // The decoded commands as text, one line each (for comparing with an expected listing).
    static std::string listing(const DecodeResult& result);
};

} // namespace linewright
