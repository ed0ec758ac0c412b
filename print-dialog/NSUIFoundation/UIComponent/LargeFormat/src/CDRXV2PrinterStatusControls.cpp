// The large-format print-setting pane's printer-status controls: the status button, its message, the
// status icon, the spinner and the tab view that moves where status replies are not offered.
#include <calderin/CDRXV2PrinterStatusDisconnectedAlertIconImageView.h>
#include <calderin/CDRXV2PrinterStatusMessageTextField.h>
#include <calderin/CDRXV2PrinterStatusUpdateButton.h>
#include <calderin/CDRXV2PrinterStatusUpdateProgressSpinning.h>
#include <calderin/CDRXV2SystemVersionMoveTabView.h>

#include "LFPV2StatusSupport.h"

#include <calderin/CDRXV2FloatWindowController.h>
#include <calderin/CDRXV2PrinterStatusAlertDialogView.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>

#include <platform/ui/Button.h>
#include <platform/ui/ProgressIndicator.h>
#include <platform/ui/TextField.h>
#include <platform/ui/Window.h>

using namespace lfp_status;

// ---- The status button

CDRXV2LFPV2_PrintSettingPanelObject* CDRXV2PrinterStatusUpdateButton::getLFPV2PrintSettingPanelObject() const
{
    // The result can be null, and the methods below test for it; most of them treat a missing
    // panel like a printer without status replies.
    return panelObjectOf<CDRXV2LFPV2_PrintSettingPanelObject>(*this);
}

CDRXV2PDEViewController* CDRXV2PrinterStatusUpdateButton::getLFPV2PrintSettingPDEViewController() const
{
    return viewControllerOf(*this);
}

// Visibility follows support for status replies and the enabled state follows bidirectional
// communication. Without a panel the button ends up hidden and disabled. A failed check ends the
// body, and its status is what the caller receives.
OSStatus CDRXV2PrinterStatusUpdateButton::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2DialogOpenButton::updateControlData(info));
        auto* panel = getLFPV2PrintSettingPanelObject();
        DRX_CHECK(setHidden(!(panel && panel->isSupportPrinterStatusReply())));
        DRX_CHECK(setEnable(panel && panel->isEstablishBidirectionalCommunication()));
        DRX_CHECK(setButtonTitle());
    });
}

// The title names what the next click will do, so its test has to stay the same as the one in
// onClicked: the stop title while an update runs, the get title otherwise.
OSStatus CDRXV2PrinterStatusUpdateButton::setButtonTitle()
{
    return drxStatus([&] {
        auto* panel = getLFPV2PrintSettingPanelObject();
        const bool updating = panel && panel->isUpdatingPrinterStatus();
        const auto title
            = localizedTitle(*this, updating ? "NVIJUI_StopPrinterStatusButton" : "NVIJUI_GetPrinterStatusButton");
        // A missing or empty translation keeps the title the button already has and still counts
        // as success.
        if (!title || title->empty())
            return;
        DRX_CHECK(setControlTitle(*title));
    });
}

// One button both starts and stops the update, depending on the panel's state at the time of the
// click. The outcome reaches the other controls through the panel's update reason, which they read
// while the pane refreshes: the reason is set, the view is refreshed, and the reason is put back
// to normal.
OSStatus CDRXV2PrinterStatusUpdateButton::onClicked(platform::ui::UIObject*)
{
    return drxStatus([&] {
        // The refresh below may rebuild the pane; the button stays until its click has ended.
        platform::Ref<CDRXV2Control> self(this, platform::retainRef);
        auto* panel = getLFPV2PrintSettingPanelObject();
        DRX_REQUIRE(panel, kDRXMemFullErr);
        if (panel->isUpdatingPrinterStatus()) {
            DRX_CHECK(panel->stopUpdatePrinterStatus());
            // Set only once the stop has succeeded. During the refresh this value makes the status
            // icon hide, even if the printer is reported as disconnected.
            panel->setPrinterStatusReplyUpdateControlReason(kReasonStoppedByUser);
        } else {
            DRX_CHECK(panel->updatePrinterStatus());
            panel->setPrinterStatusReplyUpdateControlReason(kReasonNormal);
        }
        auto* controller = getLFPV2PrintSettingPDEViewController();
        auto* view = controller ? controller->getPDEView() : nullptr;
        // The status is kept rather than checked on the spot, so that the reason is reset even
        // when the refresh fails. Otherwise a later refresh would still see the stop by the user.
        const OSStatus refreshed = view ? view->updateControlsData(kDRXUpdateReasonShowAgain) : kDRXMemFullErr;
        panel->setPrinterStatusReplyUpdateControlReason(kReasonNormal);
        DRX_CHECK(refreshed);
    });
}

OSStatus CDRXV2PrinterStatusUpdateButton::prepareCreateWindow()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2DialogOpenButton::prepareCreateWindow());
        // The bit is or-ed in, so the style bits already in the mask after the base call are kept.
        mWindowStyleMask |= 8;
    });
}

// Size limits are set for the alert dialog alone, and only before its first display. They derive
// from the current frame, so computing them again after the window had been widened would let the
// limits grow each time.
OSStatus CDRXV2PrinterStatusUpdateButton::willShowModalDialog()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2DialogOpenButton::willShowModalDialog());
        if (!dynamic_cast<CDRXV2PrinterStatusAlertDialogView*>(getDialogView()) || !mIsFirstDisplay)
            return;
        auto* window = getDialogWindow();
        DRX_REQUIRE(window, kDRXMemFullErr);
        const auto frame = window->frame();
        // The height is fixed and the width may range from half to double the initial one: a frame
        // 400 wide gives 200 to 800.
        window->setMaxSize({ 2 * frame.width, frame.height });
        window->setMinSize({ 0.5 * frame.width, frame.height });
        // Cleared last, so a call that fails for lack of a window leaves the limits to be set on
        // the next attempt.
        mIsFirstDisplay = false;
    });
}

// The alert's items are prepared before the base class opens the dialog, and a failure there keeps
// it from opening. Without a dialog view nothing is shown and the call still succeeds.
OSStatus CDRXV2PrinterStatusUpdateButton::showModalDialog()
{
    if (!getDialogView())
        return kDRXNoErr;
    if (auto* alert = dynamic_cast<CDRXV2PrinterStatusAlertDialogView*>(getDialogView()))
        if (const OSStatus status = alert->setupAlertItems(); status != kDRXNoErr)
            return status;
    return CDRXV2DialogOpenButton::showModalDialog();
}

// ---- The message

CDRXV2LFPV2_PrintSettingPanelObject* CDRXV2PrinterStatusMessageTextField::getLFPV2PrintSettingPanelObject() const
{
    return panelObjectOf<CDRXV2LFPV2_PrintSettingPanelObject>(*this);
}

CDRXV2PDEViewController* CDRXV2PrinterStatusMessageTextField::getLFPV2PrintSettingPDEViewController() const
{
    return viewControllerOf(*this);
}

// Without support the text is emptied as well as hidden, so no message from an earlier state is
// left in the field.
OSStatus CDRXV2PrinterStatusMessageTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TextField::updateControlData(info));
        auto* field = getTextField();
        DRX_REQUIRE(field, kDRXMemFullErr);
        auto* panel = getLFPV2PrintSettingPanelObject();
        const bool supported = panel && panel->isSupportPrinterStatusReply();
        field->setStringValue(supported ? getPrinterStatusMessageString() : std::string());
        DRX_CHECK(setHidden(!supported));
    });
}

// The completed message has a narrow window: a status manager exists, the printer is not
// disconnected, no update is running and the current refresh carries kReasonStatusRetrieved. In
// any other state, or without a translation, the result is an empty string.
std::string CDRXV2PrinterStatusMessageTextField::getPrinterStatusMessageString() const
{
    auto* panel = getLFPV2PrintSettingPanelObject();
    auto* status = panel ? panel->getPrinterStatusDataManager() : nullptr;
    if (!panel || panel->isUpdatingPrinterStatus() || !status || status->isDisconnectedFromPrinter()
        || panel->getPrinterStatusReplyUpdateControlReason() != kReasonStatusRetrieved)
        return {};
    return localizedTitle(*this, "NVIJUI_PrinterStatusCompleted").value_or(std::string());
}

// ---- The status icon

CDRXV2LFPV2_PrintSettingPanelObject*
CDRXV2PrinterStatusDisconnectedAlertIconImageView::getLFPV2PrintSettingPanelObject() const
{
    return panelObjectOf<CDRXV2LFPV2_PrintSettingPanelObject>(*this);
}

CDRXV2PDEViewController* CDRXV2PrinterStatusDisconnectedAlertIconImageView::getLFPV2PrintSettingPDEViewController() const
{
    return viewControllerOf(*this);
}

// The float window exists only after the base call. It starts without a message, because
// updateControlData decides later whether there is a failure to explain.
OSStatus CDRXV2PrinterStatusDisconnectedAlertIconImageView::createFloatWindowController(
    const std::shared_ptr<platform::ui::Window>& window)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2SystemIconImageView::createFloatWindowController(window));
        if (auto* floatWindow = getFloatWindowController())
            floatWindow->setFloatMessage(std::nullopt);
    });
}

// The cases are tested in order of precedence: no support, stopped by the user, status retrieved,
// disconnected, and hidden for the rest. Since the reason is tested before the connection, the
// disconnected icon can appear only when the reason is neither of the two named ones.
OSStatus CDRXV2PrinterStatusDisconnectedAlertIconImageView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* panel = getLFPV2PrintSettingPanelObject();
        // The image is dropped along with the visibility, so an old icon cannot reappear if the
        // view is shown again before a new image is set.
        auto hideIcon = [&] {
            DRX_CHECK(setImage(nullptr));
            DRX_CHECK(setHidden(true));
        };
        if (!panel || !panel->isSupportPrinterStatusReply()) {
            hideIcon();
            return;
        }
        auto* floatWindow = getFloatWindowController();
        // Cleared before the cases are told apart, so that a failure text from an earlier refresh
        // does not stay attached to the connected icon. Only the disconnected case sets a message
        // again.
        if (floatWindow)
            floatWindow->setFloatMessage(std::nullopt);
        const auto reason = panel->getPrinterStatusReplyUpdateControlReason();
        auto* status = panel->getPrinterStatusDataManager();
        if (reason == kReasonStoppedByUser) {
            hideIcon();
        } else if (reason == kReasonStatusRetrieved) {
            DRX_CHECK(setImageByFileNameWithSystemBundle("connect.png"));
            // Shown explicitly, because an earlier refresh may have hidden the view through
            // hideIcon.
            DRX_CHECK(setHidden(false));
        } else if (status && status->isDisconnectedFromPrinter() && !panel->isUpdatingPrinterStatus()) {
            if (floatWindow)
                floatWindow->setFloatMessage(getDisconnectedAlertMessageString());
            DRX_CHECK(setSystemIcon(drxOSType("stop")));
            DRX_CHECK(setHidden(false));
        } else {
            hideIcon();
        }
    });
}

// The reply's error condition is mapped to a caption key and the key to localized text. A missing
// manager, a condition without a key or a missing translation each give no message; the icon is
// shown regardless.
std::optional<std::string> CDRXV2PrinterStatusDisconnectedAlertIconImageView::getDisconnectedAlertMessageString() const
{
    auto* panel = getLFPV2PrintSettingPanelObject();
    auto* status = panel ? panel->getPrinterStatusDataManager() : nullptr;
    if (!status)
        return std::nullopt;
    const char* key = drxStatusReplyFailureCaptionKey(status->getStatusReplyErrCondition());
    if (!key)
        return std::nullopt;
    return localizedTitle(*this, key);
}

// ---- The spinner

CDRXV2LFPV2_PDEPanelObject* CDRXV2PrinterStatusUpdateProgressSpinning::getLFPV2PDEPanelObject() const
{
    // The spinner works with CDRXV2LFPV2_PDEPanelObject, whereas the other controls here ask for
    // CDRXV2LFPV2_PrintSettingPanelObject.
    return panelObjectOf<CDRXV2LFPV2_PDEPanelObject>(*this);
}

// Animation and visibility are driven by one flag, so a hidden spinner is also a stopped one. If
// the nib control is not a progress indicator, the update fails before the panel is consulted.
OSStatus CDRXV2PrinterStatusUpdateProgressSpinning::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2Control::updateControlData(info));
        auto* indicator = dynamic_cast<platform::ui::ProgressIndicator*>(getNibControl());
        DRX_REQUIRE(indicator, kDRXMemFullErr);
        auto* panel = getLFPV2PDEPanelObject();
        const bool spinning = panel && panel->isSupportPrinterStatusReply() && panel->isUpdatingPrinterStatus();
        if (spinning)
            indicator->startAnimation();
        else
            indicator->stopAnimation();
        DRX_CHECK(setHidden(!spinning));
    });
}

// ---- The tab view that moves

CDRXV2LFPV2_PrintSettingPanelObject* CDRXV2SystemVersionMoveTabView::getLFPV2PrintSettingPanelObject() const
{
    return panelObjectOf<CDRXV2LFPV2_PrintSettingPanelObject>(*this);
}

// The exact opposite of the status button's visibility test: the tab view moves where that button
// is hidden, and a missing panel counts as a reason to move. Both tests have to change together.
bool CDRXV2SystemVersionMoveTabView::isMoveCondition() const
{
    auto* panel = getLFPV2PrintSettingPanelObject();
    return !(panel && panel->isSupportPrinterStatusReply());
}

// A refresh of this view is purely a matter of position, and the result of the move is the result
// of the update.
OSStatus CDRXV2SystemVersionMoveTabView::updateControlData(SNSUpdateControlInfo&)
{
    return moveToCalculatedControlRect();
}
