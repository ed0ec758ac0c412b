// The one way to ask a single printer for information: its status reply, IEEE 1284 device ID, counters
// and the device, ink, cartridge and version replies, and the EX06 command.
//
// The object form keeps one plug-in connection from initialisation to its end; without one (a printer
// that cannot be opened, a queue the queue-support framework does not know) every request answers nil
// or NO. The class methods each open a connection of their own, send one request and close it again.
// Nothing is retried and no error is reported beyond the nil answers.
#pragma once

#include <reachwell/Forward.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ReachwellController {
public:
    ReachwellController() = default;
    ~ReachwellController();

    static std::shared_ptr<ReachwellController> init();
    static std::shared_ptr<ReachwellController> initWithAddress(const QBData& address);
    static std::shared_ptr<ReachwellController> initWithAddress(const QBData& address, unsigned mode);
    static std::shared_ptr<ReachwellController> initWithQueueName(const std::string& queueName);
    static std::shared_ptr<ReachwellController> initWithQueueName(const std::string& queueName, unsigned mode);

    std::shared_ptr<QBPrinterStatusReply> statusReply();
    std::shared_ptr<QB1284DeviceID> printer1284DeviceID();
    // Also when no reply came back (its data is then nil); nullptr without a connection.
    std::shared_ptr<QBCDData> cdData();
    std::shared_ptr<QBExCDData> exCDData();
    std::optional<QBData> exCDDataWithOffset(std::int16_t offset, std::int16_t end);
    std::shared_ptr<QBDIData> diData();
    std::shared_ptr<QBIAData> iaData();
    std::shared_ptr<QBIIData> iiDataAtCartridgePosition(std::uint8_t position);
    std::shared_ptr<QBVIData> viData(std::uint8_t parameter);
    // YES unless the printer answers that it does not support "ex" (YES also without a reply); NO
    // without a connection.
    bool executeEX06(std::uint8_t value);

    const std::shared_ptr<QBVEKPluginAccess>& vekAccess() const { return m_vekAccess; }
    void setVekAccess(std::shared_ptr<QBVEKPluginAccess> access) { m_vekAccess = std::move(access); }
    const std::optional<QBData>& printerAddress() const { return m_printerAddress; }
    void setPrinterAddress(std::optional<QBData> address) { m_printerAddress = std::move(address); }

    // One-shot forms: each nil when the connection cannot be made or no reply came back.
    static std::optional<QBData> printerAddressWithQueueName(const std::string& queueName);
    static std::shared_ptr<QBPrinterStatusReply> printerStatusReplyWithAddress(const QBData& address);
    static std::shared_ptr<QBPrinterStatusReply> printerStatusReplyWithQueueName(const std::string& queueName);
    static std::shared_ptr<QB1284DeviceID> printer1284DeviceIDWithAddress(const QBData& address);
    static std::shared_ptr<QBCDData> printerCDDataWithAddress(const QBData& address);
    static std::shared_ptr<QBExCDData> printerExCDDataWithAddress(const QBData& address);
    static std::optional<QBData> printerExCDDataWithOffset(const QBData& address, std::int16_t start, std::int16_t end);
    static std::shared_ptr<QBDIData> printerDIDataWithAddress(const QBData& address);
    static std::shared_ptr<QBIAData> printerIADataWithAddress(const QBData& address);
    static std::shared_ptr<QBIIData> printerIIDataWithAddress(const QBData& address, std::uint8_t cartridgePosition);
    static std::shared_ptr<QBVIData> printerVIDataWithAddress(const QBData& address, std::uint8_t param);

private:
    std::shared_ptr<QBVEKPluginAccess> m_vekAccess;
    std::optional<QBData> m_printerAddress;
};
