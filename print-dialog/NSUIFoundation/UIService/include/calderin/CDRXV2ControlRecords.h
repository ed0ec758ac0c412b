// The records of control creation and control refresh.
#pragma once

#include <calderin/UDRXV2DataTranslation.h>

#include <platform/ui/Geometry.h>

#include <cstdint>
#include <string>

namespace platform {
class Object;
}
class CDRXV2Control;
class CDRXV2DataArray;

// The creation record of one nib view's control.
struct SNSControlCreationData {
    CDRXV2Control* mParentControlP = nullptr;
    std::int32_t mPaneID = 0;
    DataID mDataID = 0;
    std::string mControlClassNameP;
    std::uint64_t mUserCon = 0;
    platform::ui::Rect mFrameBounds;
    bool mIsControlOfMyClass = false;
};

// The record handed to control refreshes.
struct SNSUpdateControlInfo {
    platform::Object* mSenderP = nullptr;
    std::int32_t mUpdateReason = 0;
    CDRXV2DataArray* mDataArrayP = nullptr;
};

// Two controls by pane ID, bound to each other (a text field and its slider or stepper).
struct SNSPaneIDAndNSPaneIDPair {
    std::int32_t mPaneID = 0;
    std::int32_t mTargetPaneID = 0;
};

// A control by pane ID and a text for it (an image file name).
struct SNSPaneIDAndNSStringPair {
    std::int32_t mPaneID = 0;
    std::string mStringP;
};

// Why controls are refreshed.
enum : std::int32_t {
    kDRXUpdateReasonFirstShow = 0,
    kDRXUpdateReasonShowAgain = 1,
    kDRXUpdateReasonDataChanged = 3,
    kDRXUpdateReasonParentEnabled = 4,
    kDRXUpdateReasonRestore = 5,
};
