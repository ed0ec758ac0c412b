/*
 * Makes sure the computer has a print queue for the model before the assistant goes on. isSkipView
 * passes over the page when a vendor queue already exists; otherwise loadViewDidCall shows the
 * help and either offers a sheet that creates the queue or opens the system's printer preferences.
 * The page finishes when the sheet succeeds or the preferences task reports back. If the
 * preferences application is absent, m_noPrinterPreferences lets the user continue without a
 * queue.
 */
#include <finish/ZULPrintCenterViewController.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSequenceCaches.h>
#include <torvane/ZULSequenceManager.h>

#include <install/ZULSystemPaths.h>
#include <install/ZULTaskController.h>

#include <reachwell/QBCUPSPrinterController.h>
#include <reachwell/QBPPDFile.h>
#include <reachwell/QBQueuedPrinter.h>

#include <hostprobe/QBSystemPreferenceManager.h>

#include <tessel/QBAlert.h>
#include <tessel/QBLog.h>
#include <tessel/QBString.h>

#include <platform/core/RunLoop.h>

namespace {
constexpr unsigned pageSequence = 57;

ZULSequenceCaches& caches() { return ZULSequenceManager::sharedManager()->sequenceCaches(); }
QBDebugObjectExtension settings() { return QBDebugObjectExtension::shared(); }
std::shared_ptr<ZULModelINIManager> model()
{
    auto shared = ZULCDResourceManager::sharedManager();
    return shared ? shared->modelManager() : nullptr;
}
std::string deviceID()
{
    auto manager = model();
    auto id = manager ? manager->deviceID() : std::nullopt;
    return id.value_or("");
}
// An unknown model counts as one that has a driver, so the page is not skipped for lack of a
// manager.
bool noDriverModel()
{
    auto manager = model();
    return manager && (manager->flagGroup() == 4 || manager->flagNoDriver());
}
// Systems before 10.9 only open the printer preferences.
bool isOlderSystem()
{
    auto system = QBSystemPreferenceManager::sharedManager();
    return system && system->compareOSVersionWithName(9) == -1;
}
bool isUSBConnection() { return caches().connectionType == 1; }
std::string text(const char* key, const char* section = "ForMac") { return ZULBaseViewController::localizedString(key, section); }
}

ZULPrintCenterViewController::~ZULPrintCenterViewController() = default;

// Looks through the system's queues for one whose PPD model name matches the device ID. Queues
// without a readable PPD or model name, and those with the product "(Scanner)", do not count.
// Unless ignoreCondition is set, the AirPrint and USB properties must both equal the arguments: a
// network AirPrint queue does not satisfy a request for a USB one.
bool ZULPrintCenterViewController::isQueueExist(const std::string& deviceID, bool isAirPrint, bool isUSB, bool ignoreCondition)
{
    bool found = false;
    for (const auto& queue : QBCUPSPrinterController::queuedPrinters()) {
        auto ppd = queue ? QBPPDFile::initWithQueueName(queue->queueName()) : nullptr;
        if (!ppd || ppd->product() == "(Scanner)")
            continue;
        auto modelName = ppd->modelName();
        if (!modelName || !QBString::isEqualToDeviceID(*modelName, deviceID))
            continue;
        if (ignoreCondition || (ppd->isAirPrint() == isAirPrint && queue->isConnectedViaUSB() == isUSB))
            found = true;
    }
    return found;
}

void ZULPrintCenterViewController::initializeViewController()
{
    ZULSingleWebViewController::initializeViewController();
    setTitle(text("TITLE"));
}

bool ZULPrintCenterViewController::isSkipView()
{
    if (settings().willSkipView(pageSequence))
        return true;
    if (noDriverModel())
        return true;
    // Older systems are never skipped because of an existing queue, and the queue check is not
    // made for them.
    if (isOlderSystem())
        return false;
    // The queue check asks the scheduler; the main area asks this more than once per page.
    if (!m_skipChecked) {
        // The first result is kept for the page's lifetime, so a queue added while the page is
        // open does not turn it into a skipped one. It also keeps the analytics entry to one per
        // check. shouldGoNext asks the scheduler afresh instead.
        m_skipChecked = true;
        m_skip = isVendorQueueExist(deviceID(), isUSBConnection());
        if (m_skip)
            ZULGoogleAnalyticsManager::sharedManager()->sendLog(0, 6, 80);
    }
    return m_skip;
}

void ZULPrintCenterViewController::loadViewDidCall()
{
    ZULSingleWebViewController::loadViewDidCall();
    if (isSkipView())
        return;
    // The help on adding the printer stands behind the question, so the page is never blank.
    loadHelpPage();
    auto operation = settings().operation(pageSequence);
    // Operation 1 goes straight to the preferences, and other test values show only the help.
    if (operation == -1) {
        if (isOlderSystem())
            openPrintAndFaxPane();
        else
            showQueueCreationDialog();
    } else if (operation == 1) {
        openPrintAndFaxPane();
    }
}

bool ZULPrintCenterViewController::shouldGoNext()
{
    if (settings().operation(pageSequence) != -1 || noDriverModel() || isQueueExist(deviceID()))
        return true;
    // Nothing else to open here: the person was told, and goes on without a queue.
    if (m_noPrinterPreferences)
        return true;
    QBAlert::alertWithMessageText(text("Q_PrinterNotFound"), "", text("BUTTON_OK", "NWSettingButton"), "");
    openPrintAndFaxPane();
    // Normally false: the page stays until the preferences task ends and finishes it. It is true
    // when the call above has just found that there is no application to open.
    return m_noPrinterPreferences;
}

void ZULPrintCenterViewController::willGoNext() { m_addPrinterTaskController.reset(); }

bool ZULPrintCenterViewController::canStashViewController() { return isOlderSystem(); }

unsigned ZULPrintCenterViewController::nextSequence()
{
    // A forced result of 0, 1 or 2 leads to 60, 59 or 58, and any other to 0; without one the next
    // page is 58.
    if (auto result = settings().result(pageSequence); result != -1)
        return result == 0 ? 60 : result == 1 ? 59 : result == 2 ? 58 : 0;
    return 58;
}

void ZULPrintCenterViewController::loggingWithGoogleAnalytics() { ZULGoogleAnalyticsManager::sharedManager()->sendLog(0, 6, 80); }

void ZULPrintCenterViewController::showQueueCreationDialog()
{
    auto id = deviceID();
    bool isUSB = isUSBConnection();
    bool airPrint = isAirPrintQueueExist(id, isUSB);
    bool vendor = isVendorQueueExist(id, isUSB);
    int mode = 0;
    if (!airPrint && !vendor)
        mode = ZULAirPrintAlertSheetController::NoQueue;
    else if (airPrint && !vendor)
        mode = ZULAirPrintAlertSheetController::AirPrintQueueOnly;
    else {
        // A vendor queue would already have skipped the page, so when loadViewDidCall leads here
        // it has appeared since the stored check. There is nothing to create, and the preferences
        // open instead.
        openPrintAndFaxPane();
        return;
    }
    m_sheet = ZULAirPrintAlertSheetController::initWithMode(mode, isUSB ? ZULAirPrintAlertSheetController::USB
        : ZULAirPrintAlertSheetController::Network, id);
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    bool shown = m_sheet->showSheetWithCompletionHandler([weak](long returnCode) {
        auto page = std::static_pointer_cast<ZULPrintCenterViewController>(weak.lock());
        if (!page)
            return;
        // The sheet is released after its handler has run.
        platform::RunLoop::current().post([weak] {
            if (auto self = std::static_pointer_cast<ZULPrintCenterViewController>(weak.lock()))
                self->m_sheet.reset();
        });
        // Return code 1 means the page can finish. Any other shows the failure reason and falls
        // back to the preferences.
        if (returnCode == 1) {
            page->viewControllerDidFinish();
            return;
        }
        // The sheet is still held here because its release was only posted, so the reason can be
        // read.
        auto why = page->m_sheet ? page->m_sheet->failureReason() : std::string();
        QBAlert::alertWithMessageText(text("Q_FailureMsg"), why, text("Q_FailureBtn"), "");
        page->openPrintAndFaxPane();
    });
    // If the sheet cannot be shown its handler cannot be relied on to move the page on, so the
    // preferences open directly.
    if (!shown) {
        m_sheet.reset();
        openPrintAndFaxPane();
    }
}

void ZULPrintCenterViewController::loadHelpPage()
{
    auto resources = ZULCDResourceManager::sharedManager();
    if (auto path = resources ? resources->preferredHTMLPathForName("ht_mac.htm") : std::nullopt) {
        std::error_code error;
        if (std::filesystem::is_regular_file(*path, error)) {
            loadHTMLWithPath(*path);
            setWebViewDefaultFontSize(14);
        }
    }
}

std::optional<std::filesystem::path> ZULPrintCenterViewController::printerPreferencesPath()
{
    auto system = QBSystemPreferenceManager::sharedManager();
    // Only a comparison result of 1 selects the newer path, so a system equal to version 6 uses
    // the older one; an unknown system is treated as newer.
    bool newer = !system || system->compareOSVersionWithName(6) == 1;
    std::filesystem::path path = ZULHostPath(newer ? preferencePanePath : olderPreferencePanePath);
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    return path;
}

void ZULPrintCenterViewController::openPrintAndFaxPane()
{
    // Loaded before the existence check so that the help is on view whether or not an application
    // opens.
    loadHelpPage();
    auto preferences = printerPreferencesPath();
    if (!preferences) {
        // Its end would never come: the page waits for the person instead, with the help shown.
        QBLog::sharedObject()->writeLog("I:this computer has no printer preferences application; the queue page goes on without it");
        m_noPrinterPreferences = true;
        viewControllerDidChange();
        return;
    }
    // Held in a member so that the task controller outlives this call; willGoNext releases it, and
    // opening the preferences again replaces it.
    m_addPrinterTaskController = std::make_shared<ZULTaskController>();
    auto system = QBSystemPreferenceManager::sharedManager();
    // This test must stay the same as the one in printerPreferencesPath, or the application opened
    // would not be the one whose existence was checked.
    bool newer = !system || system->compareOSVersionWithName(6) == 1;
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    m_addPrinterTaskController->openApplication(newer ? preferencePanePath : olderPreferencePanePath, {}, preferencesIdentifier,
        [weak] {
            // The completion moves to the main run loop before it touches the page, and does
            // nothing if the page is gone by then.
            platform::RunLoop::main().post([weak] {
                if (auto page = weak.lock())
                    page->viewControllerDidFinish();
            });
        });
}
