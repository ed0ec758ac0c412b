// The simulated printer's SNMP version 1 agent, answering from the fixture's "snmp" object:
//
//   "snmp": { "community": "public",          read community (default "public")
//             "writeCommunity": "qimra",      write community (default "qimra")
//             "values": { "1.3.6.1.2.1.1.5.0": "text" | { "hex": "..." } | { "integer": -5 }
//                         | { "counter": n } | { "timeticks": n } | { "counter64": n }
//                         | { "oid": "1.3.6.1..." } | { "null": true }, ... },
//             "faults": { "<OID>": "silent" | "truncated" | "long-length" | "boolean", ... } }
//
// A fault is keyed by the OID a binding of the reply carries (after GetNext has moved on): "silent" gives
// no answer, "truncated" cuts the reply's last three bytes, "long-length" gives the value the length
// 1,025 (0x82 0x04 0x01) whatever it holds, "boolean" answers the value under the boolean tag.
//
// Messages come whole (the network road, with a community) or over USB as "mb", the PDU's length
// (16-bit little-endian) and the PDU; a USB reply is "mb", the reply's length (16-bit little-endian),
// 17 zero bytes, the PDU and two zero bytes. USB carries no community: it may read and write.
// GetRequest and GetNextRequest need either community, SetRequest the write one; a message with another
// community gets no answer. A missing OID, or GetNext past the last, answers noSuchName; a set stores
// the value for later reads.
#pragma once

#include <io-plugin/VEKSNMPMessage.h>
#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace printersim {

class SNMPAgent {
public:
    // The agent of a whole fixture; nullptr (no agent) when the fixture has no "snmp" object. An error
    // names a value or fault it cannot read.
    static platform::Expected<std::unique_ptr<SNMPAgent>> fromFixture(const platform::Value& fixture);
    static platform::Expected<std::unique_ptr<SNMPAgent>> readFile(const std::filesystem::path& path);

    // The reply message to a whole message; nullopt for no answer.
    std::optional<std::string> answer(std::string_view message);
    // Whether the bytes are one "mb" framed PDU.
    static bool isUSBCommand(std::string_view command);
    // The framed reply to an "mb" command; nullopt for no answer.
    std::optional<std::string> answerUSB(std::string_view command);

private:
    enum class Fault { None, Silent, Truncated, LongLength, Boolean };
    enum class Access { None, Read, Write };

    // The reply to a decoded request, encoded by `encode`; nullopt for no answer.
    template <class Encode>
    std::optional<std::string> respond(const vekwire::SNMPMessage& request, Access access, Encode encode);
    Fault faultOf(const vekwire::SNMPMessage& reply) const;

    std::string m_community = "public";
    std::string m_writeCommunity = "qimra";
    std::map<vekwire::OID, vekwire::SNMPBinding> m_values;
    std::map<vekwire::OID, Fault> m_faults;
};

} // namespace printersim
