#include <calderin/CDRXV2PrintSettingPDEViewController.h>

#include <calderin/CDRXV2BevelButton.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2LocalizeKeyTextField.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PrintSettingPanelObject.h>
#include <calderin/CDRXV2PrinterStatusDisplayButton.h>
#include <calderin/CDRXV2PrinterStatusDisplayDialogView.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2TabView.h>

#include <platform/ui/ProgressIndicator.h>
#include <platform/ui/TabView.h>

#include <algorithm>
#include <initializer_list>

namespace {

using TagRow = CDRXV2PrintSettingPDEViewController::TagRow;

// The main print-setting view.
constexpr TagRow tableA[] = {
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
constexpr TagRow tableB[] = {
    { { 100, 101 }, "CDRXV2LocalizeKeyTextField", "APri" },
    { { 102 }, "CDRXV2AutoPrioritySlider", "APri" },
    { { 103 }, nullptr, "CCor" },
    { { 104 }, "CDRXV2CheckBox", "NVho" },
};

// The manual preset.
constexpr TagRow tableC[] = {
    { { 200 }, "CDRXV2ManualPresetPopupButton", "Manu" },
};

// The advanced options.
constexpr TagRow tableD[] = {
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

DataID codeOf(const char* code)
{
    return code ? UDRXV2DataTranslation::getDataIDFromString(code) : 0;
}

// Tab views the pane knows by their items: the first item's identifier, or a marker as an item's first part.
struct TabRule {
    std::initializer_list<const char*> firstItems;
    const char* marker;
    std::int32_t paneID;
    const char* code;
    const char* className;
};

const TabRule tabRules[] = {
    { { "MoOp.0", "MoOp.1", "MoOp.3" }, nullptr, 3, "Mode", "CDRXV2ModeOptionTabView" },
    { { "AvSt", "AvSt.Mode.3" }, nullptr, 309, "Mode", "CDRXV2AdvancedSettingTabView" },
    { {}, "FTMv", 10, "FdSo", "CDRXV2MoveTabView" },
    { {}, "DAMv", 45, "DispAdOp", "CDRXV2MoveTabView" },
    { {}, "CPMv", 34, "PSrc", "CDRXV2MoveTabView" },
    { { "PSIn.0.1", "PSIn.3" }, nullptr, 18, "Ink_", "CDRXV2PrintSettingInkSwitchTabView" },
    { { "PSDs" }, nullptr, 29, "PSrc", "CDRXV2PrintSettingDisableTabView" },
    { { "AvSt.Grayscale" }, nullptr, 1101, "ECAv", "CDRXV2AdvancedGrayscaleControlTabView" },
};

bool matches(const TabRule& rule, const platform::ui::TabView* tabView)
{
    if (rule.marker) {
        platform::ui::TabViewItem* item = nullptr;
        return UDRXV2TabView::findSeparateStringTabViewItem(tabView, 0, rule.marker, item);
    }
    return std::any_of(rule.firstItems.begin(), rule.firstItems.end(), [&](const char* identifier) {
        return UDRXV2TabView::isEqualTabViewItemIdentifierWithIndex(tabView, identifier, 0);
    });
}

// The container's state rules: each (pane IDs, state type, state word); their results do not count.
struct StateRule {
    std::initializer_list<std::int32_t> paneIDs;
    std::uint32_t type;
    std::uint32_t word;
};

void applyStates(CDRXV2ControlContainer& container, std::initializer_list<StateRule> rules)
{
    for (const auto& rule : rules)
        container.setSubControlDataIDInfoControlStateWithPaneIDs(
            rule.paneIDs.begin(), rule.paneIDs.size(), rule.type, rule.word);
}

} // namespace

OSStatus CDRXV2PrintSettingPDEViewController::fillFromRows(const TagRow* rows, std::size_t count,
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    const auto* end = rows + count;
    const auto* row = std::find_if(rows, end, [&](const TagRow& entry) {
        return std::find(entry.tags.begin(), entry.tags.end(), tag) != entry.tags.end();
    });
    if (row == end)
        return kDRXParamErr;
    return drxStatus([&] {
        if (row->className) {
            record.mControlClassNameP = row->className;
        } else {
            DRX_CHECK(getControlCreationDataByClass(view, record));
        }
        record.mDataID = codeOf(row->code);
    });
}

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
        return fillFromTable(table, view, tag, record);                                                                \
    }

DRX_TAG_TABLE(getControlCreationDataByTagIDForPrintSettingView, tableA)
DRX_TAG_TABLE(getControlCreationDataByTagIDForAutoModeOption, tableB)
DRX_TAG_TABLE(getControlCreationDataByTagIDForManualPresetOption, tableC)
DRX_TAG_TABLE(getControlCreationDataByTagIDForAdvanceOption, tableD)
#undef DRX_TAG_TABLE

OSStatus CDRXV2PrintSettingPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    const auto* tabView = dynamic_cast<const platform::ui::TabView*>(view);
    if (tabView) {
        for (const auto& rule : tabRules) {
            if (!matches(rule, tabView))
                continue;
            record.mPaneID = rule.paneID;
            record.mDataID = codeOf(rule.code);
            if (CDRXV2Control::isRegisteredControlClass(rule.className)) {
                record.mControlClassNameP = rule.className;
                return kDRXNoErr;
            }
            // A tab view class still to come: the plain tab view, with the pane ID and setting kept.
            break;
        }
    }
    return CDRXV2PDEViewController::getControlCreationDataByNSTabViewClass(view, record);
}

OSStatus CDRXV2PrintSettingPDEViewController::getControlCreationDataByNSViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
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
        const auto has = [&](std::int32_t paneID) { return container->findControl(paneID, found); };

        applyStates(*container,
            { { { 4 }, 2, 9 }, { { 46 }, 2, 9 }, { { 6, 17 }, 2, 5 }, { { 102 }, 2, 10 }, { { 14 }, 2, 9 },
                { { 2, 300 }, 3, 9 } });
        // From 10.6 on the "HdofClSp" controls are hidden and disabled whenever the setting has any value.
        if (UDRXV2Env::isAboveOSVersion(0x1060))
            applyStates(*container, { { { 23, 32 }, 2, 10 }, { { 23, 32 }, 1, 10 } });
        applyStates(*container, { { { 100, 101 }, 2, 10 } });
        for (const auto& [paneID, key] : { std::pair { 100, "PrLocLKy" }, std::pair { 101, "PrLocRKy" } }) {
            if (!has(paneID))
                continue;
            if (auto* field = dynamic_cast<CDRXV2LocalizeKeyTextField*>(found.get()))
                field->setLocalizeKeyDataID(UDRXV2DataTranslation::getDataIDFromString(key));
        }
        container->setSubSystemIconImageViewControlIcon(308, drxOSType("caut"));
        container->linkImageViewToMessageTextField(308, 307);
        container->linkImageViewToMessageTextField(308, 329);
        container->setSubSystemIconImageViewControlIcon(49, drxOSType("caut"));
        applyStates(*container, { { { 200 }, 3, 5 }, { { 200 }, 2, 5 } });
        if (has(28)) {
            auto* button = dynamic_cast<CDRXV2BevelButton*>(found.get());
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
        container->setChangeTextColorConformControlEnableStateTextFieldCountState(fixedColourTexts, 4, false);
        applyStates(*container,
            { { { 35, 27, 24 }, 2, 10 }, { { 1002, 1003 }, 3, 9 }, { { 1002, 1003 }, 2, 9 } });
        container->linkEditTextToSliderBar(1103, 1104);
        container->linkEditTextToSliderBar(1105, 1106);
        applyStates(*container, { { { 36 }, 2, 10 }, { { 40 }, 2, 5 }, { { 41 }, 2, 10 } });
        container->linkImageViewToMessageTextField(1004, 1005);
        applyStates(*container,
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
        const auto heightOf = [](const CDRXV2Control& control) {
            auto* view = control.getNibControl();
            return view ? view->frame().height : 0.0;
        };
        if (container->findControl(1101, found)) {
            info.mExpandPDEViewHeight = paneHeight;
            info.mCollapsePDEViewHeight = std::max(paneHeight - heightOf(*found), kMinimumPaneHeight);
        }
        // The envelope alert, when there, wins over the print-setting alert.
        for (std::int32_t paneID : { 329, 1005 })
            takeAlertHeight(*this, container, paneID);
    });
}

void CDRXV2PrintSettingPDEViewController::takeAlertHeight(
    CDRXV2PDEViewController& controller, CDRXV2ControlContainer* container, std::int32_t alertPaneID)
{
    platform::Ref<CDRXV2Control> alert;
    if (!container || !container->findControl(alertPaneID, alert))
        return;
    auto& info = *controller.getPDEViewHeightInfo();
    auto* field = alert->getNibControl();
    info.mExpandPDEViewHeight = controller.getViewHeight();
    info.mAlertControlHeight = field ? field->frame().height : 0;
    info.mAlertDataID = alert->getDataID();
}

platform::ui::Rect CDRXV2PrintSettingPDEViewController::expandedFrame(
    const CDRXV2PDEViewController& controller, const std::function<platform::ui::Rect(platform::ui::Rect)>& byAlert)
{
    const auto current = controller.getPDEViewFrame();
    const auto& info = controller.getPDEViewHeightInfo();
    if (info.mExpandPDEViewHeight <= 0)
        return current;
    auto rect = current;
    rect.height = info.mExpandPDEViewHeight;
    rect = byAlert(rect);
    setPaneHeight(controller.getPDEView(), rect.height);
    return rect;
}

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
        rect.height = expanded != 0 ? info.mExpandPDEViewHeight : info.mCollapsePDEViewHeight;
    } else if (info.mExpandPDEViewHeight > 0) {
        rect.height = info.mExpandPDEViewHeight;
    } else {
        return current;
    }
    rect = frameByAlertStatus(rect);
    setPaneHeight(view, rect.height);
    return rect;
}

void CDRXV2PrintSettingPDEViewController::setPaneHeight(CDRXV2PDESuperView* view, double height)
{
    if (!view)
        return;
    auto changed = view->getPDEViewFrame();
    if (changed.height == height)
        return;
    changed.height = height;
    view->setFrame(changed);
}

platform::ui::Rect CDRXV2PrintSettingPDEViewController::frameByAlertStatus(platform::ui::Rect rect) const
{
    auto shrunk = shrinkByAlert(*this, rect);
    if (!shrunk)
        return rect;
    shrunk->height = std::max(shrunk->height, kMinimumPaneHeight);
    return *shrunk;
}

std::optional<platform::ui::Rect> CDRXV2PrintSettingPDEViewController::shrinkByAlert(
    const CDRXV2PDEViewController& controller, platform::ui::Rect rect)
{
    const auto& info = controller.getPDEViewHeightInfo();
    auto* settings = controller.getPDEDataManager();
    std::int64_t alert = 0;
    if (!settings || info.mAlertDataID == 0 || settings->getDataByDataID(info.mAlertDataID, alert) != kDRXNoErr)
        return std::nullopt;
    if (alert == 0)
        rect.height -= info.mAlertControlHeight;
    return rect;
}

namespace {

CDRXV2PrinterStatusDisplayButton* statusDisplayButtonOf(CDRXV2ControlContainer* container)
{
    platform::Ref<CDRXV2Control> button;
    if (!container || !container->findControlWithKindOfClass(38, "CDRXV2PrinterStatusDisplayButton", button))
        return nullptr;
    return static_cast<CDRXV2PrinterStatusDisplayButton*>(button.get());
}

} // namespace

OSStatus CDRXV2PrintSettingPDEViewController::setDialogView(CDRXV2PDEDialogView* dialogView)
{
    // The printer-status display's dialog is the only one this pane takes: its button opens it.
    if (!dynamic_cast<CDRXV2PrinterStatusDisplayDialogView*>(dialogView))
        return kDRXNoErr;
    return drxStatus([&] {
        auto* button = statusDisplayButtonOf(getControlContainer());
        DRX_REQUIRE(button, kDRXParamErr);
        DRX_CHECK(button->setupDialogView(std::static_pointer_cast<CDRXV2PDEDialogView>(dialogView->shared_from_this())));
    });
}

OSStatus CDRXV2PrintSettingPDEViewController::hideDialog()
{
    auto* button = statusDisplayButtonOf(getControlContainer());
    return button ? button->hideModelessDialog() : kDRXNoErr;
}

OSStatus CDRXV2PrintSettingPDEViewController::updateWithPrinterStatusReply()
{
    return showPrinterStatusReply(*this, getControlContainer(), true);
}

OSStatus CDRXV2PrintSettingPDEViewController::showPrinterStatusReply(
    CDRXV2PDEViewController& controller, CDRXV2ControlContainer* container, bool buttonRequired)
{
    return drxStatus([&] {
        auto* panel = controller.getPDEPanelObject();
        auto* view = controller.getPDEView();
        DRX_REQUIRE(panel && view && container, kDRXMemFullErr);
        panel->stopStatusReplyTimer();
        auto* button = statusDisplayButtonOf(container);
        DRX_REQUIRE(button || !buttonRequired, kDRXParamErr);
        if (button)
            DRX_CHECK(button->showModelessDialog());
        DRX_CHECK(view->updateControlsData(kDRXUpdateReasonShowAgain));
    });
}

OSStatus CDRXV2PrintSettingPDEViewController::setFloatWindowController(const std::shared_ptr<platform::ui::Window>& window)
{
    return drxStatus([&] {
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        platform::Ref<CDRXV2Control> icon;
        if (!container->findControlWithKindOfClass(49, "CDRXV2SystemIconImageView", icon))
            return;
        DRX_CHECK(icon->createFloatWindowController(window));
        getFloatControls().push_back(icon);
    });
}

CDRXV2PrintSettingPanelObject* CDRXV2PrintSettingPDEViewController::getPrintSettingPanelObject() const
{
    return dynamic_cast<CDRXV2PrintSettingPanelObject*>(getPDEPanelObject());
}
