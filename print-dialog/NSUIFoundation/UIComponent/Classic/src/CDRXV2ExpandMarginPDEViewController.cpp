/*
 * Supplies the controller for the margin expansion pane and the tab view inside it. Tags and the
 * tab view are mapped to control classes and data IDs, and initializeControls then sets start
 * states and the two pictures. On each update the tab view enables or disables itself from the
 * paper source in "PSrc".
 */
#include <calderin/CDRXV2ExpandMarginPDEViewController.h>

#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2PaneTagTable.h>

namespace {

// Tags 102 and 103 have neither class nor data ID: they are the pictures that initializeControls
// fills by pane ID.
constexpr SNSPaneTagRow tagTable[] = {
    { { 100, 105 }, nullptr, "exmg" },
    { { 101 }, nullptr, "OMAL" },
    { { 102, 103 }, nullptr, nullptr },
    { { 104 }, "CDRXV2MarginAlertTextField", "ExMgnAlK" },
};

} // namespace

OSStatus CDRXV2ExpandMarginView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController)
{
    return drxMakeRef<CDRXV2ExpandMarginPDEViewController>(outController);
}

OSStatus CDRXV2ExpandMarginPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return UDRXV2PaneTagTable::fillControlCreationData(*this, tagTable, view, tag, record);
}

OSStatus CDRXV2ExpandMarginPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    // The rule gives no data ID; the tab view reads "PSrc" itself in updateControlData.
    static constexpr SNSPaneTabViewRule rules[] = {
        { CDRXV2ExpandMarginSettingTabView::isMyClassView, kSettingTabViewPaneID, nullptr,
            "CDRXV2ExpandMarginSettingTabView" },
    };
    if (UDRXV2PaneTagTable::fillTabViewCreationData(rules, view, record))
        return kDRXNoErr;
    return CDRXV2PDEViewController::getControlCreationDataByNSTabViewClass(view, record);
}

OSStatus CDRXV2ExpandMarginPDEViewController::initializeControls()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        UDRXV2PaneTagTable::applyStates(*container, { { { 100, 101, 105 }, 3, 9 } });
        container->setSubImageViewControlImage(102, "ExpansionMin.png");
        container->setSubImageViewControlImage(103, "ExpansionMax.png");
    });
}

bool CDRXV2ExpandMarginSettingTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "ExMg" });
}

OSStatus CDRXV2ExpandMarginSettingTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        std::int64_t paperSource = 0;
        DRX_CHECK(settings->getDataByDataID(drxDataID("PSrc"), paperSource));
        // Sources 12 and 22 are refused before isAutoExpandBorderless is asked, whatever it would
        // say about them. CDRXV2MarginAlertTextField uses the same test without these two
        // exceptions, so the two controls can differ for those sources. If the setting can't be
        // read, this point isn't reached and the enabled state stays as it was.
        const bool enable
            = paperSource != 12 && paperSource != 22 && CDRXV2PDEDataManager::isAutoExpandBorderless(paperSource);
        DRX_CHECK(setEnable(enable));
    });
}
