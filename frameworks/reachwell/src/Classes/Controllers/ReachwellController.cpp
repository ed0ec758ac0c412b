#include <reachwell/ReachwellController.h>

#include <reachwell/QB1284DeviceID.h>
#include <reachwell/QBCDData.h>
#include <reachwell/QBDIData.h>
#include <reachwell/QBExCDData.h>
#include <reachwell/QBIAData.h>
#include <reachwell/QBIIData.h>
#include <reachwell/QBPrinterStatusReply.h>
#include <reachwell/QBQELSupportAccess.h>
#include <reachwell/QBVEKPluginAccess.h>
#include <reachwell/QBVIData.h>

#include <functional>

namespace {

// One connection for one request: opened, asked, ended before the reply object is built.
template <class Reply>
std::shared_ptr<Reply> oneShot(const QBData& address, const std::function<std::optional<QBData>(QBVEKPluginAccess&)>& request,
    std::shared_ptr<Reply> (*make)(std::optional<QBData>))
{
    std::optional<QBData> reply;
    {
        auto access = QBVEKPluginAccess::initWithAddress(address);
        if (!access)
            return nullptr;
        reply = request(*access);
    }
    if (!reply)
        return nullptr;
    return make(std::move(reply));
}

} // namespace

ReachwellController::~ReachwellController() = default;

std::shared_ptr<ReachwellController> ReachwellController::init()
{
    return std::make_shared<ReachwellController>();
}

std::shared_ptr<ReachwellController> ReachwellController::initWithAddress(const QBData& address)
{
    return initWithAddress(address, 0);
}

std::shared_ptr<ReachwellController> ReachwellController::initWithAddress(const QBData& address, unsigned mode)
{
    auto controller = init();
    controller->m_printerAddress = address;
    controller->m_vekAccess = QBVEKPluginAccess::initWithAddress(address);
    if (controller->m_vekAccess)
        controller->m_vekAccess->setAccessMode(mode);
    return controller;
}

std::shared_ptr<ReachwellController> ReachwellController::initWithQueueName(const std::string& queueName)
{
    return initWithQueueName(queueName, 0);
}

std::shared_ptr<ReachwellController> ReachwellController::initWithQueueName(const std::string& queueName, unsigned mode)
{
    auto address = printerAddressWithQueueName(queueName);
    if (!address)
        return init();
    return initWithAddress(*address, mode);
}

std::shared_ptr<QBPrinterStatusReply> ReachwellController::statusReply()
{
    return m_vekAccess ? QBPrinterStatusReply::initWithStatusData(m_vekAccess->statusReplyData()) : nullptr;
}

std::shared_ptr<QB1284DeviceID> ReachwellController::printer1284DeviceID()
{
    return m_vekAccess ? QB1284DeviceID::initWithData(m_vekAccess->printer1284DeviceIDData()) : nullptr;
}

std::shared_ptr<QBCDData> ReachwellController::cdData()
{
    return m_vekAccess ? QBCDData::printerCDDataWithData(m_vekAccess->cdData()) : nullptr;
}

std::shared_ptr<QBExCDData> ReachwellController::exCDData()
{
    return m_vekAccess ? QBExCDData::printerExCDDataWithData(m_vekAccess->exCDData()) : nullptr;
}

std::optional<QBData> ReachwellController::exCDDataWithOffset(std::int16_t offset, std::int16_t end)
{
    return m_vekAccess ? m_vekAccess->exCDDataWithOffset(offset, end) : std::nullopt;
}

std::shared_ptr<QBDIData> ReachwellController::diData()
{
    return m_vekAccess ? QBDIData::printerDIDataWithData(m_vekAccess->diData()) : nullptr;
}

std::shared_ptr<QBIAData> ReachwellController::iaData()
{
    return m_vekAccess ? QBIAData::printerCSICDataWithData(m_vekAccess->iaData()) : nullptr;
}

std::shared_ptr<QBIIData> ReachwellController::iiDataAtCartridgePosition(std::uint8_t position)
{
    return m_vekAccess ? QBIIData::printerIIDataWithData(m_vekAccess->iiDataAtCartridgePosition(position)) : nullptr;
}

std::shared_ptr<QBVIData> ReachwellController::viData(std::uint8_t parameter)
{
    return m_vekAccess ? QBVIData::printerVIDataWithData(m_vekAccess->viData(parameter)) : nullptr;
}

bool ReachwellController::executeEX06(std::uint8_t value)
{
    if (!m_vekAccess)
        return false;
    return QBCommandData(m_vekAccess->executeEX06(value)).isCommandSupport("ex");
}

// --- One-shot forms -----------------------------------------------------------------------------

std::optional<QBData> ReachwellController::printerAddressWithQueueName(const std::string& queueName)
{
    return QBQELSupportAccess().printerAddressWithQueueName(queueName);
}

std::shared_ptr<QBPrinterStatusReply> ReachwellController::printerStatusReplyWithAddress(const QBData& address)
{
    return oneShot<QBPrinterStatusReply>(address, &QBVEKPluginAccess::statusReplyData, &QBPrinterStatusReply::initWithStatusData);
}

std::shared_ptr<QBPrinterStatusReply> ReachwellController::printerStatusReplyWithQueueName(const std::string& queueName)
{
    auto address = printerAddressWithQueueName(queueName);
    return address ? printerStatusReplyWithAddress(*address) : nullptr;
}

std::shared_ptr<QB1284DeviceID> ReachwellController::printer1284DeviceIDWithAddress(const QBData& address)
{
    std::optional<QBData> reply;
    {
        auto access = QBVEKPluginAccess::initWithAddress(address);
        if (!access)
            return nullptr;
        reply = access->printer1284DeviceIDData();
    }
    return QB1284DeviceID::initWithData(reply);
}

std::shared_ptr<QBCDData> ReachwellController::printerCDDataWithAddress(const QBData& address)
{
    return oneShot<QBCDData>(address, &QBVEKPluginAccess::cdData, &QBCDData::printerCDDataWithData);
}

std::shared_ptr<QBExCDData> ReachwellController::printerExCDDataWithAddress(const QBData& address)
{
    return oneShot<QBExCDData>(address, &QBVEKPluginAccess::exCDData, &QBExCDData::printerExCDDataWithData);
}

std::optional<QBData> ReachwellController::printerExCDDataWithOffset(const QBData& address, std::int16_t start, std::int16_t end)
{
    auto access = QBVEKPluginAccess::initWithAddress(address);
    return access ? access->exCDDataWithOffset(start, end) : std::nullopt;
}

std::shared_ptr<QBDIData> ReachwellController::printerDIDataWithAddress(const QBData& address)
{
    return oneShot<QBDIData>(address, &QBVEKPluginAccess::diData, &QBDIData::printerDIDataWithData);
}

std::shared_ptr<QBIAData> ReachwellController::printerIADataWithAddress(const QBData& address)
{
    return oneShot<QBIAData>(address, &QBVEKPluginAccess::iaData, &QBIAData::printerCSICDataWithData);
}

std::shared_ptr<QBIIData> ReachwellController::printerIIDataWithAddress(const QBData& address, std::uint8_t cartridgePosition)
{
    return oneShot<QBIIData>(address, [cartridgePosition](QBVEKPluginAccess& access) {
        return access.iiDataAtCartridgePosition(cartridgePosition);
    }, &QBIIData::printerIIDataWithData);
}

std::shared_ptr<QBVIData> ReachwellController::printerVIDataWithAddress(const QBData& address, std::uint8_t param)
{
    return oneShot<QBVIData>(address, [param](QBVEKPluginAccess& access) { return access.viData(param); },
        &QBVIData::printerVIDataWithData);
}
