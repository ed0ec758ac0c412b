// Makes the information records a control asks for and forwards the control's creation, localization
// and click events to them. It owns the records; the control owns the manager.
#pragma once

#include <calderin/CDRXV2ControlCreationDataInfo.h>
#include <calderin/CDRXV2ControlDataIDInfo.h>
#include <calderin/CDRXV2ControlEventInfo.h>
#include <calderin/CDRXV2LocalizeControlInfo.h>

#include <map>
#include <string>
#include <string_view>

// Record kinds.
enum : std::uint32_t {
    kDRXControlInfoCreationData = 0,
    kDRXControlInfoDataID = 1,
    kDRXControlInfoLocalize = 2,
    kDRXControlInfoEvent = 3,
};

class CDRXV2ControlInfoManager : public platform::Object {
public:
    OSStatus onInitialize(CDRXV2Control* control, const SNSControlCreationData& record);
    OSStatus createAllControlInfoObject(const SNSControlCreationData& record);
    // Nothing is made when the control does not want the kind; -108 for a class no record has.
    OSStatus createControlInfoObjectIfNeed(
        std::uint32_t kind, std::string_view className, const SNSControlCreationData& record);

    // Sent to every record present; their failures are ignored.
    OSStatus onWillCreateControl(const SNSControlCreationData& record);
    OSStatus onDidCreateControl();
    OSStatus onWillLocalizeControl();
    // Sent to the click record only.
    OSStatus onWillControlClicked(platform::ui::UIObject* sender);
    OSStatus onDidControlClicked(platform::ui::UIObject* sender);

    CDRXV2Control* getControl() const { return mControlP; }
    CDRXV2ControlCreationDataInfo* getControlCreationDataInfo() const;
    CDRXV2ControlDataIDInfo* getControlDataIDInfo() const;
    CDRXV2LocalizeControlInfo* getLocalizeControlInfo() const;
    CDRXV2ControlEventInfo* getControlEventInfo() const;

private:
    template <class T> T* record(std::uint32_t kind) const;

    std::map<std::string, platform::Ref<CDRXV2ControlInfo>> mControlInfoDicP;
    CDRXV2Control* mControlP = nullptr;
};
