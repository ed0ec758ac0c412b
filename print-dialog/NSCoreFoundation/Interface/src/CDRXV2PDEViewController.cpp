/*
 * Connects a pane's view with its controls and settings. The container turns toolkit views into
 * controls, for which this class picks the control class names, and refreshes them when settings
 * change. Controllers form a tree: refreshes and the closing of float windows go down to the
 * children, while queued changes go up to the root, which keeps the one queue. onInitialize has to
 * run first, because it stores the view through which the settings are reached and makes the
 * container that building and refreshing controls require.
 */
#include <calderin/CDRXV2PDEViewController.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2EditTextField.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEPanelObject.h>
#include <calderin/CDRXV2PDESuperView.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/Box.h>
#include <platform/ui/Button.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/SegmentedControl.h>
#include <platform/ui/Slider.h>
#include <platform/ui/Stepper.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/View.h>

#include <algorithm>
#include <new>
#include <utility>

namespace {

OSStatus setClassName(SNSControlCreationData& record, const char* name)
{
    record.mControlClassNameP = name;
    return kDRXNoErr;
}

// The cast also accepts classes derived from Kit, which is why the order of tests in
// getControlCreationDataByClass matters. A null view gives false.
template <class Kit> bool isKit(platform::ui::View* view)
{
    return dynamic_cast<Kit*>(view) != nullptr;
}

// Writes the value into the setting, or runs `write` when there is one and reads back the value it wrote;
// yes with what the write changed, no when the setting held the value already or `write` wrote nothing.
bool writeChange(CDRXV2PDEDataManager& settings, DataID dataID, const std::function<bool()>& write, std::int64_t& value,
    platform::Ref<CDRXV2DataArray>& outChanged)
{
    // A callback that returns false ends the change here, with value and outChanged left alone.
    if (write) {
        if (!write())
            return false;
        // The callback may store something other than the caller's value, so value is replaced by
        // what the setting now holds. The caller puts that number into the refresh.
        DRX_CHECK(settings.getDataByDataID(dataID, value));
        // Without the driver's list the refresh still carries the written setting.
        if (settings.getChangedDataArray(outChanged) != kDRXNoErr)
            outChanged = nullptr;
        return true;
    }
    // A setting that cannot be read counts as different, so the write is still tried.
    std::int64_t current = 0;
    if (settings.getDataByDataID(dataID, current) == kDRXNoErr && current == value)
        return false;
    // The function returns only yes or no, so a failure leaves through DRX_CHECK and becomes a
    // status in the caller's drxStatus.
    DRX_CHECK(settings.onChangeData(dataID, value, outChanged));
    return true;
}

} // namespace

CDRXV2PDEViewController::CDRXV2PDEViewController()
{
    initializeClass_CDRXPDEViewController();
}

CDRXV2PDEViewController::~CDRXV2PDEViewController()
{
    cleanUpClass_CDRXPDEViewController();
}

OSStatus CDRXV2PDEViewController::initializeClass_CDRXPDEViewController()
{
    mPDEViewP = nullptr;
    mPDEViewHeightInfo = {};
    mControlContainerP = nullptr;
    mParentPDEViewControllerP = nullptr;
    mChildPDEViewControllersP.clear();
    mFloatControlsP.clear();
    return kDRXNoErr;
}

OSStatus CDRXV2PDEViewController::cleanUpClass_CDRXPDEViewController()
{
    mControlContainerP = nullptr;
    mParentPDEViewControllerP = nullptr;
    mChildPDEViewControllersP.clear();
    mFloatControlsP.clear();
    return kDRXNoErr;
}

// The view is stored first because the getters for panel, system and settings go through it. The
// container follows, so it already exists when the child and float control steps run. A failing
// step ends the sequence and leaves the earlier ones in place.
OSStatus CDRXV2PDEViewController::onInitialize(CDRXV2PDESuperView* view)
{
    return drxStatus([&] {
        mPDEViewP = view;
        DRX_CHECK(createControlContainer(mControlContainerP));
        DRX_REQUIRE(mControlContainerP, kDRXMemFullErr);
        DRX_CHECK(mControlContainerP->onInitialize(this));
        DRX_CHECK(onInitializeChildPDEViewControllers());
        DRX_CHECK(onInitializeFloatControlsP());
    });
}

// A child works on its parent's view. The parent is recorded before onInitialize so that
// getEventHandler and queueChange already lead to it during the child's own setup.
OSStatus CDRXV2PDEViewController::onInitializeWithParentPDEViewController(CDRXV2PDEViewController* parent)
{
    return drxStatus([&] {
        DRX_REQUIRE(parent, kDRXMemFullErr);
        mParentPDEViewControllerP = parent;
        DRX_CHECK(onInitialize(parent->getPDEView()));
    });
}

// Empties the list, so children from an earlier onInitialize are not carried over into a new one.
OSStatus CDRXV2PDEViewController::onInitializeChildPDEViewControllers()
{
    mChildPDEViewControllersP.clear();
    return kDRXNoErr;
}

OSStatus CDRXV2PDEViewController::onInitializeFloatControlsP()
{
    mFloatControlsP.clear();
    return kDRXNoErr;
}

// Called from onCreateControlContainerControls after the container has made its controls, so
// initializeControls can count on that step having succeeded.
OSStatus CDRXV2PDEViewController::onInitializeControl()
{
    return initializeControls();
}

OSStatus CDRXV2PDEViewController::onSetupPDEViewHeightInfo()
{
    mPDEViewHeightInfo = {};
    return kDRXNoErr;
}

OSStatus CDRXV2PDEViewController::onUpdateControls(std::int32_t reason)
{
    return drxStatus([&] {
        DRX_REQUIRE(mControlContainerP, kDRXMemFullErr);
        // A failure of this controller's own container ends the refresh before the children are
        // reached, whereas the result of a child is ignored.
        DRX_CHECK(mControlContainerP->updateControlsDataNSUpdateControlReason(reason));
        // A child's failure does not keep the others from being refreshed.
        for (const auto& child : mChildPDEViewControllersP)
            child->onUpdateControls(reason);
    });
}

// The order matters: controls are created, then initialized, and the height information is set
// last. topControl is optional; when it is given and view has no control, the call fails with
// kDRXParamErr although the controls have been created by then.
OSStatus CDRXV2PDEViewController::onCreateControlContainerControls(const std::shared_ptr<platform::ui::View>& view,
    CDRXV2Control* parentControl, platform::Ref<CDRXV2Control>* topControl)
{
    return drxStatus([&] {
        DRX_REQUIRE(mControlContainerP, kDRXMemFullErr);
        DRX_CHECK(mControlContainerP->createControls(view, parentControl));
        DRX_CHECK(onInitializeControl());
        DRX_CHECK(onSetupPDEViewHeightInfo());
        if (topControl)
            DRX_REQUIRE(mControlContainerP->findControlByView(view.get(), *topControl), kDRXParamErr);
    });
}

// Asks the pane's tag lookup first and falls back to the toolkit class of the view. On entry
// mPaneID holds the tag; on return the record names the control class and tells whether the
// control belongs to this pane class.
OSStatus CDRXV2PDEViewController::getControlCreationData(platform::ui::View* view, SNSControlCreationData& record)
{
    return drxStatus([&] {
        // Saved now because the hooks receive the record and may overwrite mPaneID. With an
        // incoming 0 and a hook that sets 120, the control counts as the pane's own; with an
        // incoming 7 the class lookup leaves the flag false unless a hook sets it.
        const std::int32_t tag = record.mPaneID;
        // Whatever error the tag lookup gives, not just an unknown tag, leads to the class lookup.
        if (getControlCreationDataByTagID(view, tag, record) == kDRXNoErr) {
            record.mIsControlOfMyClass = true;
            return;
        }
        // Removes a class name or flag that the failed tag lookup may have left in the record.
        DRX_CHECK(resetControlCreationData(record));
        DRX_CHECK(getControlCreationDataByClass(view, record));
        // A class hook may give an untagged view a pane ID of the pane's own.
        if (tag <= 0 && record.mPaneID > 0)
            record.mIsControlOfMyClass = true;
    });
}

// This version knows no tags, and its error is what sends getControlCreationData on to the class
// lookup.
OSStatus CDRXV2PDEViewController::getControlCreationDataByTagID(
    platform::ui::View*, std::int32_t, SNSControlCreationData&)
{
    return kDRXParamErr;
}

// mPaneID is kept on purpose: the class hooks still see it, and getControlCreationData compares it
// with the saved tag afterwards.
OSStatus CDRXV2PDEViewController::resetControlCreationData(SNSControlCreationData& record)
{
    record.mControlClassNameP.clear();
    record.mIsControlOfMyClass = false;
    return kDRXNoErr;
}

// The first matching rule wins and the others are not tried. Matrix and Scroller are recognized by
// kind name instead of by a toolkit type, and a view that fits no rule gets the plain view class.
OSStatus CDRXV2PDEViewController::getControlCreationDataByClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    return drxStatus([&] {
        using namespace platform::ui;
        DRX_REQUIRE(view, kDRXParamErr);
        // Tried in this order, so a pop-up button never falls to the button rule.
        if (isKit<TextField>(view))
            DRX_CHECK(getControlCreationDataByNSTextFieldClass(view, record));
        else if (isKit<Slider>(view))
            DRX_CHECK(getControlCreationDataByNSSliderClass(view, record));
        else if (isKit<Stepper>(view))
            DRX_CHECK(getControlCreationDataByNSStepperClass(view, record));
        else if (isKit<PopUpButton>(view))
            DRX_CHECK(getControlCreationDataByNSPopUpButtonClass(view, record));
        else if (isKit<TabView>(view))
            DRX_CHECK(getControlCreationDataByNSTabViewClass(view, record));
        else if (isKit<Button>(view))
            DRX_CHECK(getControlCreationDataByNSButtonClass(view, record));
        else if (isKit<ImageView>(view))
            DRX_CHECK(getControlCreationDataByNSImageViewClass(view, record));
        else if (view->isKindOf("Matrix"))
            DRX_CHECK(getControlCreationDataByNSMatrixClass(view, record));
        else if (isKit<Box>(view))
            DRX_CHECK(getControlCreationDataByNSBoxClass(view, record));
        else if (view->isKindOf("Scroller"))
            DRX_CHECK(getControlCreationDataByNSScrollerClass(view, record));
        else if (isKit<SegmentedControl>(view))
            DRX_CHECK(getControlCreationDataByNSSegmentedControllClass(view, record));
        else
            DRX_CHECK(getControlCreationDataByNSViewClass(view, record));
    });
}

// The choice depends on whether the field is editable at the time of the call. A view that is not
// a text field gets the plain text class instead of an error.
OSStatus CDRXV2PDEViewController::getControlCreationDataByNSTextFieldClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    auto* field = dynamic_cast<platform::ui::TextField*>(view);
    return setClassName(record, field && field->isEditable() ? "CDRXV2EditTextField" : "CDRXV2TextField");
}

OSStatus CDRXV2PDEViewController::getControlCreationDataByNSSliderClass(
    platform::ui::View*, SNSControlCreationData& record)
{
    return setClassName(record, "CDRXV2Slider");
}

OSStatus CDRXV2PDEViewController::getControlCreationDataByNSStepperClass(
    platform::ui::View*, SNSControlCreationData& record)
{
    return setClassName(record, "CDRXV2Stepper");
}

OSStatus CDRXV2PDEViewController::getControlCreationDataByNSPopUpButtonClass(
    platform::ui::View*, SNSControlCreationData& record)
{
    return setClassName(record, "CDRXV2PopupButton");
}

OSStatus CDRXV2PDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View*, SNSControlCreationData& record)
{
    return setClassName(record, "CDRXV2TabView");
}

OSStatus CDRXV2PDEViewController::getControlCreationDataByNSButtonClass(
    platform::ui::View*, SNSControlCreationData& record)
{
    return setClassName(record, "CDRXV2Button");
}

OSStatus CDRXV2PDEViewController::getControlCreationDataByNSImageViewClass(
    platform::ui::View*, SNSControlCreationData& record)
{
    return setClassName(record, "CDRXV2ImageView");
}

OSStatus CDRXV2PDEViewController::getControlCreationDataByNSMatrixClass(
    platform::ui::View*, SNSControlCreationData& record)
{
    return setClassName(record, "CDRXV2Matrix");
}

OSStatus CDRXV2PDEViewController::getControlCreationDataByNSBoxClass(
    platform::ui::View*, SNSControlCreationData& record)
{
    return setClassName(record, "CDRXV2Box");
}

OSStatus CDRXV2PDEViewController::getControlCreationDataByNSScrollerClass(
    platform::ui::View*, SNSControlCreationData& record)
{
    return setClassName(record, "CDRXV2Scroller");
}

OSStatus CDRXV2PDEViewController::getControlCreationDataByNSSegmentedControllClass(
    platform::ui::View*, SNSControlCreationData& record)
{
    return setClassName(record, "CDRXV2SegmentedControl");
}

OSStatus CDRXV2PDEViewController::getControlCreationDataByNSViewClass(
    platform::ui::View*, SNSControlCreationData& record)
{
    return setClassName(record, "CDRXV2View");
}

// Allocation failure shows up as a null pointer and is returned as kDRXMemFullErr. adoptRef takes
// over the reference the new object starts with, so no extra one is left behind. outContainer
// changes only on success.
OSStatus CDRXV2PDEViewController::createControlContainer(platform::Ref<CDRXV2ControlContainer>& outContainer)
{
    return drxStatus([&] {
        platform::Ref<CDRXV2ControlContainer> container(
            new (std::nothrow) CDRXV2ControlContainer(), platform::adoptRef);
        DRX_REQUIRE(container, kDRXMemFullErr);
        outContainer = std::move(container);
    });
}

// Lets the base handler act first, then refreshes this pane's controls from dataArray and passes
// the same call to the children, which do likewise for theirs. Results from children are ignored.
// control is null when the call comes from writeChangesAndUpdateControls.
OSStatus CDRXV2PDEViewController::onControlClicked(CDRXV2Control* control, CDRXV2DataArray* dataArray)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2EventHandler::onControlClicked(control, dataArray));
        DRX_REQUIRE(mControlContainerP, kDRXMemFullErr);
        DRX_CHECK(mControlContainerP->updateControlsDataByDataChanged(nullptr, dataArray));
        for (const auto& child : mChildPDEViewControllersP)
            child->onControlClicked(control, dataArray);
    });
}

OSStatus CDRXV2PDEViewController::queueChangeDataAfterRefresh(DataID dataID, std::int64_t value)
{
    // The null callback marks a change that writes the given value directly.
    return queueChange({ dataID, value, nullptr });
}

OSStatus CDRXV2PDEViewController::queueChangeDataAfterRefresh(DataID dataID, std::function<bool()> write)
{
    // An empty callback has to be refused here, since writeChange would take the entry for a
    // direct write of the value 0.
    if (!write)
        return kDRXParamErr;
    return queueChange({ dataID, 0, std::move(write) });
}

// Hands the change up to the root, so the whole tree shares one queue and one posted task. A later
// change to the same setting replaces the earlier one but keeps its place: queuing 5=1, 9=2 and
// then 5=3 leaves 5=3, 9=2.
OSStatus CDRXV2PDEViewController::queueChange(QueuedChange change)
{
    if (mParentPDEViewControllerP)
        return mParentPDEViewControllerP->queueChange(std::move(change));
    return drxStatus([&] {
        DRX_REQUIRE(change.mDataID != 0, kDRXParamErr);
        // Has to be read before the new change goes in. A queue that already holds something has a
        // task waiting, which will pick up this change too.
        const bool posted = !mQueuedChanges.empty();
        auto same = std::find_if(mQueuedChanges.begin(), mQueuedChanges.end(),
            [&](const QueuedChange& queued) { return queued.mDataID == change.mDataID; });
        if (same != mQueuedChanges.end())
            *same = std::move(change);
        else
            mQueuedChanges.push_back(std::move(change));
        if (posted)
            return;
        // The task holds only a weak pointer, so it does not prolong the controller's life and
        // does nothing once mSelfP is gone.
        platform::RunLoop::current().post([alive = std::weak_ptr<CDRXV2PDEViewController*>(mSelfP)] {
            if (auto self = alive.lock())
                (void)(*self)->writeQueuedChangeData();
        });
    });
}

OSStatus CDRXV2PDEViewController::writeQueuedChangeData()
{
    if (mQueuedChanges.empty())
        return kDRXNoErr;
    // The queue is emptied before anything is written. A change queued during the refresh
    // therefore finds it empty, starts a new round and posts its own task, and the list being
    // walked is not altered.
    const auto queued = std::exchange(mQueuedChanges, {});
    return writeChangesAndUpdateControls(queued);
}

// Writes at once, in array order, without going through the queue. The refresh starts at this
// controller, not at the root, so it covers this pane and its descendants.
OSStatus CDRXV2PDEViewController::changeDataAndUpdateControls(const CDRXV2DataArray& values)
{
    std::vector<QueuedChange> changes;
    for (const auto& entry : values.getDataArray())
        changes.push_back({ entry->getDataID(), entry->getDataValue(), nullptr });
    return writeChangesAndUpdateControls(changes);
}

// Writes the changes one by one, gathers everything they altered into one array and refreshes the
// controls once at the end. Changes that wrote nothing add nothing, and if none wrote, there is no
// refresh.
OSStatus CDRXV2PDEViewController::writeChangesAndUpdateControls(const std::vector<QueuedChange>& changes)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        // Keeps the controller alive through the refresh, which may end the pane's last other holder.
        platform::Ref<CDRXV2PDEViewController> self(this, platform::retainRef);
        auto changed = platform::makeRef<CDRXV2DataArray>();
        DRX_REQUIRE(changed && changed->isValid(), kDRXMemFullErr);
        // The write status is held back so that writes made before a failure still reach the
        // controls. If the second of three changes fails, the first is refreshed, the third is not
        // tried and the caller gets the second's error.
        OSStatus written = kDRXNoErr;
        for (const auto& change : changes) {
            std::int64_t value = change.mValue;
            platform::Ref<CDRXV2DataArray> entryChanged;
            bool wrote = false;
            // The inner drxStatus catches the failure of this one change; without it the error
            // would leave the outer block and skip the refresh.
            written = drxStatus([&] { wrote = writeChange(*settings, change.mDataID, change.mWrite, value, entryChanged); });
            if (written != kDRXNoErr)
                break;
            if (!wrote)
                continue;
            DRX_CHECK(changed->appendData(entryChanged.get()));
            // The refresh carries the write itself even where the driver reports only what followed it.
            if (!changed->isExistData(change.mDataID))
                DRX_CHECK(changed->addDataToTop(change.mDataID, value));
        }
        if (!changed->isEmpty())
            DRX_CHECK(onControlClicked(nullptr, changed.get()));
        // Comes after the refresh on purpose. If the refresh itself fails, its error is returned
        // instead of this one.
        DRX_CHECK(written);
    });
}

// The child is initialized before it joins the list, so one that fails is not refreshed or closed
// with the others. This controller needs its view by now, because the child takes it over during
// that step.
OSStatus CDRXV2PDEViewController::addChildPDEViewController(const platform::Ref<CDRXV2PDEViewController>& child)
{
    return drxStatus([&] {
        DRX_REQUIRE(child, kDRXMemFullErr);
        DRX_CHECK(child->onInitializeWithParentPDEViewController(this));
        mChildPDEViewControllersP.push_back(child);
    });
}

// Children are numbered from 0 in the order they were added; an index past the end gives null.
CDRXV2PDEViewController* CDRXV2PDEViewController::getChildPDEViewControllerAt(std::size_t index) const
{
    return index < mChildPDEViewControllersP.size() ? mChildPDEViewControllersP[index].get() : nullptr;
}

// Ignores the dialog view and reports success, so callers need not know whether a pane uses one.
OSStatus CDRXV2PDEViewController::setDialogView(CDRXV2PDEDialogView*)
{
    return kDRXNoErr;
}

OSStatus CDRXV2PDEViewController::setFloatWindowController(const std::shared_ptr<platform::ui::Window>&)
{
    return kDRXNoErr;
}

// Goes through this pane's float controls, then its container, then the children and their
// descendants. Unlike in a refresh, the first failure stops the sequence and is returned.
OSStatus CDRXV2PDEViewController::closeFloatWindows()
{
    return drxStatus([&] {
        for (const auto& control : mFloatControlsP)
            DRX_CHECK(control->closeFloatWindow());
        // Controls given a float window of their own, and those of the child panes, close too.
        if (mControlContainerP)
            DRX_CHECK(mControlContainerP->closeFloatWindows());
        for (const auto& child : mChildPDEViewControllersP)
            if (child)
                DRX_CHECK(child->closeFloatWindows());
    });
}

// The panel object, system and settings are all reached through the view, so these getters give
// null until onInitialize has stored one.
CDRXV2PDEPanelObject* CDRXV2PDEViewController::getPDEPanelObject() const
{
    return mPDEViewP ? mPDEViewP->getPDEPanelObject() : nullptr;
}

CDRXV2CocoaPDESystem* CDRXV2PDEViewController::getPDESystem() const
{
    return mPDEViewP ? mPDEViewP->getPDESystem() : nullptr;
}

CDRXV2PDEDataManager* CDRXV2PDEViewController::getPDEDataManager() const
{
    return mPDEViewP ? mPDEViewP->getPDEDataManager() : nullptr;
}

// Without a view, width and height are 0 and the frame is an empty rectangle, which callers cannot
// tell from a view of no size.
double CDRXV2PDEViewController::getViewWidth() const
{
    return mPDEViewP ? mPDEViewP->getViewWidth() : 0;
}

double CDRXV2PDEViewController::getViewHeight() const
{
    return mPDEViewP ? mPDEViewP->getViewHeight() : 0;
}

platform::ui::Rect CDRXV2PDEViewController::getPDEViewFrame() const
{
    return mPDEViewP ? mPDEViewP->getPDEViewFrame() : platform::ui::Rect {};
}

// Answers the direct parent, not the root: where A holds B and B holds C, the handler of C is B.
CDRXV2EventHandler* CDRXV2PDEViewController::getEventHandler()
{
    if (mParentPDEViewControllerP)
        return mParentPDEViewControllerP;
    return this;
}

// True as soon as one of the listed panes has an edit field over its limit. Panes without a
// control of the given class, and controls that are not edit fields, are passed over.
bool CDRXV2PDEViewController::isLimitOverInputWithEditTextControlWithPaneIDs(
    const std::int32_t* paneIDs, std::size_t count, std::string_view className) const
{
    auto* container = getControlContainer();
    // A null list is accepted only with a count of 0, and both cases end in false.
    if (!container || (!paneIDs && count > 0))
        return false;
    for (std::size_t index = 0; index < count; ++index) {
        platform::Ref<CDRXV2Control> found;
        if (!container->findControlWithKindOfClass(paneIDs[index], className, found))
            continue;
        auto* field = dynamic_cast<CDRXV2EditTextField*>(found.get());
        if (field && field->isLimitOverInput())
            return true;
    }
    return false;
}
