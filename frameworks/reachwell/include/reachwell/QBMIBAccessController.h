// An SNMP client that builds its messages itself (MIBDataManager) and sends them through the plug-in's
// connection to a printer or scanner: over USB as "mb" framed PDUs, over the network as whole messages.
//
// Results are dictionaries: "ErrorStatus", "ErrorIndex", "BindingCount", and when the error status is 0
// the bindings ("OID", "ValueType", "Value"; several under "MultiData"). Every failure answers a null
// Value. Not thread-safe: one request at a time.
#pragma once

#include <reachwell/Forward.h>

#include <platform/core/Value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class MIBDataManager;

// ioctl 12's record: command, command size, reply buffer, reply capacity (replaced by the reply size)
// and two words of -1.
struct QBMIBExchangeRecord {
    const std::uint8_t* command;
    std::uint64_t commandSize;
    std::uint8_t* reply;
    std::uint64_t replySize;
    std::int64_t reserved1;
    std::int64_t reserved2;
};
static_assert(sizeof(QBMIBExchangeRecord) == 48, "six words");

class QBMIBAccessController {
public:
    static constexpr std::size_t bufferSize = 512;

    // Sends the command bytes (USB framing included) and answers the reply, at most 512 bytes; nullopt
    // when the exchange fails.
    using Exchange = std::function<std::optional<QBData>(const QBData& command)>;

    // nullptr when the connection cannot be opened.
    static std::shared_ptr<QBMIBAccessController> initWithPrinterAddress(const QBData& address);
    static std::shared_ptr<QBMIBAccessController> initWithScannerAddress(const QBData& address);
    // Over another exchange; `requestID` is the one before the first request's.
    QBMIBAccessController(Exchange exchange, bool isUSB, std::int32_t requestID);
    ~QBMIBAccessController();

    // {"PDUType", "OID", "DeviceIndex"}: the result when exactly one binding came back.
    platform::Value getMIBData(const platform::Value& request);
    // One request each: the array of results, null when none came back.
    platform::Value getMIBDataList(const platform::Value& requests);
    // All requests as one message: the result when two or more bindings came back.
    platform::Value getMultiMIBData(const platform::Value& requests);

    bool isUSB() const { return m_isUSB; }
    std::int32_t requestID() const { return m_requestID; }
    // The request ID that follows `id`: (id + 1) modulo 32,768, never 0.
    static std::int32_t nextRequestID(std::int32_t id);

private:
    static std::shared_ptr<QBMIBAccessController> initWithHandler(std::shared_ptr<QBVEKConnectionHandler> handler);
    // Encodes the built message, exchanges it and decodes the reply into `manager`.
    bool exchangeMessage(MIBDataManager& manager);
    platform::Value resultDictionary(const MIBDataManager& manager) const;

    std::shared_ptr<QBVEKConnectionHandler> m_handler;
    Exchange m_exchange;
    bool m_isUSB = false;
    std::int32_t m_requestID = 1;
};
