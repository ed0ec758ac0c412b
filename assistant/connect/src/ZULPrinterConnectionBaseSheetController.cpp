/*
 * Gives setup sheets their shared life cycle around ZULNetSetupManager. Showing a sheet makes it
 * the manager's delegate, and its buttons pass back() or cancel() on to the manager. A click does
 * not close the sheet: waitForEnd locks the buttons and starts a timer, and the sheet closes once
 * the manager reports an end or the timer runs out. Stage reports and the final outcome go on to
 * the owner, which is held weakly and may be gone by then.
 */
#include <connect/ZULPrinterConnectionBaseSheetController.h>

#include <tessel/QBLog.h>

#include <platform/ui/OutletBinder.h>

ZULPrinterConnectionBaseSheetController::~ZULPrinterConnectionBaseSheetController() { m_endTimer.cancel(); }

void ZULPrinterConnectionBaseSheetController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("rightButton", m_rightButton)
        .bind("leftButton", m_leftButton)
        .bindOptional("cancelButton", m_cancelButton)
        .action("rightButtonDidClicked", [this](platform::ui::UIObject&) { rightButtonDidClicked(); })
        .action("leftButtonDidClicked", [this](platform::ui::UIObject&) { leftButtonDidClicked(); })
        .action("cancelButtonDidClicked", [this](platform::ui::UIObject&) { cancelButtonDidClicked(); });
}

void ZULPrinterConnectionBaseSheetController::windowDidLoad()
{
    m_rightButton->setTitle(ZULBaseViewController::localizedString("BUTTON_NEXT", "NWSettingButton"), 0);
    m_leftButton->setTitle(ZULBaseViewController::localizedString("BUTTON_BACK", "NWSettingButton"), 0);
    if (m_cancelButton)
        m_cancelButton->setTitle(ZULBaseViewController::localizedString("BUTTON_CANCEL", "NWSettingButton"), 0);
    // m_canDoBack is read here, so setCanDoBack has to be called before the window loads.
    m_leftButton->setHidden(!m_canDoBack);
}

void ZULPrinterConnectionBaseSheetController::rightButtonDidClicked() { }

void ZULPrinterConnectionBaseSheetController::leftButtonDidClicked()
{
    waitForEnd();
    ZULNetSetupManager::sharedManager()->back();
}

void ZULPrinterConnectionBaseSheetController::cancelButtonDidClicked()
{
    waitForEnd();
    ZULNetSetupManager::sharedManager()->cancel();
}

// Locks the sheet between a click and the manager's reply. The flag is what derived sheets test
// through isWaitingForEnd before they touch a button again.
void ZULPrinterConnectionBaseSheetController::waitForEnd()
{
    m_waitingForEnd = true;
    for (const auto& button : { m_rightButton, m_leftButton, m_cancelButton }) {
        if (button)
            button->setEnabled(false);
    }
    // The timer holds a weak pointer, so a pending timeout does not keep a closed sheet alive.
    std::weak_ptr<ZULPrinterConnectionBaseSheetController> weak = shared_from_this();
    m_endTimer.cancel();
    m_endTimer = platform::RunLoop::current().addSingleShotTimer(endTimeout, [weak] {
        if (auto sheet = weak.lock()) {
            QBLog::sharedObject()->writeLog("E:the network-setup bundle did not end the task; the sheet closes");
            sheet->endSheetWithReturnCode(0);
        }
    });
}

// The flag is cleared before updateControls runs, because ZULPrinterListSheetController returns
// early from that method while waiting. The call comes last so that a derived sheet can disable a
// button which the loop has just enabled.
void ZULPrinterConnectionBaseSheetController::stopWaitingForEnd()
{
    m_waitingForEnd = false;
    m_endTimer.cancel();
    for (const auto& button : { m_rightButton, m_leftButton, m_cancelButton }) {
        if (button)
            button->setEnabled(true);
    }
    updateControls();
}

void ZULPrinterConnectionBaseSheetController::completeDidRecieved(int outcome, const ZULPrinterList& printers)
{
    // The owner is locked before the sheet ends, which keeps it alive until the outcome has been
    // handed over.
    auto owner = m_owner.lock();
    m_endTimer.cancel();
    endSheetWithReturnCode(0);
    if (owner)
        owner->completeDidRecieved(outcome, printers);
}

void ZULPrinterConnectionBaseSheetController::infoTaskDidRecieved(int stage)
{
    if (auto owner = m_owner.lock())
        owner->infoTaskDidRecieved(stage);
}

bool ZULPrinterConnectionBaseSheetController::showSheetWithCompletionHandler(CompletionHandler handler)
{
    // This takes the delegate role from the page that opened the sheet; the page takes it back in
    // its own completion handler.
    ZULNetSetupManager::sharedManager()->setDelegate(
        std::static_pointer_cast<ZULNetSetupManagerDelegate>(shared_from_this()));
    std::weak_ptr<ZULPrinterConnectionBaseSheetController> weak = shared_from_this();
    return ZULBaseSheetController::showSheetWithCompletionHandler([weak, handler = std::move(handler)](long code) {
        if (auto sheet = weak.lock())
            sheet->m_endTimer.cancel();
        // The handler runs even if the sheet object no longer exists, so the opener still learns
        // the code.
        if (handler)
            handler(code);
    });
}

void ZULPrinterConnectionBaseSheetController::endTaskDidRecieved(std::optional<std::int64_t> refcon)
{
    m_endTimer.cancel();
    // An end without a refcon counts as code 0, the same code the timeout uses.
    endSheetWithReturnCode(refcon.value_or(0));
}
