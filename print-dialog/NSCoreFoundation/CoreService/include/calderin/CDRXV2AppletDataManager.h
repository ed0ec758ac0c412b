// The dialog's usage data (panes opened, help opened) that goes into the job.
#pragma once

#include <calderin/CDRXV2SettingsHelper.h>

#include <cstdint>

class CDRXV2AppletDataManager : public CDRXV2SettingsHelper {
public:
    using CDRXV2SettingsHelper::CDRXV2SettingsHelper;
    OSStatus setIsOpenPane(std::int32_t open) { return record("setIsOpenPane:" + std::to_string(open)); }
    OSStatus countUpHelpOpenCount() { return record("countUpHelpOpenCount"); }
    OSStatus updateAppletData() { return record("updateAppletData"); }
};
