/*
 * Gathers the software to install for the current model, partly from files on the medium and
 * partly by download from the update server, and leaves it in the state bag's downloadModels list.
 * loadViewDidCall() starts the work on a serial queue, downloadProcess() asks the server, and its
 * answer returns to that queue, where names become entries and entries are downloaded one after
 * another. The work queue blocks on semaphores while the main queue changes the page, shows alerts
 * and adds downloaded entries. The page ends through finishOnce() after downloads, through
 * finishNow() when there is nothing to download, or through quit() after a failure or a cancel.
 */
#include <pagesinstall/ZULDownloadSoftwareViewController.h>

#include <install/ZULSoftwareUpdateModels.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSequenceManager.h>

#include <hostprobe/QBSystemPreferenceManager.h>
#include <tessel/QBAlert.h>
#include <tessel/QBFileManager.h>
#include <tessel/QBLog.h>
#include <updraft/QBCenBundleSoftware.h>
#include <updraft/QBCenPSDriver.h>
#include <updraft/QBCenPrinterDriver.h>
#include <updraft/QBCenQZUSoftwareInfo.h>
#include <updraft/QBCenScannerDriver.h>
#include <updraft/QBCenScannerDriver2.h>
#include <updraft/QBCenUsersManual.h>

#include <platform/core/SystemRoot.h>
#include <platform/system/PrivateFolder.h>
#include <platform/ui/Application.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {
constexpr const char* section = "InstallEssential";
constexpr std::int64_t scannerGroup = 4;

// Null when there is no resource manager, so callers test the result before they use it.
std::shared_ptr<ZULModelINIManager> model()
{
    auto resources = ZULCDResourceManager::sharedManager();
    return resources ? resources->modelManager() : nullptr;
}

std::shared_ptr<ZULSoftwareInfoINIManager> softwareInfo()
{
    auto resources = ZULCDResourceManager::sharedManager();
    return resources ? resources->softwareInfoManager() : nullptr;
}

// The list is made on first use and kept in the state bag, so entries from the medium and
// downloaded ones collect in the same object.
std::shared_ptr<ZULSoftwareUpdateModels> downloadModels()
{
    auto& caches = ZULSequenceManager::sharedManager()->sequenceCaches();
    if (!caches.downloadModels)
        caches.downloadModels = std::make_shared<ZULSoftwareUpdateModels>();
    return caches.downloadModels;
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Replaces the first occurrence alone and leaves the text as it was when `from` is absent.
void replaceFirst(std::string& text, std::string_view from, const std::string& to)
{
    auto at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
}

bool isMojaveOrLater()
{
    auto system = QBSystemPreferenceManager::sharedManager();
    return system && system->compareOSVersionWithName(14) >= 0;
}
}

void ZULDownloadSoftwareViewController::initializeViewController()
{
    ZULProgressWebViewController::initializeViewController();
    setTitle(localizedString("TITLE_DL", section));
    auto resources = ZULCDResourceManager::sharedManager();
    if (!resources)
        return;
    constexpr const char* guide = "guide_opd_11.htm";
    // The setup guide counts only when its file really exists; otherwise the HTML folder's page of
    // the same name is taken. With neither, no path is set here.
    auto path = resources->preferredSetupGuidePathForName(guide);
    std::error_code error;
    if (!path || !fs::exists(*path, error))
        path = resources->preferredHTMLPathForName(guide);
    if (path)
        setHtmlPath(path->string());
}

void ZULDownloadSoftwareViewController::viewDidLoad()
{
    ZULProgressWebViewController::viewDidLoad();
    // A skipped page returns before its counters and bar are touched; loadViewDidCall() makes the
    // same test, so no work starts for it either.
    if (QBDebugObjectExtension::shared().willSkipView(sequenceNumber))
        return;
    setDescriptionString({});
    m_downloadCompleteCount = 0;
    m_downloadDidFinish = false;
    // The total is unknown until the server has answered.
    // downloadWithRequestSoftwareUpdateModels() makes the bar determinate once it has summed the
    // sizes.
    m_progressIndicator->setIndeterminate(true);
}

// The key the server lists are searched with: the driver name for a product of the scanner group
// (4), the device ID for any other. Empty when there is no model or the value is missing.
std::string ZULDownloadSoftwareViewController::modelIdentifier()
{
    auto manager = model();
    if (!manager)
        return {};
    return (manager->flagGroup() == scannerGroup ? manager->driverName() : manager->deviceID()).value_or("");
}

void ZULDownloadSoftwareViewController::loadViewDidCall()
{
    ZULProgressWebViewController::loadViewDidCall();
    auto settings = QBDebugObjectExtension::shared();
    if (settings.willSkipView(sequenceNumber) || !view())
        return;
    auto operation = settings.currentOperation();
    // In debug mode an operation of 0 or more replaces the real work: 0 runs the timed bar, and
    // any higher number leaves the page standing. A negative one goes on to the normal path.
    if (settings.isDebugMode() && operation >= 0) {
        if (operation == 0)
            startProgressIndicatorWithTimeInteral(2);
        return;
    }
    startAnimation();
    // A queue that is already there is kept. It has to be serial and apart from the main queue,
    // because the download steps block it while they wait for blocks on the main one.
    if (!m_workQueue)
        m_workQueue = platform::DispatchQueue::createSerial("download software");
    auto self = std::static_pointer_cast<ZULDownloadSoftwareViewController>(shared_from_this());
    // The block holds a shared pointer, so the page stays alive until the work has ended even if
    // the user interface lets go of it.
    m_workQueue->async([self] {
        auto manager = model();
        // The combo package takes its software from the medium. The call is made for its side
        // effect, the local entries put into downloadModels, and its result is dropped.
        // downloadProcess() does not run here, so no update controller is made, and without one
        // the names that are not local are passed over.
        if (manager && manager->flagComboPKG()) {
            auto info = softwareInfo();
            self->requestSoftwareUpdateModelsWithEssentialSoftwareNames(
                info ? info->essentialSoftwareNames() : std::vector<std::string>());
            self->finishNow();
            return;
        }
        self->downloadProcess();
    });
}

void ZULDownloadSoftwareViewController::downloadProcess()
{
    auto self = std::static_pointer_cast<ZULDownloadSoftwareViewController>(shared_from_this());
    platform::DispatchQueue::main()->async(
        [self] { self->setMessageText(localizedString("LABEL_TITLE_REQUEST", "SoftwareUpdate")); });
    auto manager = model();
    // A controller that is already set is used as it is; the model identifier and the staging flag
    // matter only when one is created here.
    if (!m_updateController)
        m_updateController = QBCenUpdateController::create({ modelIdentifier() }, manager && manager->flagStaging() ? 1 : 2);

    // Queued before the request is sent, so that on the main queue it runs ahead of the
    // requestDidEnd() that an answer queues. In the other order a quick answer would leave
    // m_requesting on.
    platform::DispatchQueue::main()->async([self] {
        self->m_requesting = true;
        self->viewControllerDidChange();
    });
    // The server's handlers run on the connection framework's thread; the downloads go back to ours. A
    // run the user cancelled meanwhile takes no answer.
    auto failure = [self](const platform::Error& error) {
        QBLog::sharedObject()->writeLog("request error:%@", error.describe());
        platform::DispatchQueue::main()->async([self, why = error.message()] {
            // Tested here on the main thread, where the block runs, because the user may have
            // cancelled between the server's failure and this moment.
            if (self->m_cancelled)
                return;
            self->requestDidEnd();
            // What failed stays on the page behind the alert.
            auto message = localizedString("ERR_Failed", "WebDownloadError");
            self->setMessageText(why.empty() ? message : message + "\n" + why);
            self->stopAnimation();
            QBAlert::alertWithMessageText(localizedString("TITLE", "SystemError"), message,
                localizedString("BUTTON_OK", "NWSettingButton"), {});
            self->quit();
        });
    };
    auto& caches = ZULSequenceManager::sharedManager()->sequenceCaches();
    // Add-software mode asks for the bundle list alone and for one name. If that name is not local
    // and isSoftwareUpdaterEnabled is off, addServerEntries() adds nothing, the entry list is
    // empty and the page finishes at once.
    if (caches.isAddSoftwareMode) {
        m_updateController->requestBundleSoftware(
            [self](std::shared_ptr<QBCenBundleSoftware> list) {
                if (self->m_cancelled)
                    return;
                platform::DispatchQueue::main()->async([self] { self->requestDidEnd(); });
                // Stored before the work is queued, since addServerEntries() reads the list back
                // from the controller.
                self->m_updateController->setBundleSoftware(std::move(list));
                self->m_workQueue->async([self] {
                    self->downloadWithRequestSoftwareUpdateModels(
                        self->requestSoftwareUpdateModelsWithEssentialSoftwareNames({ "Freshwick2" }));
                });
            },
            failure);
        return;
    }
    m_updateController->startAccess(
        [self] {
            if (self->m_cancelled)
                return;
            platform::DispatchQueue::main()->async([self] { self->requestDidEnd(); });
            self->m_workQueue->async([self] {
                auto info = softwareInfo();
                self->downloadWithRequestSoftwareUpdateModels(self->requestSoftwareUpdateModelsWithEssentialSoftwareNames(
                    info ? info->essentialSoftwareNames() : std::vector<std::string>()));
            });
        },
        failure);
}

// Sorts the names into two routes. A local name goes straight into downloadModels and is not
// returned; the others are looked up in the server lists, and the result holds just what must be
// downloaded. When all names are local the result is empty, which
// downloadWithRequestSoftwareUpdateModels() treats as finished.
ZULDownloadSoftwareViewController::Entries ZULDownloadSoftwareViewController::requestSoftwareUpdateModelsWithEssentialSoftwareNames(
    const std::vector<std::string>& names)
{
    Entries entries;
    auto info = softwareInfo();
    auto localNames = info ? info->onlyLocalSoftwareNames() : std::vector<std::string>();
    for (const auto& name : names) {
        if (contains(localNames, name))
            addMediumEntries(name);
        else if (m_updateController)
            addServerEntries(name, entries);
    }
    return entries;
}

void ZULDownloadSoftwareViewController::addMediumEntries(const std::string& name)
{
    auto info = softwareInfo();
    auto folder = info ? info->directoryPathForSectionName(name) : std::nullopt;
    if (!folder)
        return;
    std::error_code error;
    // A folder missing in the preferred language falls back to English by changing the first
    // language part of the path: with code "DE", "/Manual/DE/Data" becomes "/Manual/EN/Data". If
    // that is no folder either, the name is left out without an error.
    if (!fs::exists(*folder, error)) {
        auto resources = ZULCDResourceManager::sharedManager();
        auto text = folder->string();
        auto code = resources ? resources->preferredLanguageCode() : std::string();
        if (!code.empty())
            replaceFirst(text, "/" + code, "/EN");
        folder = fs::path(text);
    }
    if (!fs::is_directory(*folder, error))
        return;
    // The manual is two pieces of software, its data and the application, kept in two subfolders.
    // addServerEntries() splits the name into the same two entries, so later steps meet the same
    // names from either source.
    if (name == "MANUAL1") {
        addMediumEntry("ManualData", *folder / "Data");
        addMediumEntry("MANUAL1", *folder / "App");
        return;
    }
    addMediumEntry(name, *folder);
}

// Takes the first disk image or zip archive that the enumeration yields and stops there; the
// extensions must be in lower case. A folder with neither adds no entry.
void ZULDownloadSoftwareViewController::addMediumEntry(const std::string& name, const fs::path& folder)
{
    std::optional<fs::path> file;
    QBFileManager::enumerateContentsOfDirectoryAtPath(folder, [&](const fs::path& entry, bool& stop) {
        auto extension = entry.extension().string();
        if (extension == ".dmg" || extension == ".zip") {
            file = entry;
            stop = true;
        }
    });
    if (!file)
        return;
    std::error_code error;
    auto size = fs::file_size(*file, error);
    // The entry has no server data, so the other fields stay empty, and a size that cannot be read
    // becomes 0. The download path is set at once because the file is already at hand.
    auto entry = std::make_shared<ZULSoftwareUpdateModel>(
        std::make_shared<QBCenUpdateModel>(name, std::nullopt, std::nullopt, error ? 0 : size, std::nullopt), nullptr);
    entry->setSoftwareName(name);
    entry->setIsLocal(true);
    entry->setDownloadPath(file->string());
    downloadModels()->addSoftwareUpdateModel(entry);
    QBLog::sharedObject()->writeLog("%@ will be installed from %@", name, file->string());
}

void ZULDownloadSoftwareViewController::addServerEntries(const std::string& name, Entries& entries)
{
    auto& controller = *m_updateController;
    auto bundle = controller.bundleSoftware();
    auto updater = bundle ? bundle->qzuSoftwareInfo() : nullptr;
    // Accepts a null model and then adds nothing, so the branches below can pass a lookup's result
    // straight on. `as` is the software name under which the entry is shown and its download
    // folder is made.
    auto add = [&](std::shared_ptr<QBCenUpdateModel> found, std::shared_ptr<QBCenSoftwareInfo> info, const std::string& as) {
        if (!found)
            return;
        auto entry = std::make_shared<ZULSoftwareUpdateModel>(std::move(found), std::move(info));
        entry->setSoftwareName(as);
        entries.push_back(entry);
        QBLog::sharedObject()->writeLog("%@ will be installed", as);
    };
    auto identifier = modelIdentifier();
    auto manager = model();
    bool scannerProduct = manager && manager->flagGroup() == scannerGroup;
    auto& caches = ZULSequenceManager::sharedManager()->sequenceCaches();

    // A scanner product has no printer driver to fetch, whatever the server lists.
    if (name == "PrinterDriver") {
        if (scannerProduct || !controller.printerDriver())
            return;
        add(controller.printerDriver()->modelForDeviceID(identifier), updater ? updater->printerDriverInfo() : nullptr, name);
    } else if (name == "ScannerDriver") {
        std::optional<std::string> driverName;
        // For a scanner the model names its own driver. For a printer the name comes from its
        // entry in the printer-driver list, so without that entry no scanner driver is offered.
        if (scannerProduct)
            driverName = manager->driverName();
        else if (auto printer = controller.printerDriver() ? controller.printerDriver()->modelForDeviceID(identifier) : nullptr)
            driverName = printer->scannerDriver();
        if (!driverName || driverName->empty())
            return;
        auto first = controller.scannerDriver() ? controller.scannerDriver()->modelForName(*driverName) : nullptr;
        auto second = controller.scannerDriver2() ? controller.scannerDriver2()->modelForName(*driverName) : nullptr;
        // The second list wins on system 14 or later, or when the first has no match. With a match
        // in both, version 13 takes the first and version 14 the second; with a match only in the
        // second, version 13 takes that too. With none, add() receives null and does nothing.
        if (second && (isMojaveOrLater() || !first))
            add(second, updater ? updater->scannerDriver2Info() : nullptr, name);
        else
            add(first, updater ? updater->scannerDriverInfo() : nullptr, name);
    } else if (name == "PSDriver") {
        if (controller.psDriver())
            add(controller.psDriver()->modelForDeviceID(identifier), updater ? updater->psDriverInfo() : nullptr, name);
    } else if (name == "MANUAL1") {
        auto manual = controller.usersManual() ? controller.usersManual()->modelForDeviceID(identifier) : nullptr;
        if (!manual)
            return;
        auto info = updater ? updater->manualInfo() : nullptr;
        // The data is added whenever the server has a manual for the model. The application
        // follows only if the manual information accepts the server's version, so a run may fetch
        // the data alone.
        add(manual, info, "ManualData");
        auto application = bundle ? bundle->modelForName(name) : nullptr;
        if (application && info && info->checkSoftwareVersionWithServerVersion(application->version().value_or("")))
            add(application, info, name);
    } else if (name == "Freshwick2") {
        if (caches.isSoftwareUpdaterEnabled && bundle)
            add(bundle->modelForName(name), nullptr, name);
    } else if (name == "TQogAgent") {
        if (!caches.isAcceptTQ || !bundle)
            return;
        auto agent = bundle->modelForName(name);
        if (auto url = QBDebugObjectExtension::shared().tqAgentURL(); agent && url) {
            // The debug URL is set on a copy, so the entry in the bundle list keeps its own
            // address. The copy also keeps the listed size, which need not fit the file behind the
            // other URL.
            agent = std::make_shared<QBCenUpdateModel>(*agent);
            agent->setDownloadURL(platform::URL::parse(*url));
        }
        add(agent, nullptr, name);
    } else {
        auto found = bundle ? bundle->modelForName(name) : nullptr;
        if (!found)
            return;
        auto info = softwareInfo();
        auto individual = info ? info->individualSoftwareNames() : std::vector<std::string>();
        // Any other software must pass three tests in turn: it is among the server's target names
        // or the individual names, its version check accepts the server's version, and it supports
        // this system. The first test that fails is logged and ends the lookup.
        if (!contains(controller.targetSoftwareNames(), name) && !contains(individual, name)) {
            QBLog::sharedObject()->writeLog("%@ is not supported this product", name);
            return;
        }
        auto software = bundle->softwareInfoForName(name);
        if (!software || !software->checkSoftwareVersionWithServerVersion(found->version().value_or(""))) {
            QBLog::sharedObject()->writeLog("New version of %@ is already installed, or information is missing.", name);
            return;
        }
        if (!software->checkSupportOSVersion()) {
            QBLog::sharedObject()->writeLog("%@ is not compatile with this os version.", name);
            return;
        }
        add(found, software, found->name());
    }
}

// The placeholder chooses the string table: a message with "%a" takes the name from the table with
// articles, one with "%s" the plain name. If the table gives nothing, the application's name from
// the software information stands in, and if that is missing too the placeholder is replaced by
// nothing.
std::string ZULDownloadSoftwareViewController::messageWithSoftwareName(const std::string& message, const ZULSoftwareUpdateModel& entry)
{
    bool article = message.find("%a") != std::string::npos;
    auto shown = localizedString(entry.softwareName(), article ? "SoftwareName_article" : "SoftwareName");
    if (shown.empty() && entry.softwareInfo())
        shown = entry.softwareInfo()->applicationNameWithoutExtension().value_or("");
    auto text = message;
    replaceFirst(text, article ? "%a" : "%s", shown);
    return text;
}

// Each pair of software name and model name has its own folder, so clearing one before a retry
// leaves the files of other entries alone.
fs::path ZULDownloadSoftwareViewController::downloadFolderFor(const ZULSoftwareUpdateModel& entry)
{
    auto name = entry.updateModel() ? entry.updateModel()->name() : std::string();
    return platform::SystemRoot::resolve(std::string(downloadRoot) + "/" + entry.softwareName() + "/" + name);
}

// Runs on the work queue, never on the main thread: it waits for a block on the main queue, which
// could not run if that queue were the one waiting.
void ZULDownloadSoftwareViewController::downloadWithRequestSoftwareUpdateModels(const Entries& entries)
{
    auto self = std::static_pointer_cast<ZULDownloadSoftwareViewController>(shared_from_this());
    if (entries.empty()) {
        finishNow();
        return;
    }
    std::uint64_t total = 0;
    for (const auto& entry : entries)
        total += entry->size();
    m_totalServerSize = total;
    platform::DispatchSemaphore ready(0);
    // `ready` is borrowed by reference from this stack frame, so the wait below must come before
    // the method can return. It also ensures that the bar and both download numbers are set before
    // the loop counts with them.
    platform::DispatchQueue::main()->async([self, total, count = entries.size(), &ready] {
        self->m_progressIndicator->setIndeterminate(false);
        self->m_progressIndicator->setMaxValue(static_cast<double>(total));
        self->m_progressIndicator->setDoubleValue(0);
        self->m_totalDownloadNumber = static_cast<unsigned>(count);
        self->m_currentDownloadNumber = 0;
        ready.signal();
    });
    ready.wait();
    // With a debug URL for the agent the listed sizes do not describe what is fetched, so only the
    // number of ended downloads decides.
    bool countDownloads = QBDebugObjectExtension::shared().tqAgentURL().has_value();
    for (const auto& entry : entries) {
        platform::DispatchQueue::main()->async([self, entry] {
            self->setMessageText(messageWithSoftwareName(localizedString("TXT_Body_DL", section), *entry));
        });
        QBLog::sharedObject()->writeLog("request download...%@", entry->softwareName());
        int outcome = Downloaded;
        // The call returns only after its completion has run, so `outcome` is final on the next
        // line.
        downloadSoftwareWithSoftwareUpdateModel(entry, [&outcome](int result) { outcome = result; });
        if (outcome == Cancelled) {
            QBLog::sharedObject()->writeLog("downloadCancel");
            platform::DispatchQueue::main()->async([self] { self->quit(); });
            return;
        }
        ++m_currentDownloadNumber;
        QBLog::sharedObject()->writeLog("downloadCompleteCount:%lu", std::to_string(m_downloadCompleteCount.load()));
        // A listed size that differs from the file would leave the page waiting for ever: the last
        // ended download finishes it too.
        bool allEnded = m_currentDownloadNumber == m_totalDownloadNumber;
        // With listed sizes of 100 and 200 the total is 300. If the second file brings only 190
        // bytes the count stops at 290, yet 2 of 2 downloads have ended and the page finishes.
        bool done = countDownloads ? allEnded : m_downloadCompleteCount == m_totalServerSize || allEnded;
        if (done)
            finishOnce();
    }
}

// Blocks until the entry is downloaded or the user gives up, and calls the completion exactly once
// with Downloaded or Cancelled. Retry stays inside the loop, which then starts again with a fresh
// folder, outcome and semaphore.
void ZULDownloadSoftwareViewController::downloadSoftwareWithSoftwareUpdateModel(
    const std::shared_ptr<ZULSoftwareUpdateModel>& entry, const std::function<void(int outcome)>& completion)
{
    auto self = std::static_pointer_cast<ZULDownloadSoftwareViewController>(shared_from_this());
    for (;;) {
        m_downloadCurrentItemCount = 0;
        auto folder = downloadFolderFor(*entry);
        std::error_code error;
        // What lands here is installed as root: the folders are the user's alone, with no link on the way.
        auto made = platform::PrivateFolder::makeFolders(folder);
        int outcome = Downloaded;
        platform::DispatchSemaphore done(0);
        auto url = entry->updateModel() ? entry->updateModel()->downloadURL() : std::nullopt;
        // Every kind of failure ends here, so a folder that cannot be made or a missing URL offers
        // Retry and Cancel just as a broken transfer does. The answer is written before the
        // signal, so the waiting thread reads the final value.
        auto onFailure = [self, &outcome, &done](const platform::Error& failure) {
            QBLog::sharedObject()->writeLog("download error:%@", failure.describe());
            platform::DispatchQueue::main()->async([&outcome, &done] {
                auto answer = QBAlert::alertWithMessageText(localizedString("ERR_Failed", "WebDownloadError"), {},
                    localizedString("BTN_RETRY", "WebDownloadError"), localizedString("BTN_Cancel", "Main"));
                outcome = answer == QBAlert::defaultButtonResponse ? Retry : Cancelled;
                done.signal();
            });
        };
        if (!made) {
            onFailure(made.error());
        } else if (!url) {
            onFailure(platform::Error("ZULDownloadSoftware", 1, "the entry has no download URL"));
        } else {
            auto download = std::make_shared<QBURLDownload>(*url, folder);
            download->setDelegate(std::static_pointer_cast<QBURLDownloadDelegate>(self));
            download->downloadWithCompletionHandler(
                [entry, &done](const std::string& path) {
                    QBLog::sharedObject()->writeLog("download success:%@", path);
                    entry->setDownloadPath(path);
                    // The state bag lives on the main thread.
                    platform::DispatchQueue::main()->async([entry, &done] {
                        // Signalled only after the entry is in the list, so the page cannot finish
                        // before the last file is recorded.
                        downloadModels()->addSoftwareUpdateModel(entry);
                        done.signal();
                    });
                },
                onFailure);
        }
        done.wait();
        if (outcome != Retry) {
            completion(outcome);
            return;
        }
        // The failed attempt is undone before the next one. If 100 bytes were complete and 40 of
        // this entry had arrived, the count goes from 140 back to 100 and the bar follows;
        // otherwise those 40 would be counted twice.
        fs::remove_all(folder, error);
        m_downloadCompleteCount -= m_downloadCurrentItemCount;
        platform::DispatchQueue::main()->async([self, value = m_downloadCompleteCount.load()] {
            self->m_progressIndicator->setDoubleValue(static_cast<double>(value), 0);
        });
    }
}

// Both counters grow by the same length, which lets a retry take back exactly what the failed
// attempt added. The bar is moved on the main queue.
void ZULDownloadSoftwareViewController::didReceiveDataOfLength(std::size_t length)
{
    m_downloadCurrentItemCount += length;
    m_downloadCompleteCount += length;
    auto self = std::static_pointer_cast<ZULDownloadSoftwareViewController>(shared_from_this());
    platform::DispatchQueue::main()->async([self, length] { self->m_progressIndicator->incrementBy(static_cast<double>(length), 1); });
}

void ZULDownloadSoftwareViewController::finishOnce()
{
    // The exchange lets the first caller through and turns later ones away: the byte total may be
    // reached on one pass of the loop and the last download end on a later one.
    if (m_downloadDidFinish.exchange(true))
        return;
    auto self = std::static_pointer_cast<ZULDownloadSoftwareViewController>(shared_from_this());
    platform::DispatchQueue::main()->async([self] { self->viewControllerDidFinish(); });
}

// For the runs without a download, the combo package and an empty entry list. It neither reads nor
// sets m_downloadDidFinish.
void ZULDownloadSoftwareViewController::finishNow()
{
    auto self = std::static_pointer_cast<ZULDownloadSoftwareViewController>(shared_from_this());
    platform::DispatchQueue::main()->async([self] {
        self->stopAnimation();
        self->viewControllerDidFinish();
    });
}

// Callers queue this to the main thread, where m_requesting is set as well and where
// shouldGoCancel() is answered.
void ZULDownloadSoftwareViewController::requestDidEnd()
{
    m_requesting = false;
    viewControllerDidChange();
}

// Cancel is accepted only while the server request is open. Once downloads run it is refused, and
// the way out is the Cancel button of the download error alert.
bool ZULDownloadSoftwareViewController::shouldGoCancel()
{
    if (!m_requesting)
        return false;
    // The server's late answer goes nowhere; the run ends as the user asked.
    m_cancelled = true;
    QBLog::sharedObject()->writeLog("I:the user cancelled the update-server request");
    return ZULProgressWebViewController::shouldGoCancel();
}

// The common end of a failed request and of a cancelled download; both queue it to the main
// thread.
void ZULDownloadSoftwareViewController::quit()
{
    setIsUnrecoverable(true);
    platform::ui::Application::shared().terminate();
}
