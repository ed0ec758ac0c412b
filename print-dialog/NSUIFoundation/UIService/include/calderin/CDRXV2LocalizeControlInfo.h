// The information record of a control's localization: whether the nib asked for its tool tip to go.
#pragma once

#include <calderin/CDRXV2ControlInfo.h>

#include <map>
#include <string>
#include <vector>

class CDRXV2LocalizeControlInfo : public CDRXV2ControlInfo {
public:
    // Notes a tool tip that is exactly "nil" as one to remove.
    OSStatus onInitialize(CDRXV2ControlInfoManager* manager) override;
    OSStatus onWillLocalizeControl() override
    {
        CDRXV2ControlInfo::onWillLocalizeControl();
        return storeLocalizeKey();
    }
    virtual OSStatus storeLocalizeKey() { return kDRXNoErr; }
    virtual OSStatus restoreLocalizeKey() { return kDRXNoErr; }
    // Localizes the control again and keeps the value it showed.
    OSStatus reLocalizeControl();
    bool isRemoveToolTip() const { return mIsRemoveToolTip; }

private:
    std::string mControlTitleP;
    std::map<std::string, std::string> mMenuItemTitleDicP;
    std::vector<std::string> mControlCellTitlesP;
    bool mIsRemoveToolTip = false;
};
