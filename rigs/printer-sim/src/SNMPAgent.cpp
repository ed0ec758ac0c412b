/*
 * Plays an SNMP version 1 agent over a table of values loaded from a JSON fixture. Loading fills
 * two maps keyed by OID, one of bindings and one of faults, and stops at the first entry that
 * cannot be read. Requests come in as whole messages or as USB frames; both roads decode, settle
 * the access rights and meet in one shared routine that looks up or stores values, spoils the
 * reply where a fault is set, and encodes it. What a set stores stays in the same map, so the
 * order of requests matters.
 */
#include "SNMPAgent.h"

#include <platform/core/Json.h>

#include <charconv>

namespace printersim {

using platform::Value;
using namespace vekwire;

namespace {

constexpr std::size_t usbHeaderSize = 21;
constexpr std::size_t usbTrailerSize = 2;

platform::Error agentError(const std::string& what)
{
    return platform::Error("printersim.snmp", 1, what);
}

// An odd number of digits fails; an empty text gives empty bytes.
std::optional<std::string> fromHex(std::string_view text)
{
    if (text.size() % 2)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned byte = 0;
        auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
        // The end is checked too because from_chars stops quietly at the first character that is
        // no hex digit: "1g" would otherwise pass as 1.
        if (error != std::errc() || end != text.data() + i + 2)
            return std::nullopt;
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

// A fixture value as a binding's kind and content.
std::optional<std::pair<std::uint8_t, std::string>> valueOf(const Value& value)
{
    if (value.isString())
        return std::pair { std::uint8_t(TagOctetString), value.asString() };
    // Anything but a plain text must be a dictionary with exactly one key, which names the kind.
    if (!value.isDictionary() || value.size() != 1)
        return std::nullopt;
    auto key = value.keys().front();
    auto item = value.get(key);
    if (key == "hex" && item.isString()) {
        if (auto bytes = fromHex(item.asString()))
            return std::pair { std::uint8_t(TagOctetString), *bytes };
    } else if (key == "integer" && item.isInteger() && !item.isUnsigned()) {
        return std::pair { std::uint8_t(TagInteger), integerContent(item.asInteger()) };
    } else if ((key == "counter" || key == "timeticks") && item.isInteger() && item.toUnsigned() <= 0xFFFFFFFFull
        && item.toInteger(0) >= 0) {
        return std::pair { std::uint8_t(key == "counter" ? TagCounter : TagTimeTicks), unsignedContent(item.toUnsigned()) };
    } else if (key == "counter64" && item.isInteger() && (item.isUnsigned() || item.asInteger() >= 0)) {
        return std::pair { std::uint8_t(TagCounter64), unsignedContent(item.toUnsigned()) };
    } else if (key == "oid" && item.isString()) {
        if (auto oid = parseOID(item.asString()))
            return std::pair { std::uint8_t(TagObjectIdentifier), oidContent(*oid) };
    } else if (key == "null") {
        return std::pair { std::uint8_t(TagNull), std::string() };
    }
    // Also reached when the key is known but its content does not fit; fromFixture turns this into
    // an error.
    return std::nullopt;
}

std::string usbFrame(const std::string& pdu)
{
    // The length counts the whole frame, not just the PDU: a PDU of 30 bytes gives 21 + 30 + 2 =
    // 53, sent as 0x35 0x00.
    std::size_t total = usbHeaderSize + pdu.size() + usbTrailerSize;
    std::string frame = "mb";
    frame.push_back(static_cast<char>(total & 0xFF));
    frame.push_back(static_cast<char>((total >> 8) & 0xFF));
    // Four bytes are written so far, so this adds the 17 zero bytes.
    frame.resize(usbHeaderSize, '\0');
    frame += pdu;
    frame.append(usbTrailerSize, '\0');
    return frame;
}

} // namespace

platform::Expected<std::unique_ptr<SNMPAgent>> SNMPAgent::fromFixture(const Value& fixture)
{
    auto snmp = fixture.get("snmp");
    if (snmp.isNull())
        return std::unique_ptr<SNMPAgent>();
    if (!snmp.isDictionary())
        return agentError("snmp is not an object");
    auto agent = std::make_unique<SNMPAgent>();
    if (snmp.get("community").isString())
        agent->m_community = snmp.get("community").asString();
    if (snmp.get("writeCommunity").isString())
        agent->m_writeCommunity = snmp.get("writeCommunity").asString();
    auto values = snmp.get("values");
    for (const auto& key : values.keys()) {
        auto oid = parseOID(key);
        auto value = valueOf(values.get(key));
        if (!oid || !value)
            return agentError("snmp value " + key + " cannot be read");
        // The OID is kept inside the binding as well as in the key, since respond copies the
        // binding whole and a GetNext reply must carry the OID it moved on to.
        agent->m_values[*oid] = { *oid, value->first, value->second, std::nullopt };
    }
    auto faults = snmp.get("faults");
    for (const auto& key : faults.keys()) {
        static const std::map<std::string, Fault> names = {
            { "silent", Fault::Silent }, { "truncated", Fault::Truncated },
            { "long-length", Fault::LongLength }, { "boolean", Fault::Boolean },
        };
        auto oid = parseOID(key);
        auto name = names.find(faults.get(key).toString());
        if (!oid || name == names.end())
            return agentError("snmp fault " + key + " cannot be read");
        agent->m_faults[*oid] = name->second;
    }
    return agent;
}

platform::Expected<std::unique_ptr<SNMPAgent>> SNMPAgent::readFile(const std::filesystem::path& path)
{
    auto value = platform::Json::readFile(path);
    if (!value)
        return value.error();
    return fromFixture(value.value());
}

// The first binding that has a fault decides for the whole reply.
SNMPAgent::Fault SNMPAgent::faultOf(const SNMPMessage& reply) const
{
    for (const auto& binding : reply.bindings)
        if (auto found = m_faults.find(binding.oid); found != m_faults.end())
            return found->second;
    return Fault::None;
}

template <class Encode>
std::optional<std::string> SNMPAgent::respond(const SNMPMessage& request, Access access, Encode encode)
{
    bool isSet = request.pduType == SetRequest;
    if (request.pduType != GetRequest && request.pduType != GetNextRequest && !isSet)
        return std::nullopt;
    if (access == Access::None || (isSet && access != Access::Write))
        return std::nullopt;

    // Starting from a copy keeps what the answer has to repeat, such as the version and the
    // community.
    SNMPMessage reply = request;
    reply.pduType = GetResponse;
    reply.errorStatus = NoError;
    reply.errorIndex = 0;
    reply.bindings.clear();
    for (std::size_t index = 0; index < request.bindings.size(); ++index) {
        const auto& asked = request.bindings[index];
        // GetNext takes the first stored OID strictly after the asked one, whether or not the
        // asked one exists; the others need an exact match. Both lookups give end() on a miss.
        auto found = request.pduType == GetNextRequest ? m_values.upper_bound(asked.oid) : m_values.find(asked.oid);
        if (found == m_values.end()) {
            reply.errorStatus = NoSuchName;
            // The error index counts from 1, so a miss on the second binding reports 2. The reply
            // then carries the request's own bindings, which lets a fault be set on an OID that
            // has no value.
            reply.errorIndex = static_cast<std::int32_t>(index + 1);
            reply.bindings = request.bindings;
            break;
        }
        if (isSet) {
            found->second.kind = asked.kind;
            found->second.content = asked.content;
        }
        reply.bindings.push_back(found->second);
    }

    // Faults are looked up after the loop, so a set under "silent" is stored although nobody hears
    // of it.
    auto fault = faultOf(reply);
    if (fault == Fault::Silent)
        return std::nullopt;
    // The one fault chosen above goes to each binding listed in m_faults, even to one listed with
    // a different fault.
    for (auto& binding : reply.bindings) {
        if (!m_faults.contains(binding.oid))
            continue;
        if (fault == Fault::Boolean)
            binding.kind = TagBoolean;
        // Tag, length and content are put together by hand because the length must disagree with
        // the content: 0x82 announces two length bytes, and 0x04 0x01 is 4 * 256 + 1 = 1,025.
        if (fault == Fault::LongLength)
            binding.rawValue = std::string { static_cast<char>(binding.kind), '\x82', '\x04', '\x01' } + binding.content;
    }
    std::string encoded = encode(reply);
    // The cut comes after encoding, so the lengths inside still count the three lost bytes. A
    // reply of three bytes or fewer becomes empty.
    if (fault == Fault::Truncated)
        encoded.resize(encoded.size() > 3 ? encoded.size() - 3 : 0);
    return encoded;
}

std::optional<std::string> SNMPAgent::answer(std::string_view message)
{
    // The version field is 0 for SNMP version 1; other versions get no answer.
    auto request = decodeMessage(message);
    if (!request || request->version != 0)
        return std::nullopt;
    // The write community is compared first, so when both communities are the same text it grants
    // writing.
    Access access = request->community == m_writeCommunity ? Access::Write
        : request->community == m_community                ? Access::Read
                                                           : Access::None;
    return respond(*request, access, [](const SNMPMessage& reply) { return encodeMessage(reply); });
}

bool SNMPAgent::isUSBCommand(std::string_view command)
{
    if (command.size() < 4 || command[0] != 'm' || command[1] != 'b')
        return false;
    // Here the length counts the PDU alone, unlike in usbFrame: a PDU of 300 bytes comes as 0x2C
    // 0x01 in a command of 304 bytes.
    std::size_t length = static_cast<std::uint8_t>(command[2]) | (static_cast<std::size_t>(static_cast<std::uint8_t>(command[3])) << 8);
    return length == command.size() - 4;
}

std::optional<std::string> SNMPAgent::answerUSB(std::string_view command)
{
    if (!isUSBCommand(command))
        return std::nullopt;
    auto request = decodePDU(command.substr(4));
    if (!request)
        return std::nullopt;
    auto reply = respond(*request, Access::Write, [](const SNMPMessage& reply) { return encodePDU(reply); });
    if (!reply)
        return std::nullopt;
    return usbFrame(*reply);
}

} // namespace printersim
