/*
 * Decides for a family of caution icons whether each is shown and what its float window says. The
 * shared updateControlData calls the subclass's isShownUpdateControlData and hides the icon when
 * the answer is no or the test fails. Tests that depend on the printer start from statusOf and
 * must pass isSupported before isConnected; others read driver settings alone. Some tests also set
 * the float text while deciding, and the rest keep the text given when the float window was
 * created.
 */
#include <calderin/CDRXV2LFPAlertSystemIconImageViews.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2FloatWindowController.h>
#include <calderin/CDRXV2LFPV2_PrintSettingPanelObject.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PaperSettingInfoPrinterStatus.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Env.h>

namespace {

constexpr const char* driverIsNotEqual = "NVIJUI_PS_Alert_DriverIsNotEqual";

// A missing model leaves by exception rather than as a null, so callers must run inside drxStatus,
// as updateControlData and getFloatWindowMessage do.
CDRXV2PDEDataManager& settingsOf(const CDRXV2Control& control)
{
    auto* settings = control.getPDEDataManager();
    DRX_REQUIRE(settings, kDRXMemFullErr);
    return *settings;
}

// An unreadable setting ends the whole test; updateControlData then hides the icon. Use settingOr
// where a test can go on without the value.
std::int64_t settingOf(const CDRXV2Control& control, const char* code)
{
    std::int64_t value = 0;
    DRX_CHECK(settingsOf(control).getDataByDataID(UDRXV2DataTranslation::getDataIDFromString(code), value));
    return value;
}

// Read without a check: a setting the model cannot read keeps `fallback`.
std::int64_t settingOr(const CDRXV2Control& control, const char* code, std::int64_t fallback)
{
    std::int64_t value = fallback;
    if (settingsOf(control).getDataByDataID(UDRXV2DataTranslation::getDataIDFromString(code), value) != kDRXNoErr)
        value = fallback;
    return value;
}

std::string localizedTitle(const CDRXV2Control& control, const char* key)
{
    auto* localize = settingsOf(control).getLocalizeManager();
    DRX_REQUIRE(localize, kDRXMemFullErr);
    std::string title;
    DRX_CHECK(localize->getLocalizeTitleStringByPPDOption(key, &title, nullptr));
    return title;
}

// What the status-based icons test: the pane takes status replies and the printer answered.
struct SDRXStatusView {
    CDRXV2LFPV2_PrintSettingPanelObject* panel = nullptr;
    CDRXV2PrinterStatusDataManager* status = nullptr;
};

// The panel is required here but the status model may still be null, which is why isSupported
// tests it.
SDRXStatusView statusOf(const CDRXV2LFPAlertSystemIconImageView& icon)
{
    SDRXStatusView view;
    view.panel = icon.getLFPV2PrintSettingPanelObject();
    DRX_REQUIRE(view.panel, kDRXMemFullErr);
    view.status = view.panel->getPrinterStatusDataManager();
    return view;
}

bool isSupported(const SDRXStatusView& view)
{
    return view.panel->isSupportPrinterStatusReply() && view.status;
}

// The status pointer is used unchecked: call this only after isSupported has said yes, or after
// testing the pointer.
bool isConnected(const SDRXStatusView& view)
{
    return !view.status->isDisconnectedFromPrinter();
}

// The paper-state tests need the large-format paper-setting model.
CDRXV2LFPPaperSettingInfoPrinterStatusDataManager& paperSettingOf(const SDRXStatusView& view)
{
    // A null model fails here just like one of another class, because the cast gives null for
    // both.
    auto* status = dynamic_cast<CDRXV2LFPPaperSettingInfoPrinterStatusDataManager*>(view.status);
    DRX_REQUIRE(status, kDRXMemFullErr);
    return *status;
}

struct SDRXPaperPath {
    std::int64_t paperSource = 0;
    std::int64_t feedSource = 0;
};

SDRXPaperPath currentPaperPathOf(const CDRXV2Control& control)
{
    SDRXPaperPath path;
    DRX_CHECK(settingsOf(control).getCurrentPaperPathWithPaperSource(path.paperSource, path.feedSource));
    return path;
}

// Callers here treat 0 as the state that raises the loading-paper alert, and the feed-source test
// looks for 1 on manual feeds.
std::int32_t paperStateOf(const CDRXV2LFPPaperSettingInfoPrinterStatusDataManager& status, const SDRXPaperPath& path)
{
    return status.getStatusReplyPaperSettingDataPaperStateWithPaperPath(path.paperSource, path.feedSource);
}

// Two texts are separated by a blank line, printer first; one text is passed on alone, and with
// neither there is no value.
std::optional<std::string> joined(std::optional<std::string> printer, std::optional<std::string> driver)
{
    if (printer && driver)
        return *printer + "\n\n" + *driver;
    return printer ? printer : driver;
}

} // namespace

OSStatus CDRXV2LFPAlertSystemIconImageView::createFloatWindowController(const std::shared_ptr<platform::ui::Window>& window)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2SystemIconImageView::createFloatWindowController(window));
        auto* floatWindow = getFloatWindowController();
        if (!floatWindow)
            return;
        std::optional<std::string> message;
        // The virtual call lets a subclass supply its own starting text. A text that cannot be
        // fetched fails the creation of the float window too.
        DRX_CHECK(getFloatWindowMessage(message));
        floatWindow->setFloatMessage(std::move(message));
    });
}

OSStatus CDRXV2LFPAlertSystemIconImageView::getFloatWindowMessage(std::optional<std::string>& outMessage) const
{
    return drxStatus([&] { outMessage = localizedTitle(*this, driverIsNotEqual); });
}

OSStatus CDRXV2LFPAlertSystemIconImageView::updateControlData(SNSUpdateControlInfo& info)
{
    bool shown = false;
    // When the test throws, the assignment never happens and the icon is hidden. Whatever the
    // cause, the caller then gets kDRXParamErr.
    const auto status = drxStatus([&] { shown = isShownUpdateControlData(info); });
    (void)setHidden(!shown);
    return status == kDRXNoErr ? kDRXNoErr : kDRXParamErr;
}

void CDRXV2LFPAlertSystemIconImageView::setFloatMessageByKey(const char* key)
{
    // Without a float window the text is not even looked up, so a missing caption can only fail
    // the test when there is somewhere to show it.
    if (auto* floatWindow = getFloatWindowController())
        floatWindow->setFloatMessage(localizedTitle(*this, key));
}

CDRXV2LFPV2_PrintSettingPanelObject* CDRXV2LFPAlertSystemIconImageView::getLFPV2PrintSettingPanelObject() const
{
    auto* container = getControlContainer();
    return container ? dynamic_cast<CDRXV2LFPV2_PrintSettingPanelObject*>(container->getPDEPanelObject()) : nullptr;
}

CDRXV2PDEViewController* CDRXV2LFPAlertSystemIconImageView::getLFPV2PrintSettingPDEViewController() const
{
    auto* container = getControlContainer();
    return container ? container->getPDEViewController() : nullptr;
}

bool CDRXV2PaperSourceAlertSystemIconImageView::isShownUpdateControlData(SNSUpdateControlInfo&)
{
    const auto view = statusOf(*this);
    // The order matters: the connection test needs a status model, and the paths are compared only
    // once the printer has reported one.
    return isSupported(view) && isConnected(view) && view.status->HasStatusReplyPaperPath()
        && view.status->isWarningByDifferentPaperPath();
}

bool CDRXV2RollPaperWidthAlertSystemIconImageView::isShownUpdateControlData(SNSUpdateControlInfo&)
{
    const auto view = statusOf(*this);
    // The paper source is read only when status replies are supported, so an unreadable "PSrc"
    // does not fail the refresh of a pane that takes none.
    if (!isSupported(view) || !settingsOf(*this).isRollPaperSource(settingOf(*this, "PSrc")))
        return false;
    return isConnected(view) && view.status->HasStatusReplyRollPaperWidth() && !view.status->isEqualRollPaperWidth();
}

bool CDRXV2PaperSourcePaperInfoAlertSystemIconImageView::isShownUpdateControlData(SNSUpdateControlInfo&)
{
    const auto view = statusOf(*this);
    if (!isSupported(view))
        return false;
    // The model's class is checked before the connection, so a wrong model is an error even while
    // the printer is disconnected.
    auto& paperSetting = paperSettingOf(view);
    // Only state 0 on the currently selected path shows this icon. The setting for the path is not
    // read until the printer is connected and has reported a paper path.
    if (!isConnected(view) || !view.status->HasStatusReplyPaperPath()
        || paperStateOf(paperSetting, currentPaperPathOf(*this)) != 0)
        return false;
    setFloatMessageByKey("NVIJUI_PS_Alert_LoadingPaper");
    return true;
}

bool CDRXV2OutputSizeAlertSystemIconImageView::isShownUpdateControlData(SNSUpdateControlInfo&)
{
    const auto view = statusOf(*this);
    if (!isSupported(view))
        return false;
    auto& paperSetting = paperSettingOf(view);
    if (!isConnected(view))
        return false;
    const auto path = currentPaperPathOf(*this);
    // State 0 belongs to the paper-source and feed-source icons, which show the loading-paper
    // text; the size is not judged then.
    if (paperStateOf(paperSetting, path) == 0)
        return false;
    // Bit 0x0002 of the path attribute selects the roll rule: an attribute of 0x0006 gives 2, so
    // it counts as roll, while 0x0004 gives 0 and does not.
    const bool roll = (settingsOf(*this).getLFPPaperPathAttribute(path.paperSource, path.feedSource) & 0x0002) != 0;
    const auto fit = settingOr(*this, "CFMtPrSz", 0);
    // On a roll only the value 2 shows the icon; on other paths everything but 1 does. An
    // unreadable setting counts as 0, so it hides the icon on a roll and shows it elsewhere.
    return roll ? fit == 2 : fit != 1;
}

bool CDRXV2FeedSourceAlertSystemIconImageView::isShownUpdateControlData(SNSUpdateControlInfo&)
{
    const auto view = statusOf(*this);
    if (!isSupported(view))
        return false;
    auto& paperSetting = paperSettingOf(view);
    if (!isConnected(view) || !view.status->HasStatusReplyPaperPath())
        return false;
    const auto path = currentPaperPathOf(*this);
    // The three alerts are tried in a fixed order, and the first match sets the text: paper being
    // loaded, then a manual-feed mismatch, then a mounted stacker.
    if (paperStateOf(paperSetting, path) == 0) {
        setFloatMessageByKey("NVIJUI_PS_Alert_LoadingPaper");
        return true;
    }
    const bool manual = CDRXV2PDEDataManager::isManualFeedSource(path.feedSource);
    platform::Ref<CDRXV2DataRange> range;
    DRX_CHECK(settingsOf(*this).getDataRangeByDataID(drxDataID("FdSo"), range));
    DRX_REQUIRE(range, kDRXMemFullErr);
    // Looks through the feed sources the driver allows for a manual one whose paper state is 1.
    // The state is asked for with paper source 0, not with the source currently selected.
    bool manualPaperReported = false;
    for (const auto& allowed : range->getDataRange().asArray()) {
        const auto feedSource = allowed.toInteger(kDRXInvalidDataValue);
        if (CDRXV2PDEDataManager::isManualFeedSource(feedSource)
            && paperStateOf(paperSetting, { 0, feedSource }) == 1) {
            manualPaperReported = true;
            break;
        }
    }
    // A mismatch counts in both directions: manual feed selected but not reported, or reported
    // while another feed is selected. With manual selected and no manual feed in state 1, true
    // differs from false and the icon shows.
    if (manual != manualPaperReported) {
        setFloatMessageByKey(driverIsNotEqual);
        return true;
    }
    // Reached only when both sides agree about manual feed. An automatic sheet feeder is exempt
    // from the stacker alert.
    if (CDRXV2PDEDataManager::isAutoSheetFeeder(path.feedSource) || !view.status->getStatusReplyPaperOutputStacker())
        return false;
    setFloatMessageByKey("NVIJUI_PS_Alert_StackerMounted");
    return true;
}

// The driver has something to say only while "PrStgAlK" is 1; the text is then the localized
// string of that current value.
std::optional<std::string> CDRXV2MediaTypeAlertSystemIconImageView::getDriverAlertText()
{
    if (settingOf(*this, "PrStgAlK") != 1)
        return std::nullopt;
    auto* localize = settingsOf(*this).getLocalizeManager();
    DRX_REQUIRE(localize, kDRXMemFullErr);
    std::string text;
    DRX_CHECK(localize->getLocalizeCurrrentDataStringByDataID(drxDataID("PrStgAlK"), &text, nullptr));
    return text;
}

std::optional<std::string> CDRXV2MediaTypeAlertSystemIconImageView::getMediaTypeAlertMessageString()
{
    std::optional<std::string> printer;
    auto* panel = getLFPV2PrintSettingPanelObject();
    auto* status = panel ? panel->getPrinterStatusDataManager() : nullptr;
    if (panel && status && panel->isSupportPrinterStatusReply()) {
        const char* key = nullptr;
        // User and unset media are reported as unknown without any comparison. The preset branch
        // compares first, so a real mismatch takes precedence over a missing applicable media; a
        // media of none of these kinds adds no printer text.
        if (status->isUserMediaTypeOfPrinter() || status->isUnsettingMediaTypeOfPrinter()) {
            key = "NVIJUI_PS_Alert_UnknownMediaType";
        } else if (status->isDriverPresetMediaTypeOfPrinter()) {
            std::int64_t applicable = kDRXInvalidDataValue;
            DRX_CHECK(status->getApplicableMedia(applicable));
            if (status->HasStatusReplyMediaType() && status->isSupportedPrinterMedia() && !status->isEqualMedia())
                key = driverIsNotEqual;
            else if (applicable == kDRXInvalidDataValue)
                key = "NVIJUI_PS_Alert_UnknownMediaType";
        }
        if (key)
            printer = localizedTitle(*this, key);
    }
    return joined(printer, getDriverAlertText());
}

bool CDRXV2MediaTypeAlertSystemIconImageView::isShownUpdateControlData(SNSUpdateControlInfo& info)
{
    auto* floatWindow = getFloatWindowController();
    // The text must be set before the hidden test below, because isHiddenUpdateControlData reads
    // it back from the float window. The virtual call lets the auto-setting subclass supply its
    // own text.
    if (floatWindow)
        floatWindow->setFloatMessage(getMediaTypeAlertMessageString());
    auto* panel = getLFPV2PrintSettingPanelObject();
    bool hidden = true;
    if (panel && panel->isSupportPrinterStatusReply() && panel->getPrinterStatusDataManager()) {
        // A hidden test that fails answers hidden.
        const auto tested = drxStatus([&] { hidden = isHiddenUpdateControlData(info); });
        if (tested != kDRXNoErr)
            hidden = true;
    }
    // The driver's own alert shows the icon whatever the printer says.
    return settingOf(*this, "PrStgAlK") == 1 || !hidden;
}

bool CDRXV2MediaTypeAlertSystemIconImageView::isHiddenUpdateControlData(SNSUpdateControlInfo&)
{
    const auto view = statusOf(*this);
    // The status pointer is tested first, since isConnected uses it unchecked. A printer that is
    // disconnected, reports no media or reports the same media leaves nothing to warn about.
    if (!view.status || !isConnected(view) || !view.status->HasStatusReplyMediaType() || view.status->isEqualMedia())
        return true;
    auto* floatWindow = getFloatWindowController();
    // A mismatch without any text to explain it stays hidden.
    return !floatWindow || !floatWindow->getFloatMessage();
}

std::optional<std::string> CDRXV2MediaTypeAlertForAutoSettingSystemIconImageView::getMediaTypeAlertMessageString()
{
    std::optional<std::string> printer;
    auto* panel = getLFPV2PrintSettingPanelObject();
    if (panel && panel->isSupportPrinterStatusReply()) {
        // Only the class of the model is tested here; a pane that takes replies through another
        // model fails instead of losing the printer text silently.
        DRX_REQUIRE(dynamic_cast<CDRXV2LFPPaperSettingInfoPrinterStatusDataManager*>(panel->getPrinterStatusDataManager()),
            kDRXMemFullErr);
        // The comparison alone decides the text: the text must not wait for a text set by an earlier refresh.
        bool other = false;
        // A comparison that fails counts as no mismatch, so the driver's own text can still be
        // returned.
        if (drxStatus([&] { other = isPrinterMediaOtherOnPath(); }) != kDRXNoErr)
            other = false;
        if (other)
            printer = localizedTitle(*this, driverIsNotEqual);
    }
    // Unlike the base version this gives an empty string instead of no value, so the hidden test
    // has to check for both.
    return joined(printer, getDriverAlertText()).value_or(std::string());
}

bool CDRXV2MediaTypeAlertForAutoSettingSystemIconImageView::isHiddenUpdateControlData(SNSUpdateControlInfo&)
{
    auto* floatWindow = getFloatWindowController();
    const auto message = floatWindow ? floatWindow->getFloatMessage() : std::nullopt;
    // The comparison is made again because a non-empty text may come from the driver alone, which
    // does not prove a printer mismatch.
    return !message || message->empty() || !isPrinterMediaOtherOnPath();
}

bool CDRXV2MediaTypeAlertForAutoSettingSystemIconImageView::isPrinterMediaOtherOnPath()
{
    const auto view = statusOf(*this);
    if (!isSupported(view))
        return false;
    auto& paperSetting = paperSettingOf(view);
    if (!isConnected(view))
        return false;
    const auto path = currentPaperPathOf(*this);
    // With state 0 there is no loaded paper to compare with, so no mismatch is claimed.
    if (paperStateOf(paperSetting, path) == 0)
        return false;
    const auto selectedMedia = settingOr(*this, "MdGropID", kDRXInvalidDataValue);
    const auto userMedia = settingOr(*this, "UserMedi", kDRXInvalidDataValue);
    std::uint16_t selectedPrinterMedia = 0;
    // The driver's media ID has to be turned into the printer's numbering before the two can be
    // compared. A media that cannot be converted raises an error, which the callers handle.
    DRX_CHECK(view.status->getMIMediaIDFromMediaID(selectedMedia, selectedPrinterMedia));
    const auto printerMedia
        = paperSetting.getStatusReplyPaperSettingDataMIMediaIDWithPaperPath(path.paperSource, path.feedSource);
    const bool printerUserMedia
        = paperSetting.isStatusReplyPaperSettingDataUserMediaWithPaperPath(path.paperSource, path.feedSource);
    // Values from 10000 up count as user media: 10000 does, 9999 does not.
    const bool selectedUserMedia = userMedia >= 10000;
    // A user media on both sides is no mismatch the printer can tell.
    if (printerUserMedia && selectedUserMedia)
        return false;
    // If only one side has a user media, that alone is a mismatch, whatever the IDs. If neither
    // has, the IDs decide: 5 against 7 shows a mismatch, 5 against 5 does not.
    return selectedUserMedia != printerUserMedia || selectedPrinterMedia != printerMedia;
}

OSStatus CDRXV2AMMAlertSystemIconImageView::getFloatWindowMessage(std::optional<std::string>& outMessage) const
{
    return drxStatus([&] { outMessage = localizedTitle(*this, "NVIJUI_Alert_AMM"); });
}

bool CDRXV2AMMAlertSystemIconImageView::isShownUpdateControlData(SNSUpdateControlInfo&)
{
    // The version test comes first, so "OSColMat" is not read, and cannot fail the refresh, on
    // systems that do not pass it.
    return UDRXV2Env::isAboveOSVersion(0x1060) && settingOf(*this, "OSColMat") == 2;
}

OSStatus CDRXV2PrinterUnsupportedSizeAlertIconImageView::getFloatWindowMessage(std::optional<std::string>& outMessage) const
{
    return drxStatus([&] { outMessage = localizedTitle(*this, "NVIJUI_Alert_UnsupportedCustomSize"); });
}

bool CDRXV2PrinterUnsupportedSizeAlertIconImageView::isShownUpdateControlData(SNSUpdateControlInfo&)
{
    // Depends on the driver's settings alone, so this icon also works in a pane without status
    // replies.
    return !settingsOf(*this).isSupportPaperSize();
}

OSStatus CDRXV2BorderlessAlertSystemIconImageView::getFloatWindowMessage(std::optional<std::string>& outMessage) const
{
    return drxStatus([&] {
        auto* localize = settingsOf(*this).getLocalizeManager();
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string caption;
        // The caption is fetched for the fixed value 1 rather than the current one: the text is
        // set at window creation, when the setting may differ, and the icon is shown only at 1.
        DRX_CHECK(localize->getLocalizeStringByDataID(drxDataID("PrStgAlK"), 1, &caption, nullptr));
        outMessage = caption;
    });
}

bool CDRXV2BorderlessAlertSystemIconImageView::isShownUpdateControlData(SNSUpdateControlInfo&)
{
    return settingOf(*this, "PrStgAlK") == 1;
}
