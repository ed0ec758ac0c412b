/*
 * Builds and refreshes the extension-setting pane of the large-format dialog. Nib views become
 * control records by tag, by view class or by the identifier of a tab view's first item; the class
 * and tab-view routes fall back to the base controller. Once the controls exist, their states and
 * caution icons are set, and dialogs and float windows are handed to the controls that use them.
 * The tab views then refresh themselves, from the paper path, the hard-disk state or the inks that
 * the settings allow.
 */
#include <calderin/CDRXV2LFPV2_ExtensionSettingPDEViewController.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2ExpansionDialogView.h>
#include <calderin/CDRXV2HDDSettingDialogView.h>
#include <calderin/CDRXV2LFPV2_PageLayoutOptionPDEViewController.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEPanelObject.h>
#include <calderin/CDRXV2PaperConfigurationDialogView.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2LFPV2Pane.h>
#include <calderin/UDRXV2PaneTagTable.h>
#include <calderin/UDRXV2TabView.h>

#include <platform/ui/TabView.h>

namespace {

// Tag 211 would name a paper-size field no class of the plug-in has; our layouts leave that view out.
constexpr SNSPaneTagRow tagTable[] = {
    { { 2, 6, 8, 20 }, "CDRXV2DialogOpenButton", nullptr },
    { { 3 }, "CDRXV2HDDSettingDialogOpenButton", nullptr },
    { { 4 }, nullptr, "HDPrntMd" },
    { { 22 }, "CDRXV2BorderlessAlertSystemIconImageView", nullptr },
    { { 100, 101 }, nullptr, "ACut" },
    { { 102 }, "CDRXV2RollPaperWidthPopupButton", "RoWd" },
    { { 103, 206 }, nullptr, "RoWd" },
    { { 104 }, "CDRXV2CheckBox", "ARot" },
    { { 105 }, "CDRXV2CheckBox", "PLin" },
    { { 106 }, "CDRXV2CheckBox", "SRol" },
    { { 200 }, "CDRXV2InputPaperSizeTextField", nullptr },
    { { 201 }, "CDRXV2ZoomPaperSizeTextField", nullptr },
    { { 202 }, "CDRXV2OutputPaperSizeTextField", nullptr },
    { { 203 }, "CDRXV2PaperSizeInfoArrowImageView", nullptr },
    { { 207 }, "CDRXV2RollPaperWidthTextField", "RoWd" },
    { { 208 }, "CDRXV2ZoomPaperSizeUnitTextField", nullptr },
    { { 209 }, "CDRXV2OutputPaperSizeTitleTextField", nullptr },
    { { 210 }, "CDRXV2PrinterUnsupportedSizeAlertIconImageView", nullptr },
};

bool isFirstItem(const platform::ui::View* view, std::string_view identifier)
{
    // A null view or one that is not a tab view gives a null cast and so the answer no, which lets
    // the rules be tried on views of other kinds.
    const auto* tabView = dynamic_cast<const platform::ui::TabView*>(view);
    return tabView && UDRXV2TabView::isEqualTabViewItemIdentifierWithIndex(tabView, identifier, 0);
}

bool allowsAValue(CDRXV2PDEDataManager& settings, DataID dataID)
{
    platform::Ref<CDRXV2DataRange> range;
    // A failed read, a missing range and a disabled range all count as no, so the caller cannot
    // tell an error from a setting without values.
    return settings.getDataRangeByDataID(dataID, range) == kDRXNoErr && range && !range->isDisable();
}

} // namespace

OSStatus CDRXV2LFPV2_ExtensionSettingView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController)
{
    return drxMakeRef<CDRXV2LFPV2_ExtensionSettingPDEViewController>(outController);
}

OSStatus CDRXV2LFPV2_ExtensionSettingPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return UDRXV2PaneTagTable::fillControlCreationData(*this, tagTable, view, tag, record);
}

OSStatus CDRXV2LFPV2_ExtensionSettingPDEViewController::getControlCreationDataByNSViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    // The shared large-format views are tried first with this pane's own IDs; the base sees only
    // what they do not claim.
    if (UDRXV2LFPV2Pane::fillNSViewCreationData(view, record, 204, 205, 300))
        return kDRXNoErr;
    return CDRXV2PDEViewController::getControlCreationDataByNSViewClass(view, record);
}

OSStatus CDRXV2LFPV2_ExtensionSettingPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    // The isMyClassView functions recognise a tab view by its first item, so changing an
    // identifier in the nib means changing it there too. A null code marks a tab view without a
    // setting of its own.
    static constexpr SNSPaneTabViewRule rules[] = {
        { CDRXV2LFPV2RollPaperOptionTabView::isMyClassView, 1, "PSrc", "CDRXV2LFPV2RollPaperOptionTabView" },
        { CDRXV2LFPV2HDDOptionTabView::isMyClassView, 5, nullptr, "CDRXV2LFPV2HDDOptionTabView" },
        { CDRXV2LFPV2PaperConfigurationTabView::isMyClassView, 7, nullptr, "CDRXV2LFPV2PaperConfigurationTabView" },
        { CDRXV2BorderlessPrintingTabView::isMyClassView, 23, "OMAL", "CDRXV2BorderlessPrintingTabView" },
    };
    if (UDRXV2PaneTagTable::fillTabViewCreationData(rules, view, record))
        return kDRXNoErr;
    return CDRXV2PDEViewController::getControlCreationDataByNSTabViewClass(view, record);
}

OSStatus CDRXV2LFPV2_ExtensionSettingPDEViewController::initializeControls()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        // Greyed rather than gone: the roll-width popup and the cutting choices stay where the user sees them.
        UDRXV2PaneTagTable::applyStates(*container,
            { { { 101, 102 }, 2, 9 }, { { 101, 102 }, 3, 9 }, { { 105, 106, 100, 103, 4 }, 3, 9 },
                { { 206, 207 }, 3, 10 } });
        // The same two IDs get their float windows in setFloatWindowController; an icon added to
        // one list usually belongs in the other.
        for (const auto paneID : { 210, 22 })
            container->setSubSystemIconImageViewControlIcon(paneID, drxOSType("caut"));
    });
}

OSStatus CDRXV2LFPV2_ExtensionSettingPDEViewController::setDialogView(CDRXV2PDEDialogView* dialogView)
{
    // The mono-ink view is a multi-ink view and both are paper-configuration views: the most special first.
    std::int32_t opener = 0;
    // A mono-ink dialog passes all three paper-configuration casts: with the general one tested
    // first it would go to opener 2 instead of 8.
    if (dynamic_cast<CDRXV2PaperConfigurationMonoInkDialogView*>(dialogView))
        opener = 8;
    else if (dynamic_cast<CDRXV2PaperConfigurationMultiInkDialogView*>(dialogView))
        opener = 6;
    else if (dynamic_cast<CDRXV2PaperConfigurationDialogView*>(dialogView))
        opener = 2;
    else if (dynamic_cast<CDRXV2HDDSettingDialogView*>(dialogView))
        opener = 3;
    else if (dynamic_cast<CDRXV2ExpansionDialogView*>(dialogView))
        opener = 20;
    // A null dialog or one of another class matches no cast, leaves the opener at 0 and is
    // accepted without effect.
    if (opener == 0)
        return kDRXNoErr;
    return UDRXV2PaneTagTable::handDialogToOpener(getControlContainer(), opener, dialogView);
}

OSStatus CDRXV2LFPV2_ExtensionSettingPDEViewController::setFloatWindowController(
    const std::shared_ptr<platform::ui::Window>& window)
{
    return UDRXV2PaneTagTable::attachFloatWindows(*this, window, { 210, 22 });
}

OSStatus CDRXV2LFPV2_ExtensionSettingPDEViewController::updateWithPrinterStatusReply()
{
    return UDRXV2LFPV2Pane::updateWithPrinterStatusReply(*this);
}

bool CDRXV2LFPV2RollPaperOptionTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return isFirstItem(view, "RPOp");
}

OSStatus CDRXV2LFPV2RollPaperOptionTabView::updateControlData(SNSUpdateControlInfo& info)
{
    // Without a setting of its own the tab view keeps the ordinary refresh; the roll test below
    // applies only when a data ID was assigned.
    if (getDataID() == 0)
        return CDRXV2TabView::updateControlData(info);
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        std::uint16_t bits = 0;
        DRX_CHECK(settings->getCurrentLFPPaperPathAttribute(bits));
        // Bit 0x0002 marks a roll path: attribute 0x0003 enables the options, 0x0001 disables
        // them.
        DRX_CHECK(setEnable((bits & 0x0002) != 0));
    });
}

bool CDRXV2LFPV2HDDOptionTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return isFirstItem(view, "HDOp");
}

OSStatus CDRXV2LFPV2HDDOptionTabView::updateControlData(SNSUpdateControlInfo&)
{
    auto* container = getControlContainer();
    // A missing container is passed on as a null panel, which the test below answers with yes, so
    // the options stay enabled.
    return setEnable(isHDDOptionUnitFitted(container ? container->getPDEPanelObject() : nullptr));
}

// The printer's own report takes precedence over the driver's setting, but only when the version
// test passes and hardware information has arrived. With neither source available the unit is
// taken as fitted.
bool CDRXV2LFPV2HDDOptionTabView::isHDDOptionUnitFitted(CDRXV2PDEPanelObject* panel)
{
    auto* status = panel ? panel->getPrinterStatusDataManager() : nullptr;
    if (UDRXV2Env::isAboveOSVersion(0x1060) && status && status->HasStatusReplyPrinterHardwareInfo())
        return status->getStatusReplyHDDOption() != 0;
    auto* settings = panel ? panel->getPDEDataManager() : nullptr;
    std::int64_t unit = 1;
    // The value is set back to 1 after a failed read, in case the call had already changed it.
    if (settings && settings->getHDDOptionUnitState(unit) != kDRXNoErr)
        unit = 1;
    return unit != 0;
}

bool CDRXV2LFPV2PaperConfigurationTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    // Either identifier may stand first in the nib, and both belong to the same tab view.
    return isFirstItem(view, "PCFG.SG") || isFirstItem(view, "PCFG.ML");
}

OSStatus CDRXV2LFPV2PaperConfigurationTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        const char* item = nullptr;
        // "BlckIkDt" is asked first, so when both settings allow a value "PCFG.ML" wins; "PCFG.SG"
        // needs "ColrIkDt" to be the only one of the two.
        if (allowsAValue(*settings, drxDataID("BlckIkDt")))
            item = "PCFG.ML";
        else if (allowsAValue(*settings, drxDataID("ColrIkDt")))
            item = "PCFG.SG";
        // With neither setting usable the refresh fails before the selection is touched, so the
        // item selected earlier stays.
        DRX_REQUIRE(item, kDRXParamErr);
        platform::ui::TabViewItem* found = nullptr;
        DRX_CHECK(getTabViewItemWithIdentifier(item, found));
        DRX_CHECK(selectTabViewItemIfNotSelected(found));
    });
}
