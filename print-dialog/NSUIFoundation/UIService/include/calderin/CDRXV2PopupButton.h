// The wrapper of a popup button bound to one setting: each item stands for one value and carries it as
// its tag. A refresh enables the items of the allowed values, selects the current value's item (else
// the item tagged 2147483647) and applies the state of the number of allowed values; with neither item
// the popup takes state type 0 (hidden by default). Choosing an item writes its tag. Its own tool hint and
// its items' captions come from the localize manager as every control's do.
#pragma once

#include <calderin/CDRXV2Control.h>

namespace platform::ui {
class PopUpButton;
}

class CDRXV2PopupButton : public CDRXV2Control {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The selected item's tag; the invalid value when nothing can be read.
    std::int64_t getControlValue() const override;
    // -50, the selection left alone, when no item carries the value.
    OSStatus setControlValue(std::int64_t value) override;
    std::string getControlTitle() const override { return {}; }
    OSStatus setControlTitle(const std::string&) override { return kDRXNoErr; }
    std::shared_ptr<platform::ui::Menu> getMenu() const override;
    // A popup button, nothing else.
    bool isNibViewOfMyKind(const platform::ui::View* view) const override;

    platform::ui::PopUpButton* getPopupButton() const;
    bool IsDynamicMenuItem() const { return mIsDynamicMenuItem; }
    virtual void setupIsDynamicMenuItem() { mIsDynamicMenuItem = false; }
    std::int64_t getCurrentMenuItemIndex() const;
    OSStatus setCurrentMenuItemIndex(std::int64_t index);
    platform::ui::MenuItem* getCurrentMenuItem() const;
    // Builds one item per value: the allowed values of a dynamic popup, else all values of the setting.
    // No value at all keeps the items there are.
    virtual OSStatus updateControlMenuItem();
    virtual OSStatus updateMenuItemState(std::int64_t& valueIndex, std::int64_t& invalidDataValueIndex);
    virtual OSStatus updateMenuItemIndex(std::int64_t valueIndex, std::int64_t invalidDataValueIndex);
    virtual OSStatus updateControlState(std::int64_t valueIndex, std::int64_t invalidDataValueIndex);
    OSStatus updateLocalizeString() { return setupLocalizeControl(); }

protected:
    void setIsDynamicMenuItem(bool dynamic) { mIsDynamicMenuItem = dynamic; }

private:
    bool mIsDynamicMenuItem = false;
};
