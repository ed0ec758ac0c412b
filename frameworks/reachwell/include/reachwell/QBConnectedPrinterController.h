// Searches for printers and scanners connected by USB or on the network, and waits for a device just set
// up to appear, through the plug-in's discovery interface.
//
// Blocks are called on the run loop of the thread that started the search: connected and registered
// searches as the plug-in reports, timed searches from a one-shot timer on the clock. Without a usable
// plug-in no search answers. One search runs at a time; results stop with stopSearching() or when the
// controller goes.
#pragma once

#include <reachwell/Forward.h>

#include <platform/core/RunLoop.h>
#include <platform/core/Value.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QBConnectedPrinterController : public std::enable_shared_from_this<QBConnectedPrinterController> {
public:
    using PrinterList = std::vector<std::shared_ptr<QBConnectedPrinter>>;
    using ScannerList = std::vector<std::shared_ptr<QBConnectedScanner>>;
    using PrintersBlock = std::function<void(const PrinterList&)>;
    using ScannersBlock = std::function<void(const ScannerList&)>;
    // Timed search: nil when the plug-in has no list at the end of the interval.
    using OptionalPrintersBlock = std::function<void(const std::optional<PrinterList>&)>;

    enum SearchMask { USB = 1, Network = 8, USBAndNetwork = 9 };

    static std::shared_ptr<QBConnectedPrinterController> init();
    ~QBConnectedPrinterController();

    const std::shared_ptr<QBVEKPluginAccess>& vekAccess() const { return m_vekAccess; }

    // Connected devices: the first result ends the search and is delivered once.
    void usbPrinters(PrintersBlock block);
    void networkPrinters(PrintersBlock block);
    void networkScanners(ScannersBlock block);
    void usbAndNetworkPrinters(PrintersBlock block);
    void usbPrintersWithTargetNames(const std::vector<std::string>& names, PrintersBlock block);
    void networkPrintersWithTargetNames(const std::vector<std::string>& names, PrintersBlock block);
    void usbAndNetworkPrintersWithTargetNames(const std::vector<std::string>& names, PrintersBlock block);
    // Every printer-finder result, without ending the search.
    void networkPrintersForPrinterFinder(PrintersBlock block);

    // Registered devices: every non-empty result (after the filter) reaches the block.
    void registerdPrinters(const std::optional<std::string>& name, const std::optional<std::string>& macAddress,
        PrintersBlock block);
    void networkRegisterdPrinters(const std::optional<std::string>& name, const std::optional<std::string>& macAddress,
        PrintersBlock block);
    void usbRegisterdPrinters(const std::optional<std::string>& name, PrintersBlock block);
    // Once, after the interval, the current list.
    void registerdPrinters(const std::optional<std::string>& name, const std::optional<std::string>& macAddress,
        std::chrono::milliseconds timeInterval, OptionalPrintersBlock block);
    // Once, after the interval, only when network printers were found.
    void networkRegisterdPrinters(const std::optional<std::string>& name, const std::optional<std::string>& macAddress,
        std::chrono::milliseconds timeInterval, PrintersBlock block);
    void registerdScanners(const std::optional<std::string>& name, const std::optional<std::string>& pid,
        const std::optional<std::string>& macAddress, ScannersBlock block);
    void registerdScanners(const std::optional<std::string>& name, const std::optional<std::string>& macAddress,
        ScannersBlock block);
    void networkRegisterdScanners(const std::optional<std::string>& name, const std::optional<std::string>& macAddress,
        ScannersBlock block);
    void usbRegisterdScanners(const std::optional<std::string>& name, const std::optional<std::string>& pid,
        ScannersBlock block);
    void registerdScanners(const platform::Value& scannerList, ScannersBlock block);
    void usbRegisterdScanners(const platform::Value& scannerList, ScannersBlock block);

    void stopSearching();

    static PrinterList convertToConnectedPrinter(const platform::Value& infoList);
    static ScannerList convertToConnectedScanner(const platform::Value& infoList);
    // The found printers whose name is one of `confirmList`, in the list's order (a name given twice adds
    // its printers twice).
    static PrinterList extractionConnectedPrinter(const PrinterList& printers, const std::vector<std::string>& confirmList);
    // The printer list of a result dictionary, converted.
    static PrinterList convertPrinterInfo(const platform::Value& result);

    QBConnectedPrinterController();

private:
    using Filter = std::function<bool(int connectedType)>;

    void connected(int mask, std::function<void(const platform::Value&)> handler);
    void registeredPrinters(const std::optional<std::string>& name, const std::optional<std::string>& macAddress,
        Filter filter, PrintersBlock block);
    void registeredScanners(const platform::Value& request, Filter filter, ScannersBlock block);
    void afterInterval(std::chrono::milliseconds interval, std::function<void()> action);
    static platform::Value printerRequest(const std::string& name, const std::optional<std::string>& macAddress);
    static platform::Value scannerRequest(const std::optional<std::string>& name, const std::optional<std::string>& pid,
        const std::optional<std::string>& macAddress);

    std::shared_ptr<QBVEKPluginAccess> m_vekAccess;
    platform::TimerHandle m_timer;
};
