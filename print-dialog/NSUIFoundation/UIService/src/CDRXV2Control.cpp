#include <calderin/CDRXV2Control.h>

#include <calderin/CDRXV2ConformButtonStateMatrix.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2EditTextField.h>
#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2MessageTextField.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2SegmentedControl.h>
#include <calderin/CDRXV2Slider.h>
#include <calderin/CDRXV2Stepper.h>
#include <calderin/CDRXV2SystemIconImageView.h>
#include <calderin/CDRXV2TabView.h>

#include <platform/ui/Control.h>

#include <map>
#include <mutex>

namespace {

struct ControlClass {
    std::string base;
    CDRXV2Control::Factory factory;
};

std::mutex registryMutex;

std::map<std::string, ControlClass, std::less<>>& registry()
{
    static std::map<std::string, ControlClass, std::less<>> classes = [] {
        std::map<std::string, ControlClass, std::less<>> initial;
        auto add = [&]<class T>(const char* name, const char* base) {
            initial.emplace(name, ControlClass { base, [] { return platform::Ref<CDRXV2Control>(platform::makeRef<T>()); } });
        };
        add.operator()<CDRXV2Control>("CDRXV2Control", "");
        for (const char* name : { "CDRXV2PopupButton", "CDRXV2Box", "CDRXV2Scroller", "CDRXV2View" })
            add.operator()<CDRXV2Control>(name, "CDRXV2Control");
        add.operator()<CDRXV2TextField>("CDRXV2TextField", "CDRXV2Control");
        add.operator()<CDRXV2EditTextField>("CDRXV2EditTextField", "CDRXV2TextField");
        add.operator()<CDRXV2MessageTextField>("CDRXV2MessageTextField", "CDRXV2TextField");
        add.operator()<CDRXV2Slider>("CDRXV2Slider", "CDRXV2Control");
        add.operator()<CDRXV2Stepper>("CDRXV2Stepper", "CDRXV2Control");
        add.operator()<CDRXV2TabView>("CDRXV2TabView", "CDRXV2Control");
        add.operator()<CDRXV2SegmentedControl>("CDRXV2SegmentedControl", "CDRXV2Control");
        add.operator()<CDRXV2Button>("CDRXV2Button", "CDRXV2Control");
        add.operator()<CDRXV2ImageView>("CDRXV2ImageView", "CDRXV2Control");
        add.operator()<CDRXV2SystemIconImageView>("CDRXV2SystemIconImageView", "CDRXV2ImageView");
        add.operator()<CDRXV2Matrix>("CDRXV2Matrix", "CDRXV2Control");
        add.operator()<CDRXV2ConformButtonStateMatrix>("CDRXV2ConformButtonStateMatrix", "CDRXV2Matrix");
        return initial;
    }();
    return classes;
}

} // namespace

void CDRXV2Control::registerControlClass(std::string name, std::string base, Factory factory)
{
    std::lock_guard lock(registryMutex);
    registry().insert_or_assign(std::move(name), ControlClass { std::move(base), std::move(factory) });
}

platform::Ref<CDRXV2Control> CDRXV2Control::createControl(std::string_view className)
{
    Factory factory;
    {
        std::lock_guard lock(registryMutex);
        auto found = registry().find(className);
        if (found == registry().end() || !found->second.factory)
            return nullptr;
        factory = found->second.factory;
    }
    auto control = factory();
    if (control)
        control->mClassName = std::string(className);
    return control;
}

bool CDRXV2Control::isControlKindOfClass(std::string_view name) const
{
    std::lock_guard lock(registryMutex);
    if (registry().find(name) == registry().end())
        return false;
    std::string current = mClassName;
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

OSStatus CDRXV2Control::onInitialize(
    CDRXV2ControlContainer* container, std::shared_ptr<platform::ui::View> view, const SNSControlCreationData& record)
{
    mControlContainerP = container;
    mNibControlP = std::move(view);
    mCreationData = record;
    mDataIDInfoP->setDataIDInfoDataID(record.mDataID);
    return kDRXNoErr;
}

OSStatus CDRXV2Control::onCreate(const SNSControlCreationData& record)
{
    mCreationData = record;
    if (auto* control = dynamic_cast<platform::ui::Control*>(getNibControl()))
        mWasEnabled = control->isEnabled();
    return kDRXNoErr;
}

OSStatus CDRXV2Control::onCreateFinish(const SNSControlCreationData&)
{
    return kDRXNoErr;
}

OSStatus CDRXV2Control::updateControlData(SNSUpdateControlInfo&)
{
    if (auto* control = dynamic_cast<platform::ui::Control*>(getNibControl()))
        control->setEnabled(true);
    return kDRXNoErr;
}

CDRXV2EventHandler* CDRXV2Control::getEventHandler() const
{
    auto* controller = mControlContainerP ? mControlContainerP->getPDEViewController() : nullptr;
    return controller ? controller->getEventHandler() : nullptr;
}
