/*
 * Connects the controls of the page layout pane to their classes and settings, and decides when
 * its size fields hold a value over the limit. Controls are described by tag from a table, while
 * plain views and tab views are recognised by other tests and given their pane IDs there. Once the
 * controls exist, initializeControls adjusts their states, and the dialog and float window are
 * handed to controls looked up by pane ID. The two tab view classes at the end enable themselves
 * from the setting they are bound to.
 */
#include <calderin/CDRXV2LFPV2_PageLayoutOptionPDEViewController.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2ExpansionDialogView.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2LFPV2Pane.h>
#include <calderin/UDRXV2PaneTagTable.h>
#include <calderin/UDRXV2TabView.h>

#include <platform/ui/TabView.h>

namespace {

// Each row gives the tags, the control class and the setting, with nullptr where the row names no
// class or no setting. Several controls may share one setting: 103, 105, 107 and 108 all work on
// "ESizePer", so a change there concerns all four. IDs 2, 4, 1004, 1005 and 1100 have no row
// because the view and tab view methods below hand them out; a new row must not reuse them.
constexpr SNSPaneTagRow tagTable[] = {
    { { 1 }, "CDRXV2CheckBox", "ExpaPage" },
    { { 3 }, "CDRXV2CheckBox", "Bdls" },
    { { 5 }, "CDRXV2CheckBox", "Hori" },
    { { 6 }, "CDRXV2BorderlessAlertSystemIconImageView", nullptr },
    { { 100 }, nullptr, "ExpaPurp" },
    { { 101 }, nullptr, "RFitSide" },
    { { 102 }, nullptr, "ESizeTyp" },
    { { 103 }, "CDRXV2SizeWidthEditTextField", "ESizePer" },
    { { 104 }, "CDRXV2SizeWidthUnitTextField", "ESizeTyp" },
    { { 105 }, "CDRXV2SizeHeightEditTextField", "ESizePer" },
    { { 106 }, "CDRXV2SizeHeightUnitTextField", "ESizeTyp" },
    { { 107 }, "CDRXV2SizePercentageEditTextField", "ESizePer" },
    { { 108 }, "CDRXV2SizePercentageStepper", "ESizePer" },
    { { 109 }, "CDRXV2SizePercentageUnitTextField", "ESizeTyp" },
    { { 110 }, "CDRXV2OutputPaperSizePopupButton", "OPapInfo" },
    { { 200 }, "CDRXV2DialogOpenButton", nullptr },
    { { 1000 }, "CDRXV2InputPaperSizeTextField", nullptr },
    { { 1001 }, "CDRXV2ZoomPaperSizeTextField", nullptr },
    { { 1002 }, "CDRXV2OutputPaperSizeTextField", nullptr },
    { { 1003 }, "CDRXV2PaperSizeInfoArrowImageView", nullptr },
    { { 1006 }, nullptr, "RoWd" },
    { { 1007 }, "CDRXV2RollPaperWidthTextField", "RoWd" },
    { { 1008 }, "CDRXV2ZoomPaperSizeUnitTextField", nullptr },
    { { 1009 }, "CDRXV2OutputPaperSizeTitleTextField", nullptr },
    { { 1010 }, "CDRXV2PrinterUnsupportedSizeAlertIconImageView", nullptr },
};

// A tab view is known by the identifier of its item at index 0, so reordering the tabs in the
// interface file would stop it from being recognised. A null view, or one that isn't a tab view,
// gives false.
bool isFirstItem(const platform::ui::View* view, std::string_view identifier)
{
    const auto* tabView = dynamic_cast<const platform::ui::TabView*>(view);
    return tabView && UDRXV2TabView::isEqualTabViewItemIdentifierWithIndex(tabView, identifier, 0);
}

} // namespace

OSStatus CDRXV2LFPV2_PageLayoutOptionView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController)
{
    return drxMakeRef<CDRXV2LFPV2_PageLayoutOptionPDEViewController>(outController);
}

OSStatus CDRXV2LFPV2_PageLayoutOptionPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    // The table's answer is final here; a tag it doesn't know is not passed on to the parent
    // class.
    return UDRXV2PaneTagTable::fillControlCreationData(*this, tagTable, view, tag, record);
}

OSStatus CDRXV2LFPV2_PageLayoutOptionPDEViewController::getControlCreationDataByNSViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    if (UDRXV2LFPV2Pane::fillNSViewCreationData(view, record, 1004, 1005, 1100))
        return kDRXNoErr;
    return CDRXV2PDEViewController::getControlCreationDataByNSViewClass(view, record);
}

OSStatus CDRXV2LFPV2_PageLayoutOptionPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    static constexpr SNSPaneTabViewRule rules[] = {
        { CDRXV2ExpansionTabView::isMyClassView, 2, "ExpaPage", "CDRXV2ExpansionTabView" },
        { CDRXV2BorderlessPrintingTabView::isMyClassView, 4, "OMAL", "CDRXV2BorderlessPrintingTabView" },
    };
    if (UDRXV2PaneTagTable::fillTabViewCreationData(rules, view, record))
        return kDRXNoErr;
    return CDRXV2PDEViewController::getControlCreationDataByNSTabViewClass(view, record);
}

OSStatus CDRXV2LFPV2_PageLayoutOptionPDEViewController::initializeControls()
{
    return drxStatus([&] {
        // The parent class's step comes first because the states, the link and the icons below all
        // address controls through the container.
        DRX_CHECK(CDRXV2PDEViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        UDRXV2PaneTagTable::applyStates(*container,
            { { { 100, 101, 102, 103, 105, 107, 108, 110, 104, 106, 109 }, 3, 9 }, { { 1006, 1007 }, 3, 10 },
                { { 100 }, 2, 5 } });
        (void)container->linkEditTextToLittleArrows(107, 108);
        // These are the same two panes that setFloatWindowController gives the float window to.
        for (const auto paneID : { 6, 1010 })
            container->setSubSystemIconImageViewControlIcon(paneID, drxOSType("caut"));
    });
}

OSStatus CDRXV2LFPV2_PageLayoutOptionPDEViewController::setDialogView(CDRXV2PDEDialogView* dialogView)
{
    // Any other dialog, and a null pointer too, is ignored and reported as success. Only the
    // expansion dialog goes to the button with ID 200.
    if (!dynamic_cast<CDRXV2ExpansionDialogView*>(dialogView))
        return kDRXNoErr;
    return UDRXV2PaneTagTable::handDialogToOpener(getControlContainer(), 200, dialogView);
}

OSStatus CDRXV2LFPV2_PageLayoutOptionPDEViewController::setFloatWindowController(
    const std::shared_ptr<platform::ui::Window>& window)
{
    return UDRXV2PaneTagTable::attachFloatWindows(*this, window, { 6, 1010 });
}

OSStatus CDRXV2LFPV2_PageLayoutOptionPDEViewController::updateWithPrinterStatusReply()
{
    return UDRXV2LFPV2Pane::updateWithPrinterStatusReply(*this);
}

// Answers whether the size field now in use is over its limit. The check applies only while
// "ExpaPage" and "ExpaPurp" are both 1, and a setting that can't be read counts as not over the
// limit. The panel object asks this before printing.
bool CDRXV2LFPV2_PageLayoutOptionPDEViewController::isLimitOverInputWithExpandSizeControls() const
{
    auto* settings = getPDEDataManager();
    if (!settings)
        return false;
    std::int64_t expand = 0;
    std::int64_t purpose = 0;
    std::int64_t type = 0;
    if (settings->getDataByDataID(drxDataID("ExpaPage"), expand) != kDRXNoErr
        || settings->getDataByDataID(drxDataID("ExpaPurp"), purpose) != kDRXNoErr || expand != 1 || purpose != 1)
        return false;
    if (settings->getDataByDataID(drxDataID("ESizeTyp"), type) != kDRXNoErr)
        return false;
    // Only the field that matches the size type is checked. With type 1, for example, the height
    // field 105 decides and whatever stands in 103 or 107 is ignored.
    switch (type) {
    case 0:
        return isLimitOverInputWithExpandSizeControl(103);
    case 1:
        return isLimitOverInputWithExpandSizeControl(105);
    case 2:
        return isLimitOverInputWithExpandSizeControl(107);
    default:
        return false;
    }
}

bool CDRXV2LFPV2_PageLayoutOptionPDEViewController::isLimitOverInputWithExpandSizeControl(std::int32_t paneID) const
{
    // The shared check takes an array of pane IDs and its length, so the single ID is passed as an
    // array of one.
    return isLimitOverInputWithEditTextControlWithPaneIDs(&paneID, 1, "CDRXV2SizePercentageEditTextField");
}

bool CDRXV2BorderlessPrintingTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return isFirstItem(view, "BdPr");
}

OSStatus CDRXV2BorderlessPrintingTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        std::int64_t value = 0;
        // The value doesn't affect the result, but a failed read ends the update before the
        // enabled state is changed.
        DRX_CHECK(settings->getDataByDataID(getDataID(), value));
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(settings->getDataRangeByDataID(getDataID(), range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        // With fewer than two available values there is nothing to choose: a count of 1 disables
        // the tab view, a count of 2 enables it.
        DRX_CHECK(setEnable(range->getAvailableRangeCount() >= 2));
    });
}

bool CDRXV2ExpansionTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return isFirstItem(view, "Expa");
}

OSStatus CDRXV2ExpansionTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        std::int64_t value = 0;
        DRX_CHECK(settings->getDataByDataID(getDataID(), value));
        // The bound setting is "ExpaPage", given by the tab view rules above, so the tab view is
        // usable only while that setting is 1.
        DRX_CHECK(setEnable(value == 1));
    });
}
