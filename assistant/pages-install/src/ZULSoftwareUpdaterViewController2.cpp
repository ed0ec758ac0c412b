#include <pagesinstall/ZULSoftwareUpdaterViewController2.h>

#include <pagesinstall/ZULDownloadSoftwareViewController.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULPageRegistry.h>
#include <torvane/ZULSequenceManager.h>

#include <tessel/QBAlert.h>
#include <tessel/QBLog.h>

#include <platform/ui/Application.h>
#include <platform/ui/Font.h>
#include <platform/ui/OutletBinder.h>
#include <platform/ui/Workspace.h>

namespace {

constexpr double bytesPerSecondOfCopy = 1048576;

std::shared_ptr<ZULModelINIManager> model()
{
    auto resources = ZULCDResourceManager::sharedManager();
    return resources ? resources->modelManager() : nullptr;
}

std::string text(std::string_view key) { return ZULBaseViewController::localizedString(key, ZULSoftwareUpdaterViewController2::section); }

void replaceFirst(std::string& text, std::string_view from, std::string_view to)
{
    if (auto at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), to);
}

// The first number conversion of a localized format, filled with `count`.
// The record of the software itself, which the update downloads: its "Info" record (the name's lookup)
// only points at the software's description. A name "X:58" is network software.
std::shared_ptr<QBCenUpdateModel> softwareRecordForName(const QBCenUpdateController& controller, const std::string& name)
{
    if (!controller.softwareModelForName(name))
        return nullptr;
    auto colon = name.rfind(':');
    if (colon == std::string::npos) {
        auto list = controller.bundleSoftware();
        return list ? list->modelForName(name) : nullptr;
    }
    auto list = controller.linkmereSoftware();
    return list ? list->modelForName(name.substr(0, colon)) : nullptr;
}

std::string withCount(std::string format, std::size_t count)
{
    for (std::string_view conversion : { "%lu", "%ld", "%d", "%i", "%@" }) {
        if (format.find(conversion) != std::string::npos) {
            replaceFirst(format, conversion, std::to_string(count));
            break;
        }
    }
    return format;
}

// Fax and image-capture software come with the system, never from this assistant. The server's record of
// a bundle software is named after it with "Info" appended, so both forms are refused.
bool isNotDistributed(std::string_view name)
{
    if (name.ends_with("Info"))
        name.remove_suffix(4);
    return name == "ICA1" || name == "FAX1";
}

// Asks "Retry" or "Cancel" after a failed request or download; true for Retry.
bool askRetry()
{
    return QBAlert::alertWithMessageText(ZULBaseViewController::localizedString("ERR_Failed", "WebDownloadError"), {},
               ZULBaseViewController::localizedString("BTN_RETRY", "WebDownloadError"),
               ZULBaseViewController::localizedString("BTN_Cancel", "Main"))
        == QBAlert::defaultButtonResponse;
}

} // namespace

ZULSoftwareUpdaterViewController2::ZULSoftwareUpdaterViewController2()
    : ZULBaseViewController("ZULSoftwareUpdaterView2")
    , m_access([](QBCenUpdateController& controller, std::function<void()> success, QBCenUpdateController::Failure failure) {
        controller.startAccess(std::move(success), std::move(failure));
    })
    , m_runner([](const std::shared_ptr<ZULSoftwareUpdateModel>& entry, ZULSoftwareUpdateControllerDelegate& delegate) {
        auto controller = ZULSoftwareUpdateController::initWithSoftwareUpdateModel(entry);
        controller->setDelegate(&delegate);
        int result = ZULSoftwareUpdateController::DownloadFailed;
        controller->executeUpdate([&result](int code) { result = code; });
        return result;
    })
    , m_workQueue(platform::DispatchQueue::createSerial("software updater"))
{
}

std::shared_ptr<ZULSoftwareUpdaterViewController2> ZULSoftwareUpdaterViewController2::self()
{
    return std::static_pointer_cast<ZULSoftwareUpdaterViewController2>(shared_from_this());
}

void ZULSoftwareUpdaterViewController2::initializeViewController()
{
    ZULBaseViewController::initializeViewController();
    setTitle(text("MAIN_TITLE"));
}

bool ZULSoftwareUpdaterViewController2::isSkipView()
{
    return QBDebugObjectExtension::shared().willSkipView(sequenceNumber)
        || !ZULSequenceManager::sharedManager()->sequenceCaches().checkUpdatedSoftware;
}

std::string ZULSoftwareUpdaterViewController2::nextButtonTitle()
{
    return m_dataSource.selectedCount() > 0 ? text("COLUMN_TITLE_INSTALL") : localizedString("BTN_Finish", "Main");
}

void ZULSoftwareUpdaterViewController2::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("tableView", m_tableView)
        .bind("descriptionView", m_descriptionView)
        .bind("totalSizeTextField", m_totalSizeTextField)
        .bind("installButton", m_installButton)
        .action("installButtonDidClick", [this](platform::ui::UIObject&) { startInstall(); });
}

void ZULSoftwareUpdaterViewController2::viewDidLoad()
{
    ZULBaseViewController::viewDidLoad();
    if (isSkipView())
        return;
    platform::ui::Application::shared().activate();
    for (const char* identifier : { "install", "name", "state", "version", "size" }) {
        std::string key = "COLUMN_TITLE_" + std::string(identifier);
        for (auto& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (auto* column = m_tableView->columnWithIdentifier(identifier))
            column->setTitle(text(key));
    }
    auto page = self();
    m_tableView->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(page));
    m_tableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(page));
    m_totalSizeTextField->setStringValue(text("LABEL_TITLE_SUM"), 100);
    m_descriptionView->setTextContainerInset({ 5, 5 });
}

void ZULSoftwareUpdaterViewController2::loadViewDidCall()
{
    ZULBaseViewController::loadViewDidCall();
    if (isSkipView() || !view())
        return;
    auto settings = QBDebugObjectExtension::shared();
    if (settings.isDebugMode() && settings.operation(sequenceNumber) == 0)
        return;
    updateSoftwareList();
    m_progressSheetController = ZULProgressSheetController::initWithDefaultNib();
    showCheckSheet();
    auto page = self();
    m_workQueue->async([page] { page->checkForUpdate(); });
}

void ZULSoftwareUpdaterViewController2::showCheckSheet()
{
    if (!m_progressSheetController)
        m_progressSheetController = ZULProgressSheetController::initWithDefaultNib();
    m_progressSheetController->setMessageText(text("LABEL_TITLE_CHECK"));
    m_progressSheetController->showIndeterminateProgressSheet({});
}

void ZULSoftwareUpdaterViewController2::endSheet()
{
    if (m_progressSheetController)
        m_progressSheetController->endSheet();
}

void ZULSoftwareUpdaterViewController2::checkForUpdate()
{
    m_isDownloading = true;
    auto manager = model();
    if (!m_updateController) {
        m_updateController = QBCenUpdateController::create(
            { ZULDownloadSoftwareViewController::modelIdentifier() }, manager && manager->flagStaging() ? 1 : 2);
    }
    auto page = self();
    auto controller = m_updateController;
    m_access(
        *controller,
        [page, controller] {
            std::vector<std::shared_ptr<ZULSoftwareUpdateModel>> entries;
            for (const auto& name : controller->targetSoftwareNames()) {
                QBLog::sharedObject()->writeLog("check software --> %@", name);
                auto update = softwareRecordForName(*controller, name);
                if (!update)
                    continue;
                auto entry = ZULSoftwareUpdateModel::initWithBundleSoftwareUpdateModel(update, controller->softwareInfoForName(name));
                entry->setSoftwareName(name);
                if (checkSoftwareModel(*entry))
                    entries.push_back(std::move(entry));
            }
            platform::DispatchQueue::main()->async([page, entries = std::move(entries)]() mutable { page->didCheck(std::move(entries)); });
        },
        [page](const platform::Error& error) {
            QBLog::sharedObject()->writeLog("download error:%@", error.describe());
            platform::DispatchQueue::main()->async([page] { page->didFailCheck(); });
        });
}

void ZULSoftwareUpdaterViewController2::didCheck(std::vector<std::shared_ptr<ZULSoftwareUpdateModel>> entries)
{
    for (auto& entry : entries)
        m_dataSource.addSoftwareUpdateModel(std::move(entry));
    m_isDownloading = false;
    m_dataSource.sortUsingDescriptorKey("name", true);
    m_tableView->reloadData();
    updateSoftwareList();
    endSheet();
    if (m_dataSource.count() == 0) {
        QBAlert::alertWithMessageText(text("LABEL_TITLE_NO_UPDATE"), {}, localizedString("BUTTON_OK", "NWSettingButton"), {});
        viewControllerDidFinish();
    }
    viewControllerDidChange();
}

void ZULSoftwareUpdaterViewController2::didFailCheck()
{
    endSheet();
    m_isDownloading = false;
    viewControllerDidChange();
    if (!askRetry()) {
        viewControllerDidFinish();
        return;
    }
    showCheckSheet();
    auto page = self();
    m_workQueue->async([page] { page->checkForUpdate(); });
}

bool ZULSoftwareUpdaterViewController2::checkSoftwareModel(const ZULSoftwareUpdateModel& entry)
{
    const auto& info = entry.softwareInfo();
    const auto& update = entry.updateModel();
    auto name = info ? info->applicationName().value_or("") : std::string();
    auto refuse = [&name](std::string_view line) {
        QBLog::sharedObject()->writeLog(line, name);
        return false;
    };
    // Without its software info no rule can be read: the entry is not one the assistant distributes.
    if (!info || !update || isNotDistributed(update->name()) || isNotDistributed(entry.softwareName()))
        return refuse("[%@] This app is not distributed from Torvane");
    if (!info->checkSupportOSVersion())
        return refuse("[%@] OS Version is not compatible");
    if (!info->checkSoftwareVersionWithServerVersion(entry.versionString()))
        return refuse("[%@] Latest version is already installed");
    if (!info->checkUpdateOnly())
        return refuse("[%@] This app is available for update only");
    if (!info->checkPresetSetting())
        return refuse("[%@] This app is denied by preset setting");
    if (!info->checkDownloadAreaRestriction())
        return refuse("[%@] This app is not available in this region");
    return true;
}

void ZULSoftwareUpdaterViewController2::updateDataSource()
{
    auto entries = m_dataSource.allModels();
    m_dataSource.removeAllModels();
    for (auto& entry : entries)
        if (checkSoftwareModel(*entry))
            m_dataSource.addSoftwareUpdateModel(std::move(entry));
    if (m_tableView)
        m_tableView->reloadData();
}

void ZULSoftwareUpdaterViewController2::updateSoftwareList()
{
    if (!m_tableView)
        return;
    auto row = m_tableView->selectedRow();
    auto selected = row < 0 ? nullptr : m_dataSource.modelAtIndex(static_cast<std::size_t>(row));
    m_descriptionView->setFont(platform::ui::Font::system(14));
    m_descriptionView->setStringValue(selected ? selected->descriptionString() : std::string());
    m_descriptionView->sizeToFit();
    m_descriptionView->scrollToTop();
    auto count = m_dataSource.selectedCount();
    m_installButton->setTitle(withCount(text("BUTTON_NAME_INSTALL"), count));
    m_installButton->setEnabled(count != 0);
    m_totalSizeTextField->setStringValue(text("LABEL_TITLE_SUM") + m_dataSource.totalSizeString(), 100);
}

platform::Value ZULSoftwareUpdaterViewController2::objectValue(platform::ui::TableView&, const platform::ui::TableColumn& column, std::size_t row)
{
    auto entry = m_dataSource.modelAtIndex(row);
    if (!entry)
        return platform::Value(std::string());
    const auto& id = column.identifier();
    if (id == "install")
        return platform::Value(static_cast<std::int64_t>(entry->isInstall() ? 1 : 0));
    if (id == "name")
        return platform::Value(entry->displayName());
    if (id == "version")
        return platform::Value(entry->versionString());
    if (id == "state")
        return platform::Value(entry->stateString());
    if (id == "size")
        return platform::Value(entry->sizeString());
    return platform::Value(std::string());
}

void ZULSoftwareUpdaterViewController2::setObjectValue(platform::ui::TableView&, platform::Value value, const platform::ui::TableColumn& column, std::size_t row)
{
    auto entry = m_dataSource.modelAtIndex(row);
    if (!entry || column.identifier() != "install")
        return;
    entry->setIsInstall(value.toInteger() != 0);
    updateSoftwareList();
    viewControllerDidChange();
}

void ZULSoftwareUpdaterViewController2::sortDescriptorsDidChange(platform::ui::TableView& table, const std::vector<platform::ui::SortDescriptor>&)
{
    const auto& descriptors = table.sortDescriptors();
    if (descriptors.empty())
        return;
    auto row = table.selectedRow();
    auto selected = row < 0 ? nullptr : m_dataSource.modelAtIndex(static_cast<std::size_t>(row));
    m_dataSource.sortUsingDescriptorKey(descriptors.front().key, descriptors.front().ascending);
    table.reloadData();
    if (auto index = selected ? m_dataSource.indexOfModel(selected) : std::nullopt)
        table.selectRowIndexes({ *index });
}

bool ZULSoftwareUpdaterViewController2::shouldGoNext()
{
    if (!ZULSequenceManager::sharedManager()->sequenceCaches().checkUpdatedSoftware)
        return true;
    if (m_dataSource.selectedCount() > 0) {
        startInstall();
        return false;
    }
    return true;
}

void ZULSoftwareUpdaterViewController2::willGoNext()
{
    auto manager = model();
    if (auto url = manager ? manager->setupCompleteUrl() : std::nullopt)
        platform::ui::Workspace::shared().openURL(*url);
}

void ZULSoftwareUpdaterViewController2::startInstall()
{
    if (!m_progressSheetController)
        m_progressSheetController = ZULProgressSheetController::initWithDefaultNib();
    m_progressSheetController->setMessageText(text("LABEL_TITLE_REQUEST"));
    m_isDownloading = true;
    viewControllerDidChange();
    auto page = self();
    platform::DispatchQueue::main()->async([page] {
        auto entries = page->m_dataSource.selectedModels();
        if (auto bar = page->m_progressSheetController->progressIndicator()) {
            bar->setIndeterminate(false);
            bar->setMinValue(0);
            bar->setMaxValue(2.0 * static_cast<double>(page->m_dataSource.totalSize()));
            bar->setDoubleValue(0, 0);
        }
        page->m_downloadRequestCount = static_cast<unsigned>(entries.size());
        page->m_downloadCompleteCount = 0;
        page->m_progressedSize = 0;
        page->m_progressSheetController->showSheetWithCompletionHandler({});
        unsigned pass = ++page->m_pass;
        if (entries.empty()) {
            page->didFinishEntry(ZULSoftwareUpdateController::Updated, pass);
            return;
        }
        page->m_workQueue->async([page, entries, pass] {
            for (const auto& entry : entries) {
                int code = page->m_runner(entry, *page);
                platform::DispatchQueue::main()->async([page, code, pass] { page->didFinishEntry(code, pass); });
                // The rest of a failed pass is left to its Retry.
                if (code != ZULSoftwareUpdateController::Updated)
                    break;
            }
        });
    });
}

void ZULSoftwareUpdaterViewController2::didFinishEntry(int code, unsigned pass)
{
    if (pass != m_pass)
        return;
    if (code == ZULSoftwareUpdateController::Updated) {
        if (m_downloadRequestCount > 0)
            ++m_downloadCompleteCount;
        if (m_downloadCompleteCount < m_downloadRequestCount)
            return;
        ++m_pass;
        m_isDownloading = false;
        updateDataSource();
        updateSoftwareList();
        endSheet();
        viewControllerDidChange();
        return;
    }
    ++m_pass;
    endSheet();
    m_isDownloading = false;
    m_downloadCompleteCount = 0;
    if (askRetry()) {
        startInstall();
        return;
    }
    m_isDownloading = false;
    updateDataSource();
    updateSoftwareList();
    endSheet();
    viewControllerDidChange();
}

std::string ZULSoftwareUpdaterViewController2::messageWithDisplayName(std::string message, const ZULSoftwareUpdateModel& entry)
{
    replaceFirst(message, "%a", "%s");
    auto name = entry.softwareInfo() ? entry.softwareInfo()->preferredDisplayName() : entry.displayName();
    replaceFirst(message, "%s", name);
    return message;
}

void ZULSoftwareUpdaterViewController2::setSheetMessage(std::string message)
{
    auto page = self();
    platform::DispatchQueue::main()->async([page, message = std::move(message)]() mutable {
        if (page->m_progressSheetController)
            page->m_progressSheetController->setMessageText(std::move(message));
    });
}

void ZULSoftwareUpdaterViewController2::advanceBar(double bytes, double seconds)
{
    auto page = self();
    platform::DispatchQueue::main()->async([page, bytes, seconds] {
        page->m_progressedSize += static_cast<std::uint64_t>(bytes);
        auto bar = page->m_progressSheetController ? page->m_progressSheetController->progressIndicator() : nullptr;
        if (bar)
            bar->incrementBy(bytes, seconds);
    });
}

void ZULSoftwareUpdaterViewController2::willDownloadSoftware(const ZULSoftwareUpdateModel& entry)
{
    setSheetMessage(messageWithDisplayName(text("LABEL_TITLE_DOWNLOAD"), entry));
}

void ZULSoftwareUpdaterViewController2::willInstallSoftware(const ZULSoftwareUpdateModel& entry)
{
    setSheetMessage(messageWithDisplayName(text("LABEL_TITLE_INSTALL"), entry));
}

void ZULSoftwareUpdaterViewController2::didReceiveDataOfLength(std::uint64_t bytes) { advanceBar(static_cast<double>(bytes), 1); }

void ZULSoftwareUpdaterViewController2::willCopyDataOfLength(std::uint64_t bytes)
{
    advanceBar(static_cast<double>(bytes), static_cast<double>(bytes) / bytesPerSecondOfCopy);
}

namespace {
const bool registeredAtLoad = [] {
    ZULPageRegistry::registerPage<ZULSoftwareUpdaterViewController2>("ZULSoftwareUpdaterViewController2");
    return true;
}();
}
