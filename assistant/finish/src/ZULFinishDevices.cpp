/*
 * Gives the finishing pages one interface for finding registered printers and scanners and for
 * reading their status or firmware version. Callers take an implementation from current() and
 * start a search with a callback. The search methods return the controller as an untyped handle,
 * which the caller holds for as long as it wants the search and then releases.
 */
#include <finish/ZULFinishDevices.h>

#include <torvane/ZULSequenceManager.h>

#include <reachwell/QBConnectedPrinter.h>
#include <reachwell/QBExtensionAccessController.h>
#include <reachwell/QBPrinterStatusReply.h>
#include <reachwell/QBScannerAccessController.h>
#include <reachwell/ReachwellController.h>

std::shared_ptr<ZULFinishDevices> ZULFinishDevices::current()
{
    // An implementation registered with the sequence manager's services wins, which lets a
    // substitute stand in for real devices. Otherwise every call builds a new object, so callers
    // must not expect shared state between two calls.
    if (auto injected = ZULSequenceManager::sharedManager()->services().get<ZULFinishDevices>())
        return injected;
    return std::make_shared<ZULReachwellDevices>();
}

std::shared_ptr<void> ZULReachwellDevices::searchRegisteredPrinters(bool usb, const std::string& deviceID,
    const std::optional<std::string>& macAddress, Answer answer)
{
    auto search = QBConnectedPrinterController::init();
    // The USB search matches by device ID alone; the MAC address is used only on the other branch.
    if (usb)
        search->usbRegisterdPrinters(deviceID, std::move(answer));
    else
        search->registerdPrinters(deviceID, macAddress, std::move(answer));
    return search;
}

std::shared_ptr<void> ZULReachwellDevices::searchRegisteredPrintersOnce(const std::string& deviceID,
    const std::optional<std::string>& macAddress, std::chrono::milliseconds interval, TimedAnswer answer)
{
    auto search = QBConnectedPrinterController::init();
    // When no search can start, the answer is nullopt and arrives before this method returns,
    // together with a null handle. Callers must cope with a callback that runs before they have
    // stored the result.
    if (!search || !search->vekAccess()) {
        answer(std::nullopt);
        return nullptr;
    }
    search->registerdPrinters(deviceID, macAddress, interval, std::move(answer));
    return search;
}

std::shared_ptr<void> ZULReachwellDevices::searchRegisteredScanners(bool usb, const std::string& deviceID,
    const std::optional<std::string>& productIDOrMac, ScannerAnswer answer)
{
    auto search = QBConnectedPrinterController::init();
    if (usb)
        search->usbRegisterdScanners(deviceID, productIDOrMac, std::move(answer));
    else
        search->registerdScanners(deviceID, productIDOrMac, std::move(answer));
    return search;
}

std::shared_ptr<QBPrinterStatusReply> ZULReachwellDevices::statusReply(const QBConnectedPrinter& printer)
{
    // A printer without an address and a controller that cannot be created both yield null, so
    // callers see one "no reply" case.
    auto address = printer.printerAddress();
    if (!address)
        return nullptr;
    auto controller = ReachwellController::initWithAddress(*address);
    return controller ? controller->statusReply() : nullptr;
}

std::optional<std::string> ZULReachwellDevices::scannerFirmwareVersion(const std::string& ipAddress, bool snmp)
{
    if (snmp) {
        auto extension = QBExtensionAccessController::initWithIPAddress(ipAddress);
        return extension ? extension->scannerFirmwareVersion() : std::nullopt;
    }
    return QBScannerAccessController(ipAddress).firmwareVersion();
}
