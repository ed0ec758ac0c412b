// The information record of a control's clicks: the last value it showed (a click that leaves it there
// writes nothing) and the object that sent the click in progress.
#pragma once

#include <calderin/CDRXV2ControlInfo.h>
#include <calderin/CDRXV2Data.h>

#include <cstdint>

#include <memory>

namespace platform::ui {
class MenuItem;
class UIObject;
} // namespace platform::ui


class CDRXV2ControlEventInfo : public CDRXV2ControlInfo {
public:
    OSStatus onDidCreateControl() override;
    // Keeps the sender for the length of the click.
    OSStatus onWillControlClicked(platform::ui::UIObject* sender) override;
    OSStatus onDidControlClicked(platform::ui::UIObject* sender) override;
    OSStatus updateLastControlValue();

    std::int64_t getLastControlValue() const { return mLastControlValue; }
    void setLastControlValue(std::int64_t value) { mLastControlValue = value; }
    bool isCheckLastControlValueAtClicked() const { return mIsCheckLastControlValueAtClicked; }
    void setIsCheckLastControlValueAtClicked(bool check) { mIsCheckLastControlValueAtClicked = check; }
    platform::ui::UIObject* getControlClickSender() const { return mControlClickSenderP.get(); }
    void setControlClickSender(platform::ui::UIObject* sender);
    // -108 (none handed out) without a sender or when it is no menu item.
    OSStatus getControlClickSenderAsNSMenuItem(platform::ui::MenuItem*& outItem) const;

private:
    std::int64_t mLastControlValue = kDRXInvalidDataValue;
    std::shared_ptr<platform::ui::UIObject> mControlClickSenderP;
    bool mIsCheckLastControlValueAtClicked = true;
};
