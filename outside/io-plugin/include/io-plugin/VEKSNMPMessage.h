// SNMP version 1 messages as the stand-ins speak them: the plug-in when it sends for its extension
// interface, the simulated printer's agent when it answers. A codec of their own, apart from the host's,
// so that the host's codec is tested against an independent one.
//
// Values are kept as their tag and their BER content bytes, so an agent can answer any kind, also ones
// the host must refuse. Decoding never reads past its input, refuses lengths beyond the input and bounds
// the arcs of an OID and the bindings of a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vekwire {

using OID = std::vector<std::uint32_t>;

enum SNMPTag : std::uint8_t {
    TagBoolean = 0x01,
    TagInteger = 0x02,
    TagOctetString = 0x04,
    TagNull = 0x05,
    TagObjectIdentifier = 0x06,
    TagSequence = 0x30,
    TagCounter = 0x41,
    TagTimeTicks = 0x43,
    TagCounter64 = 0x46,
    GetRequest = 0xA0,
    GetNextRequest = 0xA1,
    GetResponse = 0xA2,
    SetRequest = 0xA3,
};

enum SNMPErrorStatus : std::int32_t { NoError = 0, TooBig = 1, NoSuchName = 2, BadValue = 3, ReadOnly = 4, GenErr = 5 };

constexpr std::size_t maximumOIDArcs = 128;
constexpr std::size_t maximumBindings = 64;

struct SNMPBinding {
    OID oid;
    std::uint8_t kind = TagNull;
    std::string content; // the value's BER content bytes
    // When set, the whole value element as it is sent (tag, length, content), well-formed or not.
    std::optional<std::string> rawValue;

    static SNMPBinding null(OID oid) { return { std::move(oid), TagNull, {}, std::nullopt }; }
};

struct SNMPMessage {
    std::int32_t version = 0;
    std::string community = "public";
    std::uint8_t pduType = GetRequest;
    std::int32_t requestID = 0;
    std::int32_t errorStatus = 0;
    std::int32_t errorIndex = 0;
    std::vector<SNMPBinding> bindings;
};

// Dotted decimal text ("1.3.6.1.2.1.1.5.0"); nullopt for anything else, fewer than two arcs or more
// than maximumOIDArcs.
std::optional<OID> parseOID(std::string_view text);
std::string oidText(const OID& oid);
// Whether `oid` lies below `prefix`.
bool isBelow(const OID& oid, const OID& prefix);

// BER content of an integer (fewest two's-complement bytes), of an unsigned number (a leading zero
// where its top bit is set) and of an OID.
std::string integerContent(std::int64_t value);
std::string unsignedContent(std::uint64_t value);
std::string oidContent(const OID& oid);
// The signed value of integer content of 1 to 8 bytes.
std::optional<std::int64_t> integerOf(std::string_view content);

// A tag, its definite length and the content.
std::string encodeTLV(std::uint8_t tag, std::string_view content);
// The PDU alone (USB framing carries no version or community) and the whole message.
std::string encodePDU(const SNMPMessage& message);
std::string encodeMessage(const SNMPMessage& message);
// nullopt unless the input is exactly one well-formed message (or PDU).
std::optional<SNMPMessage> decodePDU(std::string_view bytes);
std::optional<SNMPMessage> decodeMessage(std::string_view bytes);

} // namespace vekwire
