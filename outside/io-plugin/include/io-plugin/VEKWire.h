// The stand-in plug-in's own wire protocol to a simulated printer, over TCP on the loopback interface.
//
// Request: operation byte, payload length (32-bit little-endian), payload.
// Answer:  result byte (0 = done), payload length (32-bit little-endian), payload.
// One answer per request, in order. Payloads above maximumPayload are refused by both ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vekwire {

enum Operation : std::uint8_t {
    Describe = 'D',   // answer: JSON object (name, kind "usb" or "network", mac, deviceID, uuid, ...)
    Info = 'I',       // answer: three 16-bit little-endian words: connection kind, 0, transport
    Status = 'S',     // answer: the status reply bytes
    DeviceID = 'J',   // answer: 2-byte big-endian length prefix, then the IEEE 1284 device ID
    Control = 'C',    // payload: packet command; answer: the reply (D4 exchange)
    End4Write = 'W',  // payload: packet command; answer: empty
    End4Read = 'R',   // answer: the reply of the last written command
    SNMP = 'N',       // payload: a whole SNMP message; answer: the agent's reply message (Failed: none)
    PrintData = 'P',  // payload: bytes of the print job; answer: empty
    // The USB plug-in stand-in (outside/usb-plugin) on the printer's "usb" port:
    USBChannel = 'X',   // payload: one whole request message of the control channel; answer: the reply
    USBLinkWrite = 'L', // payload: bytes written on the low-level link; answer: empty
    USBLinkRead = 'M',  // answer: the bytes the printer has for the low-level link (may be empty)
};

enum Result : std::uint8_t { Done = 0, Failed = 1 };

// The search for printers on a LAN: a Describe frame sent by UDP broadcast to this port; each printer
// that hears it answers the sender with a Done frame of its description, which also names the TCP port
// of its wire protocol ("vekpPort"). Simulated printers listen for it only on a test network of their
// own, never on the loopback interface.
constexpr std::uint16_t searchPort = 18612;

constexpr std::size_t headerSize = 5;
constexpr std::uint32_t maximumPayload = 1u << 20;

inline std::string encodeFrame(std::uint8_t code, std::string_view payload)
{
    std::string frame;
    frame.reserve(headerSize + payload.size());
    frame.push_back(static_cast<char>(code));
    auto size = static_cast<std::uint32_t>(payload.size());
    for (int shift = 0; shift < 32; shift += 8)
        frame.push_back(static_cast<char>((size >> shift) & 0xFF));
    frame.append(payload);
    return frame;
}

struct Frame {
    std::uint8_t code = 0;
    std::string payload;
};

// Takes one whole frame off the front of `buffer`. nullopt while incomplete; `malformed` is set when the
// length field exceeds maximumPayload (the stream cannot be trusted after that).
inline std::optional<Frame> takeFrame(std::string& buffer, bool& malformed)
{
    malformed = false;
    if (buffer.size() < headerSize)
        return std::nullopt;
    std::uint32_t size = 0;
    for (int index = 0; index < 4; ++index)
        size |= static_cast<std::uint32_t>(static_cast<unsigned char>(buffer[1 + index])) << (8 * index);
    if (size > maximumPayload) {
        malformed = true;
        return std::nullopt;
    }
    if (buffer.size() < headerSize + size)
        return std::nullopt;
    Frame frame { static_cast<std::uint8_t>(buffer[0]), buffer.substr(headerSize, size) };
    buffer.erase(0, headerSize + size);
    return frame;
}

} // namespace vekwire
