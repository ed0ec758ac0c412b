#include <reachwell/QBMIBAccessController.h>

#include <reachwell/MIBDataManager.h>
#include <reachwell/QBVEKConnectionHandler.h>
#include <reachwell/QBVEKPluginAccess.h>

#include <platform/core/Clock.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr std::size_t usbReplyPDUOffset = 21;
constexpr std::size_t usbReplyTrailer = 2;
constexpr std::size_t usbMinimumReply = 24;

std::int32_t initialRequestID()
{
    auto since = platform::Clock::current().wallNow().time_since_epoch();
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(since).count() % 1'000'000;
    return micros > 0 ? static_cast<std::int32_t>(micros) : 1;
}

platform::Value bindingValue(const SNMPBinding& binding)
{
    switch (binding.valueKind) {
    case SNMPBoolean:
    case SNMPInteger:
        return platform::Value::integer(binding.number);
    case SNMPCounter:
    case SNMPTimeTicks:
    case SNMPCounter64:
        return platform::Value::unsignedInteger(binding.unsignedNumber);
    case SNMPOctetString:
        return platform::Value::data(binding.bytes);
    default:
        return {};
    }
}

platform::Value bindingDictionary(const SNMPBinding& binding)
{
    auto entry = platform::Value::dictionary({
        { "OID", platform::Value::string(binding.oidText) },
        { "ValueType", platform::Value::integer(binding.valueKind) },
    });
    if (auto value = bindingValue(binding); !value.isNull())
        entry.set("Value", value);
    return entry;
}

SNMPBindingRequest bindingRequest(const platform::Value& request)
{
    SNMPBindingRequest binding;
    binding.oid = request["OID"].toString();
    auto index = request["DeviceIndex"].toInteger(0);
    binding.hrDeviceIndex = index > 0 && index <= 0xFFFFFFFFll ? static_cast<std::uint32_t>(index) : 0;
    return binding;
}

std::uint32_t pduTypeOf(const platform::Value& request, std::uint32_t fallback)
{
    auto type = request["PDUType"];
    return type.isNumber() ? static_cast<std::uint32_t>(type.toInteger()) : fallback;
}

} // namespace

std::shared_ptr<QBMIBAccessController> QBMIBAccessController::initWithPrinterAddress(const QBData& address)
{
    return initWithHandler(QBVEKConnectionHandler::initWithAdress(address, QBVEKPluginAccess::vekPath(), ""));
}

std::shared_ptr<QBMIBAccessController> QBMIBAccessController::initWithScannerAddress(const QBData& address)
{
    return initWithHandler(QBVEKConnectionHandler::initForUSBCBT(address, QBVEKPluginAccess::vekPath(), ""));
}

std::shared_ptr<QBMIBAccessController> QBMIBAccessController::initWithHandler(std::shared_ptr<QBVEKConnectionHandler> handler)
{
    if (!handler || handler->open() != 0)
        return nullptr;
    // A handler on the USB channel fills the record but answers -1, so only the record counts.
    VEKInfoRecord info {};
    handler->getInfo(info);
    bool usb = info.words[0] == VEK_CONNECTION_KIND_USB;
    auto* raw = handler.get();
    Exchange exchange = [raw, usb](const QBData& command) -> std::optional<QBData> {
        QBData reply(bufferSize, 0);
        std::uint64_t replySize = 0;
        if (usb) {
            VEKControlRecord record { command.data(), command.size(), reply.data(), bufferSize };
            if (raw->control(record) != 0)
                return std::nullopt;
            replySize = record.replySize;
        } else {
            QBMIBExchangeRecord record { command.data(), command.size(), reply.data(), bufferSize, -1, -1 };
            if (raw->IOCTL(VEK_IOCTL_SNMP, &record) != 0)
                return std::nullopt;
            replySize = record.replySize;
        }
        // A plug-in may report more than it could write.
        reply.resize(std::min<std::uint64_t>(replySize, bufferSize));
        return reply;
    };
    auto controller = std::make_shared<QBMIBAccessController>(std::move(exchange), usb, initialRequestID());
    controller->m_handler = std::move(handler);
    return controller;
}

QBMIBAccessController::QBMIBAccessController(Exchange exchange, bool isUSB, std::int32_t requestID)
    : m_exchange(std::move(exchange))
    , m_isUSB(isUSB)
    , m_requestID(requestID)
{
}

QBMIBAccessController::~QBMIBAccessController()
{
    if (m_handler)
        m_handler->close();
}

std::int32_t QBMIBAccessController::nextRequestID(std::int32_t id)
{
    std::int32_t next = static_cast<std::int32_t>((static_cast<std::int64_t>(id) + 1) % 32768);
    return next <= 0 ? 1 : next;
}

bool QBMIBAccessController::exchangeMessage(MIBDataManager& manager)
{
    QBData message;
    if (manager.encode(message, m_isUSB) != 0 || !m_exchange)
        return false;
    QBData command;
    if (m_isUSB) {
        // "mb" and the 16-bit little-endian length before the PDU.
        command = { 'm', 'b', static_cast<std::uint8_t>(message.size()), static_cast<std::uint8_t>(message.size() >> 8) };
        command.insert(command.end(), message.begin(), message.end());
    } else {
        command = std::move(message);
    }
    auto reply = m_exchange(command);
    if (!reply)
        return false;
    if (reply->size() > bufferSize)
        reply->resize(bufferSize);
    if (m_isUSB) {
        if (reply->size() < usbMinimumReply)
            return false;
        std::size_t length = reply->size() - usbReplyPDUOffset - usbReplyTrailer;
        return manager.decode(reply->data() + usbReplyPDUOffset, length, true) == 0;
    }
    return manager.decode(reply->data(), reply->size(), false) == 0;
}

platform::Value QBMIBAccessController::resultDictionary(const MIBDataManager& manager) const
{
    auto result = platform::Value::dictionary({
        { "ErrorStatus", platform::Value::integer(manager.getErrorStatus()) },
        { "ErrorIndex", platform::Value::integer(manager.getErrorIndex()) },
        { "BindingCount", platform::Value::integer(static_cast<std::int64_t>(manager.getBindingCount())) },
    });
    if (manager.getErrorStatus() != 0)
        return result;
    if (manager.getBindingCount() == 1) {
        auto single = bindingDictionary(*manager.getBinding(0));
        for (const auto& key : single.keys())
            result.set(key, single[key]);
    } else if (manager.getBindingCount() > 1) {
        auto list = platform::Value::array();
        for (std::size_t i = 0; i < manager.getBindingCount(); ++i)
            list.append(bindingDictionary(*manager.getBinding(i)));
        result.set("MultiData", list);
    }
    return result;
}

platform::Value QBMIBAccessController::getMIBData(const platform::Value& request)
{
    m_requestID = nextRequestID(m_requestID);
    auto binding = bindingRequest(request);
    MIBDataManager manager;
    if (manager.setPacketTableWithOIDs(m_requestID, pduTypeOf(request, SNMPGetRequest), binding.oid, binding.hrDeviceIndex) != 0)
        return {};
    if (!exchangeMessage(manager) || manager.getBindingCount() != 1)
        return {};
    return resultDictionary(manager);
}

platform::Value QBMIBAccessController::getMIBDataList(const platform::Value& requests)
{
    auto results = platform::Value::array();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (auto result = getMIBData(requests[i]); !result.isNull())
            results.append(result);
    }
    return results.empty() ? platform::Value() : results;
}

platform::Value QBMIBAccessController::getMultiMIBData(const platform::Value& requests)
{
    m_requestID = nextRequestID(m_requestID);
    std::vector<SNMPBindingRequest> bindings;
    std::uint32_t pduType = SNMPGetRequest;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        bindings.push_back(bindingRequest(requests[i]));
        pduType = pduTypeOf(requests[i], pduType);
    }
    MIBDataManager manager;
    if (manager.setPacketTableWithOIDs(m_requestID, pduType, bindings) != 0)
        return {};
    if (!exchangeMessage(manager) || manager.getBindingCount() < 2)
        return {};
    auto result = resultDictionary(manager);
    return result.empty() ? platform::Value() : result;
}
