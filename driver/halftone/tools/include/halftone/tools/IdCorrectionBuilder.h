// Builds the printer-id correction resources: the configuration resource (991, version 2 or 1)
// and the rate-table resource, plus the host's correction data (option 514).
#pragma once

#include <halftone/tools/ByteWriter.h>

#include <cstdint>
#include <string>
#include <vector>

namespace stipplex::tools {

struct IdConfigEntry {
    uint8_t inkSet = 1;
    uint8_t dotMode = 2;
    uint8_t selector1 = 255;
    uint8_t selector2 = 255;
    // Per ink in configuration order (fourth ink first when there are four or more), per dot
    // size, K indices into the id values.
    std::vector<std::vector<std::vector<uint8_t>>> indices;
    bool zeroOffset = false;  // an entry whose block offset is 0: no correction
};

struct IdConfigBuilder {
    std::vector<std::pair<std::string, uint8_t>> names1 = {{"SYNTH01", 1}};  // matched with the second id text
    std::vector<std::pair<std::string, uint8_t>> names2 = {{"0K", 1}};       // matched with the first id text
    std::vector<IdConfigEntry> entries;
    Bytes build() const;
};

// Version-1 configuration: N, A, B, an ink list and the mode byte per second id text.
struct IdConfigV1Builder {
    uint8_t n = 4, a = 1, b = 3;
    uint8_t inkSet = 1;
    std::string name;                        // empty: any first id text
    std::vector<std::vector<uint8_t>> inks;  // per ink: {ink code, K mode values}
    std::vector<std::pair<std::string, uint8_t>> modes = {{"SYNTH01", 0x00}};
    Bytes build() const;
};

struct IdRateTableBuilder {
    int format = 0;
    int sizes = 3;
    struct Ink {
        uint16_t code;
        // Format 0: per dot size 256 factors; format 1: per dot size {x0, y0, x1, y1}.
        std::vector<std::vector<uint16_t>> tables;
    };
    std::vector<Ink> inks;
    Bytes build() const;
};

// Option 514: byte 1 is the id-value count plus one, the values from byte 3.
Bytes idCorrectionData(const std::vector<uint8_t>& values);

} // namespace stipplex::tools
