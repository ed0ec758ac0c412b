// CUPS print queues: listing the destinations, creating a queue from the model's installed PPD (with the
// auto-setup tool's changes and the scanner lines of a multi-function printer), removing a queue and
// making one the default.
//
// Tools are started by their system paths, resolved under the system root: "/usr/sbin/lpadmin",
// "/usr/bin/lpoptions", "/usr/bin/gunzip" and the auto-setup tool. The unpacker and the auto-setup tool
// run to their end, since their standard output is the PPD text; a tool that fails gives nothing.
// Every operation answers NO or nil on failure and shows nothing.
//
// Outside input is kept in its place: a model name that could leave the PPD folder ("/" or a name of
// only dots) has no installed PPD, and scanner lines whose values would break out of their quotes or
// their line are not written.
#pragma once

#include <reachwell/QBQueuedPrinter.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QBCUPSPrinterController {
public:
    using PrinterList = std::vector<std::shared_ptr<QBQueuedPrinter>>;
    using EnumerationBlock = std::function<void(const std::shared_ptr<QBQueuedPrinter>& printer, std::size_t index, bool& stop)>;

    static constexpr const char* installedPPDFolder = "/Library/Printers/PPDs/Contents/Resources";
    static constexpr const char* unpackerPath = "/usr/bin/gunzip";
    static constexpr const char* temporaryInstalledPPDPath = "/var/tmp/Norvo/tempinstalledppd";
    static constexpr const char* temporaryFormatPPDPath = "/var/tmp/Norvo/tempformatppd";
    static constexpr const char* autoSetupToolPath
        = "/Library/Printers/NORVO/Dropline2/AutoSetupTool/ZIZOVadiViderEded2.app/Contents/MacOS/ZIZOVadiViderEded2";
    static constexpr const char* queueToolPath = "/usr/sbin/lpadmin";
    static constexpr const char* defaultPrinterToolPath = "/usr/bin/lpoptions";

    // Every CUPS destination, in CUPS order.
    static PrinterList queuedPrinters();
    // The queues whose PPD "ModelName" is the model as a device ID (and, with the flag, whose PPD
    // AirPrint flag equals it).
    static PrinterList queuedPrintersWithDeviceID(const std::string& modelName);
    static PrinterList queuedPrintersWithDeviceID(const std::string& modelName, bool isAirPrint);
    static std::shared_ptr<QBQueuedPrinter> queuedPrinterWithQueueName(const std::string& queueName);
    static void enumerateQueuedPrinterUsingBlock(const EnumerationBlock& block);
    static void enumerateQueuedPrinterForDeviceID(const std::string& modelName, const EnumerationBlock& block);
    // The first "printer-make-and-model" of each destination that has one.
    static std::vector<std::string> modelNames();
    static std::vector<std::string> modelNames(const cups_dest_t* dests, int count);
    static std::vector<std::string> queueNames();

    // The display name is the model name with the maker's name in front.
    bool addPrinter(const std::string& modelName, const std::string& printerURI, const std::string& uuid);
    bool addPrinter(const std::string& modelName, const std::string& displayName, const std::string& printerURI,
        const std::string& uuid);
    bool createQueue(const std::string& ppdPath, const std::string& printerURI, const std::string& queueName,
        const std::string& displayName);
    bool removeQueue(const std::string& queueName);
    bool setDefaultPrinterWithQueueName(const std::string& queueName);

    // System paths of the model's installed PPD and PostScript PPD; nil for a model name that is no
    // plain file name.
    std::optional<std::string> installedPPDFilePathWithDeviceID(const std::string& modelName) const;
    std::optional<std::string> installedPSPPDFilePathWithDeviceID(const std::string& modelName) const;
    // The unpacked text of a packed PPD (a system path).
    std::optional<std::string> installedPPDStringWithPath(const std::string& path) const;
    std::optional<std::string> installedPPDStringWithDeviceID(const std::string& modelName) const;
    std::optional<std::string> installedPSPPDStringWithDeviceID(const std::string& modelName) const;
    // Write the PPD text to the temporary unpacked PPD and answer its system path.
    std::optional<std::string> temporaryInstalledPPDFilePathWithDeviceID(const std::string& modelName) const;
    std::optional<std::string> temporaryInstalledPPDFilePathWithPath(const std::string& path) const;
    std::optional<std::string> temporaryInstalledPPDFilePathWithPPDString(const std::string& ppd) const;
    // The auto-setup tool's output for the PPD (a system path) and the printer URI.
    std::optional<std::string> formatPPDbyAutoSetupTool(const std::string& ppdPath, const std::string& printerURI) const;
    // The text with "*APICADriver: True", "*APScannerUUID" and "*APScannerModulePath" appended; nil when
    // the UUID or the module path would break its line.
    std::optional<std::string> formatPPDByAddingScannerInfo(const std::string& ppd, const std::string& modelName,
        const std::string& uuid) const;

    // The queue name made of a display name: spaces and "-" become "_".
    static std::string queueNameForDisplayName(const std::string& displayName);
};
