// The large-format pane's printer-status alert dialog: its view, its controller's alert rows and layout,
// and its Apply, Cancel and OK buttons.
#include <calderin/CDRXV2PrinterStatusAlertDialogButtons.h>
#include <calderin/CDRXV2PrinterStatusAlertDialogPDEViewController.h>
#include <calderin/CDRXV2PrinterStatusAlertDialogView.h>

#include "LFPV2StatusSupport.h"

#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/CDRXV2TextField.h>

#include <platform/ui/TextField.h>

using namespace lfp_status;

// ---- The dialog view

OSStatus CDRXV2PrinterStatusAlertDialogView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController)
{
    return drxStatus([&] {
        outController = platform::makeRef<CDRXV2PrinterStatusAlertDialogPDEViewController>();
        DRX_REQUIRE(outController, kDRXMemFullErr);
    });
}

OSStatus CDRXV2PrinterStatusAlertDialogView::setupAlertItems()
{
    // With no controller, or one of another class, there are no rows to fill, and this counts as
    // success.
    auto* controller = dynamic_cast<CDRXV2PrinterStatusAlertDialogPDEViewController*>(getPDEDialogViewController());
    return controller ? controller->setupAlertItems() : kDRXNoErr;
}

// ---- The dialog's controller

OSStatus CDRXV2PrinterStatusAlertDialogPDEViewController::getControlCreationDataByTagID(
    platform::ui::View*, std::int32_t tag, SNSControlCreationData& record)
{
    // The position in this list is the tag minus 2: tag 2 gives the table view, tag 3 the Apply
    // button and tag 6 the outline view. The bounds test below has to grow with the list, or a tag
    // would read past its end.
    static constexpr const char* classes[] = { "CDRXV2PrinterStatusTableView",
        "CDRXV2PrinterStatusAlertDialogApplyButton", "CDRXV2PrinterStatusAlertDialogCancelButton",
        "CDRXV2PrinterStatusAlertDialogOKButton", "CDRXV2PrinterStatusOutlineView" };
    if (tag < 2 || tag > 6)
        return kDRXParamErr;
    // Only the class name is filled in; the other members of the record keep what the caller put
    // there.
    record.mControlClassNameP = classes[tag - 2];
    return kDRXNoErr;
}

// Finds two controls as landmarks for recordAreas: tag 111 is the message of the first alert row,
// as numbered in initAlertItems, and tag 3 is the Apply button. If either is missing, nothing is
// recorded.
OSStatus CDRXV2PrinterStatusAlertDialogPDEViewController::initMainAndSubViewInfo()
{
    return drxStatus([&] {
        auto* container = getControlContainer();
        DRX_REQUIRE(getPDEView() && container, kDRXMemFullErr);
        platform::Ref<CDRXV2Control> message, apply;
        DRX_REQUIRE(container->findControlWithKindOfClass(111, "CDRXV2TextField", message), kDRXParamErr);
        DRX_REQUIRE(
            container->findControlWithKindOfClass(3, "CDRXV2PrinterStatusAlertDialogApplyButton", apply), kDRXParamErr);
        DRX_CHECK(recordAreas(*message, *apply));
    });
}

// Collects the controls of each alert row and blanks them, so that the layout's own texts and
// pictures do not show. It has to run before setupAlertItems, which fills the rows through this
// array.
OSStatus CDRXV2PrinterStatusAlertDialogPDEViewController::initAlertItems()
{
    return drxStatus([&] {
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        // Clearing first keeps a repeated call from appending the same rows twice, which would
        // shift the row indexes.
        mAlertItemSetArrayP.clear();
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(kAlertRowCount); ++i) {
            // Each row owns a block of ten tags: the icon at the base, the message at base + 1 and
            // the informative text at base + 2. For the third row, i is 2, so the tags are 130,
            // 131 and 132.
            const std::int32_t base = 110 + 10 * i;
            AlertItem item;
            DRX_REQUIRE(container->findControlWithKindOfClass(base + 1, "CDRXV2TextField", item.message), kDRXParamErr);
            DRX_REQUIRE(
                container->findControlWithKindOfClass(base + 2, "CDRXV2TextField", item.informative), kDRXParamErr);
            DRX_REQUIRE(container->findControlWithKindOfClass(base, "CDRXV2ImageView", item.icon), kDRXParamErr);
            // The static casts here and for the icon rely on the class names asked for in the
            // lookups above, so the two have to change together.
            for (auto* text : { item.message.get(), item.informative.get() })
                if (auto* field = static_cast<CDRXV2TextField*>(text)->getTextField())
                    field->setStringValue("");
            DRX_CHECK(static_cast<CDRXV2ImageView*>(item.icon.get())->setImage(nullptr));
            mAlertItemSetArrayP.push_back(std::move(item));
        }
    });
}

// Puts the warnings that hold into consecutive rows from the top, in the order of the list,
// empties the remaining rows and then resizes the dialog. If only the second and the fifth warning
// hold, they take rows 0 and 1 and the count is 2.
OSStatus CDRXV2PrinterStatusAlertDialogPDEViewController::setupAlertItems()
{
    return drxStatus([&] {
        struct Warning {
            bool holds;
            const char* icon;
            const char* message;
            const char* informative;
        };
        auto* status = getPrinterStatusDataManager();
        // Without a status data manager every test gives false, so all rows are emptied and the
        // count is 0.
        auto holds = [&](bool (CDRXV2PrinterStatusDataManager::*test)()) { return status && (status->*test)(); };
        const bool belowMinimum = holds(&CDRXV2PrinterStatusDataManager::isWarningByOverRollPaperWidthMinimumLimit);
        // A width under the minimum cannot be matched either: of the two width rows only that one shows.
        const Warning warnings[] = {
            { holds(&CDRXV2PrinterStatusDataManager::isWarningByChangedUserSettings), "stop",
                "NVIJUI_PS_Alert_UserChangeOnUpdating", "NVIJUI_PS_Alert_UserChangeInVain" },
            { holds(&CDRXV2PrinterStatusDataManager::isWarningByDifferentPaperPath), "caut",
                "NVIJUI_PS_Alert_DifferentPaperPath", "NVIJUI_PS_Alert_CheckBothSettings" },
            { belowMinimum, "caut", "NVIJUI_PS_Alert_PaperWidthNotApplied", "NVIJUI_PS_Alert_UnknownPaperWidth" },
            { !belowMinimum && holds(&CDRXV2PrinterStatusDataManager::isWarningByMismatchRollPaperWidth), "caut",
                "NVIJUI_PS_Alert_MismatchPaperWidth", "NVIJUI_PS_Alert_UseSmallerRoll" },
            { holds(&CDRXV2PrinterStatusDataManager::isWarningByInvalidMedia), "caut",
                "NVIJUI_PS_Alert_UnableApplyingMedia", "NVIJUI_PS_Alert_UnsupportedMedia" },
        };
        // At most four of the five warnings can hold together, because the two width warnings
        // exclude each other. The row count must cover that number, as setupAlertItem rejects an
        // index beyond the collected rows.
        std::uint32_t count = 0;
        for (const auto& warning : warnings)
            if (warning.holds)
                DRX_CHECK(setupAlertItem(count++, warning.message, warning.informative, warning.icon));
        // The rows left over are emptied explicitly, since an earlier call may have filled them.
        // The icon type passed here still needs four characters to get through the check in
        // setupAlertItem.
        for (std::uint32_t index = count; index < kAlertRowCount; ++index)
            DRX_CHECK(setupAlertItem(index, std::nullopt, std::nullopt, "0000"));
        DRX_CHECK(offsetViewSizeWithAlertCount(count));
        // The count is stored only after the layout has succeeded, so after a failure it keeps its
        // former value.
        mAlertCount = count;
    });
}

OSStatus CDRXV2PrinterStatusAlertDialogPDEViewController::setupAlertItem(std::uint32_t index,
    std::optional<std::string_view> messageKey, std::optional<std::string_view> informativeKey, std::string_view iconType)
{
    return drxStatus([&] {
        // The index is checked against the rows actually collected, so a call before
        // initAlertItems returns kDRXParamErr instead of reaching into an empty array. The icon
        // type must be exactly four characters long.
        DRX_REQUIRE(index < mAlertItemSetArrayP.size() && iconType.size() == 4, kDRXParamErr);
        auto& item = mAlertItemSetArrayP[index];
        DRX_CHECK(setAlertText(*item.message, messageKey));
        DRX_CHECK(setAlertText(*item.informative, informativeKey));
        DRX_CHECK(setAlertIcon(*item.icon, iconType));
        // An emptied row is cut away with the alert area's room: nothing of it stays on show.
        const bool empty = !messageKey && !informativeKey;
        DRX_CHECK(item.message->setHidden(empty));
        DRX_CHECK(item.informative->setHidden(empty));
        DRX_CHECK(item.icon->setHidden(empty));
    });
}

// Cuts the height of the unused alert rows from the dialog. Each call starts again from the full
// layout heights, so the cuts do not add up: going from two unused rows to one first restores both
// and then removes one.
OSStatus CDRXV2PrinterStatusAlertDialogPDEViewController::offsetViewSizeWithAlertCount(std::uint32_t count)
{
    return drxStatus([&] {
        DRX_REQUIRE(getPDEView() && mAlertAreaViewP && mTableAreaViewP, kDRXMemFullErr);
        // This has to precede the subtraction below, which gives a usable offset only while count
        // is no larger than kAlertRowCount. With all rows in use the offset is 0 and the dialog
        // keeps its full height.
        DRX_REQUIRE(count <= kAlertRowCount, kDRXParamErr);
        const double offset = (kAlertRowCount - count) * kAlertRowHeight;
        // The dialog takes its full height before the two areas are reset, and shrinks only after
        // both are back at their recorded heights. Shrinking earlier would let autoresizing work
        // from the heights of the previous call. The initial frames are updated along the way, so
        // they carry the user's current position and width.
        DRX_CHECK(layOutAwayFromWindow([&](platform::ui::View& dialog) {
            // Back to the layout's heights, with the origins and widths the user left; the views in the
            // areas follow by their autoresizing, as they did when the rows were taken off.
            auto current = dialog.frame();
            mDialogInitialFrame = { current.x, current.y, current.width, mDialogInitialFrame.height };
            dialog.setFrame(mDialogInitialFrame);
            auto area = mAlertAreaViewP->frame();
            mAlertAreaInitialFrame = { area.x, mAlertAreaInitialFrame.y, area.width, mAlertAreaInitialFrame.height };
            mAlertAreaViewP->setFrame(mAlertAreaInitialFrame);
            area = mTableAreaViewP->frame();
            mTableAreaInitialFrame = { area.x, mTableAreaInitialFrame.y, area.width, mTableAreaInitialFrame.height };
            mTableAreaViewP->setFrame(mTableAreaInitialFrame);
            current = dialog.frame();
            dialog.setFrame({ current.x, current.y, current.width, mDialogInitialFrame.height - offset });
        }));
        // The frame is read anew because shrinking the dialog may have moved or resized the area.
        // Adding the offset to y and taking it from the full height leaves y + height where it
        // would be without the cut, so the space goes at the low end.
        auto area = mAlertAreaViewP->frame();
        mAlertAreaViewP->setFrame({ area.x, area.y + offset, area.width, mAlertAreaInitialFrame.height - offset });
        area = mTableAreaViewP->frame();
        // The table area moves by the same offset as the alert area but keeps its height, so the
        // table loses no room to the missing rows.
        mTableAreaViewP->setFrame({ area.x, area.y + offset, area.width, area.height });
    });
}

CDRXV2LFPV2_PrintSettingPanelObject* CDRXV2PrinterStatusAlertDialogPDEViewController::getLFPV2PrintSettingPanelObject() const
{
    return dynamic_cast<CDRXV2LFPV2_PrintSettingPanelObject*>(getPDEPanelObject());
}

// Gives null both when the panel object is of another class and when the panel has no manager, so
// callers need only one test.
CDRXV2PrinterStatusDataManager* CDRXV2PrinterStatusAlertDialogPDEViewController::getPrinterStatusDataManager() const
{
    auto* panel = getLFPV2PrintSettingPanelObject();
    return panel ? panel->getPrinterStatusDataManager() : nullptr;
}

// ---- The buttons

namespace {

// Apply and Cancel show while something can be applied, OK while nothing can; without status replies the
// buttons stay as they are.
OSStatus showForApplicable(CDRXV2Control& button, bool shownWhenApplicable)
{
    return drxStatus([&] {
        auto* panel = panelObjectOf<CDRXV2LFPV2_PrintSettingPanelObject>(button);
        // This return counts as success and leaves the button's visibility untouched.
        if (!panel || !panel->isSupportPrinterStatusReply())
            return;
        auto* status = panel->getPrinterStatusDataManager();
        // A missing status data manager counts as nothing to apply, which brings up OK and hides
        // Apply and Cancel.
        const bool applicable = status && status->hasApplicableDataValue();
        // Hidden when the two flags differ. With something to apply, Apply passes true and is
        // shown, while OK passes false and is hidden; with nothing to apply, both turn round.
        DRX_CHECK(button.setHidden(applicable != shownWhenApplicable));
    });
}

// Applies every applicable printer value while status replies are offered; the status counts as
// retrieved for the pane either way.
OSStatus applyPrinterValues(CDRXV2Control& button, bool apply)
{
    // The panel is required in both uses, but the status data manager only when values are to be
    // applied. Cancel passes false and so only sets the update reason.
    return drxStatus([&] {
        auto* panel = panelObjectOf<CDRXV2LFPV2_PrintSettingPanelObject>(button);
        DRX_REQUIRE(panel, kDRXMemFullErr);
        if (apply && panel->isSupportPrinterStatusReply()) {
            auto* status = panel->getPrinterStatusDataManager();
            DRX_REQUIRE(status, kDRXMemFullErr);
            status->setApplicableSettingDataValueForManualApply();
        }
        // Set after the values are applied, so the reason is not recorded if the status data
        // manager needed for applying is missing.
        panel->setPrinterStatusReplyUpdateControlReason(kReasonStatusRetrieved);
    });
}

} // namespace

CDRXV2LFPV2_PrintSettingPanelObject* CDRXV2PrinterStatusAlertDialogApplyButton::getLFPV2PrintSettingPanelObject() const
{
    return panelObjectOf<CDRXV2LFPV2_PrintSettingPanelObject>(*this);
}

OSStatus CDRXV2PrinterStatusAlertDialogApplyButton::updateControlData(SNSUpdateControlInfo&)
{
    return showForApplicable(*this, true);
}

OSStatus CDRXV2PrinterStatusAlertDialogApplyButton::onClicked(platform::ui::UIObject* sender)
{
    // The dialog closes even when the values could not be applied.
    const OSStatus applied = applyPrinterValues(*this, true);
    const OSStatus closed = CDRXV2DialogCloseButton::onClicked(sender);
    // An error from applying takes precedence over one from closing, as it came first; the closing
    // result is returned only when applying succeeded.
    return applied != kDRXNoErr ? applied : closed;
}

CDRXV2LFPV2_PrintSettingPanelObject* CDRXV2PrinterStatusAlertDialogCancelButton::getLFPV2PrintSettingPanelObject() const
{
    return panelObjectOf<CDRXV2LFPV2_PrintSettingPanelObject>(*this);
}

OSStatus CDRXV2PrinterStatusAlertDialogCancelButton::updateControlData(SNSUpdateControlInfo&)
{
    // Uses the same flag as Apply, so the two buttons appear and disappear together.
    return showForApplicable(*this, true);
}

OSStatus CDRXV2PrinterStatusAlertDialogCancelButton::onClicked(platform::ui::UIObject* sender)
{
    // Nothing is applied here, but the update reason is still set. The result is kept until the
    // dialog has been told to close, so a failure does not hold it open.
    const OSStatus marked = applyPrinterValues(*this, false);
    const OSStatus closed = CDRXV2DialogCancelButton::onClicked(sender);
    return marked != kDRXNoErr ? marked : closed;
}

CDRXV2LFPV2_PrintSettingPanelObject* CDRXV2PrinterStatusAlertDialogOKButton::getLFPV2PrintSettingPanelObject() const
{
    return panelObjectOf<CDRXV2LFPV2_PrintSettingPanelObject>(*this);
}

OSStatus CDRXV2PrinterStatusAlertDialogOKButton::updateControlData(SNSUpdateControlInfo&)
{
    // The opposite flag to Apply and Cancel: while status replies are supported, OK is shown
    // exactly when those two are hidden.
    return showForApplicable(*this, false);
}

OSStatus CDRXV2PrinterStatusAlertDialogOKButton::onClicked(platform::ui::UIObject* sender)
{
    // Takes the same path as Apply before closing, so a value that has become applicable since the
    // last update of the button is applied here too.
    const OSStatus applied = applyPrinterValues(*this, true);
    // Closes through the cancel button's handler, whereas Apply goes through the close button's.
    const OSStatus closed = CDRXV2DialogCancelButton::onClicked(sender);
    return applied != kDRXNoErr ? applied : closed;
}
