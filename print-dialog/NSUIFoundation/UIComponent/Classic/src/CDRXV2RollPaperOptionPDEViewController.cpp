/*
 * Builds and runs the roll paper option pane. Controls are created from tagTable by tag, and tab
 * views by their first item; initializeControls then sets their starting states and links the
 * alert icon to its text. On refresh, the paper source tab and the title are enabled only while
 * the current paper source is a roll. A click is handed to the base controller together with the
 * clicked control's own current value.
 */
#include <calderin/CDRXV2RollPaperOptionPDEViewController.h>

#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2ControlDataIDInfo.h>
#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2PaneTagTable.h>

namespace {

// Each row gives its tags one control class and one data ID, so tags 3, 202 and 400 all become
// check boxes on SRol. Tags 8 and 9 share RPOptAlK because they are the text and the icon of one
// alert. The title row has no data ID, so that field has to look up the paper source itself.
constexpr SNSPaneTagRow tagTable[] = {
    { { 1, 5, 7 }, nullptr, "ACut" },
    { { 2 }, "CDRXV2CheckBox", "PLin" },
    { { 3, 202, 400 }, "CDRXV2CheckBox", "SRol" },
    { { 8 }, "CDRXV2MessageTextField", "RPOptAlK" },
    { { 9 }, "CDRXV2SystemIconImageView", "RPOptAlK" },
    { { 10 }, "CDRXV2CheckBox", "ACut" },
    { { 11 }, "CDRXV2RollPaperOptionTitleTextField", nullptr },
    { { 200 }, nullptr, "CutS" },
    { { 201, 300 }, "CDRXV2CheckBox", "PFra" },
    { { 500 }, "CDRXV2RollPaperWidthPopupButton", "RoWd" },
    { { 501 }, "CDRXV2RollPaperWidthTextField", "RoWd" },
    { { 502 }, "CDRXV2CheckBox", "ARot" },
};

// The return value is the paper source, so a failure cannot come back as a status: the checks
// leave the function instead. Call it only inside drxStatus, which turns that into an OSStatus.
std::int64_t currentPaperSource(CDRXV2Control& control)
{
    auto* settings = control.getPDEDataManager();
    DRX_REQUIRE(settings, kDRXMemFullErr);
    std::int64_t paperSource = 0;
    DRX_CHECK(settings->getDataByDataID(drxDataID("PSrc"), paperSource));
    return paperSource;
}

} // namespace

OSStatus CDRXV2RollPaperOptionView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController)
{
    return drxMakeRef<CDRXV2RollPaperOptionPDEViewController>(outController);
}

OSStatus CDRXV2RollPaperOptionPDEViewController::onControlClicked(CDRXV2Control* control, CDRXV2DataArray* dataArray)
{
    // This reference keeps the array alive while the base class works on the raw pointer, so it
    // must outlive the call below.
    const auto carried = withClickedSetting(control, dataArray);
    return CDRXV2PDEViewController::onControlClicked(control, carried.get());
}

// Returns the array to pass on for a click. If the clicked data ID is not yet in it, the result is
// a new array with the given entries and the current value on top: a click on tag 10 with no ACut
// entry adds ACut. The caller's array is not changed, and on a failure it is returned as it came,
// so the click still goes through.
platform::Ref<CDRXV2DataArray> CDRXV2RollPaperOptionPDEViewController::withClickedSetting(
    CDRXV2Control* control, CDRXV2DataArray* dataArray)
{
    platform::Ref<CDRXV2DataArray> given(dataArray, platform::retainRef);
    const DataID clicked = control ? control->getDataID() : 0;
    // A null control also ends up here as ID 0, which is why control can be used below without
    // another test.
    if (!dataArray || clicked == 0 || dataArray->isExistData(clicked))
        return given;
    std::int64_t value = 0;
    auto* settings = control->getPDEDataManager();
    if (!settings || settings->getDataByDataID(clicked, value) != kDRXNoErr)
        return given;
    auto carried = platform::makeRef<CDRXV2DataArray>();
    if (!carried || !carried->isValid() || carried->appendData(dataArray) != kDRXNoErr
        || carried->addDataToTop(clicked, value) != kDRXNoErr)
        return given;
    return carried;
}

OSStatus CDRXV2RollPaperOptionPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return UDRXV2PaneTagTable::fillControlCreationData(*this, tagTable, view, tag, record);
}

OSStatus CDRXV2RollPaperOptionPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    static constexpr SNSPaneTabViewRule rules[] = {
        { CDRXV2RollPaperOptionTabView::isMyClassView, CDRXV2RollPaperOptionTabView::kPaneID, "RPOp",
            "CDRXV2RollPaperOptionTabView" },
        { CDRXV2RollPaperOptionPaperSourceTabView::isMyClassView, CDRXV2RollPaperOptionPaperSourceTabView::kPaneID,
            "PSrc", "CDRXV2RollPaperOptionPaperSourceTabView" },
        { CDRXV2RollPaperOptionEntireTabView::isMyClassView, CDRXV2RollPaperOptionEntireTabView::kPaneID, nullptr,
            "CDRXV2RollPaperOptionEntireTabView" },
    };
    // A view that matches none of the rules is left to the base controller.
    if (UDRXV2PaneTagTable::fillTabViewCreationData(rules, view, record))
        return kDRXNoErr;
    return CDRXV2PDEViewController::getControlCreationDataByNSTabViewClass(view, record);
}

OSStatus CDRXV2RollPaperOptionPDEViewController::initializeControls()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        UDRXV2PaneTagTable::applyStates(*container,
            { { { 1, 5, 500 }, 2, 9 }, { { 1, 5, 500 }, 3, 9 }, { { 10, 2, 3, 201, 202 }, 3, 9 }, { { 7 }, 3, 9 } });
        container->setSubSystemIconImageViewControlIcon(9, drxOSType("caut"));
        // The icon's tag comes first, then the message's. These are the tags of the RPOptAlK rows
        // in tagTable, so renumber them in both places.
        container->linkImageViewToMessageTextField(9, 8);
        UDRXV2PaneTagTable::applyStates(*container, { { { CDRXV2RollPaperOptionTabView::kPaneID }, 3, 9 } });
    });
}

bool CDRXV2RollPaperOptionEntireTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "RPET" });
}

bool CDRXV2RollPaperOptionPaperSourceTabView::isMyClassView(
    const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "PSrc.11", "PSrc.3.12", "PSrc.13" });
}

// With a roll source the base refresh runs and the tab is enabled. With another source the base
// refresh is skipped, so the page has to be chosen here: PSrc.11 is selected and the tab disabled.
OSStatus CDRXV2RollPaperOptionPaperSourceTabView::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        std::int64_t paperSource = 0;
        DRX_CHECK(getControlDataIDInfo()->getDataByDataIDInfo(&paperSource, nullptr));
        if (settings->isRollPaperSource(paperSource)) {
            DRX_CHECK(CDRXV2TabView::updateControlData(info));
            DRX_CHECK(setEnable(true));
            // Leaves only the lambda; drxStatus still produces the status that the method returns.
            return;
        }
        DRX_CHECK(selectTabViewItemWithIdentifier("PSrc.11"));
        DRX_CHECK(setEnable(false));
    });
}

bool CDRXV2RollPaperOptionTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "RPOp" });
}

// Without a data ID the base refresh does the work. With one, the base is not called, and the
// control state follows from how many ranges are currently available for that data.
OSStatus CDRXV2RollPaperOptionTabView::updateControlData(SNSUpdateControlInfo& info)
{
    if (getDataID() == 0)
        return CDRXV2TabView::updateControlData(info);
    return drxStatus([&] {
        auto* dataIDInfo = getControlDataIDInfo();
        DRX_REQUIRE(dataIDInfo, kDRXMemFullErr);
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(dataIDInfo->getDataByDataIDInfo(nullptr, &range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        DRX_CHECK(dataIDInfo->setControlState(
            CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(range->getAvailableRangeCount())));
    });
}

OSStatus CDRXV2RollPaperOptionTitleTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TextField::updateControlData(info));
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        // Runs after the base refresh, so the enabled state set here is the one that stays.
        DRX_CHECK(setEnable(settings->isRollPaperSource(currentPaperSource(*this))));
    });
}
