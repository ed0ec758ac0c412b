/*
 * Drives the main print-setting pane, from naming its controls to sizing it. During creation the
 * nib tag, the tab view's marker or the view's class is turned into a pane ID, wrapper class and
 * setting code, with the base controller as last resort. initializeControls then links and
 * configures the finished controls. The height set-up measures them, and frame combines those
 * heights with the current settings to size the pane. The last part serves the printer-status
 * button's dialog and the floating window of the media alert icon.
 */
#include <calderin/CDRXV2PrintSettingPDEViewController.h>

#include <calderin/CDRXV2BevelButton.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2LocalizeKeyTextField.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PrintSettingPanelObject.h>
#include <calderin/CDRXV2PrinterStatusDisplayButton.h>
#include <calderin/CDRXV2PrinterStatusDisplayDialogView.h>
#include <calderin/CDRXV2PrintSettingTabViews.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2PaneTagTable.h>
#include <calderin/UDRXV2TabView.h>

#include <platform/ui/ProgressIndicator.h>
#include <platform/ui/TabView.h>

#include <algorithm>
#include <initializer_list>

namespace {

// The main print-setting view.
constexpr SNSPaneTagRow tableA[] = {
    { { 1 }, "CDRXV2PaperSourcePopupButton", "PSrc" },
    { { 30 }, "CDRXV2DisplayAlwaysPaperSourcePopupButton", "PSrc" },
    { { 2 }, "CDRXV2MediaPopupButton", "Medi" },
    { { 4, 25 }, nullptr, "Ink_" },
    { { 5, 6, 16, 17 }, nullptr, "Mode" },
    { { 7 }, "CDRXV2PaperSourceTextField", "PSrc" },
    { { 8 }, "CDRXV2QualityImageView", "QualReID" },
    { { 9, 24, 27 }, nullptr, "FdSo" },
    { { 11, 12 }, nullptr, nullptr },
    { { 13, 14, 36 }, nullptr, "MeInSeNm" },
    { { 15 }, "CDRXV2BevelButton", nullptr },
    { { 19 }, "CDRXV2ColorControlOptionPopupButton", "CMat" },
    { { 20 }, "CDRXV2ModeSelectPopupButton", "PrntMode" },
    { { 21 }, "CDRXV2MediaGroupingPopupButton", "Medi" },
    { { 22 }, "CDRXV2CheckBox", "CoDp" },
    { { 23 }, "CDRXV2CheckBox", "HdofClSp" },
    { { 26 }, "CDRXV2DisableRangeShowOFFCheckBox", "Silt" },
    { { 28 }, "CDRXV2PrinterUtilityBevelButton", nullptr },
    { { 31 }, "CDRXV2TexturedButton", "CoDp" },
    { { 32 }, "CDRXV2TexturedButton", "HdofClSp" },
    { { 35 }, nullptr, "PSrc" },
    { { 37 }, "CDRXV2InkSelectorTextField", "MeInSeNm" },
    { { 38 }, "CDRXV2PrinterStatusDisplayButton", nullptr },
    { { 40, 41 }, nullptr, "SelBKInk" },
    { { 42 }, "CDRXV2SelectBlackInkTextField", "SelBKInk" },
    { { 43 }, "CDRXV2ColorControlOptionCombinedPopupButton", "CMat" },
    { { 44 }, "CDRXV2FeedSourcePopupButton", "FdSo" },
    { { 46 }, nullptr, "DispFdSo" },
    { { 47 }, nullptr, "DispAdOp" },
    { { 48 }, "CDRXV2LFPV2_MediaGroupingPopupButton", "Medi" },
    { { 49 }, "CDRXV2MediaTypeAlertForAutoSettingWithMediaNameSystemIconImageView", nullptr },
    { { 50 }, "CDRXV2ColorControlOptionFlatMenuPopupButton", "CMat" },
    { { 51 }, nullptr, "CMat" },
    { { 1000 }, "CDRXV2ReversalCheckBox", "Ink_" },
    { { 1001 }, "CDRXV2CheckBox", "Bdls" },
    { { 1002, 1003 }, nullptr, "exmg" },
    { { 1100 }, "CDRXV2AdvancedDisclosure", "ECAv" },
    { { 1103, 1104 }, nullptr, "Brit" },
    { { 1105, 1106 }, nullptr, "Cont" },
    { { 2002 }, "CDRXV2CheckBox", "PPrv" },
};

// The automatic mode's options.
constexpr SNSPaneTagRow tableB[] = {
    { { 100, 101 }, "CDRXV2LocalizeKeyTextField", "APri" },
    { { 102 }, "CDRXV2AutoPrioritySlider", "APri" },
    { { 103 }, nullptr, "CCor" },
    { { 104 }, "CDRXV2CheckBox", "NVho" },
};

// The manual preset.
constexpr SNSPaneTagRow tableC[] = {
    { { 200 }, "CDRXV2ManualPresetPopupButton", "Manu" },
};

// The advanced options.
constexpr SNSPaneTagRow tableD[] = {
    { { 33 }, "CDRXV2CheckBox", "NCBP" },
    { { 300 }, nullptr, "Qual" },
    { { 301 }, "CDRXV2CheckBox", "FWea" },
    { { 302 }, "CDRXV2CheckBox", "FDet" },
    { { 303 }, "CDRXV2CheckBox", "Bi_D" },
    { { 304 }, "CDRXV2CheckBox", "Hori" },
    { { 305, 306 }, nullptr, "ClTn" },
    { { 307 }, "CDRXV2MessageTextField", "PrStgAlK" },
    { { 308 }, "CDRXV2SystemIconImageView", "PrStgAlK" },
    { { 310 }, nullptr, "CInk" },
    { { 311 }, "CDRXV2CheckBox", "Silt" },
    { { 312 }, "CDRXV2DefeasibleTickSlider", "QuaLevel" },
    { { 313, 315 }, nullptr, nullptr },
    { { 314 }, "CDRXV2PrintQualityLocalizeTextField", nullptr },
    { { 316 }, "CDRXV2FibrolatchLocalizeTextField", nullptr },
    { { 317 }, "CDRXV2CheckBox", "Weav" },
    { { 318, 321 }, "CDRXV2DisableRangeShowOFFReversalCheckBox", "Silt" },
    { { 319 }, nullptr, "Half" },
    { { 320 }, "CDRXV2DisableRangeShowOFFCheckBox", "Silt" },
    { { 322 }, "CDRXV2CheckBox", "NVho" },
    { { 323 }, "CDRXV2QualityLevel1TextField", nullptr },
    { { 324 }, "CDRXV2QualityLevel2TextField", nullptr },
    { { 325 }, "CDRXV2QualityLevel3TextField", nullptr },
    { { 326 }, "CDRXV2QualityLevel4TextField", nullptr },
    { { 327 }, "CDRXV2QualityLevel5TextField", nullptr },
    { { 328 }, "CDRXV2ClearInkCheckBox", "CInk" },
    { { 329 }, "CDRXV2PrintSettingPaneResizingMessageTextField", "PrStgAlK" },
    { { 330 }, "CDRXV2DynamicPopupButton", "Qual" },
    { { 331 }, "CDRXV2CheckBox", "LEBa" },
    { { 332 }, nullptr, "LEBa" },
    { { 333 }, "CDRXV2CheckBox", "OvCt" },
    { { 334 }, "CDRXV2CheckBox", "TMSv" },
    { { 400 }, "CDRXV2CheckBox", "CRit" },
    { { 1004 }, "CDRXV2MPEnvelopAlertImageView", "MPEnvAlK" },
    { { 1005 }, "CDRXV2PrintSettingPaneResizingMessageTextField", "MPEnvAlK" },
};

// The move tab views are known by a marker as their first item's first part.
template <const char* Marker> bool isMoveTabView(const platform::ui::View* view, const SNSControlCreationData*)
{
    auto* tabView = dynamic_cast<const platform::ui::TabView*>(view);
    platform::ui::TabViewItem* item = nullptr;
    return tabView && UDRXV2TabView::findSeparateStringTabViewItem(tabView, 0, Marker, item);
}
// Named arrays are needed because a string literal cannot be a template argument; each marker
// makes its own instance of isMoveTabView, with the plain function signature the rules below
// expect.
constexpr char kFeedMoveMarker[] = "FTMv";
constexpr char kAdvancedMoveMarker[] = "DAMv";
constexpr char kPaperSourceMoveMarker[] = "CPMv";

// A rule ties a test on the tab view to a pane ID, setting code and wrapper class. The three move
// rules share one class, so the marker alone tells them apart: a first item whose first part is
// "FTMv" gives pane 10 and "FdSo".
constexpr SNSPaneTabViewRule tabRules[] = {
    { CDRXV2ModeOptionTabView::isMyClassView, 3, "Mode", "CDRXV2ModeOptionTabView" },
    { CDRXV2AdvancedSettingTabView::isMyClassView, 309, "Mode", "CDRXV2AdvancedSettingTabView" },
    { isMoveTabView<kFeedMoveMarker>, 10, "FdSo", "CDRXV2MoveTabView" },
    { isMoveTabView<kAdvancedMoveMarker>, 45, "DispAdOp", "CDRXV2MoveTabView" },
    { isMoveTabView<kPaperSourceMoveMarker>, 34, "PSrc", "CDRXV2MoveTabView" },
    { CDRXV2PrintSettingInkSwitchTabView::isMyClassView, 18, "Ink_", "CDRXV2PrintSettingInkSwitchTabView" },
    { CDRXV2PrintSettingDisableTabView::isMyClassView, 29, "PSrc", "CDRXV2PrintSettingDisableTabView" },
    { CDRXV2AdvancedGrayscaleControlTabView::isMyClassView, 1101, "ECAv", "CDRXV2AdvancedGrayscaleControlTabView" },
};

} // namespace

// The four tables are tried in turn and the first that knows the tag wins, with the base after
// them. Tag 33, for example, is absent from the first three and gets "CDRXV2CheckBox" and "NCBP"
// from the last. A tag added to two tables would be served by the earlier one.
OSStatus CDRXV2PrintSettingPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    if (getControlCreationDataByTagIDForPrintSettingView(view, tag, record) == kDRXNoErr)
        return kDRXNoErr;
    if (getControlCreationDataByTagIDForAutoModeOption(view, tag, record) == kDRXNoErr)
        return kDRXNoErr;
    if (getControlCreationDataByTagIDForManualPresetOption(view, tag, record) == kDRXNoErr)
        return kDRXNoErr;
    if (getControlCreationDataByTagIDForAdvanceOption(view, tag, record) == kDRXNoErr)
        return kDRXNoErr;
    return CDRXV2PDEViewController::getControlCreationDataByTagID(view, tag, record);
}

#define DRX_TAG_TABLE(name, table)                                                                                     \
    OSStatus CDRXV2PrintSettingPDEViewController::name(                                                                \
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)                                     \
    {                                                                                                                  \
        return UDRXV2PaneTagTable::fillControlCreationData(*this, table, view, tag, record);                           \
    }

DRX_TAG_TABLE(getControlCreationDataByTagIDForPrintSettingView, tableA)
DRX_TAG_TABLE(getControlCreationDataByTagIDForAutoModeOption, tableB)
DRX_TAG_TABLE(getControlCreationDataByTagIDForManualPresetOption, tableC)
DRX_TAG_TABLE(getControlCreationDataByTagIDForAdvanceOption, tableD)
#undef DRX_TAG_TABLE

OSStatus CDRXV2PrintSettingPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    if (UDRXV2PaneTagTable::fillTabViewCreationData(tabRules, view, record))
        return kDRXNoErr;
    return CDRXV2PDEViewController::getControlCreationDataByNSTabViewClass(view, record);
}

OSStatus CDRXV2PrintSettingPDEViewController::getControlCreationDataByNSViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    // Stays null for views of neither kind, which go to the base without a pane ID from here.
    const char* className = nullptr;
    if (view && view->isKindOf("CDRXV2NibColorPreview")) {
        record.mPaneID = 1102;
        className = "CDRXV2QRVColorPreview";
    } else if (dynamic_cast<platform::ui::ProgressIndicator*>(view)) {
        record.mPaneID = 39;
        className = "CDRXV2PrinterStatusDisplayProgressSpinning";
    }
    // A class still to come leaves the view its plain wrapper under the pane ID.
    if (className && CDRXV2Control::isRegisteredControlClass(className)) {
        record.mControlClassNameP = className;
        return kDRXNoErr;
    }
    return CDRXV2PDEViewController::getControlCreationDataByNSViewClass(view, record);
}

OSStatus CDRXV2PrintSettingPDEViewController::initializeControls()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        platform::Ref<CDRXV2Control> found;
        // The lookups below share found and each one overwrites it, so it may be used only right
        // after has returned true.
        const auto has = [&](std::int32_t paneID) { return container->findControl(paneID, found); };

        // Each row lists pane IDs, a state type and the word for that type, so a pane can appear
        // in several rows, as 50 does further down with types 3 and 2.
        UDRXV2PaneTagTable::applyStates(*container,
            { { { 4 }, 2, 9 }, { { 46 }, 2, 9 }, { { 6, 17 }, 2, 5 }, { { 102 }, 2, 10 }, { { 14 }, 2, 9 },
                { { 2, 300 }, 3, 9 } });
        // From 10.6 on the "HdofClSp" controls are hidden and disabled whenever the setting has any value.
        if (UDRXV2Env::isAboveOSVersion(0x1060))
            UDRXV2PaneTagTable::applyStates(*container, { { { 23, 32 }, 2, 10 }, { { 23, 32 }, 1, 10 } });
        UDRXV2PaneTagTable::applyStates(*container, { { { 100, 101 }, 2, 10 } });
        // Both labels carry the same setting code "APri", so their different texts come from the
        // keys given here. An absent pane, or one of another class, is passed over.
        for (const auto& [paneID, key] : { std::pair { 100, "PrLocLKy" }, std::pair { 101, "PrLocRKy" } }) {
            if (!has(paneID))
                continue;
            if (auto* field = dynamic_cast<CDRXV2LocalizeKeyTextField*>(found.get()))
                field->setLocalizeKeyDataID(UDRXV2DataTranslation::getDataIDFromString(key));
        }
        container->setSubSystemIconImageViewControlIcon(308, drxOSType("caut"));
        container->linkImageViewToMessageTextField(308, 307);
        // One icon serves two messages: 307 and 329 both carry "PrStgAlK", and 308 is linked with
        // each.
        container->linkImageViewToMessageTextField(308, 329);
        container->setSubSystemIconImageViewControlIcon(49, drxOSType("caut"));
        UDRXV2PaneTagTable::applyStates(*container, { { { 200 }, 3, 5 }, { { 200 }, 2, 5 } });
        if (has(28)) {
            auto* button = dynamic_cast<CDRXV2BevelButton*>(found.get());
            // Stricter than the label loops: a control at pane 28 that is no bevel button is an
            // error, and it stops the rest of the set-up. An absent pane is fine.
            DRX_REQUIRE(button, kDRXParamErr);
            DRX_CHECK(button->setImageByFileNameWithSystemBundle("PrinterUtility.png"));
        }
        if (has(15))
            DRX_CHECK(found->setHidden(true));
        for (const auto& [paneID, key] : { std::pair { 314, "PrQualLK" }, std::pair { 316, "FibrolLK" } }) {
            if (!has(paneID))
                continue;
            if (auto* field = dynamic_cast<CDRXV2LocalizeKeyTextField*>(found.get()))
                field->setLocalizeKeyDataID(UDRXV2DataTranslation::getDataIDFromString(key));
        }
        constexpr std::int32_t fixedColourTexts[] = { 313, 314, 315, 316 };
        // The 4 is the length of the array above and has to change with it.
        container->setChangeTextColorConformControlEnableStateTextFieldCountState(fixedColourTexts, 4, false);
        UDRXV2PaneTagTable::applyStates(*container,
            { { { 35, 27, 24 }, 2, 10 }, { { 1002, 1003 }, 3, 9 }, { { 1002, 1003 }, 2, 9 } });
        // Field first, slider second: 1103 and 1104 share "Brit", and 1105 and 1106 share "Cont".
        container->linkEditTextToSliderBar(1103, 1104);
        container->linkEditTextToSliderBar(1105, 1106);
        UDRXV2PaneTagTable::applyStates(*container, { { { 36 }, 2, 10 }, { { 40 }, 2, 5 }, { { 41 }, 2, 10 } });
        container->linkImageViewToMessageTextField(1004, 1005);
        UDRXV2PaneTagTable::applyStates(*container,
            { { { 50, 51 }, 3, 10 }, { { 50 }, 2, 9 }, { { 51 }, 2, 5 }, { { 332 }, 2, 9 } });
    });
}

OSStatus CDRXV2PrintSettingPDEViewController::onSetupPDEViewHeightInfo()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::onSetupPDEViewHeightInfo());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        auto& info = *getPDEViewHeightInfo();
        const double paneHeight = getViewHeight();
        platform::Ref<CDRXV2Control> found;
        // A control without a view counts as 0 high, so nothing is taken off the pane for it.
        const auto heightOf = [](const CDRXV2Control& control) {
            auto* view = control.getNibControl();
            return view ? view->frame().height : 0.0;
        };
        // With the advanced area present the pane has two heights. A pane of 400 with an area of
        // 120 expands to 400 and collapses to 280, or to kMinimumPaneHeight if that is larger.
        // Without the area neither height is set by this step, and frame decides from what it
        // finds.
        if (container->findControl(1101, found)) {
            info.mExpandPDEViewHeight = paneHeight;
            info.mCollapsePDEViewHeight = std::max(paneHeight - heightOf(*found), kMinimumPaneHeight);
        }
        // The envelope alert, when there, wins over the print-setting alert.
        for (std::int32_t paneID : { 329, 1005 })
            UDRXV2PaneTagTable::takeAlertHeight(*this, container, paneID);
    });
}

// Works out the pane's size and also applies it: despite being const, it resizes the view before
// returning. The height follows the "ECAv" setting when both heights are known, or is the expanded
// height when that is the only one. With neither height, or with a setting that can't be read, the
// current frame is returned and nothing is resized. No view gives an empty rectangle.
platform::ui::Rect CDRXV2PrintSettingPDEViewController::frame() const
{
    auto* view = getPDEView();
    if (!view)
        return {};
    const auto current = getPDEViewFrame();
    auto rect = current;
    const auto& info = getPDEViewHeightInfo();
    if (info.mCollapsePDEViewHeight > 0 && info.mExpandPDEViewHeight > 0) {
        auto* settings = getPDEDataManager();
        std::int64_t expanded = 0;
        if (!settings || settings->getDataByDataID(drxDataID("ECAv"), expanded) != kDRXNoErr)
            return current;
        // With heights 400 and 280, a value of 0 gives 280 and any other value gives 400.
        rect.height = expanded != 0 ? info.mExpandPDEViewHeight : info.mCollapsePDEViewHeight;
    } else if (info.mExpandPDEViewHeight > 0) {
        rect.height = info.mExpandPDEViewHeight;
    } else {
        return current;
    }
    // The alert adjustment starts from the height just chosen, and the view is resized only after
    // it, so that the view gets the same height as the returned rectangle.
    rect = frameByAlertStatus(rect);
    UDRXV2PaneTagTable::setPaneHeight(view, rect.height);
    return rect;
}

platform::ui::Rect CDRXV2PrintSettingPDEViewController::frameByAlertStatus(platform::ui::Rect rect) const
{
    return UDRXV2PaneTagTable::frameByAlertStatus(*this, rect);
}

namespace {

// Looks for pane 38 and checks its class by name, which is what makes the static_cast below valid.
// Null covers a missing container, a missing pane and a control of another class. The caller gets
// a plain pointer without ownership, meant for use on the spot.
CDRXV2PrinterStatusDisplayButton* statusDisplayButtonOf(CDRXV2ControlContainer* container)
{
    platform::Ref<CDRXV2Control> button;
    if (!container || !container->findControlWithKindOfClass(38, "CDRXV2PrinterStatusDisplayButton", button))
        return nullptr;
    return static_cast<CDRXV2PrinterStatusDisplayButton*>(button.get());
}

} // namespace

// A dialog of another kind, or null, is reported as success and ignored. The right kind without a
// status button gives kDRXParamErr.
OSStatus CDRXV2PrintSettingPDEViewController::setDialogView(CDRXV2PDEDialogView* dialogView)
{
    // The printer-status display's dialog is the only one this pane takes: its button opens it.
    if (!dynamic_cast<CDRXV2PrinterStatusDisplayDialogView*>(dialogView))
        return kDRXNoErr;
    return drxStatus([&] {
        auto* button = statusDisplayButtonOf(getControlContainer());
        DRX_REQUIRE(button, kDRXParamErr);
        // The dialog is handed on as a shared pointer taken from itself, so it must already be
        // owned by one; shared_from_this throws otherwise.
        DRX_CHECK(button->setupDialogView(std::static_pointer_cast<CDRXV2PDEDialogView>(dialogView->shared_from_this())));
    });
}

OSStatus CDRXV2PrintSettingPDEViewController::hideDialog()
{
    auto* button = statusDisplayButtonOf(getControlContainer());
    return button ? button->hideModelessDialog() : kDRXNoErr;
}

// This pane must have the status button, hence the true: its absence makes the call fail with
// kDRXParamErr.
OSStatus CDRXV2PrintSettingPDEViewController::updateWithPrinterStatusReply()
{
    return showPrinterStatusReply(*this, getControlContainer(), true);
}

// Handles the reply for a controller given as argument, so a pane without the button can use it by
// passing false. The timer stops as soon as the panel, view and container are known to exist, then
// the dialog may open, and the controls are refreshed last. A dialog that fails to open prevents
// the refresh.
OSStatus CDRXV2PrintSettingPDEViewController::showPrinterStatusReply(
    CDRXV2PDEViewController& controller, CDRXV2ControlContainer* container, bool buttonRequired)
{
    return drxStatus([&] {
        auto* panel = controller.getPDEPanelObject();
        auto* view = controller.getPDEView();
        DRX_REQUIRE(panel && view && container, kDRXMemFullErr);
        // Stopped before the button is checked, so the timer does not run on when that check
        // fails.
        panel->stopStatusReplyTimer();
        auto* button = statusDisplayButtonOf(container);
        DRX_REQUIRE(button || !buttonRequired, kDRXParamErr);
        // Only the paper-setting model has rows or an alert to show; any other model would open an empty
        // display.
        auto* printSetting = dynamic_cast<CDRXV2PrintSettingPanelObject*>(panel);
        if (button && printSetting && printSetting->getPaperSettingInfoPrinterStatusDataManager())
            DRX_CHECK(button->showModelessDialog());
        DRX_CHECK(view->updateControlsData(kDRXUpdateReasonShowAgain));
    });
}

// Gives the media alert icon, pane 49, a floating window. The lookup asks for the parent class
// CDRXV2SystemIconImageView, under which the more specific class named in the tag table is
// registered. Having no such icon is success.
OSStatus CDRXV2PrintSettingPDEViewController::setFloatWindowController(const std::shared_ptr<platform::ui::Window>& window)
{
    return drxStatus([&] {
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        platform::Ref<CDRXV2Control> icon;
        if (!container->findControlWithKindOfClass(49, "CDRXV2SystemIconImageView", icon))
            return;
        DRX_CHECK(icon->createFloatWindowController(window));
        // Recorded only once its window has been created, so a failure leaves the list unchanged.
        getFloatControls().push_back(icon);
    });
}

// Null when the panel is absent or of another type, so callers have to check.
CDRXV2PrintSettingPanelObject* CDRXV2PrintSettingPDEViewController::getPrintSettingPanelObject() const
{
    return dynamic_cast<CDRXV2PrintSettingPanelObject*>(getPDEPanelObject());
}
