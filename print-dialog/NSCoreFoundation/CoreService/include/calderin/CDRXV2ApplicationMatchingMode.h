// The mirror of the system's colour matching mode (driver or application) in the driver's setting
// OSColMat, and the colour space the driver's profile setting hands to the job. Main thread only.
#pragma once

#include <calderin/CDRXV2SettingsHelper.h>

#include <platform/core/Value.h>

#include <cstdint>
#include <string>
#include <string_view>

class CDRXV2ApplicationMatchingMode : public CDRXV2SettingsHelper {
public:
    using CDRXV2SettingsHelper::CDRXV2SettingsHelper;

    // Starts from the driver's stored OSColMat; -50 when it cannot be read.
    OSStatus onInitialize();
    // 1 driver matching, 2 application matching, 0 anything else (also when unreadable); always 0.
    OSStatus getOSColorMatchingModeValue(std::int64_t& outValue);
    OSStatus getOSColorMatchingModeChoiceValue(std::string& outValue);
    static bool isOSColorMatchingModeOption(std::string_view key);
    // For the OSColMat key only (-50 for any other): puts a changed mode into the printing data, and
    // when the application has just taken over, also "NVIJClientInfo" 0 and a pending write-back.
    OSStatus setAMMOptionData(std::string_view key, platform::Value& printingData);
    // Writes the settings back when that is pending; a failure keeps it pending.
    OSStatus syncDataToPrintSessionForAMMConvertData();
    // The colour space of "NVIJ_OSCMProf" (1 sRGB, 2 AdobeRGB, 3 GenericRGB) into the print settings;
    // 0 sets nothing, above 3 fails.
    OSStatus setHandOffColorSpaceKey();

    bool isNeedSyncDataTo() const { return mIsNeedSyncDataTo; }

private:
    std::int64_t mLastOSColorMatchingMode = 0;
    bool mIsNeedSyncDataTo = false;
};
