#include <finish/ZULFinishDevices.h>

#include <reachwell/QBConnectedPrinter.h>
#include <reachwell/QBExtensionAccessController.h>
#include <reachwell/QBPrinterStatusReply.h>
#include <reachwell/QBScannerAccessController.h>
#include <reachwell/ReachwellController.h>

#include <mutex>

namespace {
std::mutex hooksMutex;
ZULFinishDevices::Search& searchHook()
{
    static ZULFinishDevices::Search hook;
    return hook;
}
ZULFinishDevices::ScannerSearch& scannerHook()
{
    static ZULFinishDevices::ScannerSearch hook;
    return hook;
}
ZULFinishDevices::StatusReader& readerHook()
{
    static ZULFinishDevices::StatusReader hook;
    return hook;
}
ZULFinishDevices::VersionReader& versionHook()
{
    static ZULFinishDevices::VersionReader hook;
    return hook;
}
}

void ZULFinishDevices::setPrinterSearch(Search search)
{
    std::lock_guard lock(hooksMutex);
    searchHook() = std::move(search);
}

void ZULFinishDevices::setStatusReader(StatusReader reader)
{
    std::lock_guard lock(hooksMutex);
    readerHook() = std::move(reader);
}

std::shared_ptr<void> ZULFinishDevices::searchRegisteredPrinters(bool usb, const std::string& deviceID,
    const std::optional<std::string>& macAddress, Answer answer)
{
    Search hook;
    {
        std::lock_guard lock(hooksMutex);
        hook = searchHook();
    }
    if (hook)
        return hook(usb, deviceID, macAddress, std::move(answer));
    auto search = QBConnectedPrinterController::init();
    if (usb)
        search->usbRegisterdPrinters(deviceID, std::move(answer));
    else
        search->registerdPrinters(deviceID, macAddress, std::move(answer));
    return search;
}

std::shared_ptr<QBPrinterStatusReply> ZULFinishDevices::statusReply(const QBConnectedPrinter& printer)
{
    StatusReader hook;
    {
        std::lock_guard lock(hooksMutex);
        hook = readerHook();
    }
    if (hook)
        return hook(printer);
    auto address = printer.printerAddress();
    if (!address)
        return nullptr;
    auto controller = ReachwellController::initWithAddress(*address);
    return controller ? controller->statusReply() : nullptr;
}

void ZULFinishDevices::setScannerSearch(ScannerSearch search)
{
    std::lock_guard lock(hooksMutex);
    scannerHook() = std::move(search);
}

std::shared_ptr<void> ZULFinishDevices::searchRegisteredScanners(bool usb, const std::string& deviceID,
    const std::optional<std::string>& productIDOrMac, ScannerAnswer answer)
{
    ScannerSearch hook;
    {
        std::lock_guard lock(hooksMutex);
        hook = scannerHook();
    }
    if (hook)
        return hook(usb, deviceID, productIDOrMac, std::move(answer));
    auto search = QBConnectedPrinterController::init();
    if (usb)
        search->usbRegisterdScanners(deviceID, productIDOrMac, std::move(answer));
    else
        search->registerdScanners(deviceID, productIDOrMac, std::move(answer));
    return search;
}

void ZULFinishDevices::setVersionReader(VersionReader reader)
{
    std::lock_guard lock(hooksMutex);
    versionHook() = std::move(reader);
}

std::optional<std::string> ZULFinishDevices::scannerFirmwareVersion(const std::string& ipAddress, bool snmp)
{
    VersionReader hook;
    {
        std::lock_guard lock(hooksMutex);
        hook = versionHook();
    }
    if (hook)
        return hook(ipAddress, snmp);
    if (snmp) {
        auto extension = QBExtensionAccessController::initWithIPAddress(ipAddress);
        return extension ? extension->scannerFirmwareVersion() : std::nullopt;
    }
    return QBScannerAccessController(ipAddress).firmwareVersion();
}
