/*
 * Gives the large format panes their shared behaviour: a pane identifier is turned into a type and
 * a kind word, a timer runs while the pane is shown, dialogs receive a float window, and the print
 * summary is built. The summary path starts in onGetSummaryInfo, goes on to
 * getSummaryInfoDictionary, which walks the option keys, and ends in addSummaryInfo, which a
 * concrete pane overrides. Show, hide and dialog setup run the parent class's step first and add
 * their own work only after it succeeds.
 */
#include <calderin/CDRXV2LFPV2_PDEPanelObject.h>

#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEDialogView.h>
#include <calderin/CDRXV2PDEDialogViewController.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>

#include <platform/ui/Window.h>

namespace {

struct LargeFormatPane {
    std::string_view identifier;
    std::uint32_t type;
    std::string_view kindWord;
};

// Each type has two rows, a plain identifier and a PS one. The kind word lookup stops at the first
// row of a type, so both rows must carry the same word.
constexpr LargeFormatPane largeFormatPanes[] = {
    { "NVIJ_Pane_LFPV2_PrintSetting", 20, "LNwPrStg" },
    { "NVIJ_Pane_LFPV2_PS_PrintSetting", 20, "LNwPrStg" },
    { "NVIJ_Pane_LFPV2_PageLayoutOption", 21, "LNwPLyOp" },
    { "NVIJ_Pane_LFPV2_PS_PageLayoutOption", 21, "LNwPLyOp" },
    { "NVIJ_Pane_LFPV2_ExtensionSetting", 22, "LNwExStg" },
    { "NVIJ_Pane_LFPV2_PS_ExtensionSetting", 22, "LNwExStg" },
};

constexpr std::string_view summaryOrderKey = "Summary Display Order";
constexpr std::string_view versionOptionKey = "NVIJUI_Vers";

} // namespace

std::uint32_t CDRXV2LFPV2_PDEPanelObject::largeFormatPaneType(std::string_view paneIdentifier)
{
    for (const auto& pane : largeFormatPanes)
        if (pane.identifier == paneIdentifier)
            return pane.type;
    // Zero means "not one of these panes", so no row may use 0 as its type.
    return 0;
}

std::optional<std::string_view> CDRXV2LFPV2_PDEPanelObject::largeFormatKindWord(std::uint32_t machinePluginType)
{
    for (const auto& pane : largeFormatPanes)
        if (pane.type == machinePluginType)
            return pane.kindWord;
    return std::nullopt;
}

std::uint32_t CDRXV2LFPV2_PDEPanelObject::getMachinePluginType() const
{
    if (const auto type = largeFormatPaneType(getPanelIdentifier()))
        return type;
    return CDRXV2PDEPanelObject::getMachinePluginType();
}

std::optional<std::string_view> CDRXV2LFPV2_PDEPanelObject::getPanelKindCode() const
{
    // Goes through the type rather than the identifier: "NVIJ_Pane_LFPV2_PS_PageLayoutOption"
    // gives 21, and 21 gives "LNwPLyOp".
    if (auto word = largeFormatKindWord(getMachinePluginType()))
        return word;
    return CDRXV2PDEPanelObject::getPanelKindCode();
}

OSStatus CDRXV2LFPV2_PDEPanelObject::onWillShow(SNSPDEPanelObjectWillShow* record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEPanelObject::onWillShow(record));
        startOSControlTimer();
    });
}

OSStatus CDRXV2LFPV2_PDEPanelObject::onShouldHide(SNSPDEPanelObjectShouldHide* record)
{
    return drxStatus([&] {
        // When the parent class fails to hide the pane, the timer is left running.
        DRX_CHECK(CDRXV2PDEPanelObject::onShouldHide(record));
        stopOSControlTimer();
    });
}

OSStatus CDRXV2LFPV2_PDEPanelObject::setUpDialogViewToActionControl(
    CDRXV2PDEDialogView* dialogView, CDRXV2PDEDialogView* parentDialogView)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEPanelObject::setUpDialogViewToActionControl(dialogView, parentDialogView));
        DRX_CHECK(setupFloatWindowControllerToControl(dialogView));
    });
}

OSStatus CDRXV2LFPV2_PDEPanelObject::setupFloatWindowControllerToControl(CDRXV2PDEDialogView* dialogView)
{
    return drxStatus([&] {
        DRX_REQUIRE(dialogView, kDRXParamErr);
        auto* controller = dialogView->getPDEDialogViewController();
        DRX_REQUIRE(controller, kDRXMemFullErr);
        // The first window among the top-level objects is used. If there is none, the controller
        // is still called, with a null pointer.
        std::shared_ptr<platform::ui::Window> window;
        for (const auto& object : getTopLevelObjects()) {
            if ((window = std::dynamic_pointer_cast<platform::ui::Window>(object)))
                break;
        }
        DRX_CHECK(controller->setFloatWindowController(window));
    });
}

void CDRXV2LFPV2_PDEPanelObject::willShowPrinterStatusResult(std::int32_t result)
{
    setPrinterStatusReplyUpdateControlReason(result == kDRXStatusReplyReceived ? kReasonStatusReplied : kReasonOrdinary);
}

OSStatus CDRXV2LFPV2_PDEPanelObject::onGetSummaryInfo(SNSPDEPanelObjectGetSummaryInfo* record)
{
    return drxStatus([&] {
        // Emptied before anything can fail, so the caller never reads a summary left over from an
        // earlier call.
        record->mSummary = platform::Value();
        DRX_REQUIRE(mPDESystemP, kDRXMemFullErr);
        // The settings model follows the dialog's current print settings first.
        DRX_CHECK(mPDESystemP->pDEPanelObjectSaveOrRestoreValues(1));
        platform::Value summary;
        DRX_CHECK(getSummaryInfoDictionary(summary));
        record->mSummary = summary;
    });
}

OSStatus CDRXV2LFPV2_PDEPanelObject::getSummaryInfoDictionary(platform::Value& outSummary)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        platform::Value options;
        DRX_CHECK(settings->getSummaryDataOptions(getSummaryDataType(), options));
        DRX_REQUIRE(options.isArray() && !options.empty(), kDRXParamErr);
        auto summary = platform::Value::dictionary();
        auto order = platform::Value::array();
        for (const auto& option : options.asArray()) {
            const std::string key = option.toString();
            // The version key is an option but not a line of the summary, so it gets neither an
            // entry nor a place in the order.
            if (key == versionOptionKey)
                continue;
            DRX_CHECK(addSummaryInfo(key, summary, order));
        }
        summary.set(summaryOrderKey, order);
        // Written last, so a key that fails leaves the caller's value as it was.
        outSummary = summary.frozenCopy();
    });
}

// Rejects every key. A pane that doesn't override this gets an error for its whole summary as soon
// as a key other than the version key comes up.
OSStatus CDRXV2LFPV2_PDEPanelObject::addSummaryInfo(std::string_view, platform::Value&, platform::Value&)
{
    return kDRXParamErr;
}
