/*
 * Supplies the controller for the double-sided printing pane. Two tables turn view tags and tab
 * views into control classes and data IDs while controls are created. initializeControls then
 * works on the filled container by pane ID, setting start states, linking sliders to their fields
 * and loading pictures. onSetupPDEViewHeightInfo records an expanded and a collapsed height, and
 * frame() picks between them from the "OpAv" setting before the alert line is taken into account.
 */
#include <calderin/CDRXV2DoubleSidePrintView.h>

#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DoubleSidePrintControls.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/UDRXV2PaneTagTable.h>
#include <calderin/UDRXV2TabView.h>

#include <platform/ui/TabView.h>

#include <algorithm>

namespace {

// Tags in one row share a control class and a data ID, so 7 and 200 both work on "DPDT". One data
// ID may also serve several classes: 2, 3 and 11 all follow "DbSidAlK", one as an icon and two as
// text. The same numbers come back as pane IDs in initializeControls and in the height set-up, so
// renumbering a tag means changing those places too.
const SNSPaneTagRow tagTable[] = {
    { { 1 }, "CDRXV2CheckBox", "DSPr" },
    { { 2 }, "CDRXV2SystemIconImageView", "DbSidAlK" },
    { { 3 }, "CDRXV2MessageTextField", "DbSidAlK" },
    { { 6 }, "CDRXV2FaceDownCheckBox", "FDwn" },
    { { 7, 200 }, nullptr, "DPDT" },
    { { 8, 400 }, nullptr, "FDDT" },
    { { 10 }, nullptr, "DbSidBin" },
    { { 11 }, "CDRXV2PaneResizingMessageTextField", "DbSidAlK" },
    { { 12 }, nullptr, "Bklt" },
    { { 13 }, nullptr, "BlBd" },
    { { 100 }, nullptr, "Bind" },
    { { 205, 405 }, "CDRXV2AdvancedDisclosure", "OpAv" },
    { { 300 }, "CDRXV2DoubleSidePrintDensitySlider", "IkDt" },
    { { 301 }, "CDRXV2DoubleSidePrintDensityEditTextField", "IkDt" },
    { { 302, 303 }, nullptr, "DrTm" },
    { { 500, 501 }, nullptr, "FDID" },
    { { 502, 503 }, nullptr, "FDDr" },
    { { 600 }, "CDRXV2DoubleSidePrintDensityUnitTextField", "IkDt" },
};

// Recognises the tab view by one of its items rather than by its first one. The found item is
// required by the search but not used here. A null view or a view of another type gives false,
// because the cast yields null.
bool hasMoveItem(const platform::ui::View* view, const SNSControlCreationData*)
{
    auto* tabView = dynamic_cast<const platform::ui::TabView*>(view);
    platform::ui::TabViewItem* item = nullptr;
    return tabView && UDRXV2TabView::findSeparateStringTabViewItem(tabView, 0, "OpMv", item);
}

// Tested in this order; the first that recognises the tab view decides.
const SNSPaneTabViewRule tabRules[] = {
    { CDRXV2DoubleSideSettingTabView::isMyClassView, 4, "DSPr", "CDRXV2DoubleSideSettingTabView" },
    { CDRXV2OutputSettingTabView::isMyClassView, 5, "DSPr", "CDRXV2OutputSettingTabView" },
    { CDRXV2DoubleSideAdvancedControlTabView::isMyClassView, 206, "OpAv", "CDRXV2DoubleSideAdvancedControlTabView" },
    { CDRXV2FaceDownAdvancedControlTabView::isMyClassView, 406, "OpAv", "CDRXV2FaceDownAdvancedControlTabView" },
    { hasMoveItem, 9, "OpAv", "CDRXV2MoveTabView" },
};

// A control without a view counts as height 0, which makes the collapsed height equal to the full
// one.
double heightOf(const CDRXV2Control& control)
{
    auto* view = control.getNibControl();
    return view ? view->frame().height : 0;
}

} // namespace

OSStatus CDRXV2DoubleSidePrintView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController)
{
    outController = platform::makeRef<CDRXV2DoubleSidePrintPDEViewController>();
    return outController ? kDRXNoErr : kDRXMemFullErr;
}

OSStatus CDRXV2DoubleSidePrintPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return UDRXV2PaneTagTable::fillControlCreationData(*this, tagTable, view, tag, record);
}

OSStatus CDRXV2DoubleSidePrintPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    // The rules come first; a tab view that none of them recognises is left to the base class.
    if (UDRXV2PaneTagTable::fillTabViewCreationData(tabRules, view, record))
        return kDRXNoErr;
    return CDRXV2PDEViewController::getControlCreationDataByNSTabViewClass(view, record);
}

OSStatus CDRXV2DoubleSidePrintPDEViewController::initializeControls()
{
    // The lambda returns nothing, so a failing DRX_CHECK or DRX_REQUIRE leaves it at once and
    // drxStatus hands the failure back as the status.
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        // Each step stands alone: a view the layout lacks costs only its own step.
        UDRXV2PaneTagTable::applyStates(
            *container, { { { 100, 200, 7, 300, 301, 600, 302, 303, 400, 8, 500, 501, 502, 503, 10, 12, 13 }, 3, 9 } });
        // Each pair is the edit field, then its slider: 301 is tied to 300. The first element
        // spells out std::pair so that the list has a type; the others convert to it.
        for (auto [field, slider] : { std::pair { 301, 300 }, { 303, 302 }, { 501, 500 }, { 503, 502 } })
            (void)container->linkEditTextToSliderBar(field, slider);
        // The 20x and 40x panes show the same four pictures, for example 201 and 401 both take
        // DocTypeText.png.
        for (auto [paneID, picture] : { std::pair { 201, "DocTypeText.png" }, { 401, "DocTypeText.png" },
                 { 202, "DocTypeTextPhoto.png" }, { 402, "DocTypeTextPhoto.png" }, { 203, "DocTypePhoto.png" },
                 { 403, "DocTypePhoto.png" }, { 204, "DocTypeUserSetting.png" }, { 404, "DocTypeUserSetting.png" } })
            (void)container->setSubImageViewControlImage(paneID, picture);
        (void)container->setSubSystemIconImageViewControlIcon(2, drxOSType("caut"));
        (void)container->linkImageViewToMessageTextField(2, 3);
        (void)container->linkImageViewToMessageTextField(2, 11);
    });
}

OSStatus CDRXV2DoubleSidePrintPDEViewController::onSetupPDEViewHeightInfo()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::onSetupPDEViewHeightInfo());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        auto& heights = *getPDEViewHeightInfo();
        platform::Ref<CDRXV2Control> found;
        // Without control 206 there is nothing to fold away, and both heights stay as the base
        // class left them. With a pane 400 high and a control 150 high, expanded is 400 and
        // collapsed 250, raised to kMinimumPaneHeight if that is larger.
        if (container->findControl(206, found)) {
            heights.mExpandPDEViewHeight = getViewHeight();
            heights.mCollapsePDEViewHeight = std::max(getViewHeight() - heightOf(*found), kMinimumPaneHeight);
        }
        UDRXV2PaneTagTable::takeAlertHeight(*this, container, 11);
    });
}

platform::ui::Rect CDRXV2DoubleSidePrintPDEViewController::frame() const
{
    auto result = getPDEViewFrame();
    const auto& heights = getPDEViewHeightInfo();
    auto* settings = getPDEDataManager();
    std::int64_t open = 0;
    // Both heights must be positive and the setting readable; otherwise the present frame is
    // returned as it is, without the alert adjustment. The null test on settings has to stay ahead
    // of the read.
    if (heights.mCollapsePDEViewHeight <= 0 || heights.mExpandPDEViewHeight <= 0 || !settings
        || settings->getDataByDataID(drxDataID("OpAv"), open) != kDRXNoErr)
        return result;
    // Any non-zero value counts as open. The height is chosen before the alert adjustment, which
    // works on the result.
    result.height = open != 0 ? heights.mExpandPDEViewHeight : heights.mCollapsePDEViewHeight;
    return frameByAlertStatus(result);
}

platform::ui::Rect CDRXV2DoubleSidePrintPDEViewController::frameByAlertStatus(platform::ui::Rect rect) const
{
    return UDRXV2PaneTagTable::frameByAlertStatus(*this, rect);
}
