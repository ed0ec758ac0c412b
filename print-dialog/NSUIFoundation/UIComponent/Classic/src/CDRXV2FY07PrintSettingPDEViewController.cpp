/*
 * Joins the print settings and the colour management in one pane, as two child controllers behind
 * a segmented control and a tab view. The parent creates the children in a fixed order, and its
 * own container hands each page of the switch tab view to the child that owns it. Segments and tab
 * view share the data ID "PrStSlID", which also decides the pane's height when the alert line is
 * hidden. Dialog and printer status calls are passed on to the print settings child.
 */
#include <calderin/CDRXV2FY07PrintSettingPDEViewController.h>

#include <calderin/CDRXV2ColorManagementView.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEPanelObject.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PrintSettingPDEViewController.h>
#include <calderin/CDRXV2PrintSettingPanelObject.h>
#include <calderin/CDRXV2PrintSettingTabViews.h>
#include <calderin/UDRXV2PaneTagTable.h>
#include <calderin/UDRXV2TabView.h>

#include <platform/ui/SegmentedControl.h>
#include <platform/ui/TabView.h>

#include <algorithm>
#include <new>

namespace {

constexpr DataID kPrStSlID = drxDataID("PrStSlID");
constexpr DataID kCMat = drxDataID("CMat");
constexpr std::int32_t kSwitchTabViewPaneID = 2000;
constexpr std::int32_t kSwitchSegmentsPaneID = 2001;
constexpr std::int32_t kAlertPaneID = 329;

// Takes over the raw pointer at once, so the object is released if it isn't handed on. Callers use
// new (std::nothrow), which yields null when memory runs out; that becomes kDRXMemFullErr and out
// keeps its former value. T is named explicitly by callers, since the pointer passed is of a
// derived class.
template <class T> OSStatus makeInto(platform::Ref<T>& out, T* made)
{
    platform::Ref<T> object(made, platform::adoptRef);
    if (!object)
        return kDRXMemFullErr;
    out = std::move(object);
    return kDRXNoErr;
}

} // namespace

OSStatus CDRXV2FY07PrintSettingView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController)
{
    return makeInto<CDRXV2PDEViewController>(outController, new (std::nothrow) CDRXV2FY07PrintSettingPDEViewController());
}

// The order of the two additions matters: the getters below fetch the print settings as child 0
// and the colour management as child 1. Swapped, both casts would fail and both getters would
// return null.
OSStatus CDRXV2FY07PrintSettingPDEViewController::onInitializeChildPDEViewControllers()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::onInitializeChildPDEViewControllers());
        platform::Ref<CDRXV2PDEViewController> printSetting;
        DRX_CHECK(makeInto<CDRXV2PDEViewController>(printSetting, new (std::nothrow) CDRXV2PrintSettingPDEViewController()));
        DRX_CHECK(addChildPDEViewController(printSetting));
        platform::Ref<CDRXV2PDEViewController> colour;
        DRX_CHECK(makeInto<CDRXV2PDEViewController>(colour, new (std::nothrow) CDRXV2ColorManagementPDEViewController()));
        DRX_CHECK(addChildPDEViewController(colour));
    });
}

OSStatus CDRXV2FY07PrintSettingPDEViewController::createControlContainer(platform::Ref<CDRXV2ControlContainer>& outContainer)
{
    return makeInto<CDRXV2ControlContainer>(outContainer, new (std::nothrow) CDRXV2FY07PrintSettingControlContainer());
}

OSStatus CDRXV2FY07PrintSettingPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    // The tags of the parent's own two controls are handled here; others go to the base class. The
    // pages' contents are not mapped here, as each child creates its own.
    if (tag == kSwitchSegmentsPaneID) {
        record.mControlClassNameP = "CDRXV2PrintSettingSwitchSegmentedControl";
        record.mDataID = kPrStSlID;
        return kDRXNoErr;
    }
    if (tag == 2002) {
        record.mControlClassNameP = "CDRXV2CheckBox";
        record.mDataID = drxDataID("PPrv");
        return kDRXNoErr;
    }
    return CDRXV2PDEViewController::getControlCreationDataByTagID(view, tag, record);
}

OSStatus CDRXV2FY07PrintSettingPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    if (!CDRXV2PrintSettingSwitchTabView::isMyClassView(view, &record))
        return CDRXV2PDEViewController::getControlCreationDataByNSTabViewClass(view, record);
    record.mPaneID = kSwitchTabViewPaneID;
    // The same data ID as the segments, so the selected segment and the visible page come from one
    // setting.
    record.mDataID = kPrStSlID;
    record.mControlClassNameP = "CDRXV2PrintSettingSwitchTabView";
    return kDRXNoErr;
}

OSStatus CDRXV2FY07PrintSettingPDEViewController::initializeControls()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        // Both controls must already be in the container. A pane that lacks either one fails to
        // initialise here.
        DRX_CHECK(container->attachSegmentedControlToTabView(kSwitchSegmentsPaneID, kSwitchTabViewPaneID));
    });
}

OSStatus CDRXV2FY07PrintSettingPDEViewController::onSetupPDEViewHeightInfo()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::onSetupPDEViewHeightInfo());
        auto* child = getPrintSettingPDEViewController();
        // The alert line, pane 329, sits on the print settings page, so it is looked up in that
        // child's container and not in the parent's. The height is recorded for the parent, whose
        // frame is the one that changes.
        UDRXV2PaneTagTable::takeAlertHeight(*this, child ? child->getControlContainer() : nullptr, kAlertPaneID);
    });
}

platform::ui::Rect CDRXV2FY07PrintSettingPDEViewController::frame() const
{
    // The alert adjustment is passed in as a callback, so the shared helper ends in this class's
    // own frameByAlertStatus.
    return UDRXV2PaneTagTable::expandedFrame(*this, [this](platform::ui::Rect rect) { return frameByAlertStatus(rect); });
}

platform::ui::Rect CDRXV2FY07PrintSettingPDEViewController::frameByAlertStatus(platform::ui::Rect rect) const
{
    auto shrunk = UDRXV2PaneTagTable::shrinkByAlert(*this, rect);
    // No value means there is nothing to take off, and the rectangle goes back unchanged.
    if (!shrunk)
        return rect;
    // The colour management has no alert line to give up.
    std::int64_t shown = 0;
    // A non-zero "PrStSlID" means the colour page is showing, and the full height is put back.
    // With an expanded height of 340 and a shrunk one of 300, value 0 gives 300 and value 1 gives
    // 340. If the setting can't be read, the shrunk height stands.
    if (auto* settings = getPDEDataManager(); settings && settings->getDataByDataID(kPrStSlID, shown) == kDRXNoErr && shown != 0)
        shrunk->height = getPDEViewHeightInfo().mExpandPDEViewHeight;
    // Applied last, so that it holds for either page.
    shrunk->height = std::max(shrunk->height, UDRXV2PaneTagTable::kMinimumPaneHeight);
    return *shrunk;
}

OSStatus CDRXV2FY07PrintSettingPDEViewController::setDialogView(CDRXV2PDEDialogView* dialogView)
{
    // Dialogs belong to the print settings child; without it the call ends in kDRXParamErr, as in
    // hideDialog.
    auto* child = getPrintSettingPDEViewController();
    return child ? child->setDialogView(dialogView) : kDRXParamErr;
}

OSStatus CDRXV2FY07PrintSettingPDEViewController::hideDialog()
{
    auto* child = getPrintSettingPDEViewController();
    return child ? child->hideDialog() : kDRXParamErr;
}

OSStatus CDRXV2FY07PrintSettingPDEViewController::updateWithPrinterStatusReply()
{
    // A pane without the display button is only refreshed.
    auto* child = getPrintSettingPDEViewController();
    return CDRXV2PrintSettingPDEViewController::showPrinterStatusReply(
        *this, child ? child->getControlContainer() : nullptr, false);
}

OSStatus CDRXV2FY07PrintSettingPDEViewController::setFloatWindowController(const std::shared_ptr<platform::ui::Window>& window)
{
    // Goes through the children in order and stops at the first failure, so later ones may be left
    // without the window.
    return drxStatus([&] {
        for (const auto& child : getChildPDEViewControllers())
            DRX_CHECK(child->setFloatWindowController(window));
    });
}

// Null when there is no child at index 0 or it has another type, so callers test the result before
// using it.
CDRXV2PrintSettingPDEViewController* CDRXV2FY07PrintSettingPDEViewController::getPrintSettingPDEViewController() const
{
    return dynamic_cast<CDRXV2PrintSettingPDEViewController*>(getChildPDEViewControllerAt(0));
}

CDRXV2ColorManagementPDEViewController* CDRXV2FY07PrintSettingPDEViewController::getColorManagementPDEViewController() const
{
    return dynamic_cast<CDRXV2ColorManagementPDEViewController*>(getChildPDEViewControllerAt(1));
}

CDRXV2PrintSettingPanelObject* CDRXV2FY07PrintSettingPDEViewController::getPrintSettingPanelObject() const
{
    return dynamic_cast<CDRXV2PrintSettingPanelObject*>(getPDEPanelObject());
}

// The container that splits the switch items between the children.

OSStatus CDRXV2FY07PrintSettingControlContainer::onCreateControl(const std::shared_ptr<platform::ui::View>& view,
    CDRXV2Control* parentControl, platform::Ref<CDRXV2Control>* outControl, bool& isCreated)
{
    // A null view or one of another type gives a null tabView and takes the base class route
    // below, like any tab view that isn't the switch.
    auto* tabView = dynamic_cast<platform::ui::TabView*>(view.get());
    if (!tabView || !CDRXV2PrintSettingSwitchTabView::isMyClassView(tabView))
        return CDRXV2ControlContainer::onCreateControl(view, parentControl, outControl, isCreated);
    return drxStatus([&] {
        platform::Ref<CDRXV2Control> switchControl;
        // The switch control has to exist first, because the children's controls take it as their
        // parent. It is kept in a local reference since outControl may be null.
        DRX_CHECK(CDRXV2ControlContainer::onCreateControl(view, parentControl, &switchControl, isCreated));
        if (outControl)
            *outControl = switchControl;
        struct Share {
            const char* identifier;
            CDRXV2PDEViewController* child;
        };
        // Ties page identifiers to children: "PSSw.0" is filled by the print settings and "PSSw.1"
        // by the colour management.
        const Share shares[] = { { "PSSw.0", getPrintSettingPDEViewController() },
            { "PSSw.1", getColorManagementPDEViewController() } };
        for (const auto& share : shares) {
            platform::ui::TabViewItem* item = nullptr;
            // A page that the layout lacks, or that has no view, is skipped without error.
            if (!UDRXV2TabView::findTabViewItemWithIdentifier(tabView, share.identifier, item) || !item->view())
                continue;
            // Tested after the skip above, so a missing child is an error just for a page that is
            // really there.
            DRX_REQUIRE(share.child, kDRXMemFullErr);
            DRX_CHECK(share.child->onCreateControlContainerControls(item->view(), switchControl.get(), nullptr));
        }
        // The children hold the items' contents; this container does not walk them again.
        isCreated = false;
    });
}

// The container reaches the children through its controller. A controller of another type gives
// null here, and the two getters below pass that null on.
CDRXV2FY07PrintSettingPDEViewController* CDRXV2FY07PrintSettingControlContainer::getFY07PrintSettingPDEViewController() const
{
    return dynamic_cast<CDRXV2FY07PrintSettingPDEViewController*>(getPDEViewController());
}

CDRXV2PrintSettingPDEViewController* CDRXV2FY07PrintSettingControlContainer::getPrintSettingPDEViewController() const
{
    auto* controller = getFY07PrintSettingPDEViewController();
    return controller ? controller->getPrintSettingPDEViewController() : nullptr;
}

CDRXV2ColorManagementPDEViewController* CDRXV2FY07PrintSettingControlContainer::getColorManagementPDEViewController() const
{
    auto* controller = getFY07PrintSettingPDEViewController();
    return controller ? controller->getColorManagementPDEViewController() : nullptr;
}

OSStatus CDRXV2PrintSettingSwitchSegmentedControl::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        // The base update runs first, so it can't undo the disabling below within the same update.
        DRX_CHECK(CDRXV2SegmentedControl::updateControlData(info));
        auto* data = getPDEDataManager();
        auto* segments = getSegmentedControl();
        // Missing data or segments, like the failed reads below, end the update with success and
        // leave the segments as the base class set them.
        if (!data || !segments)
            return;
        std::int64_t matching = 0;
        platform::Ref<CDRXV2DataRange> range;
        if (data->getDataByDataID(kCMat, matching) != kDRXNoErr || data->getDataRangeByDataID(kCMat, range) != kDRXNoErr
            || !range)
            return;
        // Both conditions must hold: "CMat" is 3 and its range isn't disabled. Segment 1 is then
        // switched off, the one for the colour page, "PSSw.1". The inner test covers a control
        // with fewer segments.
        if (matching == 3 && !range->isDisable())
            if (auto* colour = segments->segment(1))
                colour->enabled = false;
    });
}
