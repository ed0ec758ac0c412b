// Base of every control wrapper: an object (not a view) that stands for one nib view and binds it to a
// setting code. Wrappers are made by class name through the registry below; the wrapper classes of the control
// library register there under their names.
#pragma once

#include <calderin/CDRXV2ControlDataIDInfo.h>
#include <calderin/CDRXV2ControlRecords.h>
#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/ui/View.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CDRXV2ControlContainer;
class CDRXV2EventHandler;

class CDRXV2Control : public platform::Object {
public:
    using Factory = std::function<platform::Ref<CDRXV2Control>()>;

    // Registers a wrapper class below `base` (empty for the root); a later registration replaces one.
    static void registerControlClass(std::string name, std::string base, Factory factory);
    // A new wrapper of that class with its class name set; none for an unknown name.
    static platform::Ref<CDRXV2Control> createControl(std::string_view className);

    // EventHandlerMethod, in the order the container calls them.
    virtual OSStatus onInitialize(CDRXV2ControlContainer* container, std::shared_ptr<platform::ui::View> view,
        const SNSControlCreationData& record);
    virtual OSStatus onCreate(const SNSControlCreationData& record);
    virtual OSStatus onCreateFinish(const SNSControlCreationData& record);

    // Refreshes the control from the settings model; the base only enables it.
    virtual OSStatus updateControlData(SNSUpdateControlInfo& info);
    virtual OSStatus closeFloatWindow() { return kDRXNoErr; }

    std::int32_t getPaneID() const { return mCreationData.mPaneID; }
    // The setting code the control is bound to: that of its creation record until it is bound anew.
    DataID getDataID() const { return mDataIDInfoP->getDataIDInfoDataID(); }
    CDRXV2ControlDataIDInfo* getControlDataIDInfo() const { return mDataIDInfoP.get(); }
    const SNSControlCreationData& getCreationData() const { return mCreationData; }
    const std::string& getControlClassName() const { return mClassName; }
    // Yes when this wrapper's class is `name` or derives from it; no for a name no class has.
    bool isControlKindOfClass(std::string_view name) const;
    // The nib view, none once its view tree has gone.
    platform::ui::View* getNibControl() const { return mNibControlP.lock().get(); }
    bool getNibControlEnabledAtCreation() const { return mWasEnabled; }
    CDRXV2ControlContainer* getControlContainer() const { return mControlContainerP; }
    // The click receiver of the control's view controller.
    CDRXV2EventHandler* getEventHandler() const;

private:
    std::string mClassName;
    CDRXV2ControlContainer* mControlContainerP = nullptr;
    // Not owned: the view tree owns its controller, and through it this control, so a strong link back
    // would keep the whole tree alive for ever.
    std::weak_ptr<platform::ui::View> mNibControlP;
    SNSControlCreationData mCreationData;
    platform::Ref<CDRXV2ControlDataIDInfo> mDataIDInfoP = platform::makeRef<CDRXV2ControlDataIDInfo>();
    bool mWasEnabled = true;
};
