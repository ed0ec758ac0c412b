// The information record that keeps a copy of the control's creation record.
#pragma once

#include <calderin/CDRXV2ControlInfo.h>

class CDRXV2ControlCreationDataInfo : public CDRXV2ControlInfo {
public:
    OSStatus onWillCreateControl(const SNSControlCreationData& record) override
    {
        CDRXV2ControlInfo::onWillCreateControl(record);
        mNSControlCreationData = record;
        return kDRXNoErr;
    }

    std::int32_t getPaneID() const { return mNSControlCreationData.mPaneID; }
    DataID getDataID() const { return mNSControlCreationData.mDataID; }
    std::uint64_t getUserCon() const { return mNSControlCreationData.mUserCon; }
    platform::ui::Rect getFrameBounds() const { return mNSControlCreationData.mFrameBounds; }
    const SNSControlCreationData& getControlCreationData() const { return mNSControlCreationData; }

private:
    SNSControlCreationData mNSControlCreationData;
};
