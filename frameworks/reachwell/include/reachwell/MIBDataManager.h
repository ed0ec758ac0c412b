// The BER codec of SNMP version 1 messages: builds one request message from binding requests and
// encodes it, and decodes one reply into a message record.
//
// Over USB a message is the PDU alone (no SEQUENCE, version or community). Encoded messages are 1 to 511
// bytes; replies longer than 1,024 bytes are refused. Decoding reads every length against the end of the
// input, bounds integers to the width of their field, octet strings to 511 bytes and OIDs to 512 arcs, so
// a malformed reply is refused without reading past it.
#pragma once

#include <reachwell/Forward.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum SNMPPDUType : std::uint32_t {
    SNMPGetRequest = 0xA0,
    SNMPGetNextRequest = 0xA1,
    SNMPGetResponse = 0xA2,
    SNMPSetRequest = 0xA3,
    SNMPTrap = 0xA4,
};

enum SNMPValueKind : std::uint32_t {
    SNMPBoolean = 0x01,
    SNMPInteger = 0x02,
    SNMPOctetString = 0x04,
    SNMPNull = 0x05,
    SNMPObjectIdentifier = 0x06,
    SNMPCounter = 0x41,
    SNMPTimeTicks = 0x43,
    SNMPCounter64 = 0x46,
};

using SNMPOID = std::vector<std::uint32_t>;

// One variable binding. `number` holds booleans (0/1) and integers as signed, counters and time ticks as
// unsigned values; `bytes` the octet string; `oidValue` an OID value.
struct SNMPBinding {
    SNMPOID oid {};
    std::string oidText {}; // decoded replies only
    std::uint32_t valueKind = SNMPNull;
    std::uint32_t valueLength = 0;
    std::int64_t number = 0;
    std::uint64_t unsignedNumber = 0;
    QBData bytes {};
    SNMPOID oidValue {};
};

struct SNMPPack {
    std::int32_t version = 0;
    std::string community;
    std::uint32_t pduType = SNMPGetRequest;
    std::int32_t requestID = 0;
    std::int32_t errorStatus = 0;
    std::int32_t errorIndex = 0;
    std::vector<SNMPBinding> bindings;
};

// Input of setPacketTableWithOIDs: one binding to build.
struct SNMPBindingRequest {
    std::string oid {};
    std::uint32_t hrDeviceIndex = 0; // not 0: appended to the OID as a last arc
    std::uint32_t valueKind = SNMPNull;
    std::uint32_t valueLength = 0;
    std::uint8_t flag = 0;           // boolean
    std::int64_t number = 0;         // integer
    std::uint64_t unsignedNumber = 0; // counter, time ticks, 64-bit counter
    QBData bytes {};                 // octet string
    SNMPOID oidValue {};             // OID value
};

class MIBDataManager {
public:
    static constexpr std::size_t maximumMessageLength = 511;
    static constexpr std::size_t maximumReplyLength = 1024;
    static constexpr std::size_t maximumArcs = 511;
    static constexpr std::size_t maximumDecodedArcs = 512;
    static constexpr std::size_t maximumOctetString = 511;
    static constexpr std::size_t maximumCommunity = 255;

    // Builds the message: 0, or -1 when no binding could be stored (bindings with an invalid OID text are
    // left out). The previous message is released either way.
    int setPacketTableWithOIDs(std::int32_t requestID, std::uint32_t pduType, const std::vector<SNMPBindingRequest>& bindings);
    // One binding with a null value unless `info` gives one; -1 without OID.
    int setPacketTableWithOIDs(std::int32_t requestID, std::uint32_t pduType, const std::string& oid,
        std::uint32_t hrDeviceIndex, const SNMPBindingRequest* info = nullptr);

    // 0 and the encoded bytes, or -1 (no message, or not 1 to 511 bytes).
    int encode(QBData& output, bool isUSB) const;
    // 0 when the whole input was read as one reply; -1 otherwise (the reply is then released).
    int decode(const std::uint8_t* bytes, std::size_t length, bool isUSB);

    const std::optional<SNMPPack>& getSNMPPack() const { return m_decodePack; }
    std::int32_t getRequestID() const;
    std::int32_t getErrorStatus() const;
    std::int32_t getErrorIndex() const;
    std::size_t getBindingCount() const { return m_decodePack ? m_decodePack->bindings.size() : 0; }
    // The n-th decoded binding from 0, or nullptr.
    const SNMPBinding* getBinding(std::size_t index) const;
    // The message being built (for tests and callers that look before encoding).
    const std::optional<SNMPPack>& encodePack() const { return m_encodePack; }

    // Arcs of a dotted (or comma-separated) OID text with the hrDevice index as a last arc when not 0;
    // the number of arcs, 0 when the text is invalid.
    static std::size_t snmpStrToOID(std::string_view text, std::uint32_t hrDeviceIndex, SNMPOID& oid);
    static bool compareOIDStrAndOID(std::string_view text, const std::uint32_t* oid, std::size_t count);
    static std::string oidText(const SNMPOID& oid);
    // Extra bytes written after every encoded OID.
    void appendBindObjIdentifier(std::size_t length, const std::uint8_t* bytes);

private:
    std::optional<SNMPPack> m_encodePack;
    std::optional<SNMPPack> m_decodePack;
    QBData m_append;
};

extern "C" {
// The length byte of the request ID inside an encoded message, or null when the message holds none.
const std::uint8_t* MIBDataManager_GetRequestID(const std::uint8_t* message, std::size_t length, bool isUSB);
// 0 when both request IDs have the same length and value, 1 when they differ, -1 for a null argument.
int MIBDataManager_CompareRequestID(const std::uint8_t* first, const std::uint8_t* second);
}
