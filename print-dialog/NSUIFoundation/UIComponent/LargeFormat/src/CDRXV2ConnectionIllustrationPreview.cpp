/*
 * Picks one of three connection pictures on each refresh and, when the printer is disconnected,
 * puts the reason in a float window. updateControlData reads the reply state from the large-format
 * panel object, which it finds through the control container, and asks
 * getDisconnectedAlertMessageString for the text. The status model is consulted only when the pane
 * takes status replies; otherwise the neutral picture stands.
 */
#include <calderin/CDRXV2ConnectionIllustrationPreview.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2LFPV2_PrintSettingPanelObject.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>

namespace {

constexpr const char* neutralPicture = "PrevConnect1.png";
constexpr const char* repliedPicture = "PrevConnect2.png";
constexpr const char* unreachablePicture = "PrevConnect3.png";

// The status update reasons the large-format panes set.
constexpr std::int32_t kReasonReplyArrived = 2;
constexpr std::int32_t kReasonUpdateStopped = 3;

} // namespace

OSStatus CDRXV2ConnectionIllustrationPreview::createFloatWindowController(
    const std::shared_ptr<platform::ui::Window>& window)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2ImageView::createFloatWindowController(window));
        // The controller is asked for only after the base call, and it starts without text because
        // the text depends on a status that updateControlData has yet to judge.
        if (auto* floatWindow = getFloatWindowController())
            floatWindow->setFloatMessage(std::nullopt);
    });
}

OSStatus CDRXV2ConnectionIllustrationPreview::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* panel = getLFPV2PrintSettingPanelObject();
        DRX_REQUIRE(panel, kDRXMemFullErr);
        const char* picture = neutralPicture;
        if (panel->isSupportPrinterStatusReply()) {
            auto* floatWindow = getFloatWindowController();
            // An old disconnect text is cleared before the reason is judged, so it does not
            // survive a refresh that ends with another picture.
            if (floatWindow)
                floatWindow->setFloatMessage(std::nullopt);
            const auto reason = panel->getPrinterStatusReplyUpdateControlReason();
            // Reason 2 shows the replied picture without asking for the connection state, and
            // reason 3 keeps the neutral one. Another value, such as 1, goes on to the disconnect
            // test and needs the status model.
            if (reason == kReasonReplyArrived) {
                picture = repliedPicture;
            } else if (reason != kReasonUpdateStopped) {
                auto* status = panel->getPrinterStatusDataManager();
                DRX_REQUIRE(status, kDRXMemFullErr);
                // While a request still runs the printer may yet answer: no alarm before it has ended.
                if (status->isDisconnectedFromPrinter() && !panel->isUpdatingPrinterStatus()) {
                    picture = unreachablePicture;
                    if (floatWindow)
                        floatWindow->setFloatMessage(getDisconnectedAlertMessageString());
                }
            }
        }
        DRX_CHECK(setHidden(false));
        DRX_CHECK(setImageByFileNameWithSystemBundle(picture));
    });
}

std::optional<std::string> CDRXV2ConnectionIllustrationPreview::getDisconnectedAlertMessageString() const
{
    auto* panel = getLFPV2PrintSettingPanelObject();
    auto* status = panel ? panel->getPrinterStatusDataManager() : nullptr;
    if (!status)
        return std::nullopt;
    // A failure condition without a caption key gives an empty string, while a missing model or a
    // failed lookup gives no value at all.
    const char* key = drxStatusReplyFailureCaptionKey(status->getStatusReplyErrCondition());
    if (!key)
        return std::string();
    auto* model = getPDEDataManager();
    auto* localize = model ? model->getLocalizeManager() : nullptr;
    std::string message;
    if (!localize || localize->getLocalizeTitleStringByPPDOption(key, &message, nullptr) != kDRXNoErr)
        return std::nullopt;
    return message;
}

CDRXV2LFPV2_PrintSettingPanelObject* CDRXV2ConnectionIllustrationPreview::getLFPV2PrintSettingPanelObject() const
{
    auto* container = getControlContainer();
    return container ? dynamic_cast<CDRXV2LFPV2_PrintSettingPanelObject*>(container->getPDEPanelObject()) : nullptr;
}

CDRXV2PDEViewController* CDRXV2ConnectionIllustrationPreview::getLFPV2PrintSettingPDEViewController() const
{
    auto* container = getControlContainer();
    return container ? container->getPDEViewController() : nullptr;
}
