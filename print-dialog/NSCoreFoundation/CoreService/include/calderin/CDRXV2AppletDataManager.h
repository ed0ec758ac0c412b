// The dialog's usage data: whether a pane was shown, the hidden options opened or a photo preset
// applied, how often help was opened and which settings the user changed; written into the job's
// print settings when printing starts. The facts only grow while the dialog is open. Main thread only.
#pragma once

#include <calderin/CDRXV2SettingsHelper.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <cstdint>
#include <string>
#include <vector>

class CDRXV2AppletDataManager : public CDRXV2SettingsHelper {
public:
    using CDRXV2SettingsHelper::CDRXV2SettingsHelper;

    // Each stores 1 for exactly 1 (yes), else 0.
    OSStatus setIsOpenPane(std::int32_t open);
    void setIsOpenHideOption(std::int32_t open) { mIsOpenHideOption = open == 1 ? 1 : 0; }
    void setIsiPhotoPreset(std::int32_t applied) { mIsiPhotoPreset = applied == 1 ? 1 : 0; }
    bool isOpenPane() const { return mIsOpenPane == 1; }
    bool isOpenHideOption() const { return mIsOpenHideOption == 1; }
    bool isiPhotoPreset() const { return mIsiPhotoPreset == 1; }
    OSStatus countUpHelpOpenCount();
    std::uint64_t getHelpOpenCount() const { return mHelpOpenCount; }
    // Records the code's text once, in the order of the first change; a code without text fails.
    OSStatus addChangeSettingData(DataID dataID);
    const std::vector<std::string>& getChangeSettingsArray() const { return mChangeSettingsArrayP; }
    // Writes the usage keys; the first failed store ends it with -50.
    OSStatus updateAppletData();

private:
    std::uint64_t mIsOpenPane = 0;
    std::uint64_t mIsOpenHideOption = 0;
    std::uint64_t mIsiPhotoPreset = 0;
    std::uint64_t mHelpOpenCount = 0;
    std::vector<std::string> mChangeSettingsArrayP;
};
