#include <calderin/CDRXV2DoubleSidePrintView.h>

#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DoubleSidePrintControls.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/UDRXV2TabView.h>

#include <platform/ui/TabView.h>

#include <algorithm>
#include <initializer_list>

namespace {

struct TagRow {
    std::initializer_list<std::int32_t> tags;
    const char* className; // none: the class rule of the view
    DataID dataID;
};

const TagRow tagTable[] = {
    { { 1 }, "CDRXV2CheckBox", drxDataID("DSPr") },
    { { 2 }, "CDRXV2SystemIconImageView", drxDataID("DbSidAlK") },
    { { 3 }, "CDRXV2MessageTextField", drxDataID("DbSidAlK") },
    { { 6 }, "CDRXV2FaceDownCheckBox", drxDataID("FDwn") },
    { { 7, 200 }, nullptr, drxDataID("DPDT") },
    { { 8, 400 }, nullptr, drxDataID("FDDT") },
    { { 10 }, nullptr, drxDataID("DbSidBin") },
    { { 11 }, "CDRXV2PaneResizingMessageTextField", drxDataID("DbSidAlK") },
    { { 12 }, nullptr, drxDataID("Bklt") },
    { { 13 }, nullptr, drxDataID("BlBd") },
    { { 100 }, nullptr, drxDataID("Bind") },
    { { 205, 405 }, "CDRXV2AdvancedDisclosure", drxDataID("OpAv") },
    { { 300 }, "CDRXV2DoubleSidePrintDensitySlider", drxDataID("IkDt") },
    { { 301 }, "CDRXV2DoubleSidePrintDensityEditTextField", drxDataID("IkDt") },
    { { 302, 303 }, nullptr, drxDataID("DrTm") },
    { { 500, 501 }, nullptr, drxDataID("FDID") },
    { { 502, 503 }, nullptr, drxDataID("FDDr") },
    { { 600 }, "CDRXV2DoubleSidePrintDensityUnitTextField", drxDataID("IkDt") },
};

struct TabRule {
    bool (*recognises)(const platform::ui::View*);
    std::int32_t paneID;
    DataID dataID;
    const char* className;
};

bool hasMoveItem(const platform::ui::View* view)
{
    auto* tabView = dynamic_cast<const platform::ui::TabView*>(view);
    platform::ui::TabViewItem* item = nullptr;
    return tabView && UDRXV2TabView::findSeparateStringTabViewItem(tabView, 0, "OpMv", item);
}

// Tested in this order; the first that recognises the tab view decides.
const TabRule tabRules[] = {
    { CDRXV2DoubleSideSettingTabView::isMyClassView, 4, drxDataID("DSPr"), "CDRXV2DoubleSideSettingTabView" },
    { CDRXV2OutputSettingTabView::isMyClassView, 5, drxDataID("DSPr"), "CDRXV2OutputSettingTabView" },
    { CDRXV2DoubleSideAdvancedControlTabView::isMyClassView, 206, drxDataID("OpAv"),
        "CDRXV2DoubleSideAdvancedControlTabView" },
    { CDRXV2FaceDownAdvancedControlTabView::isMyClassView, 406, drxDataID("OpAv"),
        "CDRXV2FaceDownAdvancedControlTabView" },
    { hasMoveItem, 9, drxDataID("OpAv"), "CDRXV2MoveTabView" },
};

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
    for (const auto& row : tagTable)
        if (std::find(row.tags.begin(), row.tags.end(), tag) != row.tags.end())
            return setControlCreationDataOfRow(view, row.className, row.dataID, record);
    return kDRXParamErr;
}

OSStatus CDRXV2DoubleSidePrintPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    for (const auto& rule : tabRules) {
        if (!rule.recognises(view))
            continue;
        record.mPaneID = rule.paneID;
        record.mDataID = rule.dataID;
        record.mControlClassNameP = rule.className;
        return kDRXNoErr;
    }
    return CDRXV2PDEViewController::getControlCreationDataByNSTabViewClass(view, record);
}

OSStatus CDRXV2DoubleSidePrintPDEViewController::initializeControls()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        // Each step stands alone: a view the layout lacks costs only its own step.
        constexpr std::int32_t greyedWithoutChoices[]
            = { 100, 200, 7, 300, 301, 600, 302, 303, 400, 8, 500, 501, 502, 503, 10, 12, 13 };
        (void)container->setSubControlDataIDInfoControlStateWithPaneIDs(
            greyedWithoutChoices, std::size(greyedWithoutChoices), 3, 9);
        for (auto [field, slider] : { std::pair { 301, 300 }, { 303, 302 }, { 501, 500 }, { 503, 502 } })
            (void)container->linkEditTextToSliderBar(field, slider);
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
        if (container->findControl(206, found)) {
            heights.mExpandPDEViewHeight = getViewHeight();
            heights.mCollapsePDEViewHeight = std::max(getViewHeight() - heightOf(*found), kMinimumPaneHeight);
        }
        if (container->findControl(11, found)) {
            heights.mAlertControlHeight = heightOf(*found);
            heights.mAlertDataID = found->getDataID();
        }
    });
}

platform::ui::Rect CDRXV2DoubleSidePrintPDEViewController::frame() const
{
    auto result = getPDEViewFrame();
    const auto& heights = getPDEViewHeightInfo();
    auto* settings = getPDEDataManager();
    std::int64_t open = 0;
    if (heights.mCollapsePDEViewHeight <= 0 || heights.mExpandPDEViewHeight <= 0 || !settings
        || settings->getDataByDataID(drxDataID("OpAv"), open) != kDRXNoErr)
        return result;
    result.height = open != 0 ? heights.mExpandPDEViewHeight : heights.mCollapsePDEViewHeight;
    return frameByAlertStatus(result);
}

platform::ui::Rect CDRXV2DoubleSidePrintPDEViewController::frameByAlertStatus(platform::ui::Rect rect) const
{
    const auto& heights = getPDEViewHeightInfo();
    auto* settings = getPDEDataManager();
    std::int64_t alert = 0;
    if (!settings || heights.mAlertDataID == 0 || settings->getDataByDataID(heights.mAlertDataID, alert) != kDRXNoErr)
        return rect;
    if (alert == 0)
        rect.height -= heights.mAlertControlHeight;
    rect.height = std::max(rect.height, kMinimumPaneHeight);
    return rect;
}
