#include <connect/ZULConnectDevices.h>

#include <torvane/ZULSequenceManager.h>

#include <reachwell/QBCUPSPrinterController.h>
#include <reachwell/QBConnectedPrinterController.h>
#include <reachwell/QBPPDFile.h>
#include <reachwell/QBQueuedPrinter.h>
#include <tessel/QBLog.h>

std::shared_ptr<ZULConnectDevices> ZULConnectDevices::current()
{
    if (auto injected = ZULSequenceManager::sharedManager()->services().get<ZULConnectDevices>())
        return injected;
    return std::make_shared<ZULReachwellConnectDevices>();
}

std::function<void()> ZULReachwellConnectDevices::searchRegisteredOverUSB(
    const std::string& deviceID, bool scanner, const std::string& productID, Found found)
{
    auto controller = QBConnectedPrinterController::init();
    if (scanner) {
        controller->usbRegisterdScanners(deviceID, productID,
            [found](const QBConnectedPrinterController::ScannerList& scanners) { found(scanners.size()); });
    } else {
        controller->usbRegisterdPrinters(
            deviceID, [found](const QBConnectedPrinterController::PrinterList& printers) { found(printers.size()); });
    }
    return [controller] { controller->stopSearching(); };
}

bool ZULReachwellConnectDevices::hasAirPrintQueueOverUSB(const std::string& deviceID)
{
    auto queues = QBCUPSPrinterController::queuedPrintersWithDeviceID(deviceID);
    if (queues.empty())
        QBLog::sharedObject()->writeLog("wait until AirPrint queue is created...");
    for (const auto& queue : queues) {
        if (!queue || !queue->isConnectedViaUSB())
            continue;
        auto ppd = QBPPDFile::initWithQueueName(queue->queueName());
        if (ppd && ppd->isAirPrint())
            return true;
    }
    return false;
}
