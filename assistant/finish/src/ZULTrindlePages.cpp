#include <finish/ZULTrindlePages.h>

#include <finish/ZULFinishDevices.h>

#include "ZULFinishSupport.h"

#include <pagesinstall/ZULSenderCheck.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULAppManager.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSequenceCaches.h>
#include <torvane/ZULSequenceManager.h>

#include <reachwell/QBConnectedScanner.h>

#include <tessel/QBAlert.h>
#include <tessel/QBLog.h>
#include <tessel/QBString.h>

#include <platform/system/DistributedNotificationCenter.h>

namespace {
using namespace finish;
std::int64_t scanSpecial()
{
    auto manager = model();
    return manager ? manager->flagScanSpecial() : 0;
}
std::shared_ptr<QBLog> log() { return QBLog::sharedObject(); }
std::string text(const char* key, const char* section) { return ZULBaseViewController::localizedString(key, section); }
}

// Page 61.

void ZULTrindlePairingViewController::initializeViewController()
{
    ZULSingleProgressViewController::initializeViewController();
    setTitle(text("TITLE", "Pairing"));
}

bool ZULTrindlePairingViewController::isSkipView() { return settings().willSkipView(pageSequence); }

void ZULTrindlePairingViewController::loadViewDidCall()
{
    ZULSingleProgressViewController::loadViewDidCall();
    if (isSkipView() || !view())
        return;
    setMessageText(text("TXT_Body", "Pairing"));
    if (settings().operation(pageSequence) != -1) {
        startProgressIndicatorWithTimeInteral(3);
        return;
    }
    startProgressIndicatorWithTimeInteral(searchSeconds);
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    findScanner([weak](std::shared_ptr<ZULPrinter> scanner) {
        if (auto page = alive<ZULTrindlePairingViewController>(weak)) {
            page->m_scanner = std::move(scanner);
            page->pairingToDestination(0);
        }
    });
}

void ZULTrindlePairingViewController::findScanner(std::function<void(std::shared_ptr<ZULPrinter>)> found)
{
    auto deviceID = finish::deviceID();
    bool usb = caches().connectionType == 1;
    std::optional<std::string> key;
    if (usb)
        key = modelText(&ZULModelINIManager::productID);
    else if (caches().selectedPrinter)
        key = caches().selectedPrinter->vekMacAddress();
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    auto matched = std::make_shared<bool>(false);
    m_search = ZULFinishDevices::current()->searchRegisteredScanners(usb, deviceID, key,
        [weak, found, matched, usb, deviceID](const ZULFinishDevices::ScannerList& scanners) {
            if (*matched)
                return;
            for (const auto& scanner : scanners) {
                if (!scanner || !scanner->scannerName() || !QBString::isEqualToDeviceID(*scanner->scannerName(), deviceID))
                    continue;
                *matched = true;
                auto record = ZULPrinter::printerWithPrinterType(1);
                if (usb) {
                    record->productName = modelText(&ZULModelINIManager::driverName);
                    record->pid = modelText(&ZULModelINIManager::productID);
                } else {
                    record->productName = deviceID;
                    record->ipAddress = scanner->ipAddress().value_or("");
                }
                // The search goes after this answer; later answers are ignored.
                platform::RunLoop::current().post([weak] {
                    if (auto page = alive<ZULTrindlePairingViewController>(weak))
                        page->m_search.reset();
                });
                found(record);
                return;
            }
        });
}

void ZULTrindlePairingViewController::pairingToDestination(int destination)
{
    m_pairing = ZULScanPairingController::initWithPairingDestination(destination, m_scanner);
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    bool usb = caches().connectionType == 1;
    auto handler = [weak, usb](int status, const std::string&) {
        auto page = alive<ZULTrindlePairingViewController>(weak);
        if (!page || page->m_finished)
            return;
        if (usb)
            page->resetPrefDevDidRecieve(status);
        else
            page->checkPairingDidRecieve(status);
    };
    if (usb)
        m_pairing->callResetPrefDev(handler);
    else
        m_pairing->callCheckPairing(handler);
}

void ZULTrindlePairingViewController::checkPairingDidRecieve(int status)
{
    struct Row { int status; const char* log; int outcome; };
    static const Row rows[] = { { 0, "I:Not paired", NotPaired }, { 1, "I:Paired with itself", Paired },
        { 2, "I:Paired with other NW", PairedElsewhere }, { 3, "I:Connected with USB", PairedOverUSB },
        { 12, "I:Multi-NIC state", MultiNIC }, { 99, "I:Tool Not Found state", ToolMissing } };
    for (const auto& row : rows)
        if (row.status == status) {
            log()->writeLog(row.log);
            resolvePairing(row.outcome);
            return;
        }
    log()->writeLog("I:Paring error");
    resolvePairing(Error);
}

void ZULTrindlePairingViewController::resetPrefDevDidRecieve(int status)
{
    if (status == ZULScanPairingController::toolNotFound)
        log()->writeLog("I:Tool Not Found state");
    resolvePairing(status == ZULScanPairingController::toolNotFound ? ToolMissing : status == 0 ? Paired : Error);
}

void ZULTrindlePairingViewController::addDidRecieve(int status) { resetPrefDevDidRecieve(status); }

void ZULTrindlePairingViewController::add()
{
    m_pairing = ZULScanPairingController::initWithPairingDestination(m_finishPairingToTallyscan ? 1 : 0, m_scanner);
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    m_pairing->callAdd([weak](int status, const std::string&) {
        if (auto page = alive<ZULTrindlePairingViewController>(weak); page && !page->m_finished)
            page->addDidRecieve(status);
    });
}

void ZULTrindlePairingViewController::resolvePairing(int outcome)
{
    switch (outcome) {
    case Paired:
        m_isErrorMode = false;
        finishPairing();
        break;
    case NotPaired:
        add();
        break;
    case PairedOverUSB:
    case PairedElsewhere: {
        stopProgressTimer();
        auto answer = QBAlert::alertWithMessageText(text("ERR_Already", "Pairing"), "", text("BTN_Yes", "ButtonText"), text("BTN_No", "ButtonText"));
        if (answer == QBAlert::defaultButtonResponse && m_scanner) {
            startProgressIndicatorWithTimeInteral(searchSeconds);
            add();
        } else {
            resolvePairing(Error);
        }
        break;
    }
    case Error:
        m_isErrorMode = true;
        finishPairing();
        break;
    case MultiNIC:
    case ToolMissing:
        m_isSkipPairingMode = true;
        finishPairing();
        break;
    default:
        break;
    }
}

void ZULTrindlePairingViewController::finishPairing()
{
    if (scanSpecial() == 2 && !m_finishPairingToTallyscan) {
        m_finishPairingToTallyscan = true;
        pairingToDestination(1);
        return;
    }
    if (m_finished)
        return;
    m_finished = true;
    stopProgressTimer();
    m_search.reset();
    viewControllerDidFinish();
}

void ZULTrindlePairingViewController::didIndicatorMaxValue(QBProgressIndicator&)
{
    if (m_finished)
        return;
    auto operation = settings().operation(pageSequence);
    if (operation == -1) {
        resolvePairing(Error);
        return;
    }
    if (operation == 0 || operation == 1 || operation == 2)
        resolvePairing(operation == 0 ? Paired : operation == 1 ? PairedOverUSB : PairedElsewhere);
}

void ZULTrindlePairingViewController::willGoNext()
{
    m_finished = true;
    m_search.reset();
    ZULSingleProgressViewController::willGoNext();
}

unsigned ZULTrindlePairingViewController::nextSequence()
{
    if (auto result = settings().result(pageSequence); result != -1)
        return result == 0 ? 62 : result == 1 ? 63 : 0;
    if (m_isErrorMode)
        return 63;
    if (m_isSkipPairingMode || scanSpecial() == 2)
        return 66;
    return 62;
}

// Page 62.

ZULTrindleTestScanViewController::~ZULTrindleTestScanViewController() { removeObservation(); }

void ZULTrindleTestScanViewController::updateControls(platform::ui::UIObject* sender)
{
    ZULPanelGuidePage::updateControls(sender);
    if (!ZULPanelGuidePage::isLastPage() || isSkipView())
        return;
    auto operation = settings().operation(pageSequence);
    if (operation == 0) {
        if (!m_timerStarted) {
            m_timerStarted = true;
            std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
            m_timeoutTimer = platform::RunLoop::main().addSingleShotTimer(std::chrono::seconds(3), [weak] {
                if (auto page = weak.lock())
                    page->viewControllerDidFinish();
            });
        }
        return;
    }
    if (operation == -1)
        observeTallyscan();
    startTimeoutTimer();
}

void ZULTrindleTestScanViewController::observeTallyscan()
{
    if (m_observer)
        return;
    log()->writeLog("start observing the scanning application");
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    auto token = platform::DistributedNotificationCenter::defaultCenter().addObserver(scanningFinishedNotification, platform::RunLoop::main(),
        [weak](const platform::Notification&, const std::string& sender) {
            // Only the scanning applications themselves end the wait.
            if (!ZULSenderCheck::isSenderInsideBundle(sender, ZULScanPairingController::tallyscanPath)
                && !ZULSenderCheck::isSenderInsideBundle(sender, ZULScanPairingController::snapwellPath)) {
                log()->writeLog("QVS_ScanningFinished from another sender ignored");
                return;
            }
            if (auto page = alive<ZULTrindleTestScanViewController>(weak))
                page->didScanningFinished();
        });
    if (token)
        m_observer = *token;
    else
        log()->writeLog("QVS_ScanningFinished cannot be observed: %@", token.error().message());
}

void ZULTrindleTestScanViewController::removeObservation()
{
    if (m_observer)
        platform::DistributedNotificationCenter::defaultCenter().removeObserver(*m_observer);
    m_observer.reset();
}

void ZULTrindleTestScanViewController::startTimeoutTimer()
{
    if (m_timerStarted)
        return;
    m_timerStarted = true;
    auto manager = model();
    auto seconds = manager ? manager->trindleWaitTime() : 0;
    if (seconds <= 0)
        seconds = 60;
    log()->writeLog("timerout timer start...");
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    m_timeoutTimer = platform::RunLoop::main().addSingleShotTimer(std::chrono::seconds(seconds), [weak] {
        if (auto page = alive<ZULTrindleTestScanViewController>(weak))
            page->timeout();
    });
}

void ZULTrindleTestScanViewController::didScanningFinished()
{
    invalidateTimer();
    removeObservation();
    if (auto app = ZULAppManager::sharedManager())
        app->setWindowVisible(true);
    viewControllerDidFinish();
}

void ZULTrindleTestScanViewController::timeout()
{
    invalidateTimer();
    removeObservation();
    m_isTimeout = true;
    viewControllerDidFinish();
}

void ZULTrindleTestScanViewController::invalidateTimer() { m_timeoutTimer.cancel(); }

bool ZULTrindleTestScanViewController::shouldGoCancel()
{
    m_cancelMode = true;
    viewControllerDidFinish();
    return false;
}

void ZULTrindleTestScanViewController::willGoNext()
{
    if (!isLastPage()) {
        ZULPanelGuidePage::willGoNext();
        return;
    }
    invalidateTimer();
    removeObservation();
}

void ZULTrindleTestScanViewController::willGoPrevious()
{
    invalidateTimer();
    removeObservation();
    m_timerStarted = false;
    ZULPanelGuidePage::willGoPrevious();
}

std::string ZULTrindleTestScanViewController::cancelButtonTitle() { return text("BTN_Abort", "Main"); }

unsigned ZULTrindleTestScanViewController::nextSequence()
{
    if (auto result = settings().result(pageSequence); result != -1)
        return result == 1 ? 64 : 66;
    return m_isTimeout && !m_cancelMode ? 64 : 66;
}

