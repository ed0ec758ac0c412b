/*
 * Checks whether the scanner's firmware is out of date and, if so, fetches and runs the updater.
 * Page 53 finds the scanner, reads its version and compares it with the update server's lists,
 * leaving the updater's address and the scanner's record in the shared caches, where page 55 picks
 * them up. Page 53 numbers its checks, and an answer carrying an old number is dropped. Page 55
 * downloads, mounts, verifies and runs the updater in that order on one background worker, and its
 * page state changes on the main run loop. The first outcome reported there decides the next page.
 */
#include <finish/ZULFWUpdatePages.h>

#include <finish/ZULFinishDevices.h>
#include <finish/ZULFinishPages.h>

#include "ZULFinishSupport.h"

#include <torvane/ZULPrinter.h>

#include <updraft/QBCenUpdateController.h>

#include <reachwell/QBConnectedScanner.h>

#include <tessel/QBAlert.h>
#include <tessel/QBFileManager.h>
#include <tessel/QBLog.h>

#include <platform/core/Dispatch.h>
#include <platform/core/SystemRoot.h>
#include <platform/system/PrivateFolder.h>

#include <algorithm>
#include <climits>
#include <cctype>

namespace fs = std::filesystem;
using namespace finish;

namespace {

std::shared_ptr<QBLog> log() { return QBLog::sharedObject(); }
std::string text(const char* key, const char* section) { return ZULBaseViewController::localizedString(key, section); }
std::int64_t scanSpecial()
{
    // Without a model manager the flag reads as 0, which leads both pages past scanner pairing.
    // The values 1 and 2 lead to page 61.
    auto manager = model();
    return manager ? manager->flagScanSpecial() : 0;
}

// The integer at the start of `text` (after blanks, with a sign), 0 without digits, clamped to int.
int intValue(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    // Reading stops at the first character that is no digit, so "45%" gives 45. The cast is needed
    // because isdigit() is undefined for negative char values.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2147483648 keeps the next multiplication by ten far inside long
        // long, however many digits follow. It is one above INT_MAX so that "-2147483648" still
        // comes out exact, while "2147483648" is cut to 2147483647 below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    value = negative ? -value : value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// The integer after the first ":" of a line; -1 without one.
int afterColon(std::string_view line)
{
    // "Error:3" gives 3, a line without a colon gives -1, and a colon with no digits after it
    // gives 0, so a missing number and a missing colon can be told apart.
    auto colon = line.find(':');
    return colon == std::string_view::npos ? -1 : intValue(line.substr(colon + 1));
}

// The worker's hold on a page ends on the main thread, where pages are made and go.
void releaseOnMain(std::shared_ptr<ZULFWUpdateViewController> page)
{
    // The reference is moved into the posted work, so the worker keeps none of its own. If this is
    // the last one, the page's destructor runs on the main thread.
    platform::RunLoop::main().post([page = std::move(page)]() mutable { page.reset(); });
}

} // namespace

// Page 53.

ZULFWUpdateCheckViewController::~ZULFWUpdateCheckViewController()
{
    m_timeoutTimer.cancel();
    m_testTimer.cancel();
}

void ZULFWUpdateCheckViewController::initializeViewController()
{
    ZULSingleProgressViewController::initializeViewController();
    setTitle(text("TITLE", "FWUpdate"));
}

bool ZULFWUpdateCheckViewController::isSkipView()
{
    // A model without a target version has nothing to compare the scanner's firmware with, so the
    // check is skipped.
    return settings().willSkipView(pageSequence) || modelText(&ZULModelINIManager::fwTargetVersion).empty();
}

void ZULFWUpdateCheckViewController::loadViewDidCall()
{
    ZULSingleProgressViewController::loadViewDidCall();
    if (isSkipView() || !view())
        return;
    setMessageText(text("TXT_Body", "FWUpdate"));
    auto operation = settings().operation(pageSequence);
    // -1 is the real run. Operations 10 and 11 run the real check with a test scanner, and other
    // values just fill the bar.
    if (operation == -1) {
        confirmFWVersion();
    } else if (operation == 10 || operation == 11) {
        // Operation 10 takes the first test address and 11 the second. The record has to be in the
        // caches before confirmFWVersion() runs, because getFWVersion() reads the MAC address from
        // it.
        caches().selectedPrinter = ZULPrinter::initWithProductName(deviceID(), 2, testMacAddresses[operation - 10], "");
        std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
        m_testTimer = platform::RunLoop::main().addSingleShotTimer(std::chrono::seconds(1), [weak] {
            if (auto page = alive<ZULFWUpdateCheckViewController>(weak))
                page->confirmFWVersion();
        });
    } else {
        startProgressIndicatorWithTimeInteral(3);
    }
}

void ZULFWUpdateCheckViewController::didIndicatorMaxValue(QBProgressIndicator&)
{
    // In a real run the operation is -1 and a full bar does nothing here: the check's own answer
    // or its time limit ends the page.
    auto operation = settings().operation(pageSequence);
    if (operation == 0)
        viewControllerDidFinish();
    else if (operation == 1)
        showAlert(VersionUnread);
}

void ZULFWUpdateCheckViewController::willGoNext()
{
    invalidateTimer();
    // A callback still under way carries the old number and fails isCurrent(), so it cannot finish
    // a page that has been left.
    ++m_run;
    m_search.reset();
    ZULSingleProgressViewController::willGoNext();
}

void ZULFWUpdateCheckViewController::willGoPrevious()
{
    invalidateTimer();
    ++m_run;
    m_search.reset();
    ZULSingleProgressViewController::willGoPrevious();
}

unsigned ZULFWUpdateCheckViewController::nextSequence()
{
    if (auto result = settings().result(pageSequence); result != -1)
        return result == 1 ? 61 : result == 2 ? 66 : 54;
    switch (m_checkResult) {
    case NeedsUpdate:
        return 54;
    // Pairing is offered when the firmware is known to be current. If the version could not be
    // read or the server failed, the default below goes straight to 66, whatever the scan flag
    // says.
    case Current:
        return scanSpecial() == 1 || scanSpecial() == 2 ? 61 : 66;
    default:
        return 66;
    }
}

void ZULFWUpdateCheckViewController::updateProgress(double value, double seconds)
{
    if (m_progressIndicator)
        m_progressIndicator->setDoubleValue(value, seconds);
}

void ZULFWUpdateCheckViewController::invalidateTimer() { m_timeoutTimer.cancel(); }

void ZULFWUpdateCheckViewController::confirmFWVersion()
{
    // Takes a fresh number for this check. A retry from showAlert() comes through here too, so
    // late answers to the previous attempt no longer count.
    unsigned run = ++m_run;
    if (m_progressIndicator) {
        m_progressIndicator->setMinValue(0);
        m_progressIndicator->setMaxValue(100);
        m_progressIndicator->setDoubleValue(0, 0);
    }
    // The bar creeps towards 60 over 40 seconds while the scanner is looked for. It moves to 80
    // once the version is known and to 100 when the server's second list arrives.
    updateProgress(60, 40);
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    invalidateTimer();
    // One limit covers the whole check: the search, the reading of the version and the server's
    // answers. It is not restarted between these steps.
    m_timeoutTimer = platform::RunLoop::main().addSingleShotTimer(checkTimeout, [weak, run] {
        if (auto page = alive<ZULFWUpdateCheckViewController>(weak); page && page->isCurrent(run))
            page->showAlert(VersionUnread);
    });
    checkFWVersion([weak, run](int kind, std::optional<platform::URL> url) {
        auto page = alive<ZULFWUpdateCheckViewController>(weak);
        if (!page || !page->isCurrent(run))
            return;
        // Stored before the page finishes, because nextSequence() chooses the next page from it.
        // The updater's address is put in the caches before the finish for the same reason: page
        // 55 reads it.
        page->m_checkResult = kind;
        if (kind == NeedsUpdate && url) {
            caches().fwUpdaterURL = url;
            log()->writeLog("FW updater URL: %@", url->toString());
            page->invalidateTimer();
            page->viewControllerDidFinish();
        } else if (kind == Current) {
            page->invalidateTimer();
            page->viewControllerDidFinish();
        } else if (kind == ServerFailed) {
            page->showAlert(ServerFailed);
        }
    });
}

void ZULFWUpdateCheckViewController::checkFWVersion(std::function<void(int kind, std::optional<platform::URL> url)> handler)
{
    // The number is read here, not raised. confirmFWVersion() has just raised it, and raising it
    // again would make that method's own handler stale.
    unsigned run = m_run;
    auto answered = std::make_shared<bool>(false);
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    auto id = deviceID();
    // Every answer of the server reaches the page on the main loop.
    auto give = [handler](int kind, std::optional<platform::URL> url) {
        // The copies in the posted work let the handler outlive the server callback that gave the
        // answer.
        platform::RunLoop::main().post([handler, kind, url] { handler(kind, url); });
    };
    getFWVersion(id, [weak, run, answered, id, give](std::optional<std::string> version) {
        auto page = alive<ZULFWUpdateCheckViewController>(weak);
        if (!page || !page->isCurrent(run) || *answered)
            return;
        *answered = true;
        if (!version) {
            log()->writeLog("E:Scanner not found");
            page->updateProgress(0, 1);
            // Without a version there is nothing to compare, so the server is not asked. The
            // person can retry or go on without an update.
            page->showAlert(VersionUnread);
            return;
        }
        page->updateProgress(80, 10);
        log()->writeLog("I:currentFWVersion = %@", *version);
        auto manager = model();
        bool staging = manager && manager->flagStaging();
        bool networkInterface = manager && manager->flagIFSwitch();
        auto target = modelText(&ZULModelINIManager::fwTargetVersion);
        auto client = QBCenUpdateController::create({ id }, staging ? 1 : 2);
        // The header list comes first and the body list is asked for from its answer, because
        // choosing an entry needs both. The callbacks hold the client, which keeps it alive while
        // the requests run.
        client->requestFWUpdateHeader({ id },
            [weak, run, client, id, version, target, networkInterface, give](std::shared_ptr<QBCenFWUpdateHeader> header) {
                client->requestFWUpdateBody(
                    [weak, run, client, header, id, version, target, networkInterface, give](std::shared_ptr<QBCenFWUpdateBody> body) {
                        platform::RunLoop::main().post([weak, run] {
                            if (auto page = alive<ZULFWUpdateCheckViewController>(weak); page && page->isCurrent(run))
                                page->updateProgress(100, 10);
                        });
                        // Missing lists are turned into an error of the same type that
                        // chooseEntry() returns, so both cases take the one path below.
                        auto entry = header && body ? ZULFWUpdaterCheck::chooseEntry(*header, *body, id, networkInterface)
                                                    : platform::Expected<ZULFWUpdaterEntry>(platform::Error(
                                                        std::string(ZULFWUpdaterCheck::errorDomain), ZULFWUpdaterCheck::NoHeaderEntry, "no lists"));
                        if (!entry) {
                            log()->writeLog("no FWUpdater was found.");
                            log()->writeLog("%@", entry.error().describe());
                            // Finding no updater for the model counts as being up to date. The
                            // person is not shown an alert and the page goes on.
                            give(Current, std::nullopt);
                            return;
                        }
                        log()->writeLog("I:fw updater found: \nname = %@, \nversion = %@, \nURL = %@", entry->headerName,
                            entry->bodyName, entry->downloadURL.toString());
                        client->setFwUpdateHeader(header);
                        client->setFwUpdateBody(body);
                        // Copied out because the entry is local to this callback, while the
                        // comparison may answer after it has returned.
                        auto url = entry->downloadURL;
                        header->compareFWVersion(*version, target, entry->headerName, [give, url](int result) {
                            // -1 is the one result that asks for an update. Other results, such as
                            // 0 or 1, count as current.
                            if (result == -1) {
                                log()->writeLog("I: need to update firmware");
                                give(NeedsUpdate, url);
                            } else {
                                log()->writeLog("I: no need to update firmware");
                                give(Current, std::nullopt);
                            }
                        });
                    },
                    [give](const platform::Error&) { give(ServerFailed, std::nullopt); });
            },
            [give](const platform::Error&) { give(ServerFailed, std::nullopt); });
    });
}

void ZULFWUpdateCheckViewController::getFWVersion(const std::string& deviceID, std::function<void(std::optional<std::string>)> completion)
{
    std::optional<std::string> mac;
    if (caches().selectedPrinter)
        mac = caches().selectedPrinter->vekMacAddress();
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    // The search can report its list more than once. This flag is shared by those calls and lets
    // the first usable scanner win.
    auto taken = std::make_shared<bool>(false);
    bool snmp = model() && model()->flagIFSwitch();
    auto devices = ZULFinishDevices::current();
    m_search = devices->searchRegisteredScanners(false, deviceID, mac,
        [weak, taken, snmp, completion, devices](const ZULFinishDevices::ScannerList& scanners) {
            if (*taken)
                return;
            std::shared_ptr<QBConnectedScanner> first;
            // Null entries and scanners without an address are passed over, since the version is
            // read by address. In a list of a null, a scanner with an empty address and one with
            // an address, the third is taken.
            for (const auto& scanner : scanners)
                if (scanner && scanner->ipAddress() && !scanner->ipAddress()->empty()) {
                    first = scanner;
                    break;
                }
            // A list without a usable scanner is no answer, so the completion is not called and
            // the search goes on. If none turns up, the time limit set in confirmFWVersion() ends
            // the wait.
            if (!first)
                return;
            *taken = true;
            // The search goes after this answer.
            platform::RunLoop::current().post([weak] {
                // Resetting the search directly in its own callback could destroy that callback
                // while it runs. Posting also puts the reset after the assignment to m_search,
                // should the search answer before it has returned.
                if (auto page = alive<ZULFWUpdateCheckViewController>(weak))
                    page->m_search.reset();
            });
            auto address = *first->ipAddress();
            auto name = first->scannerName().value_or("");
            // Reading the version waits for the device, so it runs on a background queue and
            // leaves the main loop free. The captured device source stays alive until the reading
            // is done.
            platform::DispatchQueue::global()->async([address, name, snmp, completion, devices] {
                auto version = devices->scannerFirmwareVersion(address, snmp);
                // The state bag belongs to the main thread.
                platform::RunLoop::main().post([address, name, version, completion] {
                    // This record replaces the selected printer whether or not a version was read.
                    // Page 55 takes its IP address from it for the updater's arguments, so it is
                    // stored before the completion lets the check go on.
                    auto record = ZULPrinter::printerWithPrinterType(1);
                    record->productName = name;
                    record->ipAddress = address;
                    caches().selectedPrinter = record;
                    completion(version);
                });
            });
        });
}

void ZULFWUpdateCheckViewController::showAlert(int kind)
{
    m_checkResult = kind;
    invalidateTimer();
    // The alert below waits for the person. Raising the number and ending the timer and the search
    // first keeps a late answer from finishing the page, or opening a second alert, behind it.
    ++m_run;
    m_search.reset();
    stopProgressTimer();
    long answer = kind == ServerFailed
        ? QBAlert::alertWithMessageText(text("TITLE", "SystemError"), text("ERR_Failed", "WebDownloadError"),
            text("BTN_RETRY", "WebDownloadError"), text("BTN_Skip", "Main"))
        : QBAlert::alertWithMessageText(text("ERR_VerCheck", "FWUpdate"), "", text("BTN_RETRY", "WebDownloadError"),
            text("BTN_Skip", "Main"));
    // Retry starts a whole new check. Skip finishes the page with the failure still in
    // m_checkResult, so nextSequence() gives 66.
    if (answer == QBAlert::defaultButtonResponse)
        confirmFWVersion();
    else
        viewControllerDidFinish();
}

// Page 55.

namespace {

// Carries a download's length and byte counts to the page. It holds the page weakly, so reports
// that come after the page has gone are dropped.
class DownloadObserver : public QBURLDownloadDelegate {
public:
    explicit DownloadObserver(std::weak_ptr<ZULBaseViewController> page) : m_page(std::move(page)) { }
    void didReceiveResponse(std::int64_t expectedLength) override
    {
        if (auto page = alive<ZULFWUpdateViewController>(m_page))
            page->didReceiveResponse(expectedLength);
    }
    void didReceiveDataOfLength(std::size_t length) override
    {
        if (auto page = alive<ZULFWUpdateViewController>(m_page))
            page->didReceiveDataOfLength(length);
    }

private:
    std::weak_ptr<ZULBaseViewController> m_page;
};

// The same link for the updater's output: chunks go on to the page as they arrive, not yet split
// into lines.
class UpdaterObserver : public ZULTaskControllerDelegate {
public:
    explicit UpdaterObserver(std::weak_ptr<ZULBaseViewController> page) : m_page(std::move(page)) { }
    void availableDataDidReceive(const std::string& chunk) override
    {
        if (auto page = alive<ZULFWUpdateViewController>(m_page))
            page->availableDataDidReceive(chunk);
    }

private:
    std::weak_ptr<ZULBaseViewController> m_page;
};

} // namespace

// Clears up a folder that no earlier step has removed. The error code overload keeps a failed
// removal from throwing out of the destructor.
ZULFWUpdateViewController::~ZULFWUpdateViewController()
{
    std::error_code error;
    if (!m_downloadFolder.empty())
        fs::remove_all(m_downloadFolder, error);
}

void ZULFWUpdateViewController::initializeViewController()
{
    ZULSingleProgressViewController::initializeViewController();
    setTitle(text("TITLE2", "FWUpdate"));
}

bool ZULFWUpdateViewController::isSkipView() { return settings().willSkipView(pageSequence); }

void ZULFWUpdateViewController::loadViewDidCall()
{
    ZULSingleProgressViewController::loadViewDidCall();
    if (isSkipView() || !view())
        return;
    setMessageText(text("TXT_Body2", "FWUpdate"));
    if (m_progressIndicator) {
        m_progressIndicator->setMinValue(0);
        m_progressIndicator->setMaxValue(100);
    }
    auto operation = settings().operation(pageSequence);
    // Operations 0 to 9 only run the bar. Operation 20 starts an installed updater with test
    // arguments and no download, and operation 10 is handled in fwUpdateProcess().
    if (operation >= 0 && operation <= 9) {
        startProgressIndicatorWithTimeInteral(3);
        return;
    }
    if (operation == 20) {
        if (m_progressIndicator)
            m_progressIndicator->setDoubleValue(50, 1);
        // The worker holds the page strongly, so it cannot be destroyed while the updater runs.
        auto self = alive<ZULFWUpdateViewController>(shared_from_this());
        platform::DispatchQueue::global()->async([self]() mutable {
            self->launchFWUpdaterWithPath(platform::SystemRoot::resolve(installedUpdaterPath).string(),
                { testAddressArgument, testDebugArgument });
            releaseOnMain(std::move(self));
        });
        return;
    }
    fwUpdateProcess();
}

void ZULFWUpdateViewController::didIndicatorMaxValue(QBProgressIndicator&)
{
    auto operation = settings().operation(pageSequence);
    // The operation doubles as the result: 0 ends the page as a success, 1 as a failure.
    if (operation == 0 || operation == 1)
        fwUpdateDidFinish(operation);
}

unsigned ZULFWUpdateViewController::nextSequence()
{
    if (auto result = settings().result(pageSequence); result != -1)
        return result == 0 ? 61 : result == 1 ? 56 : 0;
    if (!m_isFWUpdateSuccess)
        return 56;
    return scanSpecial() == 1 || scanSpecial() == 2 ? 61 : 66;
}

fs::path ZULFWUpdateViewController::downloadFolder() const
{
    // The worker sets and clears this path while another thread may ask for it, so a copy is
    // returned under the lock.
    std::lock_guard lock(m_folderMutex);
    return m_downloadFolder;
}

void ZULFWUpdateViewController::onMain(std::function<void(ZULFWUpdateViewController&)> work)
{
    // The page is held weakly while the work waits in the loop, and strongly for as long as the
    // work runs.
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    platform::RunLoop::main().post([weak, work = std::move(work)] {
        if (auto page = alive<ZULFWUpdateViewController>(weak))
            work(*page);
    });
}

void ZULFWUpdateViewController::fwUpdateProcess()
{
    auto url = caches().fwUpdaterURL;
    if (!url)
        return;
    // The operation, the address and the URL are all read here, on the main thread, and handed to
    // the worker as copies, because the shared caches belong to the main thread.
    bool installed = settings().operation(pageSequence) == 10;
    auto address = caches().selectedPrinter ? caches().selectedPrinter->ipAddress : std::string();
    auto self = alive<ZULFWUpdateViewController>(shared_from_this());
    platform::DispatchQueue::global()->async([self, url = *url, installed, address]() mutable {
        // The steps sit in a lambda of their own so that an early return still reaches
        // releaseOnMain() below.
        auto run = [&] {
            auto downloaded = self->downloadFWUpdaterWithURL(url);
            if (!downloaded) {
                self->endOnWorker(1);
                return;
            }
            auto application = self->mountFWUpdateWithPath(*downloaded);
            // Test operation 10 swaps in the installed updater after the download and the mount,
            // so those two steps are exercised as well.
            if (installed)
                application = platform::SystemRoot::resolve(installedUpdaterPath).string();
            if (!application) {
                self->endOnWorker(1);
                return;
            }
            self->launchFWUpdaterWithPath(*application, { "/NU", "/SU:I:" + address });
        };
        run();
        releaseOnMain(std::move(self));
    });
}

std::optional<std::string> ZULFWUpdateViewController::downloadFWUpdaterWithURL(const platform::URL& url)
{
    // The address is checked before a folder is made, so a refused one leaves nothing to clean up.
    if (auto https = ZULFWUpdaterCheck::checkDownloadURL(url); !https) {
        log()->writeLog("download: %@", https.error().describe());
        return std::nullopt;
    }
    // A folder of this run alone: nobody else can put an updater where this one is fetched to.
    auto folder = platform::PrivateFolder::create(platform::SystemRoot::temporaryFolder(), "Torvane-fwupdate.");
    if (!folder) {
        log()->writeLog("download: %@", folder.error().describe());
        return std::nullopt;
    }
    {
        // The lock covers the assignment alone. Holding it during the download would block
        // downloadFolder() for that whole time.
        std::lock_guard lock(m_folderMutex);
        m_downloadFolder = *folder;
    }
    // Turns the download's callbacks into a plain return value by blocking, so this belongs on the
    // worker. The handlers may capture locals by reference because wait() keeps this frame alive
    // until one of them signals.
    platform::DispatchSemaphore done(0);
    std::optional<std::string> stored;
    auto observer = std::make_shared<DownloadObserver>(shared_from_this());
    auto download = std::make_shared<QBURLDownload>(url, *folder);
    download->setDelegate(observer);
    download->downloadWithCompletionHandler(
        [&](const std::string& path) {
            log()->writeLog("download: %@", path);
            stored = path;
            done.signal();
        },
        [&](const platform::Error& error) {
            log()->writeLog("download: %@", error.describe());
            done.signal();
        });
    done.wait();
    if (stored)
        onMain([](ZULFWUpdateViewController& page) {
            // The download fills the first half of the bar. If the server gave no usable length
            // the bar has not moved yet and jumps to 50 here; a bar already at 50 or beyond is
            // left alone.
            if (page.m_progressIndicator && page.m_progressIndicator->doubleValue() < 50)
                page.m_progressIndicator->setDoubleValue(50, 1);
        });
    return stored;
}

std::optional<std::string> ZULFWUpdateViewController::mountFWUpdateWithPath(const std::string& path)
{
    if (fs::path(path).extension() != ".dmg") {
        log()->writeLog("%@ is no disk image", path);
        return std::nullopt;
    }
    // The image stays mounted after the update.
    m_image = std::make_shared<ZULDiskImageController>(path);
    std::string volume;
    // The volume is read straight after this call, so mount() has to give its answer before it
    // returns. A failed mount leaves the text empty.
    m_image->mount([&](const std::string& mounted) { volume = mounted; }, [] { });
    if (volume.empty())
        return std::nullopt;
    std::optional<std::string> application;
    // The search stops at the first application found. An image holding several would give
    // whichever the listing names first.
    QBFileManager::enumerateContentsOfDirectoryAtPath(volume, [&](const fs::path& entry, bool& stop) {
        if (entry.extension() == ".app") {
            application = entry.string();
            stop = true;
        }
    });
    if (!application)
        return std::nullopt;
    log()->writeLog("app path: %@, mountVolumeP", *application);
    return application;
}

void ZULFWUpdateViewController::launchFWUpdaterWithPath(const std::string& applicationPath, std::vector<std::string> arguments)
{
    // Checked here, just before it starts, so that nothing between the mount and the start goes unchecked.
    auto executable = ZULFWUpdaterCheck::verifiedExecutable(applicationPath);
    if (!executable) {
        log()->writeLog("the firmware updater is refused: %@", executable.error().describe());
        endOnWorker(1);
        return;
    }
    // The task gets the path that the check returned, not the application path passed in, so what
    // runs is what was verified.
    auto task = std::make_shared<ZULTaskController>(executable->string(), std::move(arguments));
    task->setDelegate(std::make_shared<UpdaterObserver>(shared_from_this()));
    auto reason = task->execute();
    // Runs after execute() has returned, because a last line without a line break is still waiting
    // in the reader. Without this step a result on that line would be lost.
    act(m_output.finish([](std::string_view line) { log()->writeLog("%@", std::string(line)); }));
    if (!m_reported)
        log()->writeLog("the firmware updater ended (%@) without a result", std::to_string(static_cast<int>(reason)));
    // An updater that ends without its result has failed.
    endOnWorker(1);
}

void ZULFWUpdateViewController::removeDownload()
{
    std::lock_guard lock(m_folderMutex);
    std::error_code error;
    if (!m_downloadFolder.empty())
        fs::remove_all(m_downloadFolder, error);
    // Both act() and endOnWorker() come through here in one run. An empty path makes the later
    // calls do nothing.
    m_downloadFolder.clear();
}

void ZULFWUpdateViewController::endOnWorker(int result)
{
    removeDownload();
    onMain([result](ZULFWUpdateViewController& page) { page.fwUpdateDidFinish(result); });
}

void ZULFWUpdateViewController::fwUpdateDidFinish(int result)
{
    // The worker ends with endOnWorker(1) even after a success. A result of 1 from the updater
    // posts 0 first, which sets m_finished, and the 1 that follows is ignored here.
    if (m_finished)
        return;
    m_finished = true;
    m_isFWUpdateSuccess = result == 0;
    viewControllerDidFinish();
}

void ZULFWUpdateViewController::fwUpdateDidFinishWithResult(int result, int)
{
    // The updater's success is 1 and the page's is 0, so the value is turned round. Other results,
    // including the -1 of a line without a number, count as failure. The error number is not used
    // here; act() has logged it.
    onMain([result](ZULFWUpdateViewController& page) { page.fwUpdateDidFinish(result == 1 ? 0 : 1); });
}

void ZULFWUpdateViewController::didReceiveResponse(std::int64_t expectedLength) { m_fwUpdaterSize = expectedLength; }

void ZULFWUpdateViewController::didReceiveDataOfLength(std::size_t length)
{
    std::int64_t size = m_fwUpdaterSize;
    // Without a usable length the bar waits for the end of the download.
    if (size <= 0)
        return;
    // The whole download is worth 50 points: a chunk of 400,000 bytes out of 4,000,000 adds 5. The
    // sum is kept on the main thread and capped at 50, in case more arrives than was announced.
    double step = 50.0 * static_cast<double>(length) / static_cast<double>(size);
    onMain([step](ZULFWUpdateViewController& page) {
        page.m_downloadTarget = std::min(50.0, page.m_downloadTarget + step);
        if (page.m_progressIndicator)
            page.m_progressIndicator->setDoubleValue(page.m_downloadTarget, 1);
    });
}

void ZULFWUpdateViewController::OutputReader::take(std::string_view line, Report& report)
{
    if (m_ended || line.empty())
        return;
    // A result takes two lines. "Result:1," is held back, and the next line that is not empty
    // supplies the error number, so "Error:0" completes the pair (1, 0). Whatever follows is
    // ignored.
    if (m_resultLine) {
        report.result = std::make_pair(afterColon(*m_resultLine), afterColon(line));
        m_resultLine.reset();
        m_ended = true;
        return;
    }
    // "Progress: 45" gives 45, since intValue() skips the blank.
    if (line.substr(0, 9) == "Progress:")
        report.progress.push_back(intValue(line.substr(9)));
    else if (line.substr(0, 7) == "Result:" && std::count(line.begin(), line.end(), ',') == 1)
        m_resultLine = std::string(line);
}

ZULFWUpdateViewController::Report ZULFWUpdateViewController::OutputReader::read(
    std::string_view chunk, const std::function<void(std::string_view)>& line)
{
    Report report;
    // A chunk may end in the middle of a line, and the unfinished part waits in m_pending for the
    // next call. "Progr" followed by "ess:40" and a line break gives a single progress of 40.
    for (char c : chunk) {
        if (c != '\n') {
            // An endless line is cut rather than kept.
            if (m_pending.size() < maximumLine)
                m_pending.push_back(c);
            continue;
        }
        // Empty lines are not passed on for logging, and take() ignores them too.
        if (line && !m_pending.empty())
            line(m_pending);
        take(m_pending, report);
        m_pending.clear();
    }
    return report;
}

ZULFWUpdateViewController::Report ZULFWUpdateViewController::OutputReader::finish(const std::function<void(std::string_view)>& line)
{
    Report report;
    if (!m_pending.empty()) {
        if (line)
            line(m_pending);
        take(m_pending, report);
        m_pending.clear();
    }
    // The output ended after the result line, before its error line. The result still counts and
    // gets -1 as its error number.
    if (m_resultLine && !m_ended) {
        report.result = std::make_pair(afterColon(*m_resultLine), -1);
        m_resultLine.reset();
        m_ended = true;
    }
    return report;
}

ZULFWUpdateViewController::Report ZULFWUpdateViewController::parseOutput(std::string_view output)
{
    OutputReader reader;
    auto report = reader.read(output);
    auto last = reader.finish();
    // The last line may hold a progress value as well, so it is added after the others to keep
    // their order. A result already found by read() is kept.
    report.progress.insert(report.progress.end(), last.progress.begin(), last.progress.end());
    if (!report.result)
        report.result = last.result;
    return report;
}

void ZULFWUpdateViewController::act(const Report& report)
{
    for (int percent : report.progress) {
        int clamped = std::clamp(percent, 0, 100);
        log()->writeLog("Progress:%@", std::to_string(percent));
        onMain([clamped](ZULFWUpdateViewController& page) {
            // The updater fills the second half of the bar. The division is in whole numbers: 45
            // gives 50 + 22 = 72, and 100 gives 100. Values outside 0 to 100 were clamped above,
            // while the log shows them as received.
            if (page.m_progressIndicator)
                page.m_progressIndicator->setDoubleValue(50 + clamped / 2, 1);
        });
    }
    // exchange() sets the flag and returns its former value in one step, so just one result gets
    // through even if two threads bring one. launchFWUpdaterWithPath() reads the flag later to see
    // whether the updater gave a result.
    if (report.result && !m_reported.exchange(true)) {
        removeDownload();
        log()->writeLog("result:%@, error:%@", std::to_string(report.result->first), std::to_string(report.result->second));
        fwUpdateDidFinishWithResult(report.result->first, report.result->second);
    }
}

void ZULFWUpdateViewController::availableDataDidReceive(const std::string& chunk)
{
    // The same reader serves all the chunks of a run and the final finish(), which is how a line
    // split between two chunks is put together again.
    act(m_output.read(chunk, [](std::string_view line) { log()->writeLog("%@", std::string(line)); }));
}
