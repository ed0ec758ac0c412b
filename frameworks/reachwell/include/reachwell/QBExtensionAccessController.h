// SNMP requests for single OIDs through the plug-in's extension interface, and the walks that read a
// network scanner's firmware version from the maker's private MIB.
//
// The plug-in answers a send with a reply packet: data laid out as its reply record. Fields are
// native-endian 32-bit words: version at 0, PDU type at 260, request ID at 264, error status at 268,
// error index at 272, binding count at 276; at 280 a 64-bit offset, from the start of the packet, of the
// first binding (0: none). A binding holds its OID arc count at 0 and the arcs from 4, at 2056 a 64-bit
// offset of the OID text (zero-terminated; 0: taken from the arcs), the value kind at 2064, the value
// length at 2068 and the value bytes from 2072. Every offset and length is checked against the packet;
// a packet that does not hold what it announces counts as no reply.
#pragma once

#include <reachwell/Forward.h>

#include <platform/core/Value.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QBVEKExtensionHandler;

class QBExtensionAccessController {
public:
    // One request of the PDU type for the OID; the reply packet (data), or null for no reply.
    using Sender = std::function<platform::Value(std::uint32_t pduType, const std::string& oid, int hrDevice)>;

    // Longest walk along a table: a peer that never leaves it cannot keep the walk going.
    static constexpr std::size_t maximumWalk = 1024;

    // nullptr when the plug-in's extension interface cannot be opened for the address.
    static std::shared_ptr<QBExtensionAccessController> initWithIPAddress(const std::string& address);
    explicit QBExtensionAccessController(Sender sender);
    ~QBExtensionAccessController();

    // GetNextRequest for the OID, then GetRequest when that gives nothing: the result dictionary or null.
    platform::Value actionSendWithOID(const std::string& oid);
    platform::Value actionSendWithOID(const std::string& oid, std::uint32_t pduType, int hrDevice);
    // "ValueString" of actionSendWithOID.
    std::optional<std::string> valueStringForOIDString(const std::string& oid);
    // The reply of the index + 1-th GetNext step from the OID.
    platform::Value dictionaryAtIndex(std::size_t index, const std::string& oid);
    std::optional<std::string> stringValueAtIndex(std::size_t index, const std::string& oid);
    // The row of the "Firmware" entry of the firmware-update table, counted from 0.
    std::size_t indexOfFirmwareUpdateInfo(bool* found);
    std::optional<std::string> scannerFirmwareVersion();

    // The result dictionary of a reply packet; null when the packet holds no binding or is malformed.
    static platform::Value dictionaryWithReplyPacket(const platform::Value& packet, const std::string& requestOID);
    static std::string pduTypeName(std::uint32_t type);
    static std::string errorStatusName(std::uint32_t status);
    static std::string valueTypeName(std::uint32_t kind);
    // The enterprise arc followed by ".1.1.3.1.21.1.1.2" and ".1.1.3.1.21.1.1.3".
    static std::string firmwareTableOID();
    static std::string firmwareValueOID();

private:
    std::shared_ptr<QBVEKExtensionHandler> m_handler;
    Sender m_sender;
};
