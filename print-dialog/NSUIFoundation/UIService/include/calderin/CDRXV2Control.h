// Base of every control wrapper: an object (not a view) that stands for one nib view and binds it to a
// setting code. Wrappers are made by class name through the registry below; the wrapper classes of the control
// library register there under their names.
#pragma once

#include <calderin/CDRXV2ControlInfoManager.h>
#include <calderin/CDRXV2ControlMenu.h>
#include <calderin/CDRXV2FloatWindowController.h>
#include <calderin/CDRXV2ControlRecords.h>
#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/View.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform::ui {
class Control;
class Window;
} // namespace platform::ui
class CDRXV2AppletDataManager;
class CDRXV2CocoaPDESystem;
class CDRXV2ControlContainer;
class CDRXV2DataArray;
class CDRXV2DataRange;
class CDRXV2EventHandler;
class CDRXV2PDEDataManager;
class CDRXV2PDEPanelObject;
class CDRXV2PrinterStatusDataManager;

// Enabled states: enabled, disabled with the enclosing control, disabled by itself.
enum : std::uint32_t {
    kDRXControlEnabled = 0,
    kDRXControlDisabledByParent = 1,
    kDRXControlDisabled = 2,
};

class CDRXV2Control : public platform::Object {
public:
    using Factory = std::function<platform::Ref<CDRXV2Control>()>;

    // Registers a wrapper class below `base` (empty for the root); a later registration replaces one.
    static void registerControlClass(std::string name, std::string base, Factory factory);
    // The same for a class of ours, made with its default constructor, below a class it derives from;
    // CDRXV2_CONTROL_CLASS writes both names as the code names the classes.
    template <class Class, class Base> static void registerControlClassBelow(std::string name, std::string base)
    {
        static_assert(std::is_base_of_v<Base, Class>, "a wrapper class is registered below a class it derives from");
        registerControlClass(
            std::move(name), std::move(base), [] { return platform::Ref<CDRXV2Control>(platform::makeRef<Class>()); });
    }
    // A new wrapper of that class with its class name set; none for an unknown name.
    static bool isRegisteredControlClass(std::string_view className);
    static platform::Ref<CDRXV2Control> createControl(std::string_view className);

    CDRXV2Control();
    ~CDRXV2Control() override;

    // Whether the wrapper can drive a nib view of that kind; the container gives a view of another kind
    // the plain view wrapper instead, so that one mismatched view costs only its own control.
    virtual bool isNibViewOfMyKind(const platform::ui::View*) const { return true; }

    // EventHandlerMethod, in the order the container calls them. A failed step aborts the creation.
    virtual OSStatus onInitialize(CDRXV2ControlContainer* container, std::shared_ptr<platform::ui::View> view,
        const SNSControlCreationData& record);
    virtual OSStatus onCreate(const SNSControlCreationData& record);
    virtual OSStatus onCreateFinish(const SNSControlCreationData& record);

    // SetupControlMethod: the steps of setupControl(), in order; the first failure stops it.
    OSStatus setupControl();
    virtual OSStatus setupControlAction();
    virtual OSStatus setupControlByControlCreationData();
    virtual OSStatus setupControlTarget() { return kDRXNoErr; }
    virtual OSStatus setupControlDelegate() { return kDRXNoErr; }
    virtual OSStatus setupControlMenu();
    // The control's caption and tool hint, then its menu's item captions. A view whose texts carry no
    // key keeps them: the step never fails for want of a caption.
    virtual OSStatus setupLocalizeControl();
    virtual OSStatus setupControlCell() { return kDRXNoErr; }
    virtual OSStatus setupControlFormatter() { return kDRXNoErr; }
    virtual OSStatus setupDataSource() { return kDRXNoErr; }

    // Refreshes the control from the settings model; the base only enables it.
    virtual OSStatus updateControlData(SNSUpdateControlInfo& info);

    // ControlEventMethod. The view's action: unbound controls and unchanged values write nothing.
    virtual OSStatus onClicked(platform::ui::UIObject* sender);
    // Writes the control's value.
    virtual OSStatus onClicked();
    // Writes the entries in order and hands every setting they changed to the event handler, which
    // refreshes the pane. A failed write stops the rest; the pane is refreshed all the same, since the
    // earlier writes stay, and the answer is -50.
    OSStatus onCallChangeData(const CDRXV2DataArray& dataArray);

    // ControlValueMethod
    // The control's integer value; the invalid value when the view is not a control.
    virtual std::int64_t getControlValue() const;
    // Shows the low 32 bits; the last value follows.
    virtual OSStatus setControlValue(std::int64_t value);
    virtual std::string getControlTitle() const;
    virtual OSStatus setControlTitle(const std::string& title);

    // ControlStateMethod
    virtual OSStatus setEnable(bool enable);
    bool isEnabled() const { return mNSControlEnabledState == kDRXControlEnabled; }
    std::uint32_t getNSControlEnabledState() const { return mNSControlEnabledState; }
    virtual OSStatus setHidden(bool hidden);
    bool isHidden() const;
    OSStatus setupCurrentNSControlEnabledState();
    // Enabling inside a disabled enclosing control leaves the state at 1.
    OSStatus setCurrentNSControlEnabledState(std::uint32_t state);
    // Disables the controls of the subviews, or asks them to re-evaluate their own state (reason 4).
    // Subviews without a control are passed over; the answer is then -50.
    OSStatus setEnableToSubViews(bool enable);

    // FloatWindowMethod. The window opens when the mouse has rested on the view for 0.2 seconds (a timer
    // on the main run loop; nothing waits) and closes when it leaves the enabled control.
    virtual OSStatus createFloatWindowController(const std::shared_ptr<platform::ui::Window>& window);
    CDRXV2FloatWindowController* getFloatWindowController() const { return mFloatWindowControllerP.get(); }
    virtual void mouseEntered();
    virtual void mouseExited();
    virtual OSStatus closeFloatWindow();

    // MenuMethod
    // The popups with special menus make their own wrapper class.
    virtual OSStatus createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu);
    virtual bool isRemoveAllMenuItemsAtCreateFinish() const { return false; }
    // The view's menu; none by default.
    virtual std::shared_ptr<platform::ui::Menu> getMenu() const { return nullptr; }
    bool hasMenu() const { return getMenu() != nullptr; }
    // Present after creation, valid only when the view has a menu.
    CDRXV2ControlMenu* getControlMenu() const { return mControlMenuP.get(); }
    // The setting whose captions the items of one menu of the control show (by the values of their
    // tags); 0 leaves that menu's items as they are. The control's own setting by default.
    virtual DataID getLocalizeDataIDOfMenu(const platform::ui::Menu&) const { return getDataID(); }
    void setControlMenu(platform::Ref<CDRXV2ControlMenu> menu) { mControlMenuP = std::move(menu); }
    // Set while the control lives: the view's and the menu items' actions reach it only through this.
    std::weak_ptr<CDRXV2Control*> weakSelf() const { return mSelfP; }

    // ControlInfoMethod
    virtual bool isNeedControlInfo(std::uint32_t kind, const SNSControlCreationData& record) const;
    CDRXV2ControlInfoManager* getControlInfoManager() const { return mControlInfoManagerP.get(); }
    CDRXV2ControlCreationDataInfo* getControlCreationDataInfo() const;
    CDRXV2ControlDataIDInfo* getControlDataIDInfo() const;
    CDRXV2LocalizeControlInfo* getLocalizeControlInfo() const;
    CDRXV2ControlEventInfo* getControlEventInfo() const;

    std::int32_t getPaneID() const { return mCreationData.mPaneID; }
    // The setting code the control is bound to; 0 without one.
    DataID getDataID() const;
    const SNSControlCreationData& getCreationData() const { return mCreationData; }
    const std::string& getControlClassName() const { return mClassName; }
    // Yes when this wrapper's class is `name` or derives from it; no for a name no class has.
    bool isControlKindOfClass(std::string_view name) const;
    // The nib view, none once its view tree has gone.
    platform::ui::View* getNibControl() const { return mNibControlP.lock().get(); }
    // -50 (none) when the view is not a control.
    OSStatus getNibControlAsNSControl(platform::ui::Control*& outControl) const;
    bool getNibControlEnabledAtCreation() const { return mWasEnabled; }
    CDRXV2Control* getParentControl() const { return mParentControlP; }
    CDRXV2ControlContainer* getControlContainer() const { return mControlContainerP; }
    // The click receiver of the control's view controller.
    CDRXV2EventHandler* getEventHandler() const;
    // A write the control wants while it is refreshed, waiting in its view controller's queue (see
    // CDRXV2PDEViewController::queueChangeDataAfterRefresh); -50 without a controller.
    OSStatus queueChangeDataAfterRefresh(DataID dataID, std::int64_t value) const;
    OSStatus queueChangeDataAfterRefresh(DataID dataID, std::function<bool()> write) const;
    CDRXV2CocoaPDESystem* getPDESystem() const;
    CDRXV2PDEDataManager* getPDEDataManager() const;
    CDRXV2AppletDataManager* getAppletDataManager() const;
    CDRXV2PDEPanelObject* getPDEPanelObject() const;
    // The printer-status model the control may use: a large-format pane's always, any other pane's only
    // where the driver applies the printer's values ("NVIJ_PrStAppl" 1); none without a pane or model.
    CDRXV2PrinterStatusDataManager* getPrinterStatusDataManager() const;
    std::string getToolTip() const;
    OSStatus setToolTip(const std::string& toolTip);

    // UtilityMethod: the file (a base name) in "UIPluginResources" of the machine bundle, the resource
    // plug-in and the plug-in, first found first; -50 when none has it.
    OSStatus getUIPluginFile(std::string_view fileName, std::string& outPath) const;

protected:
    // The refresh of a control bound to a setting: shows the value, then the state of the number of
    // allowed values. Without a setting code, the base refresh.
    OSStatus updateControlDataByDataID(SNSUpdateControlInfo& info);
    // The refresh shape of the bound controls: without a setting code the base refresh; otherwise the
    // setting's value and allowed values are read (a failed read ends it) and handed to `apply`.
    using ValueAndRange = std::function<OSStatus(std::int64_t value, const CDRXV2DataRange& range)>;
    OSStatus updateControlDataWith(SNSUpdateControlInfo& info, const ValueAndRange& apply);

private:
    std::string mClassName;
    CDRXV2ControlContainer* mControlContainerP = nullptr;
    platform::Ref<CDRXV2ControlInfoManager> mControlInfoManagerP;
    // Not owned: the view tree owns its controller, and through it this control, so a strong link back
    // would keep the whole tree alive for ever.
    std::weak_ptr<platform::ui::View> mNibControlP;
    // The enclosing view's control; the container owns both.
    CDRXV2Control* mParentControlP = nullptr;
    std::uint32_t mNSControlEnabledState = kDRXControlEnabled;
    SNSControlCreationData mCreationData;
    bool mWasEnabled = true;
    platform::Ref<CDRXV2ControlMenu> mControlMenuP;
    platform::Ref<CDRXV2FloatWindowController> mFloatWindowControllerP;
    std::int64_t mTrackingRectTag = 0;
    platform::TimerHandle mHoverTimer;
    std::shared_ptr<CDRXV2Control*> mSelfP = std::make_shared<CDRXV2Control*>(this);
};

// Registers a wrapper class of ours under its own name, below the class named second.
#define CDRXV2_CONTROL_CLASS(Class, Base) CDRXV2Control::registerControlClassBelow<Class, Base>(#Class, #Base)
