// The pane's printer-status update: when it asks, the request and the polling on the half-second timer,
// and handing the result to the pane's view controller.
#include <calderin/CDRXV2PDEPanelObject.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>

#include <platform/ui/Application.h>

namespace {

// Runs a two-stage exchange with the printer on a single repeating timer: the first stage sends
// the status request, the second polls for the reply. Both stages share one timer slot, so
// starting either replaces the other, and stopping the timer also drops any held result. A
// finished result goes first to willShowPrinterStatusResult and then to the view controller. The
// driver switches decide whether opening the pane starts the exchange at all.
constexpr double statusReplyInterval = 0.5;

} // namespace

CDRXV2PrinterStatusDataManager* CDRXV2PDEPanelObject::getPrinterStatusDataManager() const
{
    auto* model = getPDEDataManager();
    return model ? model->getPrinterStatusDataManager() : nullptr;
}

// Only the value 1 counts as on. Without a data manager or a readable option the caller's fallback
// is returned: hasDoneOpener falls back to false and the other two switches to true, so a missing
// option does not hold back the update on opening.
bool CDRXV2PDEPanelObject::isDriverSwitchOn(std::string_view option, bool unreadable)
{
    auto* model = getPDEDataManager();
    std::int64_t value = 0;
    if (!model || model->getDataByPPDOption(option, value) != kDRXNoErr)
        return unreadable;
    return value == 1;
}

bool CDRXV2PDEPanelObject::hasDoneOpener()
{
    return isDriverSwitchOn("NVIJ_DoneOpnr", false);
}

bool CDRXV2PDEPanelObject::isApplyPrinterSettingsWhenPanelOpen()
{
    return isDriverSwitchOn("NVIJ_PrStAppl", true);
}

bool CDRXV2PDEPanelObject::isEstablishBidirectionalCommunication()
{
    return isDriverSwitchOn("NVIJ_Bidi_Com", true);
}

bool CDRXV2PDEPanelObject::isSupportPrinterStatusReply()
{
    auto* model = getPDEDataManager();
    return model && model->isSupportPrinterStatusReply();
}

OSStatus CDRXV2PDEPanelObject::updatePrinterStatusOnInit()
{
    return drxStatus([&] {
        if (!isSupportPrinterStatusReply() || hasDoneOpener() || !isApplyPrinterSettingsWhenPanelOpen()
            || !isEstablishBidirectionalCommunication())
            return;
        auto* status = getPrinterStatusDataManager();
        DRX_REQUIRE(status, kDRXMemFullErr);
        // A reply or an error condition that is already recorded is shown at once, and no new
        // request is started.
        if (status->hasAnyStatusReplies() || status->getStatusReplyErrCondition() != kDRXStatusReplyNone) {
            updateViewControllerWithPrinterStatusReply();
            return;
        }
        DRX_CHECK(updatePrinterStatus());
        mPrinterStatusReplyUpdateControlReason = 0;
        DRX_REQUIRE(mPDEViewP, kDRXMemFullErr);
        DRX_CHECK(mPDEViewP->updateControlsData(kDRXUpdateReasonShowAgain));
    });
}

OSStatus CDRXV2PDEPanelObject::updatePrinterStatus()
{
    return drxStatus([&] {
        if (!isSupportPrinterStatusReply())
            return;
        // The original values are backed up before the timer starts, so a failed backup means no
        // request goes out.
        if (isApplyPrinterSettingsWhenPanelOpen()) {
            auto* status = getPrinterStatusDataManager();
            DRX_REQUIRE(status, kDRXMemFullErr);
            DRX_CHECK(status->backupOriginalDataValue());
        }
        startReplyPritnerStatusTimer();
    });
}

// The timer stops whatever the switches say. The stop message goes out only when the status
// manager is of the paper-setting kind; for any other kind, or none, the cast gives null and the
// step is skipped.
OSStatus CDRXV2PDEPanelObject::stopUpdatePrinterStatus()
{
    return drxStatus([&] {
        stopStatusReplyTimer();
        if (!isApplyPrinterSettingsWhenPanelOpen())
            return;
        if (auto* paperSetting = dynamic_cast<CDRXV2LFPPaperSettingInfoPrinterStatusDataManager*>(
                getPrinterStatusDataManager()))
            DRX_CHECK(paperSetting->stopGetPritnerStatusMessage());
    });
}

void CDRXV2PDEPanelObject::startStatusReplyTimer(void (CDRXV2PDEPanelObject::*action)())
{
    if (!isSupportPrinterStatusReply())
        return;
    // Stopping first keeps a single timer running and clears a result held from an earlier cycle.
    stopStatusReplyTimer();
    // The pane owns the timer and stops it at its end, so the timer never outlives the pane it calls.
    mStatusReplyTimerP
        = CDRXV2Timer::scheduledTimerWithTimeInterval(statusReplyInterval, [this, action] { (this->*action)(); }, true);
}

void CDRXV2PDEPanelObject::startReplyPritnerStatusTimer()
{
    startStatusReplyTimer(&CDRXV2PDEPanelObject::replyPritnerStatusFireMethod);
}

void CDRXV2PDEPanelObject::startGetPrinterStatusTimer()
{
    startStatusReplyTimer(&CDRXV2PDEPanelObject::getPritnerStatusFireMethod);
}

void CDRXV2PDEPanelObject::stopStatusReplyTimer()
{
    if (mStatusReplyTimerP && mStatusReplyTimerP->isValid())
        mStatusReplyTimerP->invalidate();
    mStatusReplyTimerP = nullptr;
    // Zero means that nothing is held, which is what getPritnerStatusFireMethod tests for.
    mHeldPrinterStatusReplyResult = 0;
}

bool CDRXV2PDEPanelObject::isValidStatusReplyTimer() const
{
    return mStatusReplyTimerP && mStatusReplyTimerP->isValid();
}

// The request is sent on the first tick, about 0.5 seconds after the start. A stopped queue ends
// the exchange and is shown as its result; any other answer swaps this timer for the polling one,
// so the first poll follows about 0.5 seconds later.
void CDRXV2PDEPanelObject::replyPritnerStatusFireMethod()
{
    auto* status = getPrinterStatusDataManager();
    if (!status)
        return;
    if (status->sendReplyPritnerStatusMessage() == kDRXStatusReplyQueueStopped) {
        stopStatusReplyTimer();
        willShowPrinterStatusResult(kDRXStatusReplyQueueStopped);
        updateViewControllerWithPrinterStatusReply();
        return;
    }
    startGetPrinterStatusTimer();
}

void CDRXV2PDEPanelObject::getPritnerStatusFireMethod()
{
    auto* status = getPrinterStatusDataManager();
    if (!status)
        return;
    // A second poll would find the reply already taken and wait on until the time-out.
    const auto result = mHeldPrinterStatusReplyResult ? mHeldPrinterStatusReplyResult : status->sendGetPritnerStatusMessage();
    // Values outside the range from received to offline are not final, so the timer keeps running
    // and polls again.
    if (result < kDRXStatusReplyReceived || result > kDRXStatusReplyOffline)
        return;
    // A result is shown only to a visible pane that no other window's modal session hides; until then
    // it is held and the next tick looks again.
    auto* modal = platform::ui::Application::shared().modalWindow();
    if (!mIsShowPDEView || (modal && (!mPDEViewP || modal != mPDEViewP->window()))) {
        mHeldPrinterStatusReplyResult = result;
        return;
    }
    // This clears the held member, but the local copy still carries the result to the next call.
    stopStatusReplyTimer();
    willShowPrinterStatusResult(result);
    updateViewControllerWithPrinterStatusReply();
}

void CDRXV2PDEPanelObject::updateViewControllerWithPrinterStatusReply()
{
    if (auto* controller = mPDEViewP ? mPDEViewP->getPDEViewController() : nullptr)
        controller->updateWithPrinterStatusReply();
}
