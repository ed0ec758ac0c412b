#include <reachwell/QBCUPSPrinterController.h>

#include <reachwell/QBICADriverController.h>
#include <reachwell/QBPPDFile.h>

#include <platform/core/File.h>
#include <platform/core/SystemRoot.h>
#include <platform/system/PrivateFolder.h>
#include <tessel/QBLog.h>
#include <tessel/QBString.h>
#include <tessel/QBTask.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// Destinations of the print system, freed when the list goes.
class Destinations {
public:
    Destinations() { m_count = cupsGetDests(&m_dests); }
    ~Destinations() { cupsFreeDests(m_count, m_dests); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    const cups_dest_t* begin() const { return m_dests; }
    const cups_dest_t* end() const { return m_dests + (m_count > 0 ? m_count : 0); }

private:
    cups_dest_t* m_dests = nullptr;
    int m_count = 0;
};

std::optional<std::string> hostPath(const std::string& systemPath)
{
    auto path = platform::SystemRoot::tryResolve(systemPath);
    if (!path)
        return std::nullopt;
    return path->string();
}

// Runs a tool to its end; its standard output when it succeeded.
std::optional<std::string> toolOutput(const std::string& tool, const std::vector<std::string>& arguments)
{
    std::string output;
    std::string errors;
    if (QBTask::taskWithLaunchPath(tool, arguments, &output, &errors, true) != 1) {
        // Why a queue is missing is found in the log.
        QBLog::sharedObject()->writeLog("E:%@ failed: %@", tool, errors);
        return std::nullopt;
    }
    return output;
}

bool runTool(const std::string& tool, const std::vector<std::string>& arguments)
{
    return toolOutput(tool, arguments).has_value();
}

bool writeText(const std::string& systemPath, const std::string& text)
{
    auto path = hostPath(systemPath);
    if (!path)
        return false;
    // The PPD's folder lies in the shared temporary folder: it is made the user's alone (no link, no
    // other owner), so that nobody swaps the PPD before the queue tool reads it.
    if (!platform::PrivateFolder::makeFolders(std::filesystem::path(*path).parent_path()))
        return false;
    return static_cast<bool>(platform::File::writeAtomically(*path, text));
}

void removeFile(const std::string& systemPath)
{
    if (auto path = hostPath(systemPath)) {
        std::error_code error;
        std::filesystem::remove(*path, error);
    }
}

// A value that stays inside its quotes and its line in a PPD.
bool isQuotable(const std::string& value)
{
    return std::none_of(value.begin(), value.end(), [](char c) {
        return c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

std::optional<std::string> installedPath(const std::string& modelName, const char* suffix)
{
    auto name = QBString::stringWithNorvoOnPrefix(modelName) + suffix;
    // The model name comes from the printer; it must not lead out of the PPD folder.
    if (modelName.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos
        || std::all_of(name.begin(), name.end(), [](char c) { return c == '.'; }))
        return std::nullopt;
    return std::string(QBCUPSPrinterController::installedPPDFolder) + "/" + name + ".gz";
}

} // namespace

QBCUPSPrinterController::PrinterList QBCUPSPrinterController::queuedPrinters()
{
    PrinterList printers;
    Destinations dests;
    for (const auto& dest : dests)
        printers.push_back(QBQueuedPrinter::queuedPrinterWithCUPSDests(dest));
    return printers;
}

namespace {

// The queues whose PPD names the model (and passes `accept`), each PPD read once.
QBCUPSPrinterController::PrinterList queuesOfModel(const std::string& modelName, const std::function<bool(const QBPPDFile&)>& accept)
{
    QBCUPSPrinterController::PrinterList matching;
    for (auto& printer : QBCUPSPrinterController::queuedPrinters()) {
        auto ppd = QBPPDFile::initWithQueueName(printer->queueName());
        auto model = ppd ? ppd->modelName() : std::nullopt;
        if (model && QBString::isEqualToDeviceID(*model, modelName) && (!accept || accept(*ppd)))
            matching.push_back(printer);
    }
    return matching;
}

} // namespace

QBCUPSPrinterController::PrinterList QBCUPSPrinterController::queuedPrintersWithDeviceID(const std::string& modelName)
{
    return queuesOfModel(modelName, nullptr);
}

QBCUPSPrinterController::PrinterList QBCUPSPrinterController::queuedPrintersWithDeviceID(const std::string& modelName, bool isAirPrint)
{
    return queuesOfModel(modelName, [isAirPrint](const QBPPDFile& ppd) { return ppd.isAirPrint() == isAirPrint; });
}

std::shared_ptr<QBQueuedPrinter> QBCUPSPrinterController::queuedPrinterWithQueueName(const std::string& queueName)
{
    for (auto& printer : queuedPrinters())
        if (printer->queueName() == queueName)
            return printer;
    return nullptr;
}

void QBCUPSPrinterController::enumerateQueuedPrinterUsingBlock(const EnumerationBlock& block)
{
    auto printers = queuedPrinters();
    bool stop = false;
    for (std::size_t i = 0; i < printers.size() && !stop; ++i)
        block(printers[i], i, stop);
}

void QBCUPSPrinterController::enumerateQueuedPrinterForDeviceID(const std::string& modelName, const EnumerationBlock& block)
{
    auto printers = queuedPrintersWithDeviceID(modelName);
    bool stop = false;
    for (std::size_t i = 0; i < printers.size() && !stop; ++i)
        block(printers[i], i, stop);
}

std::vector<std::string> QBCUPSPrinterController::modelNames()
{
    Destinations dests;
    return modelNames(dests.begin(), static_cast<int>(dests.end() - dests.begin()));
}

std::vector<std::string> QBCUPSPrinterController::modelNames(const cups_dest_t* dests, int count)
{
    std::vector<std::string> names;
    for (int i = 0; dests && i < count; ++i)
        if (auto model = QBQueuedPrinter::optionValueForName("printer-make-and-model", dests[i]))
            names.push_back(*model);
    return names;
}

std::vector<std::string> QBCUPSPrinterController::queueNames()
{
    std::vector<std::string> names;
    Destinations dests;
    for (const auto& dest : dests)
        names.emplace_back(dest.name ? dest.name : "");
    return names;
}

std::string QBCUPSPrinterController::queueNameForDisplayName(const std::string& displayName)
{
    std::string name = displayName;
    std::replace(name.begin(), name.end(), ' ', '_');
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

bool QBCUPSPrinterController::addPrinter(const std::string& modelName, const std::string& printerURI, const std::string& uuid)
{
    return addPrinter(modelName, QBString::stringWithNorvoOnPrefix(modelName), printerURI, uuid);
}

bool QBCUPSPrinterController::addPrinter(const std::string& modelName, const std::string& displayName,
    const std::string& printerURI, const std::string& uuid)
{
    auto unpacked = temporaryInstalledPPDFilePathWithDeviceID(modelName);
    if (!unpacked)
        return false;
    auto queueName = queueNameForDisplayName(displayName);
    std::optional<std::string> formatted;
    if (auto tooled = formatPPDbyAutoSetupTool(*unpacked, printerURI))
        formatted = formatPPDByAddingScannerInfo(*tooled, modelName, uuid);
    if (!formatted)
        return false;
    bool written = writeText(temporaryFormatPPDPath, *formatted);
    removeFile(temporaryInstalledPPDPath);
    if (!written)
        return false;
    auto ppdPath = hostPath(temporaryFormatPPDPath);
    bool created = ppdPath && createQueue(*ppdPath, printerURI, queueName, displayName);
    removeFile(temporaryFormatPPDPath);
    if (!created)
        return false;
    setDefaultPrinterWithQueueName(queueName);
    return true;
}

bool QBCUPSPrinterController::createQueue(const std::string& ppdPath, const std::string& printerURI,
    const std::string& queueName, const std::string& displayName)
{
    return runTool(queueToolPath,
        { "-p", queueName, "-D", displayName, "-o", "printer-is-shared=false", "-E", "-v", printerURI, "-P", ppdPath });
}

bool QBCUPSPrinterController::removeQueue(const std::string& queueName)
{
    return runTool(queueToolPath, { "-x", queueName });
}

bool QBCUPSPrinterController::setDefaultPrinterWithQueueName(const std::string& queueName)
{
    return runTool(defaultPrinterToolPath, { "-d", queueName });
}

std::optional<std::string> QBCUPSPrinterController::installedPPDFilePathWithDeviceID(const std::string& modelName) const
{
    return installedPath(modelName, "");
}

std::optional<std::string> QBCUPSPrinterController::installedPSPPDFilePathWithDeviceID(const std::string& modelName) const
{
    return installedPath(modelName, " PS3");
}

std::optional<std::string> QBCUPSPrinterController::installedPPDStringWithPath(const std::string& path) const
{
    auto file = hostPath(path);
    if (!file)
        return std::nullopt;
    return toolOutput(unpackerPath, { "-c", *file });
}

std::optional<std::string> QBCUPSPrinterController::installedPPDStringWithDeviceID(const std::string& modelName) const
{
    auto path = installedPPDFilePathWithDeviceID(modelName);
    return path ? installedPPDStringWithPath(*path) : std::nullopt;
}

std::optional<std::string> QBCUPSPrinterController::installedPSPPDStringWithDeviceID(const std::string& modelName) const
{
    auto path = installedPSPPDFilePathWithDeviceID(modelName);
    return path ? installedPPDStringWithPath(*path) : std::nullopt;
}

std::optional<std::string> QBCUPSPrinterController::temporaryInstalledPPDFilePathWithDeviceID(const std::string& modelName) const
{
    auto ppd = installedPPDStringWithDeviceID(modelName);
    return ppd ? temporaryInstalledPPDFilePathWithPPDString(*ppd) : std::nullopt;
}

std::optional<std::string> QBCUPSPrinterController::temporaryInstalledPPDFilePathWithPath(const std::string& path) const
{
    auto ppd = installedPPDStringWithPath(path);
    return ppd ? temporaryInstalledPPDFilePathWithPPDString(*ppd) : std::nullopt;
}

std::optional<std::string> QBCUPSPrinterController::temporaryInstalledPPDFilePathWithPPDString(const std::string& ppd) const
{
    if (!writeText(temporaryInstalledPPDPath, ppd))
        return std::nullopt;
    return std::string(temporaryInstalledPPDPath);
}

std::optional<std::string> QBCUPSPrinterController::formatPPDbyAutoSetupTool(const std::string& ppdPath, const std::string& printerURI) const
{
    auto file = hostPath(ppdPath);
    if (!file)
        return std::nullopt;
    auto output = toolOutput(autoSetupToolPath, { printerURI, *file });
    if (!output || output->empty())
        return std::nullopt;
    return output;
}

std::optional<std::string> QBCUPSPrinterController::formatPPDByAddingScannerInfo(const std::string& ppd,
    const std::string& modelName, const std::string& uuid) const
{
    auto modulePath = QBICADriverController::icaDriverBundlePathWithMatchingModelName(modelName).value_or("(null)");
    if (!isQuotable(uuid) || !isQuotable(modulePath))
        return std::nullopt;
    std::string text = ppd;
    // A last line without its line feed would run into the first appended one.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    text += "*APICADriver: True\n";
    text += "*APScannerUUID: \"" + uuid + "\"\n";
    text += "*APScannerModulePath: \"" + modulePath + "\"\n";
    return text;
}
