// How the finishing pages reach the printer: the search for the registered printers of the model and the
// status reply of one found printer. Tests install their own search and reader.
//
// A search answers on the run loop of the thread that started it; the handle it gives keeps it going,
// and dropping the handle stops it. Status reads block and belong on a background queue.
#pragma once

#include <reachwell/QBConnectedPrinterController.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QBPrinterStatusReply;

class ZULFinishDevices {
public:
    using PrinterList = QBConnectedPrinterController::PrinterList;
    using Answer = std::function<void(const PrinterList&)>;
    using Search = std::function<std::shared_ptr<void>(bool usb, const std::string& deviceID,
        const std::optional<std::string>& macAddress, Answer answer)>;
    using ScannerList = QBConnectedPrinterController::ScannerList;
    using ScannerAnswer = std::function<void(const ScannerList&)>;
    // USB: the model's registered USB scanners with the product ID; else those with the MAC address.
    using ScannerSearch = std::function<std::shared_ptr<void>(bool usb, const std::string& deviceID,
        const std::optional<std::string>& productIDOrMac, ScannerAnswer answer)>;
    using StatusReader = std::function<std::shared_ptr<QBPrinterStatusReply>(const QBConnectedPrinter&)>;
    // The firmware version of the scanner at the address: by SNMP, else over the scanner command protocol.
    using VersionReader = std::function<std::optional<std::string>(const std::string& ipAddress, bool snmp)>;

    static void setPrinterSearch(Search search);
    static void setStatusReader(StatusReader reader);
    static void setScannerSearch(ScannerSearch search);
    static void setVersionReader(VersionReader reader);
    // Blocks; nothing when the scanner does not answer or has no version.
    static std::optional<std::string> scannerFirmwareVersion(const std::string& ipAddress, bool snmp);
    static std::shared_ptr<void> searchRegisteredScanners(bool usb, const std::string& deviceID,
        const std::optional<std::string>& productIDOrMac, ScannerAnswer answer);

    // USB: the model's registered USB printers; else those of the model with the MAC address.
    static std::shared_ptr<void> searchRegisteredPrinters(bool usb, const std::string& deviceID,
        const std::optional<std::string>& macAddress, Answer answer);
    // Nothing for a printer without an address or one that does not answer.
    static std::shared_ptr<QBPrinterStatusReply> statusReply(const QBConnectedPrinter& printer);
};
