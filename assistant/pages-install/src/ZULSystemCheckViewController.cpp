#include <pagesinstall/ZULSystemCheckViewController.h>

#include <pagesinstall/ZULTQoggerManager.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSequenceManager.h>

#include <reachwell/QBCUPSPrinterController.h>

#include <tessel/QBLog.h>

#include <platform/core/Bundle.h>
#include <platform/core/Dispatch.h>
#include <platform/core/SystemRoot.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {
constexpr const char* section = "SystemCheck";
constexpr std::int64_t scannerGroup = 4;

std::size_t queueCount(const std::string& deviceID)
{
    if (auto queues = ZULSequenceManager::sharedManager()->services().get<ZULPrintQueues>())
        return queues->countWithDeviceID(deviceID);
    return QBCUPSPrinterController::queuedPrintersWithDeviceID(deviceID).size();
}

bool exists(std::string_view systemPath)
{
    auto path = platform::SystemRoot::tryResolve(systemPath);
    std::error_code error;
    return path && fs::exists(*path, error);
}

bool existsLogged(std::string_view systemPath)
{
    if (exists(systemPath))
        return true;
    QBLog::sharedObject()->writeLog("%@ is not found", std::string(systemPath));
    return false;
}

std::string filled(std::string_view format, const std::string& value)
{
    std::string text(format);
    auto at = text.find("%@");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// The driver name with the maker prefix taken off, or put on when it has none.
std::string otherDriverName(const std::string& name)
{
    std::string_view prefix = ZULSystemCheckViewController::makerPrefix;
    if (name.compare(0, prefix.size(), prefix) == 0)
        return name.substr(prefix.size());
    return std::string(prefix) + name;
}

bool listsName(const platform::Value& list, const std::string& name)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list.at(i).isString() && list.at(i).asString() == name)
            return true;
    return false;
}
}

void ZULSystemCheckViewController::initializeViewController()
{
    ZULSingleProgressViewController::initializeViewController();
    setTitle(localizedString("TITLE", section));
}

void ZULSystemCheckViewController::loadViewDidCall()
{
    ZULSingleProgressViewController::loadViewDidCall();
    if (QBDebugObjectExtension::shared().willSkipView(sequenceNumber) || !view())
        return;
    setMessageText(localizedString("TXT_CheckPC", section));
    auto resources = ZULCDResourceManager::sharedManager();
    auto group = resources && resources->modelManager() ? resources->modelManager()->flagTQGroup() : 0;
    if (group < 1 || group > 7) {
        startProgressIndicatorWithTimeInteral(1);
        return;
    }
    m_waitsForInvite = true;
    startProgressIndicatorWithTimeInteral(10);
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    auto page = [weak] { return std::static_pointer_cast<ZULSystemCheckViewController>(weak.lock()); };
    ZULTQoggerManager::sharedManager()->confirmInviteTrialWithCompletionHandler(
        [page] {
            platform::DispatchQueue::main()->async([page] {
                auto self = page();
                if (!self || self->m_isTimeout)
                    return;
                self->stopProgressTimer();
                if (self->progressIndicator())
                    self->progressIndicator()->setDelegate({});
                self->viewControllerDidFinish();
            });
        },
        [page](bool invited) {
            platform::DispatchQueue::main()->async([page, invited] {
                auto self = page();
                if (!self || self->m_isTimeout)
                    return;
                ZULSequenceManager::sharedManager()->sequenceCaches().isTargetTQ = invited;
            });
        });
}

void ZULSystemCheckViewController::didIndicatorMaxValue(QBProgressIndicator& indicator)
{
    if (m_waitsForInvite || m_isTimeout)
        return;
    ZULSingleProgressViewController::didIndicatorMaxValue(indicator);
}

void ZULSystemCheckViewController::willGoNext()
{
    ZULSingleProgressViewController::willGoNext();
    m_isTimeout = true;
    auto resources = ZULCDResourceManager::sharedManager();
    bool reSetting = resources && resources->modelManager() && isReSetting(*resources->modelManager());
    ZULSequenceManager::sharedManager()->sequenceCaches().isReSetting = reSetting;
}

bool ZULSystemCheckViewController::isReSetting(const ZULModelINIManager& model)
{
    if (model.flagGroup() != scannerGroup) {
        auto deviceID = model.deviceID().value_or("");
        bool queued = queueCount(deviceID) > 0;
        if (!queued)
            QBLog::sharedObject()->writeLog("no print queue for %@", deviceID);
        return queued;
    }
    auto driverName = model.driverName().value_or("");
    bool driver = isInstalledScannerDriver(driverName) || isInstalledScannerDriver2(driverName);
    switch (model.flagScanSpecial()) {
    case 1:
        return driver && isInstalledScanningApplications();
    case 2:
        return driver && isInstalledScanningApplications() && existsLogged(snapwellApplication);
    default:
        return driver;
    }
}

bool ZULSystemCheckViewController::isInstalledScannerDriver(const std::string& driverName)
{
    if (driverName.empty()) {
        QBLog::sharedObject()->writeLog("no scanner driver name");
        return false;
    }
    return existsLogged(pagewickApplication) && existsLogged(filled(pagewickTwainFormat, driverName));
}

bool ZULSystemCheckViewController::isInstalledScannerDriver2(const std::string& driverName)
{
    if (driverName.empty() || !existsLogged(pagewick2Framework))
        return false;
    auto models = platform::SystemRoot::tryResolve(pagewick2Models);
    std::error_code error;
    if (!models || !fs::is_directory(*models, error)) {
        QBLog::sharedObject()->writeLog("%@ is not found", std::string(pagewick2Models));
        return false;
    }
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(*models, error))
        entries.push_back(entry.path().filename().string());
    std::sort(entries.begin(), entries.end());
    auto other = otherDriverName(driverName);
    for (const auto& entry : entries) {
        auto bundle = platform::Bundle::withPath(*models / entry / (entry + ".bundle"));
        if (!bundle)
            continue;
        auto list = bundle->infoValue("PWTWAINIDForUpdate");
        if (!list.isArray() || list.size() == 0)
            continue;
        if (listsName(list, driverName) || listsName(list, other))
            return true;
    }
    QBLog::sharedObject()->writeLog("no Pagewick 2 model bundle lists %@", driverName);
    return false;
}

bool ZULSystemCheckViewController::isInstalledScanningApplications()
{
    bool tallyscan = existsLogged("/Applications/Norvo Software/Tallyscan.app");
    bool buttonward = existsLogged("/Applications/Norvo Software/Buttonward.app");
    bool scanwatch = existsLogged("/Library/Application Support/Norvo/Scanner/ScannerMonitor/Scanwatch.app");
    return tallyscan && buttonward && scanwatch;
}
