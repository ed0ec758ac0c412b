/*
 * Creates controls by class name, binds each to a nib view and a data ID, and carries values
 * between the two. A control is made by createControl, then goes through onInitialize, onCreate
 * and onCreateFinish, in that order, because later steps use the info manager, parent and menu set
 * earlier. Updates flow from the data manager through updateControlDataWith to the view; clicks
 * flow from the view through onClicked and onCallChangeData to the data manager and then the event
 * handler. The enabled state depends on the parent's as well as the control's own. The class
 * registry is shared by all controls and guarded by a mutex.
 */
#include <calderin/CDRXV2Control.h>

#include <calderin/CDRXV2PDEPanelObject.h>

#include <calderin/CDRXV2BevelButton.h>
#include <calderin/CDRXV2Box.h>
#include <calderin/CDRXV2CheckBox.h>
#include <calderin/CDRXV2DialogCancelButton.h>
#include <calderin/CDRXV2DialogOpenButton.h>
#include <calderin/CDRXV2DialogOpenPopupButton.h>
#include <calderin/CDRXV2DynamicPopupButton.h>
#include <calderin/CDRXV2HelpButton.h>
#include <calderin/CDRXV2Scroller.h>
#include <calderin/CDRXV2TableView.h>
#include <calderin/CDRXV2View.h>
#include <calderin/CDRXV2ConformButtonStateMatrix.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2EditTextField.h>
#include <calderin/CDRXV2EditingEditTextField.h>
#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2LocalizeKeyTextField.h>
#include <calderin/CDRXV2MessageTextField.h>
#include <calderin/CDRXV2PaneResizingMessageTextField.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2PaperIllustrationPreview.h>
#include <calderin/CDRXV2PaperSizePopupButton.h>
#include <calderin/CDRXV2PrinterIllustrationPreview.h>
#include <calderin/CDRXV2PopupButton.h>
#include <calderin/CDRXV2PrinterUtilityBevelButton.h>
#include <calderin/CDRXV2SubMenuPopupButton.h>
#include <calderin/CDRXV2SegmentedControl.h>
#include <calderin/CDRXV2DefeasibleTickSlider.h>
#include <calderin/CDRXV2Slider.h>
#include <calderin/CDRXV2Stepper.h>
#include <calderin/CDRXV2SystemIconImageView.h>
#include <calderin/CDRXV2TabView.h>

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PrinterStatusDisplayButton.h>
#include <calderin/CDRXV2PrinterStatusDisplayDialogOKButton.h>
#include <calderin/CDRXV2PrinterStatusDisplayProgressSpinning.h>
#include <calderin/CDRXV2PrinterStatusDisplayTableView.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2SystemMemberAccess.h>
#include <calderin/UDRXV2View.h>

#include <platform/ui/Control.h>

#include <map>
#include <mutex>

namespace {

// One registry entry. The base is a class name, empty at the root, and is used only to walk the
// ancestry. An entry with an empty factory still takes part in that walk but cannot be created.
struct ControlClass {
    std::string base;
    CDRXV2Control::Factory factory;
};

// registry() does not lock by itself, so its callers must hold this mutex for as long as they use
// the map or an iterator into it.
std::mutex registryMutex;

// Built on first use, which makes it independent of the order in which static objects are
// initialised. The transparent std::less<> lets find() take a string_view without building a
// string.
std::map<std::string, ControlClass, std::less<>>& registry()
{
    static std::map<std::string, ControlClass, std::less<>> classes = [] {
        std::map<std::string, ControlClass, std::less<>> initial;
        // Ties a C++ type to its name and its base name. The base is plain text that the compiler
        // cannot compare with the real inheritance, so both must be changed together. As emplace
        // keeps an existing entry, a name added twice here would keep its first type.
        auto add = [&]<class T>(const char* name, const char* base) {
            initial.emplace(name, ControlClass { base, [] { return platform::Ref<CDRXV2Control>(platform::makeRef<T>()); } });
        };
        add.operator()<CDRXV2Control>("CDRXV2Control", "");
        add.operator()<CDRXV2PopupButton>("CDRXV2PopupButton", "CDRXV2Control");
        add.operator()<CDRXV2SubMenuPopupButton>("CDRXV2SubMenuPopupButton", "CDRXV2PopupButton");
        add.operator()<CDRXV2DataIDRelatedSubMenuPopupButton>(
            "CDRXV2DataIDRelatedSubMenuPopupButton", "CDRXV2SubMenuPopupButton");
        add.operator()<CDRXV2PaperSizePopupButton>("CDRXV2PaperSizePopupButton", "CDRXV2PopupButton");
        add.operator()<CDRXV2Scroller>("CDRXV2Scroller", "CDRXV2Control");
        add.operator()<CDRXV2View>("CDRXV2View", "CDRXV2Control");
        add.operator()<CDRXV2Box>("CDRXV2Box", "CDRXV2View");
        add.operator()<CDRXV2TableView>("CDRXV2TableView", "CDRXV2Control");
        // The base may be added later than the class that names it, as CDRXV2Button is here,
        // because bases are looked up only when a chain is walked.
        add.operator()<CDRXV2BevelButton>("CDRXV2BevelButton", "CDRXV2Button");
        add.operator()<CDRXV2PrinterUtilityBevelButton>("CDRXV2PrinterUtilityBevelButton", "CDRXV2BevelButton");
        add.operator()<CDRXV2PrinterStatusDisplayButton>("CDRXV2PrinterStatusDisplayButton", "CDRXV2DialogOpenButton");
        add.operator()<CDRXV2PrinterStatusDisplayProgressSpinning>(
            "CDRXV2PrinterStatusDisplayProgressSpinning", "CDRXV2Control");
        add.operator()<CDRXV2PrinterStatusDisplayTableView>("CDRXV2PrinterStatusDisplayTableView", "CDRXV2TableView");
        add.operator()<CDRXV2PrinterStatusDisplayDialogOKButton>("CDRXV2PrinterStatusDisplayDialogOKButton", "CDRXV2Button");
        add.operator()<CDRXV2DynamicPopupButton>("CDRXV2DynamicPopupButton", "CDRXV2PopupButton");
        add.operator()<CDRXV2HelpButton>("CDRXV2HelpButton", "CDRXV2Button");
        add.operator()<CDRXV2DialogCloseButton>("CDRXV2DialogCloseButton", "CDRXV2Button");
        add.operator()<CDRXV2DialogCancelButton>("CDRXV2DialogCancelButton", "CDRXV2DialogCloseButton");
        add.operator()<CDRXV2DialogOpenButton>("CDRXV2DialogOpenButton", "CDRXV2Button");
        add.operator()<CDRXV2DialogOpenPopupButton>("CDRXV2DialogOpenPopupButton", "CDRXV2SubMenuPopupButton");
        add.operator()<CDRXV2TextField>("CDRXV2TextField", "CDRXV2Control");
        add.operator()<CDRXV2EditTextField>("CDRXV2EditTextField", "CDRXV2TextField");
        add.operator()<CDRXV2EditingEditTextField>("CDRXV2EditingEditTextField", "CDRXV2EditTextField");
        add.operator()<CDRXV2MessageTextField>("CDRXV2MessageTextField", "CDRXV2TextField");
        add.operator()<CDRXV2PaneResizingMessageTextField>(
            "CDRXV2PaneResizingMessageTextField", "CDRXV2MessageTextField");
        add.operator()<CDRXV2LocalizeKeyTextField>("CDRXV2LocalizeKeyTextField", "CDRXV2TextField");
        add.operator()<CDRXV2PrintQualityLocalizeTextField>(
            "CDRXV2PrintQualityLocalizeTextField", "CDRXV2LocalizeKeyTextField");
        add.operator()<CDRXV2FibrolatchLocalizeTextField>(
            "CDRXV2FibrolatchLocalizeTextField", "CDRXV2LocalizeKeyTextField");
        add.operator()<CDRXV2Slider>("CDRXV2Slider", "CDRXV2Control");
        add.operator()<CDRXV2DefeasibleTickSlider>("CDRXV2DefeasibleTickSlider", "CDRXV2Slider");
        add.operator()<CDRXV2Stepper>("CDRXV2Stepper", "CDRXV2Control");
        add.operator()<CDRXV2TabView>("CDRXV2TabView", "CDRXV2View");
        add.operator()<CDRXV2MoveTabView>("CDRXV2MoveTabView", "CDRXV2TabView");
        add.operator()<CDRXV2SegmentedControl>("CDRXV2SegmentedControl", "CDRXV2Control");
        add.operator()<CDRXV2Button>("CDRXV2Button", "CDRXV2Control");
        add.operator()<CDRXV2CheckBox>("CDRXV2CheckBox", "CDRXV2Button");
        add.operator()<CDRXV2ReversalCheckBox>("CDRXV2ReversalCheckBox", "CDRXV2CheckBox");
        add.operator()<CDRXV2ReversalCheckBox2>("CDRXV2ReversalCheckBox2", "CDRXV2CheckBox");
        add.operator()<CDRXV2DisableRangeShowOFFCheckBox>("CDRXV2DisableRangeShowOFFCheckBox", "CDRXV2CheckBox");
        add.operator()<CDRXV2DisableRangeShowOFFReversalCheckBox>(
            "CDRXV2DisableRangeShowOFFReversalCheckBox", "CDRXV2ReversalCheckBox");
        add.operator()<CDRXV2TexturedButton>("CDRXV2TexturedButton", "CDRXV2Button");
        add.operator()<CDRXV2ImageView>("CDRXV2ImageView", "CDRXV2Control");
        add.operator()<CDRXV2SystemIconImageView>("CDRXV2SystemIconImageView", "CDRXV2ImageView");
        add.operator()<CDRXV2Matrix>("CDRXV2Matrix", "CDRXV2Control");
        add.operator()<CDRXV2ConformButtonStateMatrix>("CDRXV2ConformButtonStateMatrix", "CDRXV2Matrix");
        add.operator()<CDRXV2PaperIllustrationPreview>("CDRXV2PaperIllustrationPreview", "CDRXV2View");
        add.operator()<CDRXV2PrinterIllustrationPreview>("CDRXV2PrinterIllustrationPreview", "CDRXV2View");
        return initial;
    }();
    return classes;
}

} // namespace

// Registering a known name replaces its entry. Later createControl calls use the new factory, and
// existing controls of that name follow the new base in isControlKindOfClass.
void CDRXV2Control::registerControlClass(std::string name, std::string base, Factory factory)
{
    std::lock_guard lock(registryMutex);
    registry().insert_or_assign(std::move(name), ControlClass { std::move(base), std::move(factory) });
}

// True only if createControl would find a factory; a name registered without one counts as not
// registered.
bool CDRXV2Control::isRegisteredControlClass(std::string_view className)
{
    std::lock_guard lock(registryMutex);
    auto found = registry().find(className);
    return found != registry().end() && found->second.factory;
}

// Returns null for an unknown name, for an entry without a factory, or when the factory itself
// yields nothing.
platform::Ref<CDRXV2Control> CDRXV2Control::createControl(std::string_view className)
{
    Factory factory;
    {
        std::lock_guard lock(registryMutex);
        auto found = registry().find(className);
        if (found == registry().end() || !found->second.factory)
            return nullptr;
        // Copied so that the factory runs after the lock is released. A constructor that used the
        // registry would otherwise block on the non-recursive mutex.
        factory = found->second.factory;
    }
    auto control = factory();
    // Records the name asked for, which is where isControlKindOfClass starts its walk.
    if (control)
        control->mClassName = std::string(className);
    return control;
}

// Follows base names from the control's own class upwards. For a CDRXV2CheckBox asked about
// CDRXV2Control, it visits CDRXV2CheckBox, CDRXV2Button and CDRXV2Control, then matches. A name
// that is not registered gives false at once.
bool CDRXV2Control::isControlKindOfClass(std::string_view name) const
{
    std::lock_guard lock(registryMutex);
    if (registry().find(name) == registry().end())
        return false;
    std::string current = mClassName;
    // The limit of 32 steps ends the walk if registered bases form a loop, which
    // registerControlClass does not prevent.
    for (int depth = 0; depth < 32 && !current.empty(); ++depth) {
        if (current == name)
            return true;
        auto found = registry().find(current);
        if (found == registry().end())
            return false;
        current = found->second.base;
    }
    return false;
}

CDRXV2Control::CDRXV2Control() = default;

// The view is shared and may outlive the control, so the tracking rectangle has to be taken off it
// here, along with any pending hover timer.
CDRXV2Control::~CDRXV2Control()
{
    mHoverTimer.cancel();
    if (auto* view = getNibControl(); view && mTrackingRectTag)
        view->removeTrackingRect(mTrackingRectTag);
}

// Attaches a window that appears while the mouse rests on the view. Calling it again swaps in a
// new controller and replaces the tracking rectangle, so that one mouse move is not reported
// twice. A tag of zero means that no rectangle is installed.
OSStatus CDRXV2Control::createFloatWindowController(const std::shared_ptr<platform::ui::Window>& window)
{
    return drxStatus([&] {
        DRX_REQUIRE(window, kDRXParamErr);
        auto* view = getNibControl();
        DRX_REQUIRE(view, kDRXMemFullErr);
        mFloatWindowControllerP = platform::makeRef<CDRXV2FloatWindowController>(window);
        if (mTrackingRectTag)
            view->removeTrackingRect(mTrackingRectTag);
        // Holds only a weak reference, so the view does not keep its control alive and a late
        // event after destruction does nothing.
        mTrackingRectTag = view->addTrackingRect([alive = weakSelf()](bool entered) {
            if (auto control = alive.lock())
                entered ? (*control)->mouseEntered() : (*control)->mouseExited();
        });
    });
}

void CDRXV2Control::mouseEntered()
{
    if (!mFloatWindowControllerP)
        return;
    // Drops an earlier pending timer, so repeated entries restart the wait and leave one timer at
    // most.
    mHoverTimer.cancel();
    // Shown only when the mouse is still there after 0.2 seconds; leaving cancels the timer.
    mHoverTimer = platform::RunLoop::main().addSingleShotTimer(
        std::chrono::milliseconds(200), [alive = weakSelf()] {
            // Tested again when the timer fires, because the control or its window controller may
            // have gone during the wait.
            if (auto control = alive.lock(); control && (*control)->mFloatWindowControllerP)
                (*control)->mFloatWindowControllerP->showWindow();
        });
}

// The pending timer is cancelled in every case, but a window already open is closed only if the
// control is enabled.
void CDRXV2Control::mouseExited()
{
    mHoverTimer.cancel();
    if (isEnabled())
        closeFloatWindow();
}

// Also cancels the pending timer, so a window due to open does not appear after the close. Having
// no window controller counts as success.
OSStatus CDRXV2Control::closeFloatWindow()
{
    mHoverTimer.cancel();
    return mFloatWindowControllerP ? mFloatWindowControllerP->closeWindow() : kDRXNoErr;
}

// Must come before onCreateFinish, which fails without the info manager made here. The view is
// shared with the control, while the container is taken as a plain pointer and must stay valid as
// long as the control uses it.
OSStatus CDRXV2Control::onInitialize(
    CDRXV2ControlContainer* container, std::shared_ptr<platform::ui::View> view, const SNSControlCreationData& record)
{
    return drxStatus([&] {
        mControlContainerP = container;
        mNibControlP = std::move(view);
        mCreationData = record;
        mControlInfoManagerP = platform::makeRef<CDRXV2ControlInfoManager>();
        DRX_REQUIRE(mControlInfoManagerP, kDRXMemFullErr);
        DRX_CHECK(mControlInfoManagerP->onInitialize(this, record));
        // Bound at once, so that a control is bound before its set-up runs.
        if (auto* info = getControlDataIDInfo())
            info->setDataIDInfoDataID(record.mDataID);
    });
}

OSStatus CDRXV2Control::onCreate(const SNSControlCreationData& record)
{
    mCreationData = record;
    // A record without a parent leaves an earlier parent in place. The parent must be known before
    // the last step, which reads its enabled state.
    if (record.mParentControlP)
        mParentControlP = record.mParentControlP;
    if (auto* control = dynamic_cast<platform::ui::Control*>(getNibControl()))
        mWasEnabled = control->isEnabled();
    return setupCurrentNSControlEnabledState();
}

// Completes set-up once the view and info manager exist. The menu wrapper is made first because
// both setupControlMenu and setupLocalizeControl use it, and the info manager is told before
// localizing and again after all set-up has succeeded.
OSStatus CDRXV2Control::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_REQUIRE(mControlInfoManagerP, kDRXMemFullErr);
        DRX_CHECK(mControlInfoManagerP->onWillCreateControl(record));
        platform::Ref<CDRXV2ControlMenu> menu;
        DRX_CHECK(createControlMenuInstance(menu));
        // Used below without a null test, so an override of createControlMenuInstance must return
        // an error when it makes no menu.
        mControlMenuP = std::move(menu);
        // A view without a menu keeps a wrapper that is not valid.
        mControlMenuP->onInitialize(this);
        // Items are cleared before localization, so no work goes into entries that are about to
        // vanish.
        if (mControlMenuP->isValid() && isRemoveAllMenuItemsAtCreateFinish())
            DRX_CHECK(mControlMenuP->removeAllMenuItems());
        DRX_CHECK(mControlInfoManagerP->onWillLocalizeControl());
        DRX_CHECK(setupControl());
        DRX_CHECK(mControlInfoManagerP->onDidCreateControl());
    });
}

// Runs the set-up steps in a fixed order and stops at the first one that fails. The data ID is
// bound in the second step, ahead of the menu, localization and data source steps.
OSStatus CDRXV2Control::setupControl()
{
    return drxStatus([&] {
        DRX_CHECK(setupControlAction());
        DRX_CHECK(setupControlByControlCreationData());
        DRX_CHECK(setupControlTarget());
        setupControlDelegate();
        DRX_CHECK(setupControlMenu());
        DRX_CHECK(setupLocalizeControl());
        DRX_CHECK(setupControlCell());
        DRX_CHECK(setupControlFormatter());
        DRX_CHECK(setupDataSource());
    });
}

OSStatus CDRXV2Control::setupControlAction()
{
    platform::ui::Control* control = nullptr;
    // A view that is not a platform control, such as a plain container, has no action to set; that
    // is normal and not an error.
    if (getNibControlAsNSControl(control) != kDRXNoErr)
        return kDRXNoErr;
    // The view may outlive its control; the action then does nothing.
    control->setAction([alive = weakSelf()](platform::ui::Control& sender) {
        if (auto control = alive.lock())
            (*control)->onClicked(&sender);
    });
    return kDRXNoErr;
}

OSStatus CDRXV2Control::setupLocalizeControl()
{
    auto* dataManager = getPDEDataManager();
    auto* localize = dataManager ? dataManager->getLocalizeManager() : nullptr;
    if (!localize)
        return kDRXNoErr;
    // Most views of a nib carry no key at all; one that fails to localize must not cost its pane.
    localize->localizeString(CDRXV2LocalizeManager::kLocalizeKindControl, this);
    // The menu is localized separately from the control's own text, and only if the view really
    // has one.
    if (mControlMenuP && mControlMenuP->isValid())
        localize->localizeString(CDRXV2LocalizeManager::kLocalizeKindMenu, mControlMenuP.get());
    return kDRXNoErr;
}

OSStatus CDRXV2Control::createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu)
{
    outMenu = platform::makeRef<CDRXV2ControlMenu>();
    return outMenu ? kDRXNoErr : kDRXParamErr;
}

OSStatus CDRXV2Control::setupControlMenu()
{
    return mControlMenuP && mControlMenuP->isValid() ? mControlMenuP->setDefaultMenuAttributeRecursively() : kDRXNoErr;
}

// Binds the data ID held by the creation info, which takes over from the one that onInitialize set
// from the record. Does nothing if either info object is absent.
OSStatus CDRXV2Control::setupControlByControlCreationData()
{
    return drxStatus([&] {
        auto* info = getControlDataIDInfo();
        auto* creation = getControlCreationDataInfo();
        if (info && creation)
            info->setDataIDInfoDataID(creation->getDataID());
    });
}

// With no data to show, an update only enables the control, still subject to its parent's state.
OSStatus CDRXV2Control::updateControlData(SNSUpdateControlInfo&)
{
    return setEnable(true);
}

// Fetches the current value and range for the bound data ID and passes them to apply, which does
// the class-specific part. Callers may rely on the data ID info being present inside apply.
OSStatus CDRXV2Control::updateControlDataWith(SNSUpdateControlInfo& info, const ValueAndRange& apply)
{
    auto* dataIDInfo = getControlDataIDInfo();
    // Names the base version explicitly. Overrides such as the one in CDRXV2CheckBox call this
    // method, so a virtual call here would lead straight back and never end.
    if (!dataIDInfo || dataIDInfo->getDataIDInfoDataID() == 0)
        return CDRXV2Control::updateControlData(info);
    return drxStatus([&] {
        std::int64_t value = 0;
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(dataIDInfo->getDataByDataIDInfo(&value, &range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        DRX_CHECK(apply(value, *range));
    });
}

// Sets the value first and then a show and enable state chosen from the number of available values
// in the range.
OSStatus CDRXV2Control::updateControlDataByDataID(SNSUpdateControlInfo& info)
{
    return updateControlDataWith(info, [this](std::int64_t value, const CDRXV2DataRange& range) {
        return drxStatus([&] {
            DRX_CHECK(setControlValue(value));
            DRX_CHECK(getControlDataIDInfo()->setControlState(
                CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(range.getAvailableRangeCount())));
        });
    });
}

// Entry point for the view's action. Controls without a data ID are ignored. The info manager is
// told before and after, also when the click changes nothing.
OSStatus CDRXV2Control::onClicked(platform::ui::UIObject* sender)
{
    if (getDataID() == 0 || !mControlInfoManagerP)
        return kDRXNoErr;
    return drxStatus([&] {
        // Keeps this control alive through the refresh its click causes.
        platform::Ref<CDRXV2Control> self(this, platform::retainRef);
        mControlInfoManagerP->onWillControlClicked(sender);
        auto* event = getControlEventInfo();
        // If the event info asks for it, a click that leaves the value equal to the last one
        // recorded writes nothing: a popup at 3 where 3 is picked again skips onClicked().
        const bool unchanged
            = event && event->isCheckLastControlValueAtClicked() && getControlValue() == event->getLastControlValue();
        const auto status = unchanged ? kDRXNoErr : onClicked();
        // Called before the status is checked, so an error returned by onClicked() does not leave
        // the earlier notice without its counterpart.
        mControlInfoManagerP->onDidControlClicked(sender);
        DRX_CHECK(status);
    });
}

// Wraps the control's current value in a one-entry array and sends it on. Usage is recorded only
// after the change has gone through, so failed writes are not counted.
OSStatus CDRXV2Control::onClicked()
{
    return drxStatus([&] {
        auto dataArray = platform::makeRef<CDRXV2DataArray>();
        DRX_REQUIRE(dataArray && dataArray->isValid(), kDRXMemFullErr);
        DRX_CHECK(dataArray->addData(getDataID(), getControlValue()));
        DRX_CHECK(onCallChangeData(*dataArray));
        if (auto* usage = getAppletDataManager())
            usage->addChangeSettingData(getDataID());
    });
}

// Writes the entries in order and stops at the first failure. If the second of three fails, the
// first one's changes still reach the event handler, the third is not written, and the second's
// error is returned.
OSStatus CDRXV2Control::onCallChangeData(const CDRXV2DataArray& dataArray)
{
    return drxStatus([&] {
        auto* dataManager = getPDEDataManager();
        auto* handler = getEventHandler();
        DRX_REQUIRE(dataManager && handler, kDRXMemFullErr);
        // Every write's changes travel on, not only the last one's.
        auto changed = platform::makeRef<CDRXV2DataArray>();
        DRX_REQUIRE(changed && changed->isValid(), kDRXMemFullErr);
        OSStatus written = kDRXNoErr;
        for (const auto& entry : dataArray.getDataArray()) {
            auto entryChanged = platform::makeRef<CDRXV2DataArray>();
            written = dataManager->onChangeData(entry->getDataID(), entry->getDataValue(), entryChanged);
            if (written != kDRXNoErr)
                break;
            changed->appendData(entryChanged.get());
        }
        // Runs even after a failed write, so that controls can be refreshed for the entries
        // already written. The write error is checked first and wins over a refresh error.
        const auto refreshed = handler->onControlClicked(this, changed.get());
        DRX_CHECK(written);
        DRX_CHECK(refreshed);
    });
}

// Reads the view's integer as a signed 32-bit number, matching what setControlValue stores. A view
// that is not a control gives kDRXInvalidDataValue, which callers must tell apart from a real
// value.
std::int64_t CDRXV2Control::getControlValue() const
{
    platform::ui::Control* control = nullptr;
    if (getNibControlAsNSControl(control) != kDRXNoErr)
        return kDRXInvalidDataValue;
    return static_cast<std::int32_t>(control->integerValue());
}

OSStatus CDRXV2Control::setControlValue(std::int64_t value)
{
    return drxStatus([&] {
        platform::ui::Control* control = nullptr;
        DRX_CHECK(getNibControlAsNSControl(control));
        // Keeps the low 32 bits and reinterprets them as signed: 4294967295 is stored as -1 and
        // also reads back as -1.
        control->setIntegerValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFF)));
        // Done after the view has its new value, so that the next click is compared with what was
        // just set.
        if (auto* event = getControlEventInfo())
            DRX_CHECK(event->updateLastControlValue());
    });
}

std::string CDRXV2Control::getControlTitle() const
{
    platform::ui::Control* control = nullptr;
    return getNibControlAsNSControl(control) == kDRXNoErr ? control->stringValue() : std::string();
}

OSStatus CDRXV2Control::setControlTitle(const std::string& title)
{
    return drxStatus([&] {
        platform::ui::Control* control = nullptr;
        DRX_CHECK(getNibControlAsNSControl(control));
        control->setStringValue(title);
    });
}

// Records the state first, then applies it to the view and the subviews. Disabling also closes the
// hover window.
OSStatus CDRXV2Control::setEnable(bool enable)
{
    return drxStatus([&] {
        DRX_CHECK(setCurrentNSControlEnabledState(enable ? kDRXControlEnabled : kDRXControlDisabled));
        // Uses isEnabled() in place of the argument, because a request to enable can be turned
        // down by a disabled parent.
        if (auto* control = dynamic_cast<platform::ui::Control*>(getNibControl()))
            control->setEnabled(isEnabled());
        if (!enable)
            closeFloatWindow();
        DRX_CHECK(setEnableToSubViews(enable));
    });
}

// Closes the hover window on showing as well as on hiding, so no window stays open across a change
// of visibility.
OSStatus CDRXV2Control::setHidden(bool hidden)
{
    return drxStatus([&] {
        auto* view = getNibControl();
        DRX_REQUIRE(view, kDRXMemFullErr);
        view->setHidden(hidden);
        closeFloatWindow();
    });
}

bool CDRXV2Control::isHidden() const
{
    auto* view = getNibControl();
    return view && view->isHidden();
}

// Takes the starting state from the nib. A view disabled on its own counts as disabled even if its
// parent is disabled too; only an otherwise enabled one is marked as disabled by its parent.
OSStatus CDRXV2Control::setupCurrentNSControlEnabledState()
{
    auto* control = dynamic_cast<platform::ui::Control*>(getNibControl());
    if (control && !control->isEnabled())
        mNSControlEnabledState = kDRXControlDisabled;
    else if (mParentControlP && mParentControlP->getNSControlEnabledState() != kDRXControlEnabled)
        mNSControlEnabledState = kDRXControlDisabledByParent;
    else
        mNSControlEnabledState = kDRXControlEnabled;
    return kDRXNoErr;
}

OSStatus CDRXV2Control::setCurrentNSControlEnabledState(std::uint32_t state)
{
    // Only a request to enable is altered. Under a disabled parent it becomes
    // kDRXControlDisabledByParent, while a request to disable is stored as it is.
    if (state == kDRXControlEnabled && mParentControlP
        && mParentControlP->getNSControlEnabledState() != kDRXControlEnabled)
        state = kDRXControlDisabledByParent;
    mNSControlEnabledState = state;
    return kDRXNoErr;
}

// Passes an enabled state down the view tree. A subview without a control does not stop the loop:
// the rest are still handled, and kDRXParamErr is returned at the end.
OSStatus CDRXV2Control::setEnableToSubViews(bool enable)
{
    if (!mControlContainerP)
        return kDRXNoErr;
    bool missing = false;
    for (const auto& subview : UDRXV2View::getSubViews(getNibControl())) {
        platform::Ref<CDRXV2Control> control;
        if (!mControlContainerP->findControlByView(subview.get(), control)) {
            missing = true;
            continue;
        }
        // Enabling goes through the container's data update, giving the reason, and does not force
        // the child on. Disabling needs no data and is applied directly.
        if (enable)
            mControlContainerP->updateControlsDataControl(kDRXUpdateReasonParentEnabled, control.get());
        else
            control->setEnable(false);
        // Descends further for view-like controls. The nested result is not merged, so the return
        // value speaks only for direct subviews.
        if (control->isControlKindOfClass("CDRXV2View"))
            control->setEnableToSubViews(enable);
    }
    return missing ? kDRXParamErr : kDRXNoErr;
}

// By default kinds 0 to 3 are wanted and higher ones are not; the creation record plays no part in
// this version.
bool CDRXV2Control::isNeedControlInfo(std::uint32_t kind, const SNSControlCreationData&) const
{
    return kind < 4;
}

// Null until onInitialize has made the info manager, as with the three getters that follow, so
// callers test the result first.
CDRXV2ControlCreationDataInfo* CDRXV2Control::getControlCreationDataInfo() const
{
    return mControlInfoManagerP ? mControlInfoManagerP->getControlCreationDataInfo() : nullptr;
}

CDRXV2ControlDataIDInfo* CDRXV2Control::getControlDataIDInfo() const
{
    return mControlInfoManagerP ? mControlInfoManagerP->getControlDataIDInfo() : nullptr;
}

CDRXV2LocalizeControlInfo* CDRXV2Control::getLocalizeControlInfo() const
{
    return mControlInfoManagerP ? mControlInfoManagerP->getLocalizeControlInfo() : nullptr;
}

CDRXV2ControlEventInfo* CDRXV2Control::getControlEventInfo() const
{
    return mControlInfoManagerP ? mControlInfoManagerP->getControlEventInfo() : nullptr;
}

// Returns 0 when nothing is bound. Clicks and updates both treat 0 as a control without data, so
// it cannot serve as a real ID.
DataID CDRXV2Control::getDataID() const
{
    auto* info = getControlDataIDInfo();
    return info ? info->getDataIDInfoDataID() : 0;
}

// On failure outControl is set to null, not left as it was.
OSStatus CDRXV2Control::getNibControlAsNSControl(platform::ui::Control*& outControl) const
{
    outControl = dynamic_cast<platform::ui::Control*>(getNibControl());
    return outControl ? kDRXNoErr : kDRXParamErr;
}

// Reached through the container's view controller; null if either is absent, in which case
// onCallChangeData refuses to write.
CDRXV2EventHandler* CDRXV2Control::getEventHandler() const
{
    auto* controller = mControlContainerP ? mControlContainerP->getPDEViewController() : nullptr;
    return controller ? controller->getEventHandler() : nullptr;
}

// Leaves the queuing to the view controller. Without a container or controller nothing is queued
// and kDRXParamErr is returned.
OSStatus CDRXV2Control::queueChangeDataAfterRefresh(DataID dataID, std::int64_t value) const
{
    auto* controller = mControlContainerP ? mControlContainerP->getPDEViewController() : nullptr;
    return controller ? controller->queueChangeDataAfterRefresh(dataID, value) : kDRXParamErr;
}

// Same path, but with a callback in place of a fixed value; the callback is moved on, so it is
// handed over only once.
OSStatus CDRXV2Control::queueChangeDataAfterRefresh(DataID dataID, std::function<bool()> write) const
{
    auto* controller = mControlContainerP ? mControlContainerP->getPDEViewController() : nullptr;
    return controller ? controller->queueChangeDataAfterRefresh(dataID, std::move(write)) : kDRXParamErr;
}

CDRXV2CocoaPDESystem* CDRXV2Control::getPDESystem() const
{
    return mControlContainerP ? mControlContainerP->getPDESystem() : nullptr;
}

// Goes from container to system to data manager. A null at any link gives null, so a control
// without a container can still be asked.
CDRXV2PDEDataManager* CDRXV2Control::getPDEDataManager() const
{
    auto* system = getPDESystem();
    return system ? system->getPDEDataManager() : nullptr;
}

CDRXV2PDEPanelObject* CDRXV2Control::getPDEPanelObject() const
{
    return mControlContainerP ? mControlContainerP->getPDEPanelObject() : nullptr;
}

// A large-format panel supplies its manager directly. For other panels the data manager must exist
// and report support for the status reply; otherwise the result is null, even if the panel has a
// manager.
CDRXV2PrinterStatusDataManager* CDRXV2Control::getPrinterStatusDataManager() const
{
    auto* panel = getPDEPanelObject();
    if (!panel)
        return nullptr;
    if (panel->isLargeFormatPanelObject())
        return panel->getPrinterStatusDataManager();
    auto* model = getPDEDataManager();
    return model && model->isSupportLFPPrinterStatusReply() ? panel->getPrinterStatusDataManager() : nullptr;
}

CDRXV2AppletDataManager* CDRXV2Control::getAppletDataManager() const
{
    auto* dataManager = getPDEDataManager();
    return dataManager ? dataManager->getAppletDataManager() : nullptr;
}

std::string CDRXV2Control::getToolTip() const
{
    auto* view = getNibControl();
    return view ? view->toolTip() : std::string();
}

OSStatus CDRXV2Control::setToolTip(const std::string& toolTip)
{
    auto* view = getNibControl();
    if (!view)
        return kDRXParamErr;
    view->setToolTip(toolTip);
    return kDRXNoErr;
}

// Resolves a resource file name to a path, and fails with kDRXParamErr when the control has no
// system to search.
OSStatus CDRXV2Control::getUIPluginFile(std::string_view fileName, std::string& outPath) const
{
    // The member accessors know the bundles and their order.
    struct SystemAccess : CDRXV2SystemMemberAccess {
        // Assigned in the body because the member belongs to the base class and cannot appear in
        // this constructor's initialiser list.
        explicit SystemAccess(CDRXV2CocoaPDESystem* system) { mPDESystemP = system; }
    };
    auto* system = getPDESystem();
    return system ? SystemAccess(system).findUIPluginResourceFilePath(fileName, outPath) : kDRXParamErr;
}
