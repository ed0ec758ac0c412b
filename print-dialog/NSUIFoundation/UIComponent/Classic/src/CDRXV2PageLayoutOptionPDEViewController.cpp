/*
 * Runs a pane made of two smaller ones, roll paper options and margin expansion, each with its own
 * child controller. The controller creates the children in a fixed order and finds them again by
 * index. When the container is asked to create a control for a tab view that belongs to a child,
 * it hands the view to that child, which builds the controls inside; other views take the base
 * path. The container reaches the children through its owning controller, so they must exist
 * before controls are created.
 */
#include <calderin/CDRXV2PageLayoutOptionPDEViewController.h>

#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2ExpandMarginPDEViewController.h>
#include <calderin/CDRXV2RollPaperOptionPDEViewController.h>
#include <calderin/UDRXV2PaneTagTable.h>

#include <platform/ui/TabView.h>

OSStatus CDRXV2PageLayoutOptionView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController)
{
    return drxMakeRef<CDRXV2PageLayoutOptionPDEViewController>(outController);
}

// The order of the two adds is a contract: the getters below ask for index 0 and 1 and cast to the
// class expected there, so a swap makes both return null. For the same reason the base call must
// add no children of its own.
OSStatus CDRXV2PageLayoutOptionPDEViewController::onInitializeChildPDEViewControllers()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::onInitializeChildPDEViewControllers());
        platform::Ref<CDRXV2PDEViewController> child;
        DRX_CHECK(drxMakeRef<CDRXV2RollPaperOptionPDEViewController>(child));
        DRX_CHECK(addChildPDEViewController(child));
        DRX_CHECK(drxMakeRef<CDRXV2ExpandMarginPDEViewController>(child));
        DRX_CHECK(addChildPDEViewController(child));
    });
}

CDRXV2RollPaperOptionPDEViewController*
CDRXV2PageLayoutOptionPDEViewController::getRollPaperOptionPDEViewController() const
{
    return dynamic_cast<CDRXV2RollPaperOptionPDEViewController*>(getChildPDEViewControllerAt(0));
}

CDRXV2ExpandMarginPDEViewController* CDRXV2PageLayoutOptionPDEViewController::getExpandMarginPDEViewController() const
{
    return dynamic_cast<CDRXV2ExpandMarginPDEViewController*>(getChildPDEViewControllerAt(1));
}

// Fills in only the pane and data IDs for the print-setting switch, then goes on to the base in
// either case, with the record partly filled.
OSStatus CDRXV2PageLayoutOptionPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    // The print-setting switch's class is left to the framework: a plain tab view.
    if (drxIsTabViewWithFirstItem(view, { "PSSw.0", "PSSw.1" })) {
        record.mPaneID = kPrintSettingSwitchPaneID;
        record.mDataID = drxDataID("PrStSlID");
    }
    return CDRXV2PDEViewController::getControlCreationDataByNSTabViewClass(view, record);
}

OSStatus CDRXV2PageLayoutOptionPDEViewController::createControlContainer(
    platform::Ref<CDRXV2ControlContainer>& outContainer)
{
    return drxMakeRef<CDRXV2PageLayoutOptionControlContainer>(outContainer);
}

OSStatus CDRXV2PageLayoutOptionControlContainer::onCreateControl(const std::shared_ptr<platform::ui::View>& view,
    CDRXV2Control* parentControl, platform::Ref<CDRXV2Control>* outControl, bool& isCreated)
{
    if (!dynamic_cast<platform::ui::TabView*>(view.get()))
        return CDRXV2ControlContainer::onCreateControl(view, parentControl, outControl, isCreated);
    CDRXV2PDEViewController* child = nullptr;
    if (CDRXV2RollPaperOptionEntireTabView::isMyClassView(view.get()))
        child = getRollPaperOptionPDEViewController();
    else if (CDRXV2ExpandMarginSettingTabView::isMyClassView(view.get()))
        child = getExpandMarginPDEViewController();
    // Null for a tab view of neither kind and for a matching one whose child is missing; both are
    // then built as ordinary controls.
    if (!child)
        return CDRXV2ControlContainer::onCreateControl(view, parentControl, outControl, isCreated);
    return drxStatus([&] {
        platform::Ref<CDRXV2Control> area;
        // Results are written only after the child has succeeded, so on failure outControl and
        // isCreated keep the caller's values. outControl may be null.
        DRX_CHECK(child->onCreateControlContainerControls(view, parentControl, &area));
        if (outControl)
            *outControl = area;
        // The child built everything inside the area.
        isCreated = false;
    });
}

CDRXV2PageLayoutOptionPDEViewController*
CDRXV2PageLayoutOptionControlContainer::getPageLayoutOptionPDEViewController() const
{
    return dynamic_cast<CDRXV2PageLayoutOptionPDEViewController*>(getPDEViewController());
}

CDRXV2RollPaperOptionPDEViewController*
CDRXV2PageLayoutOptionControlContainer::getRollPaperOptionPDEViewController() const
{
    auto* controller = getPageLayoutOptionPDEViewController();
    return controller ? controller->getRollPaperOptionPDEViewController() : nullptr;
}

CDRXV2ExpandMarginPDEViewController* CDRXV2PageLayoutOptionControlContainer::getExpandMarginPDEViewController() const
{
    auto* controller = getPageLayoutOptionPDEViewController();
    return controller ? controller->getExpandMarginPDEViewController() : nullptr;
}
