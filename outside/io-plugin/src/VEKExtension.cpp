// The extension (SNMP) interface of the stand-in plug-in. A session is opened for an address
// ("127.0.0.1:PORT" or "vekp://127.0.0.1:PORT" of a simulated printer; a bare host means port 161) and
// connects on its first send. A send asks the printer's agent over the wire protocol and answers the reply
// as a packet laid out as VEKReplyPacketHeader and VEKReplyBinding.
#include "VEKInterfaces.h"
#include <io-plugin/VEKWireClient.h>

#include <io-plugin/VEKPlugInInterface.h>
#include <io-plugin/VEKSNMPMessage.h>
#include <platform/core/Value.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <new>

namespace vekplugin {

namespace {

struct Session {
    Endpoint endpoint;
    VEKWireClient client;
    std::int32_t requestID = 0;
};

struct Extension {
    const VEKExtensionTable* table;
    std::atomic<uint32_t> references { 1 };
    uint64_t nextSession = 1;
    std::map<uint64_t, std::unique_ptr<Session>> sessions;
};

std::optional<Endpoint> sessionEndpoint(const char* address)
{
    if (!address || !*address)
        return std::nullopt;
    if (auto endpoint = parseEndpoint(address))
        return endpoint;
    return parseEndpoint(std::string(address) + ":161");
}

// The request's value from the host's request data: data as an octet string, a number as an integer,
// anything else null.
vekwire::SNMPBinding requestBinding(vekwire::OID oid, const platform::Value& data)
{
    if (data.isData())
        return { std::move(oid), vekwire::TagOctetString, std::string(data.asData().begin(), data.asData().end()), std::nullopt };
    if (data.isInteger())
        return { std::move(oid), vekwire::TagInteger, vekwire::integerContent(data.asInteger()), std::nullopt };
    return vekwire::SNMPBinding::null(std::move(oid));
}

// What the agent said, laid out for the host: header, OID texts, then the bindings.
platform::Value replyPacket(const vekwire::SNMPMessage& reply)
{
    VEKReplyPacketHeader header {};
    header.version = reply.version;
    std::memcpy(header.community, reply.community.data(), std::min(reply.community.size(), sizeof header.community - 1));
    header.pduType = reply.pduType;
    header.requestID = reply.requestID;
    header.errorStatus = reply.errorStatus;
    header.errorIndex = reply.errorIndex;
    header.bindingCount = static_cast<uint32_t>(reply.bindings.size());

    std::string texts;
    std::vector<std::size_t> textOffsets;
    for (const auto& binding : reply.bindings) {
        textOffsets.push_back(sizeof header + texts.size());
        texts += vekwire::oidText(binding.oid);
        texts.push_back('\0');
    }
    // Bindings start on an 8-byte boundary.
    texts.resize((sizeof header + texts.size() + 7) / 8 * 8 - sizeof header, '\0');
    std::size_t first = sizeof header + texts.size();
    header.firstBinding = reply.bindings.empty() ? 0 : first;

    std::vector<std::uint8_t> packet(first + reply.bindings.size() * sizeof(VEKReplyBinding), 0);
    std::memcpy(packet.data(), &header, sizeof header);
    std::memcpy(packet.data() + sizeof header, texts.data(), texts.size());
    for (std::size_t index = 0; index < reply.bindings.size(); ++index) {
        const auto& binding = reply.bindings[index];
        auto entry = std::make_unique<VEKReplyBinding>();
        std::memset(entry.get(), 0, sizeof *entry);
        entry->arcCount = static_cast<uint32_t>(std::min<std::size_t>(binding.oid.size(), VEK_REPLY_MAXIMUM_ARCS));
        std::copy_n(binding.oid.begin(), entry->arcCount, entry->arcs);
        entry->oidText = textOffsets[index];
        entry->valueKind = binding.kind;
        // A value longer than the room is cut, its whole length still reported, as a careless plug-in does.
        entry->valueLength = static_cast<uint32_t>(binding.content.size());
        std::memcpy(entry->value, binding.content.data(), std::min<std::size_t>(binding.content.size(), VEK_REPLY_VALUE_ROOM));
        std::memcpy(packet.data() + first + index * sizeof(VEKReplyBinding), entry.get(), sizeof *entry);
    }
    return platform::Value::data(std::move(packet));
}

// Whether the reply answers the request: the same request ID and, where a Get or Set names the OIDs to
// come back, the same OIDs.
bool answersRequest(const vekwire::SNMPMessage& request, const vekwire::SNMPMessage& reply)
{
    if (reply.requestID != request.requestID)
        return false;
    if (request.pduType == vekwire::GetNextRequest)
        return true;
    if (reply.bindings.size() != request.bindings.size())
        return false;
    for (std::size_t i = 0; i < request.bindings.size(); ++i)
        if (reply.bindings[i].oid != request.bindings[i].oid)
            return false;
    return true;
}

int32_t send(Extension& extension, VEKSessionRecord& record)
{
    auto found = extension.sessions.find(record.session);
    if (found == extension.sessions.end() || !record.oid)
        return -1;
    auto& session = *found->second;
    auto oid = vekwire::parseOID(record.oid);
    if (!oid)
        return -1;
    if (record.hrDeviceIndex != 0) {
        if (oid->size() == vekwire::maximumOIDArcs)
            return -1;
        oid->push_back(static_cast<std::uint32_t>(record.hrDeviceIndex));
    }
    auto requested = record.target.requestKind;
    if (requested != vekwire::GetRequest && requested != vekwire::GetNextRequest && requested != vekwire::SetRequest)
        return -1;
    auto kind = static_cast<std::uint8_t>(requested);

    vekwire::SNMPMessage request;
    request.pduType = kind;
    session.requestID = session.requestID % 0x7FFFFFFF + 1;
    request.requestID = session.requestID;
    request.bindings.push_back(
        requestBinding(std::move(*oid), platform::Value::retained(static_cast<platform::Object*>(record.requestData))));
    auto message = vekwire::encodeMessage(request);

    // The wire loses nothing, so the interval between tries is not waited for; a try fails only when the
    // printer gives no answer.
    int tries = std::clamp(record.tryCount, 1, 10);
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (!session.client.isConnected() && !session.client.connect(session.endpoint))
            return -1;
        auto answer = session.client.request(vekwire::SNMP, message);
        if (!answer)
            continue;
        auto reply = vekwire::decodeMessage(*answer);
        if (!reply || reply->pduType != vekwire::GetResponse)
            return -1;
        if (record.checkRequestIDAndOID && !answersRequest(request, *reply))
            return -1;
        if (record.checkErrorStatus && reply->errorStatus != vekwire::NoError)
            return -1;
        record.replyPacket = replyPacket(*reply).retainedObject();
        return 0;
    }
    return -1;
}

int32_t control(void* object, int32_t operation, VEKSessionRecord* session)
{
    auto* extension = static_cast<Extension*>(object);
    if (!session)
        return -1;
    switch (operation) {
    case VEK_EXTENSION_OPEN: {
        auto endpoint = sessionEndpoint(session->target.address);
        if (!endpoint)
            return -1;
        auto opened = std::make_unique<Session>();
        opened->endpoint = *endpoint;
        session->session = extension->nextSession++;
        extension->sessions[session->session] = std::move(opened);
        return 0;
    }
    case VEK_EXTENSION_CLOSE:
        extension->sessions.erase(session->session);
        session->session = 0;
        return 0;
    case VEK_EXTENSION_SEND:
        session->replyPacket = nullptr;
        return send(*extension, *session);
    default:
        return -1;
    }
}

const VEKExtensionTable extensionTable = { nullptr, releaseObject<Extension>, control };

} // namespace

void* createExtensionInterface()
{
    auto* extension = new (std::nothrow) Extension();
    if (extension)
        extension->table = &extensionTable;
    return extension;
}

} // namespace vekplugin
