// What a simulated printer is and how it misbehaves, read from a JSON fixture file:
//
//   { "name": "NV-Sim 500", "kind": "usb" | "network", "mac": "...", "uuid": "...", "scanner": false,
//     "deviceID": "MFG:NORVO;CMD:D4,END4;MDL:NV-Sim 500;CLS:PRINTER;",
//     "transport": 1,                       info record word 2 (1 or 2: D4, 3: END4)
//     "status": { "codes": [2, 4], "error": 0, "serial": "X", "tank": 50, "flags": "000003",
//                 "ink": "03400250", "fields": "<hex of further fields>",
//                 "paper": { the loaded paper, see below } } | { "raw": "<hex>" },
//     "replies": { "cd:00": "text" | { "hex": "..." }, ... },   keyed by letters ":" hex parameters
//     "unsupported": ["ia", ...],           answered "<letters>:NA;" and a zero byte
//     "extension": { "blocks": 137, "counters": { "17370": 5, ... } } | "none",
//     "stall": ["di:01", "status", "deviceID"],   never answered
//     "overlong": ["cd:00", "status", "deviceID"] answered with 4,000 bytes more than asked,
//     "klpc": { ... }                       the configuration protocol, see KLPCModule.h }
//
// Status codes are handed out one per status request; the last one stays.
//
// The loaded paper ("status" "paper"), each key one field of the status reply, as the dialog's table of
// fields (<calderin/CDRXV2StatusReplyFields.h>) names and shapes them: a numbers field a list of numbers
// ("paperPath": [3, 0]), any other hex ("hardware": "08000000").
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace printersim {

using Bytes = std::string;

struct PrinterFixture {
    platform::Value description; // handed out by the plug-in protocol's Describe
    std::uint16_t connectionKind = 1;
    std::uint16_t transport = 1;
    std::string deviceID;

    std::vector<std::uint8_t> statusCodes { 4 };
    bool hasRawStatus = false;
    Bytes rawStatus;
    std::uint8_t errorCode = 0;
    std::optional<std::string> serial;
    std::optional<std::int8_t> tank;
    std::optional<Bytes> flags;
    std::optional<Bytes> ink;
    Bytes extraFields;
    Bytes paperFields;

    std::map<std::string, Bytes> replies;
    std::set<std::string> unsupported;
    bool hasExtensionArea = true;
    std::uint16_t extensionBlocks = 0;
    std::map<std::size_t, std::uint32_t> extensionCounters;
    std::set<std::string> stalled;
    std::set<std::string> overlong;
    // The configuration protocol's functions (see KLPCModule.h); null without them.
    platform::Value klpc;

    static platform::Expected<PrinterFixture> readFile(const std::filesystem::path& path);
    static platform::Expected<PrinterFixture> fromValue(const platform::Value& value);
};

} // namespace printersim
