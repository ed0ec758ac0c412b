// The panel-object messages: each call of the print dialog's panel protocol becomes one numbered message
// with its own record, which the caller value-initializes and the handler fills.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/NotificationCenter.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class View;
}

enum : std::int32_t {
    kDRXPanelMessageWillShow = 0,
    kDRXPanelMessageShouldHide = 1,
    kDRXPanelMessageSaveValues = 2,
    kDRXPanelMessageRestoreValues = 3,
    kDRXPanelMessageGetSupportedPPDOptionKeys = 4,
    kDRXPanelMessagePPDOptionKeyValueDidChange = 5,
    kDRXPanelMessageGetPanelView = 6,
    kDRXPanelMessageGetPanelName = 7,
    kDRXPanelMessageGetPanelKind = 8,
    kDRXPanelMessageGetSummaryInfo = 9,
    kDRXPanelMessageShouldShowHelp = 10,
    kDRXPanelMessageShouldPrint = 11,
    kDRXPanelMessagePaperDidChange = 12,
    kDRXPanelMessagePrintWindowWillClose = 13,
};

// The generic record the dispatcher passes on; every record below derives from it.
struct SNSPDEPanelObjectMessageCommon { };

struct SNSPDEPanelObjectWillShow : SNSPDEPanelObjectMessageCommon { };
struct SNSPDEPanelObjectShouldHide : SNSPDEPanelObjectMessageCommon {
    bool mAnswer = false;
};
struct SNSPDEPanelObjectSaveValuesAndReturnError : SNSPDEPanelObjectMessageCommon {
    bool mAnswer = false;
    std::optional<platform::Error> mError;
};
struct SNSPDEPanelObjectRestoreValuesAndReturnError : SNSPDEPanelObjectMessageCommon {
    bool mAnswer = false;
    std::optional<platform::Error> mError;
};
struct SNSPDEPanelObjectGetSupportedPPDOptionKeys : SNSPDEPanelObjectMessageCommon {
    platform::Value mKeys;
};
struct SNSPDEPanelObjectPPDOptionKeyValueDidChange : SNSPDEPanelObjectMessageCommon {
    std::string mKey;
    std::string mChoice;
};
struct SNSPDEPanelObjectGetPanelView : SNSPDEPanelObjectMessageCommon {
    std::shared_ptr<platform::ui::View> mView;
};
struct SNSPDEPanelObjectGetPanelName : SNSPDEPanelObjectMessageCommon {
    std::string mName;
};
struct SNSPDEPanelObjectGetPanelKind : SNSPDEPanelObjectMessageCommon {
    std::optional<std::string> mKind;
};
struct SNSPDEPanelObjectGetSummaryInfo : SNSPDEPanelObjectMessageCommon {
    platform::Value mSummary;
};
struct SNSPDEPanelObjectShouldShowHelp : SNSPDEPanelObjectMessageCommon {
    bool mAnswer = false;
};
struct SNSPDEPanelObjectShouldPrint : SNSPDEPanelObjectMessageCommon {
    bool mAnswer = false;
};
struct SNSPDEPanelObjectPMPrintDestinationPaperDidChangeNotification : SNSPDEPanelObjectMessageCommon {
    std::optional<platform::Notification> mNotification;
};
struct SNSPDEPanelObjectPrintWindowWillClose : SNSPDEPanelObjectMessageCommon {
    bool mFlag = false;
};
