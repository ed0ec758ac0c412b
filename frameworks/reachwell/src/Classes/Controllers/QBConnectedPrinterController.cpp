#include <reachwell/QBConnectedPrinterController.h>

#include <reachwell/QBConnectedPrinter.h>
#include <reachwell/QBConnectedScanner.h>
#include <reachwell/QBVEKPluginAccess.h>

using platform::Value;

namespace {

bool isNetworkScannerType(int type)
{
    return type == 1 || type == 2 || type == 3;
}

} // namespace

QBConnectedPrinterController::QBConnectedPrinterController() = default;

std::shared_ptr<QBConnectedPrinterController> QBConnectedPrinterController::init()
{
    auto controller = std::make_shared<QBConnectedPrinterController>();
    controller->m_vekAccess = QBVEKPluginAccess::init();
    return controller;
}

QBConnectedPrinterController::~QBConnectedPrinterController()
{
    m_timer.cancel();
}

QBConnectedPrinterController::PrinterList QBConnectedPrinterController::convertToConnectedPrinter(const Value& infoList)
{
    PrinterList printers;
    for (std::size_t index = 0; index < infoList.size(); ++index)
        if (infoList.at(index).isDictionary())
            printers.push_back(QBConnectedPrinter::connectedPrinterWithDictionary(infoList.at(index)));
    return printers;
}

QBConnectedPrinterController::ScannerList QBConnectedPrinterController::convertToConnectedScanner(const Value& infoList)
{
    ScannerList scanners;
    for (std::size_t index = 0; index < infoList.size(); ++index)
        if (infoList.at(index).isDictionary())
            scanners.push_back(QBConnectedScanner::connectedScannerWithDictionary(infoList.at(index)));
    return scanners;
}

QBConnectedPrinterController::PrinterList QBConnectedPrinterController::convertPrinterInfo(const Value& result)
{
    return convertToConnectedPrinter(result.get("InfoPrinterList"));
}

QBConnectedPrinterController::PrinterList QBConnectedPrinterController::extractionConnectedPrinter(
    const PrinterList& printers, const std::vector<std::string>& confirmList)
{
    PrinterList wanted;
    for (const auto& name : confirmList)
        for (const auto& printer : printers)
            if (printer->printerName() == name)
                wanted.push_back(printer);
    return wanted;
}

// --- Connected searches -------------------------------------------------------------------------

void QBConnectedPrinterController::connected(int mask, std::function<void(const Value&)> handler)
{
    if (m_vekAccess)
        m_vekAccess->connectedPrinters(mask, std::move(handler));
}

void QBConnectedPrinterController::usbPrinters(PrintersBlock block)
{
    connected(USB, [block](const Value& result) { block(convertPrinterInfo(result)); });
}

void QBConnectedPrinterController::networkPrinters(PrintersBlock block)
{
    connected(Network, [block](const Value& result) { block(convertPrinterInfo(result)); });
}

void QBConnectedPrinterController::networkScanners(ScannersBlock block)
{
    connected(Network, [block](const Value& result) { block(convertToConnectedScanner(result.get("InfoScannerList"))); });
}

void QBConnectedPrinterController::usbAndNetworkPrinters(PrintersBlock block)
{
    connected(USBAndNetwork, [block](const Value& result) { block(convertPrinterInfo(result)); });
}

void QBConnectedPrinterController::usbPrintersWithTargetNames(const std::vector<std::string>& names, PrintersBlock block)
{
    connected(USB, [names, block](const Value& result) { block(extractionConnectedPrinter(convertPrinterInfo(result), names)); });
}

void QBConnectedPrinterController::networkPrintersWithTargetNames(const std::vector<std::string>& names, PrintersBlock block)
{
    connected(Network, [names, block](const Value& result) { block(extractionConnectedPrinter(convertPrinterInfo(result), names)); });
}

void QBConnectedPrinterController::usbAndNetworkPrintersWithTargetNames(const std::vector<std::string>& names, PrintersBlock block)
{
    connected(USBAndNetwork, [names, block](const Value& result) {
        block(extractionConnectedPrinter(convertPrinterInfo(result), names));
    });
}

void QBConnectedPrinterController::networkPrintersForPrinterFinder(PrintersBlock block)
{
    if (m_vekAccess)
        m_vekAccess->connectedPrintersForPrinterFinder([block](const Value& result) { block(convertPrinterInfo(result)); });
}

// --- Registered searches ------------------------------------------------------------------------

Value QBConnectedPrinterController::printerRequest(const std::string& name, const std::optional<std::string>& macAddress)
{
    auto entry = Value::dictionary({ { "InfoPrinterName", name } });
    if (macAddress)
        entry.set("InfoMACAddress", *macAddress);
    return Value::dictionary({ { "InfoPrinterList", Value::array({ entry }) } });
}

Value QBConnectedPrinterController::scannerRequest(const std::optional<std::string>& name,
    const std::optional<std::string>& pid, const std::optional<std::string>& macAddress)
{
    if (!name)
        return {};
    auto entry = Value::dictionary({ { "InfoScannerName", *name } });
    if (pid)
        entry.set("InfoProductID", *pid);
    if (macAddress)
        entry.set("InfoMACAddress", *macAddress);
    return Value::dictionary({ { "InfoScannerList", Value::array({ entry }) } });
}

void QBConnectedPrinterController::registeredPrinters(const std::optional<std::string>& name,
    const std::optional<std::string>& macAddress, Filter filter, PrintersBlock block)
{
    if (!m_vekAccess || !name)
        return;
    m_vekAccess->registerdPrinters(printerRequest(*name, macAddress), [filter, block](const Value& result) {
        auto printers = convertPrinterInfo(result);
        if (filter)
            std::erase_if(printers, [&](const auto& printer) { return !filter(printer->connectedType()); });
        if (!printers.empty())
            block(printers);
    });
}

void QBConnectedPrinterController::registerdPrinters(const std::optional<std::string>& name,
    const std::optional<std::string>& macAddress, PrintersBlock block)
{
    registeredPrinters(name, macAddress, nullptr, std::move(block));
}

void QBConnectedPrinterController::networkRegisterdPrinters(const std::optional<std::string>& name,
    const std::optional<std::string>& macAddress, PrintersBlock block)
{
    registeredPrinters(name, macAddress, [](int type) { return type == 2; }, std::move(block));
}

void QBConnectedPrinterController::usbRegisterdPrinters(const std::optional<std::string>& name, PrintersBlock block)
{
    registeredPrinters(name, std::nullopt, [](int type) { return type == 1; }, std::move(block));
}

void QBConnectedPrinterController::afterInterval(std::chrono::milliseconds interval, std::function<void()> action)
{
    m_timer.cancel();
    std::weak_ptr<QBConnectedPrinterController> weak = weak_from_this();
    m_timer = platform::RunLoop::current().addSingleShotTimer(interval, [weak, action] {
        if (weak.lock())
            action();
    });
}

void QBConnectedPrinterController::registerdPrinters(const std::optional<std::string>& name,
    const std::optional<std::string>& macAddress, std::chrono::milliseconds timeInterval, OptionalPrintersBlock block)
{
    if (!m_vekAccess)
        return;
    if (name)
        m_vekAccess->registerdPrinters(printerRequest(*name, macAddress), nullptr);
    afterInterval(timeInterval, [this, block] {
        auto list = m_vekAccess->getPrinterInfoList();
        if (list.isNull())
            block(std::nullopt);
        else
            block(convertToConnectedPrinter(list));
    });
}

void QBConnectedPrinterController::networkRegisterdPrinters(const std::optional<std::string>& name,
    const std::optional<std::string>& macAddress, std::chrono::milliseconds timeInterval, PrintersBlock block)
{
    if (!m_vekAccess)
        return;
    if (name)
        m_vekAccess->registerdPrinters(printerRequest(*name, macAddress), nullptr);
    afterInterval(timeInterval, [this, block] {
        auto printers = convertToConnectedPrinter(m_vekAccess->getPrinterInfoList());
        std::erase_if(printers, [](const auto& printer) { return printer->connectedType() != 2; });
        if (!printers.empty())
            block(printers);
    });
}

void QBConnectedPrinterController::registeredScanners(const Value& request, Filter filter, ScannersBlock block)
{
    if (!m_vekAccess || !request.isDictionary())
        return;
    m_vekAccess->registerdPrinters(request, [filter, block](const Value& result) {
        auto scanners = convertToConnectedScanner(result.get("InfoScannerList"));
        if (filter)
            std::erase_if(scanners, [&](const auto& scanner) { return !filter(scanner->connectedType()); });
        if (!scanners.empty())
            block(scanners);
    });
}

void QBConnectedPrinterController::registerdScanners(const std::optional<std::string>& name,
    const std::optional<std::string>& pid, const std::optional<std::string>& macAddress, ScannersBlock block)
{
    registeredScanners(scannerRequest(name, pid, macAddress), nullptr, std::move(block));
}

void QBConnectedPrinterController::registerdScanners(const std::optional<std::string>& name,
    const std::optional<std::string>& macAddress, ScannersBlock block)
{
    registeredScanners(scannerRequest(name, std::nullopt, macAddress), nullptr, std::move(block));
}

void QBConnectedPrinterController::networkRegisterdScanners(const std::optional<std::string>& name,
    const std::optional<std::string>& macAddress, ScannersBlock block)
{
    registeredScanners(scannerRequest(name, std::nullopt, macAddress), isNetworkScannerType, std::move(block));
}

void QBConnectedPrinterController::usbRegisterdScanners(const std::optional<std::string>& name,
    const std::optional<std::string>& pid, ScannersBlock block)
{
    registeredScanners(scannerRequest(name, pid, std::nullopt), [](int type) { return type == 4; }, std::move(block));
}

void QBConnectedPrinterController::registerdScanners(const Value& scannerList, ScannersBlock block)
{
    if (!scannerList.isArray())
        return;
    registeredScanners(Value::dictionary({ { "InfoScannerList", scannerList } }), nullptr, std::move(block));
}

void QBConnectedPrinterController::usbRegisterdScanners(const Value& scannerList, ScannersBlock block)
{
    if (!scannerList.isArray())
        return;
    registeredScanners(Value::dictionary({ { "InfoScannerList", scannerList } }), [](int type) { return type == 4; },
        std::move(block));
}

void QBConnectedPrinterController::stopSearching()
{
    m_timer.cancel();
    if (m_vekAccess)
        m_vekAccess->doSearchEnd();
}
