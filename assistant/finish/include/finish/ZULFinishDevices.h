// How the finishing pages reach the printer and the scanner just set up: the searches for the model's
// registered devices, the status reply of a found printer and the firmware version of a found scanner.
// The pages take the object the caller put in the sequencer's services (ZULServices); without one they
// use ZULReachwellDevices, the printer-access framework's roads.
//
// A search answers on the run loop of the thread that started it; the handle it gives keeps it going,
// and dropping the handle stops it. Status and version reads block and belong on a background queue:
// the page takes the object on the main thread and hands it to that queue.
#pragma once

#include <reachwell/QBConnectedPrinterController.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QBPrinterStatusReply;

class ZULFinishDevices {
public:
    using PrinterList = QBConnectedPrinterController::PrinterList;
    using Answer = std::function<void(const PrinterList&)>;
    // Nothing when the search had no list at the end of its time.
    using TimedAnswer = std::function<void(const std::optional<PrinterList>&)>;
    using ScannerList = QBConnectedPrinterController::ScannerList;
    using ScannerAnswer = std::function<void(const ScannerList&)>;

    virtual ~ZULFinishDevices() = default;

    // The devices of the pages of this run, taken on the main thread.
    static std::shared_ptr<ZULFinishDevices> current();

    // USB: the model's registered USB printers; else those of the model with the MAC address. Every
    // non-empty result reaches the answer.
    virtual std::shared_ptr<void> searchRegisteredPrinters(bool usb, const std::string& deviceID,
        const std::optional<std::string>& macAddress, Answer answer) = 0;
    // Once, `interval` after the start: the model's registered printers (with the MAC address when given).
    virtual std::shared_ptr<void> searchRegisteredPrintersOnce(const std::string& deviceID,
        const std::optional<std::string>& macAddress, std::chrono::milliseconds interval, TimedAnswer answer) = 0;
    // USB: the model's registered USB scanners with the product ID; else those with the MAC address.
    virtual std::shared_ptr<void> searchRegisteredScanners(bool usb, const std::string& deviceID,
        const std::optional<std::string>& productIDOrMac, ScannerAnswer answer) = 0;
    // Blocks; nothing for a printer without an address or one that does not answer.
    virtual std::shared_ptr<QBPrinterStatusReply> statusReply(const QBConnectedPrinter& printer) = 0;
    // Blocks; by SNMP, else over the scanner command protocol; nothing when the scanner does not answer
    // or has no version.
    virtual std::optional<std::string> scannerFirmwareVersion(const std::string& ipAddress, bool snmp) = 0;
};

// The printer-access framework's roads: the discovery plug-in's searches, the printer's status over its
// plug-in address, the scanner's version by SNMP or the scanner protocol.
class ZULReachwellDevices : public ZULFinishDevices {
public:
    std::shared_ptr<void> searchRegisteredPrinters(bool usb, const std::string& deviceID,
        const std::optional<std::string>& macAddress, Answer answer) override;
    // Without the discovery plug-in no search would ever answer: it answers nothing at once.
    std::shared_ptr<void> searchRegisteredPrintersOnce(const std::string& deviceID,
        const std::optional<std::string>& macAddress, std::chrono::milliseconds interval, TimedAnswer answer) override;
    std::shared_ptr<void> searchRegisteredScanners(bool usb, const std::string& deviceID,
        const std::optional<std::string>& productIDOrMac, ScannerAnswer answer) override;
    std::shared_ptr<QBPrinterStatusReply> statusReply(const QBConnectedPrinter& printer) override;
    std::optional<std::string> scannerFirmwareVersion(const std::string& ipAddress, bool snmp) override;
};
