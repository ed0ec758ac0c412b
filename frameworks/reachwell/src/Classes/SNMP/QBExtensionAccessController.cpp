#include <reachwell/QBExtensionAccessController.h>

#include <reachwell/MIBDataManager.h>
#include <reachwell/QBReachwellSettings.h>
#include <reachwell/QBVEKExtensionHandler.h>
#include <reachwell/QBVEKPluginAccess.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t versionOffset = 0;
constexpr std::size_t pduTypeOffset = 260;
constexpr std::size_t requestIDOffset = 264;
constexpr std::size_t errorStatusOffset = 268;
constexpr std::size_t errorIndexOffset = 272;
constexpr std::size_t bindingCountOffset = 276;
constexpr std::size_t bindingOffset = 280;
constexpr std::size_t bindingArcsOffset = 4;
constexpr std::size_t bindingTextOffset = 2056;
constexpr std::size_t bindingKindOffset = 2064;
constexpr std::size_t bindingLengthOffset = 2068;
constexpr std::size_t bindingValueOffset = 2072;
constexpr std::size_t maximumArcs = (bindingTextOffset - bindingArcsOffset) / 4;

template <class T>
bool readWord(const QBData& packet, std::size_t offset, T& out)
{
    if (offset > packet.size() || packet.size() - offset < sizeof(T))
        return false;
    std::memcpy(&out, packet.data() + offset, sizeof(T));
    return true;
}

std::string hexName(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0X", value);
    return text;
}

// Each value byte as one character.
std::string latin1Text(const std::uint8_t* bytes, std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        std::uint8_t byte = bytes[i];
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

// Whether `oid` lies inside the subtree `prefix`, arc by arc.
bool isInside(const std::string& oid, const std::string& prefix)
{
    SNMPOID arcs;
    SNMPOID prefixArcs;
    if (!MIBDataManager::snmpStrToOID(oid, 0, arcs) || !MIBDataManager::snmpStrToOID(prefix, 0, prefixArcs))
        return false;
    return arcs.size() > prefixArcs.size() && std::equal(prefixArcs.begin(), prefixArcs.end(), arcs.begin());
}

} // namespace

std::shared_ptr<QBExtensionAccessController> QBExtensionAccessController::initWithIPAddress(const std::string& address)
{
    auto handler = QBVEKExtensionHandler::initWithPath(QBVEKPluginAccess::vekPath());
    if (!handler || handler->open(address) != 0)
        return nullptr;
    auto* raw = handler.get();
    auto controller = std::make_shared<QBExtensionAccessController>(
        [raw](std::uint32_t pduType, const std::string& oid, int hrDevice) {
            platform::Value pack;
            if (raw->send(static_cast<int>(pduType), oid, hrDevice, 0, 0, {}, false, false, &pack) != 0)
                return platform::Value();
            return pack;
        });
    controller->m_handler = std::move(handler);
    return controller;
}

QBExtensionAccessController::QBExtensionAccessController(Sender sender)
    : m_sender(std::move(sender))
{
}

QBExtensionAccessController::~QBExtensionAccessController()
{
    if (m_handler)
        m_handler->close();
}

std::string QBExtensionAccessController::pduTypeName(std::uint32_t type)
{
    switch (type) {
    case SNMPGetRequest: return "GetRequest";
    case SNMPGetNextRequest: return "GetNextRequest";
    case SNMPGetResponse: return "GetResponce";
    case SNMPSetRequest: return "SetRequest";
    case SNMPTrap: return "Trap";
    default: return hexName(type);
    }
}

std::string QBExtensionAccessController::errorStatusName(std::uint32_t status)
{
    static const char* const names[] = { "noError(0)", "tooBig(1)", "noSuchName(2)", "badValue(3)", "readOnly(4)", "genErr(5)" };
    return status < std::size(names) ? names[status] : hexName(status);
}

std::string QBExtensionAccessController::valueTypeName(std::uint32_t kind)
{
    switch (kind) {
    case SNMPInteger: return "Integer";
    case SNMPOctetString: return "OctetString";
    case SNMPNull: return "Null";
    case SNMPObjectIdentifier: return "ObjectIdentifier";
    case 0x30: return "Sequence";
    default: return hexName(kind);
    }
}

std::string QBExtensionAccessController::firmwareTableOID()
{
    return QBReachwellSettings::enterpriseArc() + ".1.1.3.1.21.1.1.2";
}

std::string QBExtensionAccessController::firmwareValueOID()
{
    return QBReachwellSettings::enterpriseArc() + ".1.1.3.1.21.1.1.3";
}

platform::Value QBExtensionAccessController::dictionaryWithReplyPacket(const platform::Value& packet, const std::string& requestOID)
{
    if (!packet.isData())
        return {};
    const auto& bytes = packet.asData();
    std::int32_t version, requestID, errorIndex;
    std::uint32_t pduType, errorStatus, bindingCount;
    std::uint64_t first;
    if (!readWord(bytes, versionOffset, version) || !readWord(bytes, pduTypeOffset, pduType)
        || !readWord(bytes, requestIDOffset, requestID) || !readWord(bytes, errorStatusOffset, errorStatus)
        || !readWord(bytes, errorIndexOffset, errorIndex) || !readWord(bytes, bindingCountOffset, bindingCount)
        || !readWord(bytes, bindingOffset, first) || first == 0 || first >= bytes.size())
        return {};

    std::uint32_t arcCount, kind, valueLength;
    if (!readWord(bytes, first, arcCount) || arcCount > maximumArcs || !readWord(bytes, first + bindingKindOffset, kind)
        || !readWord(bytes, first + bindingLengthOffset, valueLength))
        return {};
    std::size_t valueStart = first + bindingValueOffset;
    if (valueStart > bytes.size() || bytes.size() - valueStart < valueLength)
        return {};
    std::string replyOID;
    std::uint64_t textOffset = 0;
    if (!readWord(bytes, first + bindingTextOffset, textOffset))
        return {};
    if (textOffset != 0) {
        if (textOffset >= bytes.size())
            return {};
        const auto* start = reinterpret_cast<const char*>(bytes.data() + textOffset);
        const void* zero = std::memchr(start, 0, bytes.size() - textOffset);
        if (!zero)
            return {};
        replyOID.assign(start, static_cast<const char*>(zero));
    } else {
        SNMPOID arcs(arcCount);
        for (std::uint32_t i = 0; i < arcCount; ++i)
            readWord(bytes, first + bindingArcsOffset + 4 * i, arcs[i]);
        replyOID = MIBDataManager::oidText(arcs);
    }

    return platform::Value::dictionary({
        { "Request OID", platform::Value::string(requestOID) },
        { "Version", platform::Value::integer(version) },
        { "PDUType", platform::Value::string(pduTypeName(pduType)) },
        { "RequestID", platform::Value::integer(requestID) },
        { "ErrorStatus", platform::Value::string(errorStatusName(errorStatus)) },
        { "ErrorIndex", platform::Value::integer(errorIndex) },
        { "BindingCount", platform::Value::integer(bindingCount) },
        { "Reply OID", platform::Value::string(replyOID) },
        { "ValueType", platform::Value::string(valueTypeName(kind)) },
        { "ValueLen", platform::Value::integer(valueLength) },
        { "ValueString", platform::Value::string(latin1Text(bytes.data() + valueStart, valueLength)) },
    });
}

platform::Value QBExtensionAccessController::actionSendWithOID(const std::string& oid, std::uint32_t pduType, int hrDevice)
{
    if (!m_sender)
        return {};
    return dictionaryWithReplyPacket(m_sender(pduType, oid, hrDevice), oid);
}

platform::Value QBExtensionAccessController::actionSendWithOID(const std::string& oid)
{
    auto reply = actionSendWithOID(oid, SNMPGetNextRequest, 0);
    if (reply.isNull())
        reply = actionSendWithOID(oid, SNMPGetRequest, 0);
    return reply;
}

std::optional<std::string> QBExtensionAccessController::valueStringForOIDString(const std::string& oid)
{
    auto reply = actionSendWithOID(oid);
    if (!reply["ValueString"].isString())
        return std::nullopt;
    return reply["ValueString"].asString();
}

platform::Value QBExtensionAccessController::dictionaryAtIndex(std::size_t index, const std::string& oid)
{
    if (index >= maximumWalk)
        return {};
    platform::Value reply;
    std::string next = oid;
    for (std::size_t step = 0; step <= index; ++step) {
        reply = actionSendWithOID(next);
        if (reply.isNull())
            return {};
        next = reply["Reply OID"].toString();
    }
    return reply;
}

std::optional<std::string> QBExtensionAccessController::stringValueAtIndex(std::size_t index, const std::string& oid)
{
    auto reply = dictionaryAtIndex(index, oid);
    if (!reply["ValueString"].isString())
        return std::nullopt;
    return reply["ValueString"].asString();
}

std::size_t QBExtensionAccessController::indexOfFirmwareUpdateInfo(bool* found)
{
    if (found)
        *found = false;
    const std::string table = firmwareTableOID();
    std::string next = table;
    for (std::size_t position = 0; position < maximumWalk; ++position) {
        auto reply = actionSendWithOID(next);
        if (reply.isNull())
            return 0;
        auto replyOID = reply["Reply OID"].toString();
        // A reply that does not move on would repeat for ever.
        if (!isInside(replyOID, table) || replyOID == next)
            return 0;
        if (reply["ValueString"].toString() == "Firmware") {
            if (found)
                *found = true;
            return position;
        }
        next = replyOID;
    }
    return 0;
}

std::optional<std::string> QBExtensionAccessController::scannerFirmwareVersion()
{
    bool found = false;
    auto row = indexOfFirmwareUpdateInfo(&found);
    if (!found)
        return std::nullopt;
    return stringValueAtIndex(row, firmwareValueOID());
}
