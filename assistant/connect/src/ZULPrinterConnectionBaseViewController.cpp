/*
 * Runs a printer's network setup and shows its progress. startConnection starts the bar and sends
 * the request to ZULNetSetupManager, which then reports back to this page as its delegate. When
 * the manager needs an answer from the user, showSheet opens a sheet that holds the delegate role
 * until it ends. A reply timer is restarted at the request, at stage reports and around sheets, so
 * a silent manager ends in a failure. Outcome and timeout meet in finishWithError, which takes
 * effect once; nextSequence and willGoNext then read the stored error.
 */
#include <connect/ZULPrinterConnectionBaseViewController.h>

#include <connect/ZULIPAddressSettingSheetController.h>
#include <connect/ZULPrinterListSheetController.h>
#include <connect/ZULPrinterPasswordSheetController.h>
#include <connect/ZULStorageSettingSheetController.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULAppManager.h>
#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULPrinter.h>
#include <torvane/ZULSequenceManager.h>

#include <tessel/QBAlert.h>
#include <tessel/QBLog.h>

#include <platform/ui/OutletBinder.h>

namespace {
constexpr unsigned blinkStyle = 107;

bool isHalvern() { return ZULAppManager::sharedManager()->isHalvernMode(); }
ZULSequenceCaches& caches() { return ZULSequenceManager::sharedManager()->sequenceCaches(); }
}

ZULPrinterConnectionBaseViewController::~ZULPrinterConnectionBaseViewController()
{
    m_replyTimer.cancel();
    m_finishTimer.cancel();
}

void ZULPrinterConnectionBaseViewController::initializeViewController()
{
    ZULBaseViewController::initializeViewController();
    // The value is -1 until loadViewDidCall sets 0; after that it holds the last stage reported.
    m_connectionSequence = -1;
    m_connectionError = 0;
    setTitle(localizedString("TITLE", "WaitConnect"));
}

void ZULPrinterConnectionBaseViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("webView", m_webView)
        .bind("blinkTextField", m_blinkTextField)
        .bind("progressIndicator", m_progressIndicator)
        .bind("tabView", m_tabView)
        .bind("helpWebView", m_helpWebView)
        .bind("helpBlinkTextField", m_helpBlinkTextField)
        .bind("helpTextField", m_helpTextField);
}

void ZULPrinterConnectionBaseViewController::viewDidLoad()
{
    ZULBaseViewController::viewDidLoad();
    m_tabView->selectItemWithIdentifier("Progress");
    m_blinkTextField->setStringValue(localizedString("NOW_SETTING", "NWSettingCommon"), blinkStyle);
    if (isHalvern()) {
        auto frame = m_webView->frame();
        frame.x += 30;
        m_webView->setFrame(frame);
    }
    if (!m_htmlPath.empty())
        m_webView->loadFile(m_htmlPath);
}

void ZULPrinterConnectionBaseViewController::loadViewDidCall()
{
    ZULBaseViewController::loadViewDidCall();
    m_blinkTextField->startBlink();
    if (isHalvern())
        m_helpBlinkTextField->startBlink();
    m_connectionSequence = 0;
    m_progressIndicator->setMaxValue(100);
    m_progressIndicator->setDoubleValue(0, 0);
    // With a debug operation of 0 the page finishes as a success after three seconds, whether or
    // not the manager has answered.
    if (QBDebugObjectExtension::shared().operation(sequence()) == 0) {
        std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
        m_finishTimer = platform::RunLoop::current().addSingleShotTimer(std::chrono::seconds(3), [weak] {
            if (auto page = std::dynamic_pointer_cast<ZULPrinterConnectionBaseViewController>(weak.lock()))
                page->finishWithError(0);
        });
    }
}

void ZULPrinterConnectionBaseViewController::startConnection()
{
    startProgressWithRange(0, 15, 40);
    startConnectionWithWispel();
}

void ZULPrinterConnectionBaseViewController::startConnectionWithWispel()
{
    // A skipped view leaves before the delegate and the reply timer are set, so no timeout can
    // follow from here.
    if (QBDebugObjectExtension::shared().willSkipView(sequence()))
        return;
    auto client = ZULNetSetupManager::sharedManager();
    client->setDelegate(std::dynamic_pointer_cast<ZULNetSetupManagerDelegate>(shared_from_this()));
    // The timer is armed before the request goes out, so a request that gets no answer at all also
    // runs into the timeout.
    bundleDidAnswer();
    if (isHalvern()) {
        auto request = ZULAppManager::sharedManager()->dictionaryOfHalvern();
        // Without a request dictionary an empty one is sent, so the connection is still started.
        client->startConnectionWithDictionary(request ? *request : platform::Value::dictionary());
    } else {
        client->startConnectionWithSequence(sequence());
    }
    updateControls(nullptr);
    viewControllerDidChange();
}

// Restarts the wait for the manager's next sign of life. Besides real answers, the start of the
// connection and the opening and closing of a sheet call it too. Once the page has finished it
// cancels the timer and arms no new one.
void ZULPrinterConnectionBaseViewController::bundleDidAnswer()
{
    m_replyTimer.cancel();
    if (m_finished)
        return;
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    m_replyTimer = platform::RunLoop::current().addSingleShotTimer(replyTimeout, [weak] {
        if (auto page = std::dynamic_pointer_cast<ZULPrinterConnectionBaseViewController>(weak.lock()))
            page->replyDidTimeOut();
    });
}

// Ends the open sheet, cancels the setup and then finishes, in that order. The sheet's completion
// handler may re-arm the reply timer and take the delegate role while m_finished is still false;
// finishWithError comes last and undoes both.
void ZULPrinterConnectionBaseViewController::replyDidTimeOut()
{
    QBLog::sharedObject()->writeLog("E:the network-setup bundle did not answer; the connection counts as failed");
    if (m_sheet)
        m_sheet->endSheetWithReturnCode(0);
    ZULNetSetupManager::sharedManager()->cancel();
    finishWithError(ZULNetSetupManager::Failure);
}

// Single exit for success (0) and failure. The first call wins: if a timeout has finished the
// page, a later completion does not finish it again.
void ZULPrinterConnectionBaseViewController::finishWithError(int code)
{
    if (m_finished)
        return;
    // The flag is set before anything else, so a nested call or a late sheet handler sees a
    // finished page and returns.
    m_finished = true;
    m_replyTimer.cancel();
    m_connectionError = code;
    auto client = ZULNetSetupManager::sharedManager();
    // The role is given up only while this page still holds it; a delegate set by someone else
    // stays in place.
    if (client->delegate().get() == this)
        client->setDelegate({});
    // The bar goes to 100 on failure as well.
    m_progressIndicator->setDoubleValue(100, 0);
    viewControllerDidFinish();
}

// Jumps to start, then moves to end over the given seconds. Both values are kept for
// resumeProgressAnimation; m_animationEnd holds the duration, not an end position.
void ZULPrinterConnectionBaseViewController::startProgressWithRange(double start, double end, double seconds)
{
    m_progressIndicator->setDoubleValue(start, 0);
    m_progressIndicator->setDoubleValue(end, seconds);
    m_animationTarget = end;
    m_animationEnd = seconds;
}

// Setting the current value with a duration of 0 halts the bar where it stands. The stored target
// is left alone so that the movement can be resumed.
void ZULPrinterConnectionBaseViewController::stopProgressAnimation()
{
    m_progressIndicator->setDoubleValue(m_progressIndicator->doubleValue(), 0);
}

// Uses the full stored duration again, not the time that was left. A bar halted at 30 in the range
// 15 to 55 covers the remaining 25 in 120 seconds. A bar already at its target stays put.
void ZULPrinterConnectionBaseViewController::resumeProgressAnimation()
{
    if (m_progressIndicator->doubleValue() < m_animationTarget)
        m_progressIndicator->setDoubleValue(m_animationTarget, m_animationEnd);
}

void ZULPrinterConnectionBaseViewController::changeToProgressTabView()
{
    // The check goes by position and the selection by identifier, so "Progress" has to stay the
    // first tab and "Help" the second.
    if (isHalvern() && m_tabView->selectedItem() != m_tabView->itemAt(0))
        m_tabView->selectItemWithIdentifier("Progress");
}

void ZULPrinterConnectionBaseViewController::changeToHelpTabView()
{
    if (isHalvern() && m_tabView->selectedItem() != m_tabView->itemAt(1))
        m_tabView->selectItemWithIdentifier("Help");
}

// Opens a sheet for a question from the setup and halts the bar meanwhile. The reply timer is
// restarted rather than stopped, so it keeps running while the sheet is open; m_sheet lets
// replyDidTimeOut close it.
void ZULPrinterConnectionBaseViewController::showSheet(std::shared_ptr<ZULBaseSheetController> sheet)
{
    bundleDidAnswer();
    stopProgressAnimation();
    m_sheet = sheet;
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    auto ended = [weak](long) {
        auto page = std::dynamic_pointer_cast<ZULPrinterConnectionBaseViewController>(weak.lock());
        // After the page has finished, the handler must not arm the timer or take the delegate
        // role again, since finishWithError has already released both.
        if (!page || page->m_finished)
            return;
        page->resumeProgressAnimation();
        page->bundleDidAnswer();
        ZULNetSetupManager::sharedManager()->setDelegate(std::dynamic_pointer_cast<ZULNetSetupManagerDelegate>(page));
    };
    auto connection = std::dynamic_pointer_cast<ZULPrinterConnectionBaseSheetController>(sheet);
    if (!connection)
        return;
    // The owner has to be known before the sheet is shown, because from then on the manager
    // reports to the sheet, which passes stages and the outcome back here.
    connection->setOwner(std::dynamic_pointer_cast<ZULNetSetupManagerDelegate>(shared_from_this()));
    // The list sheet has its own pair of handlers, and both lead to the same ending. The chosen
    // printer can be ignored here because in SetupMode the sheet itself hands it to the manager.
    if (auto list = std::dynamic_pointer_cast<ZULPrinterListSheetController>(sheet)) {
        list->showSheet([ended](const std::shared_ptr<ZULPrinter>&) { ended(1); }, [ended](long code) { ended(code); });
        return;
    }
    connection->showSheetWithCompletionHandler(ended);
}

void ZULPrinterConnectionBaseViewController::printerDidProbed(const ZULPrinterList& printers)
{
    showSheet(ZULPrinterListSheetController::initWithDataSource(printers, ZULPrinterListSheetController::SetupMode));
}

void ZULPrinterConnectionBaseViewController::ipAddressDidReceived(const std::shared_ptr<ZULNetworkSetting>& current,
    const std::shared_ptr<ZULNetworkSetting>& defaultSetting, bool canDoBack)
{
    if (!current || !defaultSetting)
        return;
    auto sheet = ZULIPAddressSettingSheetController::initWithNetworkSetting(current, defaultSetting);
    // Set before showSheet, because the sheet reads the value when its window loads.
    sheet->setCanDoBack(canDoBack);
    showSheet(sheet);
}

void ZULPrinterConnectionBaseViewController::storageDidReceived(std::int64_t attribute, bool canDoBack)
{
    auto sheet = ZULStorageSettingSheetController::initWithMode(attribute);
    sheet->setCanDoBack(canDoBack);
    showSheet(sheet);
}

void ZULPrinterConnectionBaseViewController::adminPasswordDidRecieved()
{
    showSheet(ZULBaseSheetController::make<ZULPrinterPasswordSheetController>());
}

// The ranges join end to end: 0 to 15, 15 to 55, 55 to 97, 97 to 99. If stage 2 arrives while the
// bar is at 9, it jumps to 15 and then takes 120 seconds to reach 55. Stage 1 and unknown stages
// leave the bar as it is, and the last step to 100 is left to finishWithError.
void ZULPrinterConnectionBaseViewController::progressForStage(int stage)
{
    switch (stage) {
    case 0:
        startProgressWithRange(0, 15, 40);
        break;
    case 2:
        startProgressWithRange(15, 55, 120);
        break;
    case 3:
        startProgressWithRange(55, 97, 150);
        break;
    case 4:
        startProgressWithRange(97, 99, 6);
        break;
    default:
        break;
    }
}

void ZULPrinterConnectionBaseViewController::infoTaskDidRecieved(int stage)
{
    bundleDidAnswer();
    m_connectionSequence = stage;
    progressForStage(stage);
    viewControllerDidChange();
}

void ZULPrinterConnectionBaseViewController::completeDidRecieved(int outcome, const ZULPrinterList& printers)
{
    m_connectionError = outcome;
    // The first printer of the list becomes the selected one; an empty list keeps the earlier
    // selection.
    if (!printers.empty())
        caches().selectedPrinter = printers.front();
    if (outcome == ZULNetSetupManager::NoPrinter && !isHalvern()) {
        QBAlert::alertWithMessageText(localizedString("MSG_ERROR_NO_PRINTER_EASYMODE", "NWSettingNotFoundProducts"), "",
            localizedString("BUTTON_OK", "NWSettingButton"), "", [](long) { });
    }
    finishWithError(outcome);
}

// Halvern mode has a fixed successor. Otherwise a debug result other than -1 overrides the real
// outcome: 0 gives 52, 1 gives 48 and other values give 0. Without an override the stored error
// decides between 52 and 48.
unsigned ZULPrinterConnectionBaseViewController::nextSequence()
{
    if (isHalvern())
        return 71;
    auto result = QBDebugObjectExtension::shared().result(sequence());
    if (result != -1)
        return result == 0 ? 52 : result == 1 ? 48 : 0;
    return m_connectionError == 0 ? 52 : 48;
}

// Stops the blinking texts, then logs the outcome under a label chosen by connection type. Types
// not listed return without a log entry.
void ZULPrinterConnectionBaseViewController::willGoNext()
{
    m_blinkTextField->stopBlink();
    m_helpBlinkTextField->stopBlink();
    unsigned label = 0;
    bool success = m_connectionError == 0;
    switch (caches().connectionType) {
    case 2:
        label = 31;
        break;
    case 3:
        // Type 3 is the one whose label depends on the outcome. Success gives 32; error 3 gives 53
        // outside manual WAC mode and 52 within it; other errors give 52.
        label = success ? 32 : (m_connectionError == 3 && !caches().isManualWACMode ? 53 : 52);
        break;
    case 4:
        label = 34;
        break;
    case 5:
        label = 36;
        break;
    case 6:
        label = 35;
        break;
    case 7:
    case 8:
        label = 37;
        break;
    case 9:
        label = 38;
        break;
    case 10:
        label = 39;
        break;
    case 15:
        label = 33;
        break;
    case 16:
        label = 40;
        break;
    default:
        return;
    }
    ZULGoogleAnalyticsManager::sharedManager()->sendLog(1, success ? 3 : 4, label);
}
