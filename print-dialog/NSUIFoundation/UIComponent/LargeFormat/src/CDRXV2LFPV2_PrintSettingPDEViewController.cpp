/*
 * Builds and runs the controls of the print setting pane, driven mostly by constant tables that
 * map tags, tab views, dialogs and icons to pane IDs. A view is described through the tag table,
 * the plain view test or the tab view rules, with the parent class as fallback in each case. After
 * creation, initializeControls sets states and icons, and setDialogView and
 * setFloatWindowController pass windows to the controls that open them. When a printer status
 * reply arrives, the pane refreshes its controls and may open the status dialog. The pane IDs tie
 * the tables together, so an ID changed in one must be changed in the others.
 */
#include <calderin/CDRXV2LFPV2_PrintSettingPDEViewController.h>

#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2LFPV2_PrintSettingPanelObject.h>
#include <calderin/CDRXV2LFPV2_RollPaperWidthControls.h>
#include <calderin/CDRXV2ModalDialogOpener.h>
#include <calderin/CDRXV2OutputSizeSettingPopupButton.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEDialogView.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/CDRXV2PurposeSettingControls.h>
#include <calderin/UDRXV2LFPV2Pane.h>
#include <calderin/UDRXV2PaneTagTable.h>

#include <platform/ui/ClassRegistry.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

// One row may serve several tags, as 13 and 14 do, and one setting may belong to several controls,
// as "RoWd" does. The gaps are deliberate to the lookup: 11, 16, 201, 209, 211, 1001, 1014, 2200
// and 2202 are given out by the tab view rules, and 12, 1002 and 1003 by the plain view test. A
// tag missing from the table falls through to the parent class.
constexpr SNSPaneTagRow printSettingTable[] = {
    { { 1 }, "CDRXV2LFPV2_PaperSourcePopupButton", "PSrc" },
    { { 2 }, "CDRXV2PaperSourceTextField", "PSrc" },
    { { 3 }, "CDRXV2LFPV2_RollPaperWidthPopupButton", "RoWd" },
    { { 4 }, nullptr, "RoWd" },
    { { 5 }, "CDRXV2LFPV2_MediaGroupingPopupButton", "Medi" },
    { { 6 }, "CDRXV2PrinterStatusUpdateButton", nullptr },
    { { 7 }, "CDRXV2PrinterStatusMessageTextField", nullptr },
    { { 8 }, "CDRXV2PaperSourceAlertSystemIconImageView", nullptr },
    { { 9 }, "CDRXV2RollPaperWidthAlertSystemIconImageView", nullptr },
    { { 10 }, "CDRXV2MediaTypeAlertSystemIconImageView", nullptr },
    { { 13, 14 }, nullptr, "FdSo" },
    { { 15 }, "CDRXV2OutputSizeSettingPopupButton", "OutSizSt" },
    { { 17 }, "CDRXV2OutputPaperSizeFY17UITextField", nullptr },
    { { 18 }, "CDRXV2OutputPaperSizePopupButton", "OPapInfo" },
    { { 19 }, "CDRXV2OutputSizeAlertSystemIconImageView", nullptr },
    { { 20 }, "CDRXV2FeedSourceAlertSystemIconImageView", nullptr },
    { { 21 }, "CDRXV2MediaTypeAlertForAutoSettingSystemIconImageView", nullptr },
    { { 22 }, "CDRXV2CheckBox", "PPrv" },
    { { 23 }, "CDRXV2PrinterMediaStaticTextField", nullptr },
    { { 24 }, "CDRXV2PaperSourcePaperInfoAlertSystemIconImageView", nullptr },
    { { 100 }, "CDRXV2TableView", "Manu" },
    { { 101 }, "CDRXV2PurposeSettingSummaryImageView", "PurpImag" },
    { { 102 }, "CDRXV2PurposeSettingSummaryTextField", "PurpSumm" },
    { { 103 }, "CDRXV2PurposeSettingDetailsDialogButton", nullptr },
    { { 104 }, "CDRXV2DynamicPopupButton", "Qual" },
    { { 105 }, "CDRXV2PurposeSettingPopupButton", "Manu" },
    { { 200 }, nullptr, "Ink_" },
    { { 202 }, "CDRXV2ColorControlOptionDynamicPopupButton", "CMat" },
    { { 203 }, "CDRXV2ColorControlOptionDialogOpenButton", nullptr },
    { { 204 }, "CDRXV2DynamicPopupButton", "CCor" },
    { { 205 }, "CDRXV2AMMAlertSystemIconImageView", nullptr },
    { { 206 }, "CDRXV2DynamicPopupButton", "Qual" },
    { { 207 }, "CDRXV2CheckBox", "FDet" },
    { { 208 }, "CDRXV2CheckBox", "Bi_D" },
    { { 210 }, "CDRXV2LFPPurposeSettingColorStaticTextField", "Ink_" },
    { { 212 }, "CDRXV2LFPPurposeSettingColorControlStaticTextField", nullptr },
    { { 213 }, "CDRXV2CheckBox", "IsHigRes" },
    { { 1000 }, nullptr, "Mode" },
    { { 1004 }, "CDRXV2InputPaperSizeTextField", nullptr },
    { { 1005 }, "CDRXV2ZoomPaperSizeTextField", nullptr },
    { { 1007 }, "CDRXV2PaperSizeInfoArrowImageView", nullptr },
    { { 1008 }, nullptr, "RoWd" },
    { { 1009 }, "CDRXV2RollPaperWidthTextField", "RoWd" },
    { { 1010 }, "CDRXV2PrinterStatusDisconnectedAlertIconImageView", nullptr },
    { { 1011 }, "CDRXV2PrinterUnsupportedSizeAlertIconImageView", nullptr },
    { { 1012 }, "CDRXV2ConnectionIllustrationPreview", nullptr },
    { { 1013 }, "CDRXV2CheckBox", "SmplMode" },
    { { 2201 }, "CDRXV2LFPPSRollPaperWidthTextField", "RoWd" },
    { { 2203 }, nullptr, "RoWd" },
    { { 2204 }, "CDRXV2SheetPaperSizeTextField", nullptr },
};

// Yes for a tab view with an item whose identifier's first part is "SyMv".
bool isSystemVersionMoveTabView(const platform::ui::View* view, const SNSControlCreationData*)
{
    auto* tabView = dynamic_cast<const platform::ui::TabView*>(view);
    if (!tabView)
        return false;
    // Unlike the page layout pane's test, this looks at every item, so the position of the
    // matching tab doesn't matter.
    for (const auto& item : tabView->items()) {
        const auto& identifier = item->identifier();
        // Without a dot, find returns npos and substr keeps the whole identifier. Both "SyMv" and
        // "SyMv.1" therefore match, while "SyMvX.1" does not.
        if (std::string_view(identifier).substr(0, identifier.find('.')) == "SyMv")
            return true;
    }
    return false;
}

// Accepts a view either by its class kind or by the class's own test, so one that passes only one
// of them is still recognised.
bool isPurposeSettingTabView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return (view && view->isKindOf("CDRXV2PurposeSettingTabView")) || CDRXV2PurposeSettingTabView::isMyClassView(view);
}

// Adapts a test that takes only the view to the two-argument form the rules table expects. The
// test is a template argument, so each use is a plain function that can stand in a constexpr
// table.
template <bool (*isMyClassView)(const platform::ui::View*)>
bool byView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return isMyClassView(view);
}

// The tab views the pane knows, first match first.
constexpr SNSPaneTabViewRule tabViewRules[] = {
    { isPurposeSettingTabView, 1001, "Mode", "CDRXV2PurposeSettingTabView" },
    { isSystemVersionMoveTabView, 11, nullptr, "CDRXV2SystemVersionMoveTabView" },
    { byView<&CDRXV2LFPV2ColorControlOptionTabView::isMyClassView>, 201, "Ink_", "CDRXV2LFPV2ColorControlOptionTabView" },
    { CDRXV2LFPPSRollPaperWidthSwitchTabView::isMyClassView, 2200, nullptr, "CDRXV2LFPPSRollPaperWidthSwitchTabView" },
    { CDRXV2LFPRollPaperWidthSwitchForAutoSettingTabView::isMyClassView, 2202, nullptr,
        "CDRXV2LFPRollPaperWidthSwitchForAutoSettingTabView" },
    { byView<&CDRXV2LFPSimpleSettingTabView::isMyClassView>, 1014, "SmplMode", "CDRXV2LFPSimpleSettingTabView" },
    { byView<&CDRXV2LFPPurposeSettingColorTabView::isMyClassView>, 209, nullptr, "CDRXV2LFPPurposeSettingColorTabView" },
    { byView<&CDRXV2LFPPurposeSettingColorControlTabView::isMyClassView>, 211, nullptr,
        "CDRXV2LFPPurposeSettingColorControlTabView" },
    { byView<&CDRXV2OutputSizeSwitchTabView::isMyClassView>, 16, nullptr, "CDRXV2OutputSizeSwitchTabView" },
};

// The dialogs of the pane and the controls that open them.
struct DialogRule {
    // Matched against the dialog's own class and its ancestors, so a subclass of a listed dialog
    // needs no row of its own.
    const char* dialogClassName;
    std::int32_t openerPaneID;
    // The control with the opener's ID must also be of this class kind, otherwise setDialogView
    // fails.
    const char* openerClassName;
};
constexpr DialogRule dialogRules[] = {
    { "CDRXV2PrinterStatusAlertDialogView", 6, "CDRXV2DialogOpenButton" },
    { "CDRXV2PurposeSetingDetailsDialogView", 103, "CDRXV2DialogOpenButton" },
    { "CDRXV2ColorControlOptionDialogView", 203, "CDRXV2DialogOpenButton" },
    { "CDRXV2OutputSizeDialogView", 15, "CDRXV2OutputSizeSettingPopupButton" },
};

// The controls that show the float window, in the order they are given it.
constexpr std::pair<std::int32_t, const char*> floatControls[] = {
    { 1010, "CDRXV2SystemIconImageView" },
    { 1011, "CDRXV2SystemIconImageView" },
    { 8, "CDRXV2SystemIconImageView" },
    { 9, "CDRXV2SystemIconImageView" },
    { 10, "CDRXV2SystemIconImageView" },
    { 24, "CDRXV2SystemIconImageView" },
    { 205, "CDRXV2AMMAlertSystemIconImageView" },
    { 19, "CDRXV2SystemIconImageView" },
    { 20, "CDRXV2SystemIconImageView" },
    { 21, "CDRXV2SystemIconImageView" },
    { 1012, "CDRXV2ConnectionIllustrationPreview" },
};

// The controls of the float window list except 1010 and 1012, which get no caution icon from here.
// A new caution control usually has to be entered in both lists.
constexpr std::int32_t cautionIconPanes[] = { 8, 9, 10, 1011, 205, 19, 20, 21, 24 };

// The mode area's tab view, whose pages keep their rows at the top.
constexpr std::int32_t modeAreaPaneID = 1001;

// The room the tab view's shown page leaves below its lowest shown view.
double roomBelowShownPage(const platform::ui::View* view)
{
    auto* tabView = dynamic_cast<const platform::ui::TabView*>(view);
    // A missing or hidden tab view, or one without a selected page, leaves no room to take away.
    auto* item = tabView && !tabView->isHidden() ? tabView->selectedItem() : nullptr;
    if (!item || !item->view())
        return 0;
    // Empty until a shown view is found, so the first one sets the value whatever its position is.
    std::optional<double> lowest;
    // Takes the smallest y among the page's direct subviews. With shown views at 140, 90 and 40
    // and a hidden one at 10, the result is 40, because hidden rows count as free room.
    for (const auto& shown : item->view()->subviews())
        if (shown && !shown->isHidden())
            lowest = std::min(lowest.value_or(shown->frame().y), shown->frame().y);
    // A page with nothing shown gives 0, so the pane then keeps its full height rather than
    // collapsing.
    return lowest.value_or(0);
}

} // namespace

OSStatus CDRXV2LFPV2_PrintSettingView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController)
{
    return drxMakeRef<CDRXV2LFPV2_PrintSettingPDEViewController>(outController);
}

OSStatus CDRXV2LFPV2_PrintSettingPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    // Any failure of the table lookup, not just an unknown tag, leads to the parent class, whose
    // status is then the one returned.
    if (getControlCreationDataByTagIDForPrintSettingView(view, tag, record) == kDRXNoErr)
        return kDRXNoErr;
    return CDRXV2PDEViewController::getControlCreationDataByTagID(view, tag, record);
}

OSStatus CDRXV2LFPV2_PrintSettingPDEViewController::getControlCreationDataByTagIDForPrintSettingView(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return UDRXV2PaneTagTable::fillControlCreationData(*this, printSettingTable, view, tag, record);
}

OSStatus CDRXV2LFPV2_PrintSettingPDEViewController::getControlCreationDataByNSViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    if (UDRXV2LFPV2Pane::fillNSViewCreationData(view, record, 1002, 1003, 12))
        return kDRXNoErr;
    return CDRXV2PDEViewController::getControlCreationDataByNSViewClass(view, record);
}

OSStatus CDRXV2LFPV2_PrintSettingPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    // The rules are tried in order, so a view that satisfies two tests gets the pane ID of the
    // earlier one.
    if (UDRXV2PaneTagTable::fillTabViewCreationData(tabViewRules, view, record))
        return kDRXNoErr;
    return CDRXV2PDEViewController::getControlCreationDataByNSTabViewClass(view, record);
}

OSStatus CDRXV2LFPV2_PrintSettingPDEViewController::initializeControls()
{
    return drxStatus([&] {
        // Must come before the container is used: the states and icons below are set on controls
        // that this call creates.
        DRX_CHECK(CDRXV2PDEViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        // Applied after every control is made, so they override what the controls set for themselves.
        UDRXV2PaneTagTable::applyStates(*container,
            { { { 3, 4, 13, 14 }, 3, 9 }, { { 1000 }, 2, 5 }, { { 202, 204 }, 2, 9 },
                { { 1008, 1009, 2201, 2203, 2204, 210, 212 }, 3, 5 },
                { { 1008, 1009, 2201, 2203, 2204, 210, 212 }, 2, 5 } });
        for (const auto paneID : cautionIconPanes)
            container->setSubSystemIconImageViewControlIcon(paneID, drxOSType("caut"));
    });
}

// Gives a dialog to the control that opens it, using the first rule that fits the dialog's class.
// A null dialog is an error, but one that fits no rule is ignored and reported as success.
OSStatus CDRXV2LFPV2_PrintSettingPDEViewController::setDialogView(CDRXV2PDEDialogView* dialogView)
{
    return drxStatus([&] {
        DRX_REQUIRE(dialogView, kDRXParamErr);
        auto& classes = platform::ui::ClassRegistry::shared();
        const auto dialogClass = dialogView->className();
        for (const auto& rule : dialogRules) {
            // The exact name is compared first, so the class registry is asked only when the names
            // differ.
            if (dialogClass != rule.dialogClassName && !classes.isSubclass(dialogClass, rule.dialogClassName))
                continue;
            auto* container = getControlContainer();
            DRX_REQUIRE(container, kDRXMemFullErr);
            platform::Ref<CDRXV2Control> opener;
            // A known dialog without its opener is an error, because nothing in the pane could
            // then show it.
            DRX_REQUIRE(container->findControlWithKindOfClass(rule.openerPaneID, rule.openerClassName, opener),
                kDRXParamErr);
            // The control receives shared ownership of the dialog, so the dialog must already be
            // held by a shared_ptr; shared_from_this throws otherwise. A control that is found but
            // can't open dialogs is passed over without an error.
            if (auto* dialogOpener = dynamic_cast<CDRXV2DialogViewOpener*>(opener.get()))
                DRX_CHECK(dialogOpener->setupDialogView(
                    std::static_pointer_cast<CDRXV2PDEDialogView>(dialogView->shared_from_this())));
            return;
        }
    });
}

OSStatus CDRXV2LFPV2_PrintSettingPDEViewController::setFloatWindowController(
    const std::shared_ptr<platform::ui::Window>& window)
{
    // The list also names the class expected for each ID, and its order is the order in which the
    // controls get the window.
    return UDRXV2PaneTagTable::attachFloatWindows(*this, window, floatControls);
}

// Brings the pane up to date after a status reply and opens the status dialog if the reply
// conflicts with the settings. The work is staged: an unsupported panel stops before anything
// changes, and a disconnected printer stops after the refresh.
OSStatus CDRXV2LFPV2_PrintSettingPDEViewController::updateWithPrinterStatusReply()
{
    return drxStatus([&] {
        auto* panel = getPDEPanelObject();
        DRX_REQUIRE(panel, kDRXMemFullErr);
        if (!panel->isSupportPrinterStatusReply())
            return;
        auto* status = getPrinterStatusDataManager();
        auto* view = getPDEView();
        // The status manager comes through the print setting panel object, so a panel of another
        // class also ends here.
        DRX_REQUIRE(status && view, kDRXMemFullErr);
        // Comes before the controls are updated so that they are refreshed with the applicable
        // values already set.
        status->setApplicableSettingDataValueForAutoApply();
        DRX_CHECK(view->updateControlsData(kDRXUpdateReasonShowAgain));
        if (status->isDisconnectedFromPrinter())
            return;
        // One of the five warnings is enough to go on. With none of them the refreshed controls
        // are all the user sees.
        if (!status->isWarningByChangedUserSettings() && !status->isWarningByDifferentPaperPath()
            && !status->isWarningByMismatchRollPaperWidth() && !status->isWarningByOverRollPaperWidthMinimumLimit()
            && !status->isWarningByInvalidMedia())
            return;
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        platform::Ref<CDRXV2Control> button;
        // This is the button that setDialogView gives the status alert dialog to, so that step has
        // to come before a reply can open it. The button is looked up here as an update button and
        // there as a dialog open button, and must be of both kinds.
        DRX_REQUIRE(container->findControlWithKindOfClass(6, "CDRXV2PrinterStatusUpdateButton", button), kDRXParamErr);
        auto* opener = dynamic_cast<CDRXV2DialogViewOpener*>(button.get());
        DRX_REQUIRE(opener, kDRXParamErr);
        DRX_CHECK(opener->showModalDialog());
    });
}

// Returns the view's frame, shortened by the unused room below the mode area's current page. A
// frame 500 high with 40 free below the lowest row becomes 460. It is worked out again on each
// call, so it follows the selected page and the rows hidden at that moment, and a caller shouldn't
// keep the result after either changes.
platform::ui::Rect CDRXV2LFPV2_PrintSettingPDEViewController::frame() const
{
    auto rect = getPDEViewFrame();
    platform::Ref<CDRXV2Control> area;
    // Without a container or a mode area the frame is returned at full height; this is not treated
    // as an error.
    if (auto* container = getControlContainer(); container && container->findControl(modeAreaPaneID, area))
        rect.height -= roomBelowShownPage(area->getNibControl());
    return rect;
}

CDRXV2LFPV2_PrintSettingPanelObject* CDRXV2LFPV2_PrintSettingPDEViewController::getLFPV2PrintSettingPanelObject() const
{
    // Null when the pane has no panel object or one of another class, so callers have to test the
    // result.
    return dynamic_cast<CDRXV2LFPV2_PrintSettingPanelObject*>(getPDEPanelObject());
}

CDRXV2PrinterStatusDataManager* CDRXV2LFPV2_PrintSettingPDEViewController::getPrinterStatusDataManager() const
{
    auto* panel = getLFPV2PrintSettingPanelObject();
    // The manager belongs to the panel object's side, not to this controller, and a null panel is
    // passed on as a null manager.
    return panel ? panel->getPrinterStatusDataManager() : nullptr;
}
